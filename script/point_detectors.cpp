/*
 * Scans a frame in raster order for two kinds of point, very bright pixels and corners, and
 * returns positions with a flag telling whether anything matched before filtering. Both detectors
 * drop matches near the border and stop at a fixed cap, so matches higher in the frame win. Bright
 * pixels must also claim a square in a grid that lives for one call, while corners come from a
 * full scan that finishes before the filter runs.
 */
#include "script/point_detectors.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace tervyn::qjs {
namespace {

constexpr size_t kMaxBrightPoints = 50;
constexpr size_t kMaxCorners = 30;
constexpr int kBorder = 26;

constexpr int kCornerThreshold = 100;
constexpr int kCircleRadius = 3;
constexpr int kArcLength = 9;
// The order matters: neighbouring entries touch on the circle and entries eight apart are
// opposite, which the arc test relies on.
constexpr std::array<PixelPoint, 16> kCircle{{{0, 3},
                                              {1, 3},
                                              {2, 2},
                                              {3, 1},
                                              {3, 0},
                                              {3, -1},
                                              {2, -2},
                                              {1, -3},
                                              {0, -3},
                                              {-1, -3},
                                              {-2, -2},
                                              {-3, -1},
                                              {-3, 0},
                                              {-3, 1},
                                              {-2, 2},
                                              {-1, 3}}};
using CircleOffsets = std::array<ptrdiff_t, kCircle.size()>;

// Both ends are inclusive: a width of 100 admits columns 26 to 74. A frame narrower or lower than
// 52 admits nothing.
bool isClearOfBorder(const PixelBuffer& frame, PixelPoint point) {
    return point.column >= kBorder && point.column <= frame.width - kBorder && point.row >= kBorder &&
           point.row <= frame.height - kBorder;
}

// Keeps accepted points out of each other's squares and of the squares that share an edge with them.
class OccupancyGrid {
public:
    explicit OccupancyGrid(const PixelBuffer& frame) {
        const auto cell = static_cast<float>(std::min(frame.width, frame.height) / 10.0);
        if (cell <= 1) return;
        // Squares are half a cell wide: a 640x480 frame gives a cell of 48, squares of 24 pixels
        // and 27 columns.
        squaresPerPixel_ = 1 / (cell * 0.5f);
        columns_ = static_cast<int>(static_cast<float>(frame.width) * squaresPerPixel_ + 1);
        rows_ = static_cast<int>(static_cast<float>(frame.height) * squaresPerPixel_ + 1);
        occupied_.resize(static_cast<size_t>(columns_) * rows_);
    }

    bool claim(PixelPoint point) {
        if (occupied_.empty()) return true;
        const auto x = static_cast<int>(static_cast<float>(point.column) * squaresPerPixel_);
        const auto y = static_cast<int>(static_cast<float>(point.row) * squaresPerPixel_);
        if (square(x, y) != 0) return false;
        // Diagonal squares stay free. With 24-pixel squares, accepting (30, 30) blocks (50, 30)
        // but not (50, 50).
        square(x, y) = square(x - 1, y) = square(x + 1, y) = square(x, y - 1) = square(x, y + 1) = 1;
        return true;
    }

private:
    uint8_t& square(int x, int y) {
        // Clamping folds a neighbour beyond the edge back onto the edge square, so marking cannot
        // spill into another row or leave the vector.
        return occupied_[std::clamp(x, 0, columns_ - 1) + static_cast<size_t>(columns_) * std::clamp(y, 0, rows_ - 1)];
    }

    float squaresPerPixel_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<uint8_t> occupied_;
};

CircleOffsets makeCircleOffsets(int stride) {
    CircleOffsets offsets{};
    std::ranges::transform(kCircle, offsets.begin(),
                           [&](PixelPoint step) { return step.column + ptrdiff_t{step.row} * stride; });
    return offsets;
}

// Whether nine pixels in a row on the circle all differ from the centre, in the direction of `sign`.
bool hasArc(const uint8_t* centre, const CircleOffsets& circle, int sign) {
    const auto differs = [&](size_t index) {
        // The comparison is strict: around a centre of 50, a brighter pixel needs at least 151.
        return sign * (centre[circle[index % circle.size()]] - *centre) > kCornerThreshold;
    };
    // Any such arc covers one of two opposite pixels, which settles nearly every case.
    if (!differs(0) && !differs(circle.size() / 2)) return false;
    int run = 0;
    // Runs over 24 indices, wrapping after 15, so an arc that crosses the start of the circle is
    // found too.
    for (size_t index = 0; index < circle.size() + kArcLength - 1 && run < kArcLength; ++index) {
        run = differs(index) ? run + 1 : 0;
    }
    return run == kArcLength;
}

std::vector<PixelPoint> fast9Corners(const PixelBuffer& frame) {
    const CircleOffsets circle = makeCircleOffsets(frame.stride);
    std::vector<PixelPoint> corners;
    // The margin of three pixels keeps every circle read inside the frame.
    for (int row = kCircleRadius; row < frame.height - kCircleRadius; ++row) {
        for (int column = kCircleRadius; column < frame.width - kCircleRadius; ++column) {
            const uint8_t* centre = frame.pixels + ptrdiff_t{row} * frame.stride + column;
            if (hasArc(centre, circle, 1) || hasArc(centre, circle, -1)) corners.push_back({column, row});
        }
    }
    return corners;
}

}  // namespace

Detection detectBrightPoints(const PixelBuffer& frame) {
    // The pixel size follows from the stride: 2560 bytes for 640 pixels gives 4. Integer division
    // ignores row padding shorter than the width.
    const ptrdiff_t bytesPerPixel = frame.stride / frame.width;
    OccupancyGrid grid(frame);
    Detection detection;
    for (int row = 0; row < frame.height; ++row) {
        const uint8_t* line = frame.pixels + ptrdiff_t{row} * frame.stride;
        for (int column = 0; column < frame.width; ++column) {
            if (line[column * bytesPerPixel] != UINT8_MAX) continue;
            detection.hadCandidates = true;
            const PixelPoint point{column, row};
            // The border test goes first so that a rejected pixel does not occupy squares.
            if (isClearOfBorder(frame, point) && grid.claim(point)) detection.accepted.push_back(point);
            if (detection.accepted.size() == kMaxBrightPoints) return detection;
        }
    }
    return detection;
}

Detection detectCornerPoints(const PixelBuffer& frame) {
    Detection detection;
    for (const PixelPoint corner : fast9Corners(frame)) {
        // Set before the border test, so a caller can tell a frame without corners from one whose
        // corners were all rejected.
        detection.hadCandidates = true;
        if (isClearOfBorder(frame, corner)) detection.accepted.push_back(corner);
        if (detection.accepted.size() == kMaxCorners) break;
    }
    return detection;
}

}  // namespace tervyn::qjs
