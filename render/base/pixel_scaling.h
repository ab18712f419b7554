// Resampling packed four-byte pixels on the CPU. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pixel_size.h"

namespace tervyn {

// The layout of a picture: its rows lie `stride` bytes apart, counted from the top row, so a negative stride walks up
// the buffer from there.
struct PixelRows {
    PixelSize size;
    ptrdiff_t stride = 0;
};

// Resamples each of the four channels alone. Where a side shrinks, a destination pixel is the mean of the area of
// the source that it covers; where it grows, a blend of the two nearest source pixels. The weights of every pixel sum
// to one exactly, so a flat picture stays flat, and premultiplied pixels stay premultiplied. Neither size may be
// empty, and rows may not overlap. Memory stays at a row of the source, however far a side shrinks.
void scalePixels(const uint8_t* from, PixelRows fromRows, uint8_t* to, PixelRows toRows);

}  // namespace tervyn
