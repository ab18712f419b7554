#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/base/geometry.h"

namespace tervyn {

// Packed rows of 8-bit channels, top row first: one channel of coverage or four of premultiplied BGRA.
struct Raster {
    static constexpr int kAlphaChannels = 1;
    static constexpr int kColorChannels = 4;

    Raster() = default;
    // Zero-filled.
    Raster(int width, int height, int channels);

    size_t rowBytes() const { return static_cast<size_t>(width) * static_cast<size_t>(channels); }
    uint8_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * rowBytes(); }
    const uint8_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * rowBytes(); }

    int width = 0;
    int height = 0;
    int channels = kAlphaChannels;
    std::vector<uint8_t> pixels;
};

// Draws a colour bitmap over `target`, filtered so that it fills `area` without aliasing.
void drawScaled(Raster& target, const Raster& source, const Rect& area);

}  // namespace tervyn
