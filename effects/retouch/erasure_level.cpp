#include "effects/retouch/erasure_level.h"

#include <algorithm>
#include <cmath>

namespace tervyn::erasure {
namespace {

constexpr int kBlocksPerSeed = 12;
constexpr int kWeightOne = 256;

Cell averageBlock(const Canvas& canvas, GridPoint origin, int factor) {
    const int rows = std::min(factor, canvas.picture.height - origin.y);
    std::array<int, kChannels> sums{};
    Cell cell;
    forEachPoint(factor, rows, [&](GridPoint offset) {
        const GridPoint pixel{std::min(origin.x + offset.x, canvas.picture.width - 1), origin.y + offset.y};
        for (int c = 0; c < kChannels; ++c) sums[c] += canvas.color(pixel)[c];
        cell.marks.hole |= canvas.marks[pixel].hole;
    });
    for (int c = 0; c < kChannels; ++c) cell.color[c] = static_cast<uint8_t>(sums[c] / (factor * rows));
    return cell;
}

void markRim(Level& level) {
    for (const GridPoint hole : level.holes) {
        if (!level.cells.contains(hole - GridPoint{1, 1}) || !level.cells.contains(hole + GridPoint{1, 1})) continue;
        for (const GridPoint offset : kEightNeighbours) {
            Marks& marks = level.cells[hole + offset].marks;
            if (marks.hole || marks.rim) continue;
            marks.rim = true;
            level.rim.push_back(hole + offset);
        }
    }
}

int64_t squaredDistance(GridPoint a, GridPoint b) {
    const GridPoint d = a - b;
    return int64_t{d.x} * d.x + int64_t{d.y} * d.y;
}

// A known cell that lies about as far from the rim as the hole does. The nearest rim cell is one, so the draw ends.
GridPoint knownCellFor(GridPoint hole, const Level& level, Random& random) {
    GridPoint nearest = random.pick(level.rim);
    for (const GridPoint cell : level.rim) {
        if (squaredDistance(cell, hole) < squaredDistance(nearest, hole)) nearest = cell;
    }
    const int reach = static_cast<int>(std::sqrt(static_cast<double>(squaredDistance(nearest, hole))));
    constexpr int kMostDraws = 1000;
    for (int draw = 0; draw < kMostDraws; ++draw) {
        const GridPoint cell{nearest.x + reach - static_cast<int>(random.upTo(2 * reach)),
                             nearest.y + reach - static_cast<int>(random.upTo(2 * reach))};
        if (level.cells.contains(cell) && !level.cells[cell].marks.hole) return cell;
    }
    return nearest;
}

void fillCell(Level& level, GridPoint hole, GridPoint source) {
    level.cells[hole].color = level.cells[source].color;
    level.cells[hole].marks.filled = true;
}

std::vector<GridPoint> plantSeeds(Level& level, Random& random) {
    std::vector<GridPoint> seeds;
    for (size_t i = 0; i < level.rim.size(); i += 1 + random.upTo(2 * level.factor)) seeds.push_back(level.rim[i]);
    for (size_t left = level.holes.size() / (kBlocksPerSeed * level.factor * level.factor); left > 0; --left) {
        const GridPoint hole = random.pick(level.holes);
        fillCell(level, hole, knownCellFor(hole, level, random));
        seeds.push_back(hole);
    }
    return seeds;
}

// The two cells on either side of a pixel's centre, and the first one's weight.
struct Blend {
    int first;
    int second;
    int weight;
};

Blend blendFor(int pixel, int factor, int cellCount) {
    const double position = (pixel + 0.5) / factor - 0.5;
    const int cell = static_cast<int>(position);
    if (position < 0 || cell >= cellCount - 1) return {cell, cell, kWeightOne};
    return {cell, cell + 1, static_cast<int>((std::floor(position + 1) - position) * kWeightOne)};
}

}  // namespace

Level::Level(const Canvas& canvas, int blockFactor)
    : factor(blockFactor),
      cells((canvas.picture.width + factor - 1) / factor, (canvas.picture.height + factor - 1) / factor) {
    forEachPoint(cells.width, cells.height, [&](GridPoint cell) {
        cells[cell] = averageBlock(canvas, {cell.x * factor, cell.y * factor}, factor);
        if (cells[cell].marks.hole) holes.push_back(cell);
    });
    markRim(*this);
}

void growRegions(Level& level, Random& random) {
    if (level.rim.empty()) return;
    std::vector<GridPoint> seeds = plantSeeds(level, random);
    for (size_t n = 0; n < seeds.size(); ++n) {
        const GridPoint seed = seeds[n];
        for (const GridPoint offset : kEightNeighbours) {
            const GridPoint next = seed + offset;
            if (!level.cells.contains(next) || !level.cells[next].marks.hole || level.cells[next].marks.filled)
                continue;
            fillCell(level, next, seed);
            // A random place in the queue makes the patches ragged instead of square.
            const size_t waiting = seeds.size() - n;
            seeds.push_back(next);
            if (waiting > 1) std::swap(seeds[n + random.next() * waiting / (Random::kLargest + 1)], seeds.back());
        }
    }
}

void upsampleIntoHoles(const Level& level, Canvas& canvas) {
    forEachPoint(canvas.marks.width, canvas.marks.height, [&](GridPoint pixel) {
        if (!canvas.marks[pixel].hole) return;
        const Blend x = blendFor(pixel.x, level.factor, level.cells.width);
        const Blend y = blendFor(pixel.y, level.factor, level.cells.height);
        for (int c = 0; c < kChannels; ++c) {
            const auto across = [&](int row) {
                return level.cells[{x.first, row}].color[c] * x.weight +
                       level.cells[{x.second, row}].color[c] * (kWeightOne - x.weight);
            };
            const int sum = across(y.first) * y.weight + across(y.second) * (kWeightOne - y.weight);
            canvas.color(pixel)[c] = static_cast<uint8_t>(sum / (kWeightOne * kWeightOne));
        }
    });
}

}  // namespace tervyn::erasure
