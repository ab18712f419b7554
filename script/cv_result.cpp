/*
 * Holds points of interest as fractions of the frame, in a result shared by the scripts of one
 * thread. It starts with four fixed points, and detect or setPoints replaces the list with new
 * vectors, so a vector that a script kept from an earlier list is not altered.
 */
#include "script/cv_result.h"

#include <array>

#include "script/point_detectors.h"

namespace tervyn::qjs {

std::shared_ptr<TervynCVResultImpl> TervynCVResultImpl::ofThisThread() {
    thread_local const auto result = std::make_shared<TervynCVResultImpl>();
    return result;
}

TervynCVResultImpl::TervynCVResultImpl() {
    constexpr std::array<Vec2, 4> kSeedPoints{{{0.15f, 0.15f}, {0.25f, 0.25f}, {0.45f, 0.45f}, {0.75f, 0.75f}}};
    setPoints(kSeedPoints);
}

bool TervynCVResultImpl::detect(const uint8_t* pixels, int width, int height, int stride, int mode) {
    // These refusals come before the clearing below, so the previous points survive them.
    if (pixels == nullptr || width < 1 || stride < width || (mode != kCornerMode && mode != kBrightMode)) return false;
    const PixelBuffer frame{pixels, width, height, stride};
    const Detection detection = mode == kBrightMode ? detectBrightPoints(frame) : detectCornerPoints(frame);
    points_.clear();
    for (const PixelPoint point : detection.accepted) {
        // Column 320 in a frame 640 wide becomes 0.5.
        points_.push_back(newVector(static_cast<float>(point.column) / static_cast<float>(width),
                                    static_cast<float>(point.row) / static_cast<float>(height)));
    }
    // By now the old points are gone, even when bright mode answers false. Corner mode answers
    // true with no points found.
    return mode == kCornerMode || detection.hadCandidates;
}

void TervynCVResultImpl::setPoints(std::span<const Vec2> points) {
    points_.clear();
    for (const Vec2 point : points) points_.push_back(newVector(point.x, point.y));
}

}  // namespace tervyn::qjs
