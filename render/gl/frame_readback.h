#pragma once

#include <cstddef>

#include "render/gl/gl_frame.h"

namespace tervyn {

// Reads a 2-D frame by drawing a copy of it, so it also serves formats that cannot be drawn into. Writes the frame's
// byteSize bytes in the frame's own format; false when the destination is too small. The bound frame buffer stays.
bool ReadFramePixels(GLFrameImpl& frame, void* destination, size_t byteCount);

}  // namespace tervyn
