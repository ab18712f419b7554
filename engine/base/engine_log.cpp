/*
 * Sends FFmpeg's log lines and the engine's own through forwardLine to one callback shared by the
 * whole process; lines above kEngineLogDebug, or logged while no callback is set, are dropped.
 */
#include "engine/base/engine_log.h"

#include <atomic>
#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace tervyn::engine {
namespace {

std::atomic<EngineLogCallback> logCallback{nullptr};

void forwardLine(void* context, int level, const char* format, va_list arguments) {
    // Loaded once, so that a callback cleared by another thread cannot become null between the
    // check and the call.
    const EngineLogCallback callback = logCallback;
    if (callback && level <= kEngineLogDebug) callback(context, level, format, arguments);
}

}  // namespace

void setLogCallback(EngineLogCallback callback) {
    logCallback = callback;
    captureFfmpegLog();
}

void captureFfmpegLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(forwardLine); });
}

void logLine(int32_t level, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    forwardLine(nullptr, level, format, arguments);
    va_end(arguments);
}

}  // namespace tervyn::engine
