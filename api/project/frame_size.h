#pragma once

#include <cstdint>

#include "core/project.h"

namespace tervyn {

// Gives the project a frame of this size, in which the next build places its media anew. The display ratio, the media's
// rectangles and the size that a running preview is drawn at stay as they are.
int32_t adoptFrameSize(VirtualVideoObj& project, PixelSize size);

}  // namespace tervyn
