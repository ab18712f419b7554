#pragma once

#include <cstddef>

#include "platform/units.h"

namespace tervyn {

// Of a packed colour picture.
inline constexpr int kBytesPerPixel = 4;

inline constexpr int kMinFrameSide = 2;
inline constexpr int kMaxFrameSide = 16384;

// The size of a picture, window, texture or render target in whole pixels.
struct PixelSize {
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    // Not empty, and no larger than a frame may be.
    bool isValid() const { return !empty() && width <= kMaxFrameSide && height <= kMaxFrameSide; }

    size_t area() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
    int stride() const { return width * kBytesPerPixel; }
    size_t byteCount() const { return area() * kBytesPerPixel; }

    PixelSize transposed() const { return {height, width}; }
    // After a turn by a multiple of 90 degrees.
    PixelSize turned(int degrees) const { return degrees / kQuarterTurn % 2 ? transposed() : *this; }
    // Each side lowered by one when it is odd, as 4:2:0 encoders need.
    PixelSize even() const { return {width & ~1, height & ~1}; }

    bool operator==(const PixelSize&) const = default;
};

// A rectangle of whole pixels; y counts from the top.
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    PixelSize size() const { return {width, height}; }
    bool empty() const { return size().empty(); }

    bool operator==(const PixelBox&) const = default;
};

}  // namespace tervyn
