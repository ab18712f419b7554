#pragma once

#include "tervyn_base/base.h"

namespace tervyn::engine {

void setLogCallback(EngineLogCallback callback);

// Sends FFmpeg's lines to the callback instead of the standard error stream.
void captureFfmpegLog();

[[gnu::format(printf, 2, 3)]] void logLine(int32_t level, const char* format, ...);

}  // namespace tervyn::engine
