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

    // Whether it can describe a buffer: a frame's size at most, and rows that do not overlap.
    bool isValid() const { return size.isValid() && (stride < 0 ? -stride : stride) >= size.stride(); }
};

// Resamples each of the four channels alone: where a side shrinks, a destination pixel is the mean of the area of the
// source that it covers, and where it grows, a blend of the two nearest source pixels. The weights of every pixel sum
// to one exactly, so a flat picture stays flat, and premultiplied pixels stay premultiplied.
void scalePixels(const uint8_t* from, PixelRows fromRows, uint8_t* to, PixelRows toRows);

}  // namespace tervyn
