// Shrinking a picture by a ratio of small whole numbers, in whole numbers throughout. Any thread.
#pragma once

#include <cstdint>

#include "render/base/pixel_scaling.h"

namespace tervyn {

// The area means of `scalePixels`, without rounding until the last step, where a side shrinks or stays, and its two
// sizes are in a ratio of small whole numbers (as 3:2, 2:1 or 3:1 are). Returns false, and writes nothing, for any
// other pair of sizes.
bool shrinkExactly(const uint8_t* from, PixelRows fromRows, uint8_t* to, PixelRows toRows);

}  // namespace tervyn
