#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "script/math_types.h"

namespace tervyn::qjs {

// Points of interest of a frame, for scripts to read.
class TervynCVResult {
public:
    static constexpr int kCornerMode = 0;
    static constexpr int kBrightMode = 1;

    virtual ~TervynCVResult() = default;

    // Replaces the points by those found in `height` rows of `stride` bytes, as fractions of the size.
    // Corners are found in one byte a pixel, bright points in the first byte of each pixel.
    // False for an unknown mode, which changes nothing, and for a frame without any bright pixel.
    virtual bool detect(const uint8_t* pixels, int width, int height, int stride, int mode) = 0;
    virtual void setPoints(std::span<const Vec2> points) = 0;
};

class TervynCVResultImpl final : public TervynCVResult {
public:
    // The result that the scripts of the calling thread share. Scripts can write to its points, so
    // each render thread has its own.
    static std::shared_ptr<TervynCVResultImpl> ofThisThread();

    TervynCVResultImpl();

    bool detect(const uint8_t* pixels, int width, int height, int stride, int mode) override;
    void setPoints(std::span<const Vec2> points) override;
    const std::vector<std::shared_ptr<Vector2>>& getBlingPoints() const { return points_; }

private:
    std::vector<std::shared_ptr<Vector2>> points_;
};

}  // namespace tervyn::qjs
