/*
 * Answers questions about files with stat, moves whole files in and out of memory, and takes path
 * strings apart. fileStamp is the common gate: fileExists and readFile both go through it, so
 * anything but a regular file is refused before it is opened. Streams come from FileOpenUtf8 as
 * owning handles that close on every early return. The path helpers work on the text alone, except
 * pathInside, which also asks the file system where links lead.
 */
#include "platform/files.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/system.h"
#include "platform/text.h"

namespace tervyn {
namespace fs = std::filesystem;

namespace {

bool leavesFolderByLink(const fs::path& folder, const fs::path& path) {
    // canonical fails for a path that does not exist, and that counts as not leaving, so
    // pathInside can still name a file yet to be made.
    std::error_code missing;
    const fs::path real = fs::canonical(path, missing);
    if (missing) return false;
    const fs::path relative = real.lexically_relative(fs::canonical(folder.empty() ? "." : folder, missing));
    // With folder /t/a and a link in it to /t/b/y, the relative path is ../b/y, and its first part
    // gives it away.
    return relative.empty() || *relative.begin() == "..";
}

}  // namespace

File FileOpenUtf8(const std::string& path, std::string_view mode) {
    return File(std::fopen(path.c_str(), (std::string(mode) + "e").c_str()));
}

bool fileExists(const std::string& path) {
    return fileStamp(path).has_value();
}

bool folderExists(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool isSameFile(const std::string& first, const std::string& second) {
    struct stat one {};
    struct stat other {};
    return stat(first.c_str(), &one) == 0 && stat(second.c_str(), &other) == 0 && one.st_dev == other.st_dev &&
           one.st_ino == other.st_ino;
}

std::optional<std::string> readFile(const std::string& path, size_t limit) {
    const auto stamp = fileStamp(path);
    // The size is checked before the string is allocated. A file that shrinks after this stat
    // fails at the read, while an empty one gives an empty string rather than nothing.
    if (!stamp || static_cast<size_t>(stamp->size) > limit) return std::nullopt;
    const File file = FileOpenUtf8(path, "rb");
    if (!file) return std::nullopt;
    std::string bytes(stamp->size, '\0');
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return std::nullopt;
    return bytes;
}

bool writeFile(const std::string& path, std::string_view bytes) {
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    const std::string temporary = fs::path(path).replace_filename("." + createGuid() + ".tmp");
    File file = FileOpenUtf8(temporary, "wbx");
    if (!file) return false;
    // fwrite returns 0 for an item of size 0, so empty content has to be counted as written here.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file.get()) == 1;
    // fclose flushes what is still buffered, so its result is part of the write. The handle is
    // released first, or its deleter would close the stream twice.
    const bool closed = std::fclose(file.release()) == 0;
    if (written && closed && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

std::optional<FileStamp> fileStamp(const std::string& path) {
    constexpr int64_t kNsPerSecond = 1'000'000'000;
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return FileStamp{.device = status.st_dev,
                     .inode = status.st_ino,
                     .size = status.st_size,
                     .modifiedNs = status.st_mtim.tv_sec * kNsPerSecond + status.st_mtim.tv_nsec};
}

std::string withForwardSlashes(std::string_view path) {
    std::string converted(path);
    std::ranges::replace(converted, '\\', '/');
    return converted;
}

std::string fileExtension(std::string_view path) {
    // Searching for either character keeps a dot in a folder name from counting: "a.b/c" stops at
    // the slash and has no extension.
    const size_t dot = path.find_last_of("./");
    return dot != std::string_view::npos && path[dot] == '.' ? lowerCaseAscii(path.substr(dot)) : std::string();
}

std::string GetPathDirUtf8(std::string_view path, bool keepSeparator) {
    const size_t separator = path.rfind('/');
    if (separator == std::string_view::npos) return std::string(path);
    // Without the separator a whole run of slashes goes: "/a//b" gives "/a". For "/a" nothing is
    // found, npos + 1 wraps to 0, and the result is empty.
    const size_t last = keepSeparator ? separator : path.find_last_not_of('/', separator);
    return std::string(path.substr(0, last + 1));
}

std::string GetParentDirNameUtf8(std::string_view path) {
    const std::string folder = GetPathDirUtf8(path, false);
    return folder.substr(folder.rfind('/') + 1);
}

std::optional<std::string> pathInside(const std::string& folder, std::string_view name) {
    // C calls end a path at the first NUL, so they would open another name than the one checked
    // here.
    if (name.find('\0') != std::string_view::npos) return std::nullopt;
    // Backslashes are turned first, as they would otherwise be plain characters of one component.
    // Normalising then brings any surplus ".." to the front: "a/../../b" becomes "../b" and is
    // refused, "a/../b" becomes "b".
    const fs::path relative = fs::path(withForwardSlashes(name)).lexically_normal();
    if (relative.is_absolute() || (!relative.empty() && *relative.begin() == "..")) return std::nullopt;
    const fs::path joined = fs::path(folder) / relative;
    if (leavesFolderByLink(folder, joined)) return std::nullopt;
    return joined.string();
}

}  // namespace tervyn
