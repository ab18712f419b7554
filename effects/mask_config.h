#pragma once

#include <cstdint>
#include <string>

#include "core/media_effects.h"

namespace tervyn {

// Replaces `mask` with what a mask package's "config.json" describes. 1, or an error code with `mask` as it was:
// kind 2 for a file that cannot be read or parsed, kind 17 for a missing name or shader, or a file name that leads
// out of the package.
int32_t QZLoadMaskConfig(const std::string& path, MediaMask& mask);

}  // namespace tervyn
