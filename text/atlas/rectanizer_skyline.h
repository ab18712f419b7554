#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "text/atlas/rectanizer.h"

namespace tervyn::skgpu {

// Packs rectangles into an area, each on the lowest stretch of the skyline that the earlier ones form.
class RectanizerSkyline final : public Rectanizer {
public:
    RectanizerSkyline(int width, int height);

    void reset() override;
    std::optional<Position> addRect(int width, int height) override;
    float percentFull() const override;

private:
    struct Segment {
        int x;
        int y;
        int width;
    };

    std::optional<int> restingLevel(size_t first, int width, int height) const;
    void raise(size_t first, const Segment& roof);

    int width_;
    int height_;
    std::vector<Segment> skyline_;
    int areaUsed_ = 0;
};

}  // namespace tervyn::skgpu
