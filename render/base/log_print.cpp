/*
 * Formats one line from the thread id, severity, tag and message, then sends it to standard
 * output, to the listener, or to both. `LogPrint` decides from two atomic flags alone, so a silent
 * log costs neither formatting nor a lock. Delivering to the listener and replacing it share one
 * mutex.
 */
#include "render/base/log_print.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

#include "platform/text.h"
#include "render/base/string_format.h"

namespace tervyn {
namespace {

struct LogState {
    std::atomic<bool> verbose{false};
    // Mirrors whether `listener` is set, so that the check before formatting needs no lock.
    std::atomic<bool> hasListener{false};
    std::mutex listenerMutex;
    RenderLogListener listener;
};

// Never destroyed: render threads may still log while the process exits.
LogState& logState() {
    static auto* state = new LogState;
    return *state;
}

const char* severityWord(Severity severity) {
    switch (severity) {
        case Severity::Debug: return "debug";
        case Severity::Information: return "information";
        case Severity::Warning: return "warning";
        case Severity::Error: return "error";
        case Severity::Fatal: return "error FATAL";
    }
    return "";
}

void deliver(Severity severity, const std::string& line) {
    LogState& state = logState();
    if (state.verbose) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    }
    // Held through the call, so once `setRenderLogListener` returns, the replaced listener is no
    // longer running here.
    const std::lock_guard lock(state.listenerMutex);
    // Tested again because the listener may have gone since the flag was read.
    if (state.listener) state.listener(severity, line);
}

}  // namespace

void LogPrint(Severity severity, const char* tag, const char* format, ...) {
    if (!isRenderLogEnabled()) return;

    std::string line = StringFormat("[%d] %s %s: ", static_cast<int>(gettid()), severityWord(severity), tag);
    va_list arguments;
    va_start(arguments, format);
    line += formatTextV(format, arguments);
    va_end(arguments);
    // A message that brings its own line feed gets no second one.
    if (line.back() != '\n') line += '\n';
    deliver(severity, line);
}

bool isRenderLogEnabled() {
    return logState().verbose || logState().hasListener;
}

void setRenderLogVerbose(bool verbose) {
    logState().verbose = verbose;
}

RenderLogListener setRenderLogListener(RenderLogListener listener) {
    LogState& state = logState();
    const std::lock_guard lock(state.listenerMutex);
    state.hasListener = static_cast<bool>(listener);
    return std::exchange(state.listener, std::move(listener));
}

}  // namespace tervyn
