#pragma once

#include <cstddef>

namespace tervyn {

// The size of a picture, texture or render target in whole pixels.
struct PixelSize {
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    size_t area() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
    // The bytes of a packed picture of this size with four bytes a pixel.
    size_t byteCount() const { return area() * 4; }
    PixelSize transposed() const { return {height, width}; }
    // Each side lowered by one when it is odd, as 4:2:0 encoders need.
    PixelSize even() const { return {width & ~1, height & ~1}; }

    bool operator==(const PixelSize&) const = default;
};

// Whole pixels of a render target; y counts from the picture's top.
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
