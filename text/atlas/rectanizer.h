#pragma once

#include <optional>

namespace tervyn::skgpu {

// Finds places for rectangles in an area, one after another and without moving those it has placed.
class Rectanizer {
public:
    struct Position {
        int x = 0;
        int y = 0;
    };

    virtual ~Rectanizer() = default;

    // Frees the whole area.
    virtual void reset() = 0;
    // Nothing when there is no room.
    virtual std::optional<Position> addRect(int width, int height) = 0;
    // The share of the area that is taken, 0 to 1.
    virtual float percentFull() const = 0;
};

}  // namespace tervyn::skgpu
