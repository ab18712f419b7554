/*
 * Filters messages by mode and level, stamps them with the local time and writes them to standard
 * output or a file. The settings live in one LogState, and while the mode is Off the first message
 * reads them from TervynSDK.ini. Mode and level are atomic so that filtering needs no lock once
 * that is done; the mutex covers the path and the appending.
 */
#include "core/log.h"

#include <atomic>
#include <mutex>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/system.h"
#include "platform/text.h"

namespace tervyn {
namespace {

constexpr size_t kLongestLine = 8095;
constexpr size_t kLongestPath = 2047;

struct LogState {
    std::atomic<SdkLogMode> mode = SdkLogMode::Off;
    std::atomic<SdkLogLevel> level = SdkLogLevel::Info;
    std::atomic<bool> configurationRead = false;
    std::mutex mutex;  // guards the path and the file
    std::string path;
};

LogState& state() {
    static auto* instance = new LogState;  // outlives the threads that log while the process exits
    return *instance;
}

template <typename Enum>
Enum configuredValue(const char* key, const char* fallback) {
    const std::string text = readIniValue(libraryFolder() / "TervynSDK.ini", "LOG", key).value_or(fallback);
    // Text that does not parse counts as 0, which is Error for a level and Off for a mode.
    return static_cast<Enum>(parseInteger(text).value_or(0));
}

void readConfigurationOnce(LogState& log) {
    // A mode that the host has switched on wins, and the file is then not read.
    if (log.configurationRead || log.mode != SdkLogMode::Off) return;
    std::lock_guard lock(log.mutex);
    // Another thread may have read the file while this one waited for the lock.
    if (log.configurationRead) return;
    // The level is stored before the mode, because other threads skip this function as soon as
    // they see a mode other than Off.
    log.level = configuredValue<SdkLogLevel>("level", "2");
    log.mode = configuredValue<SdkLogMode>("mode", "0");
    // A thread that already sees File waits for this lock in appendToFile, so it finds the path
    // filled in.
    if (log.mode == SdkLogMode::File && log.path.empty()) log.path = desktopFolder() / "TervynSDK.log";
    log.configurationRead = true;
}

bool isWritten(SdkLogLevel level) {
    readConfigurationOnce(state());
    // Lower values are more severe: at Info (2), a Warning (1) is written and a Debug (3) is not.
    return state().mode != SdkLogMode::Off && level <= state().level.load();
}

void printLine(std::FILE* stream, const char* text) {
    std::fprintf(stream, "[TervynSDK %s] %s", localTimeText().c_str(), text);
}

// The file is opened for every line, so that it can be moved or deleted while the library runs.
void appendToFile(LogState& log, const char* text) {
    std::lock_guard lock(log.mutex);
    if (const File file = FileOpenUtf8(log.path, "a")) printLine(file.get(), text);
}

}  // namespace

void setSdkLogLevel(SdkLogLevel level) {
    state().level = level;
}

void setSdkLogMode(SdkLogMode mode, std::optional<std::string_view> path) {
    std::lock_guard lock(state().mutex);
    state().mode = mode;
    // Without a path the earlier one stays in use.
    if (path) state().path = path->substr(0, kLongestPath);
}

void QZLogWrite(SdkLogLevel level, const char* text) {
    if (!text || !isWritten(level)) return;
    if (state().mode == SdkLogMode::StandardOutput) {
        printLine(stdout, text);
        writeDebuggerOutput(text);
    } else if (state().mode == SdkLogMode::File) {
        appendToFile(state(), text);
    }
}

void QZLogPrint(SdkLogLevel level, const char* format, ...) {
    // Checked before formatting, so that a message that is filtered out costs little.
    if (!isWritten(level)) return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = formatTextV(format, arguments);
    va_end(arguments);
    QZLogWrite(level, text.substr(0, kLongestLine).c_str());
}

}  // namespace tervyn
