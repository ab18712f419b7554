/*
 * Answers questions about the process from the loader, /proc, the environment and the scheduler.
 * The library's folder is worked out once, as the library loads, and kept; the other answers are
 * fetched anew on each call. Folder lookups give a fallback instead of an error: the desktop falls
 * back to the home folder, and without HOME to the temporary one.
 */
#include "platform/system.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

namespace tervyn {
namespace fs = std::filesystem;
namespace {

fs::path findLibraryFolder() {
    Dl_info info{};
    // The address of a function in this file leads the loader to the library that holds it.
    if (!dladdr(reinterpret_cast<void*>(&findLibraryFolder), &info) || !info.dli_fname) return executableFolder();
    std::error_code error;
    return fs::weakly_canonical(fs::absolute(info.dli_fname, error), error).parent_path();
}

// A library loaded by a relative name must learn its folder before the host changes the working directory.
[[gnu::constructor]] void rememberLibraryFolder() {
    libraryFolder();
}

fs::path environmentPath(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one both give an empty path, so callers test only for that.
    return value ? value : "";
}

// The rest of the first line of a file that starts with `prefix`.
std::string lineAfter(const fs::path& file, std::string_view prefix) {
    std::ifstream lines(file);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(prefix)) return line.substr(prefix.size());
    }
    return {};
}

bool debuggerAttached() {
    // The kernel writes 0 here when nothing traces the process. `atoi` skips the tab before the
    // number, and gives 0 as well when the line is not found.
    return std::atoi(lineAfter("/proc/self/status", "TracerPid:").c_str()) != 0;
}

}  // namespace

const fs::path& libraryFolder() {
    // Never destroyed: threads of ours may still ask while the process exits.
    static const auto* folder = new fs::path(findLibraryFolder());
    return *folder;
}

fs::path resourcePath(std::string_view name) {
    return libraryFolder() / "resource" / name;
}

fs::path executableFolder() {
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path();
}

fs::path desktopFolder() {
    const fs::path home = environmentPath("HOME");
    if (home.empty()) return temporaryFolder();
    fs::path configuration = environmentPath("XDG_CONFIG_HOME");
    if (configuration.empty()) configuration = home / ".config";
    // A line that ends in "$HOME/Schreibtisch" with its quote leaves the folder name and that
    // quote, which is cut off below. A path outside the home folder does not match, and "Desktop"
    // is tried.
    const std::string named = lineAfter(configuration / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/");
    const fs::path desktop = home / (named.empty() ? "Desktop" : named.substr(0, named.find('"')));
    std::error_code error;
    return fs::is_directory(desktop, error) ? desktop : home;
}

fs::path temporaryFolder() {
    std::error_code error;
    const fs::path folder = fs::temp_directory_path(error);
    return error ? "/tmp" : folder;
}

std::string createGuid() {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    constexpr std::string_view kVariantDigits = "89AB";
    // The 4 marks a random GUID, and y takes one of the four digits allowed for its variant.
    std::string guid = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
    std::random_device random;
    for (char& digit : guid) {
        // Both 16 and 4 divide the 2^32 values of `random_device` evenly, so the remainder favours
        // no digit.
        if (digit == 'x') digit = kDigits[random() % kDigits.size()];
        if (digit == 'y') digit = kVariantDigits[random() % kVariantDigits.size()];
    }
    return guid;
}

void writeDebuggerOutput(std::string_view text) {
    if (debuggerAttached()) std::fwrite(text.data(), 1, text.size(), stderr);
}

int64_t currentThreadId() {
    return gettid();
}

void setThreadName(std::string_view name) {
    // Linux refuses a name longer than 15 bytes and a terminator outright, so a longer one is cut.
    constexpr size_t kLongestName = 15;
    pthread_setname_np(pthread_self(), std::string(name.substr(0, kLongestName)).c_str());
}

int processorCount() {
    cpu_set_t allowed;
    // Counts the affinity mask, not the machine: a process bound to 4 of 16 processors gets 4.
    return sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
}

}  // namespace tervyn
