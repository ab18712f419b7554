#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace tervyn::skgpu {

// Packs rectangles into an area, each on the lowest stretch of the skyline that the earlier ones form.
class RectanizerSkyline {
public:
    struct Position {
        int x = 0;
        int y = 0;

        bool operator==(const Position&) const = default;
    };

    RectanizerSkyline(int width, int height);

    void reset();
    // Nothing when there is no room.
    std::optional<Position> addRect(int width, int height);
    // The share of the area that is taken, 0 to 1.
    float percentFull() const;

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
