// What the stages of an erasure share: the picture with its marks, and block-averaged copies of it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "effects/retouch/plane.h"
#include "platform/image_file.h"

namespace tervyn::erasure {

inline constexpr int kChannels = 3;
inline constexpr int kLargestCount = 31;

using Color = std::array<uint8_t, kChannels>;

inline constexpr GridPoint kEightNeighbours[] = {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}};

struct Marks {
    uint8_t filled : 1 = 0;
    uint8_t hole : 1 = 0;
    uint8_t rim : 1 = 0;  // known, and touching the hole
    // How much further the pre-fill goes from here; later, how far inside a patch this was written.
    uint8_t count : 5 = 0;
};

struct Canvas {
    Image& picture;
    Plane<Marks> marks;

    std::span<uint8_t, kChannels> color(GridPoint p) const {
        const size_t index = static_cast<size_t>(p.y) * picture.width + p.x;
        return std::span<uint8_t, kChannels>(&picture.pixels[index * kBytesPerPixel], kChannels);
    }
};

struct Cell {
    Color color{};
    Marks marks;
};

// The picture in blocks of factor x factor pixels. A block with any hole pixel is a hole.
struct Level {
    Level(const Canvas& canvas, int blockFactor);

    int factor;
    Plane<Cell> cells;
    std::vector<GridPoint> holes;
    std::vector<GridPoint> rim;
};

// Numbers of 15 bits from a fixed seed, so that the same mask always gives the same picture.
class Random {
public:
    static constexpr int64_t kLargest = 32767;

    int64_t next() {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 16) & kLargest;
    }
    // From 0 to `last`.
    int64_t upTo(int64_t last) { return next() * last / kLargest; }
    GridPoint pick(const std::vector<GridPoint>& points) { return points[upTo(std::ssize(points) - 1)]; }

private:
    uint32_t state_ = 1;
};

// Fills the level's holes with patches of colour that grow from the rim and from random seeds.
void growRegions(Level& level, Random& random);
// Gives every hole pixel its colour from the level.
void upsampleIntoHoles(const Level& level, Canvas& canvas);

// Covers the holes of the level and of the picture with the known windows that match best.
void fillWithPatches(Level& level, Canvas& canvas, Random& random);

}  // namespace tervyn::erasure
