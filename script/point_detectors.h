#pragma once

#include <cstdint>
#include <vector>

namespace tervyn::qjs {

// `height` rows, `stride` bytes apart.
struct PixelBuffer {
    const uint8_t* pixels;
    int width;
    int height;
    int stride;
};

struct PixelPoint {
    int column;
    int row;
};

struct Detection {
    std::vector<PixelPoint> accepted;  // in raster order, none of them near the border
    bool hadCandidates = false;
};

// Up to 50 pixels whose first byte is 255, thinned out on a grid.
Detection detectBrightPoints(const PixelBuffer& frame);

// Up to 30 FAST-9 corners of a single-channel frame, without non-maximum suppression.
Detection detectCornerPoints(const PixelBuffer& frame);

}  // namespace tervyn::qjs
