/*
 * Keeps, for each cell of a grid, the position its content comes from, and bends these positions
 * by brush steps. A smudge looks up the current sources at positions set back against the drag, so
 * successive smudges build on one another. Merging then copies one region's cells from a
 * separately warped grid and shortens each way that would cross into another label.
 */
#include "effects/flow/warp_grid.h"

#include <algorithm>
#include <cmath>

namespace tervyn {
namespace {

GridPosition positionOf(GridPoint cell) {
    return {static_cast<float>(cell.x), static_cast<float>(cell.y)};
}

GridPosition mix(GridPosition first, GridPosition second, float firstWeight) {
    return {first.x * firstWeight + second.x * (1 - firstWeight), first.y * firstWeight + second.y * (1 - firstWeight)};
}

// Clamping comes before the cast because converting an out-of-range double to int is undefined.
// The cast drops the fraction.
int clampedIndex(double value, int largest) {
    return static_cast<int>(std::clamp<double>(value, 0, largest));
}

// 1 inside the hard core, falling to 0 at the radius.
double falloff(double distance, const SmudgeBrush& brush) {
    const double hardness = std::clamp(brush.hardness, 0.0, 1.0);
    const double beyondCore = distance - hardness * brush.radius;
    if (beyondCore <= 0) return 1;
    // With radius 10, hardness 0.5 and distance 7.5, t is 25 and the result (150 / 175)², about
    // 0.73. A hardness of 1 never divides by zero here, since smudge() asks only for distances up
    // to the radius, which all count as core.
    const double t = std::pow(beyondCore / (1 - hardness), 2);
    const double square = brush.radius * brush.radius;
    return std::pow(2 * (square - t) / (2 * square - t), 2);
}

// The cells on the straight way from a cell to the source of its content.
struct Ray {
    Ray(GridPoint cell, GridPosition source)
        : from(cell),
          offset{static_cast<int>(source.x - static_cast<float>(cell.x)),
                 static_cast<int>(source.y - static_cast<float>(cell.y))},
          steps(std::max(std::abs(offset.x), std::abs(offset.y))) {}

    // A negative step goes the other way.
    GridPoint at(int step) const { return from + GridPoint{step * offset.x / steps, step * offset.y / steps}; }

    GridPoint from;
    GridPoint offset;
    // Declared after `offset`, which its initialiser reads. It is 0 for a source less than a cell
    // away, so at() may only be called from loops that run up to `steps`.
    int steps;
};

GridPosition keptInsideRegion(GridPoint cell, GridPosition source, const Plane<uint8_t>& labels) {
    const auto isForeign = [&](GridPoint other) { return labels.contains(other) && labels[other] != labels[cell]; };
    const Ray behind(cell, source);
    // Looks the opposite way from the source. A foreign cell at step 1 of 4 leaves a quarter of
    // the displacement, so content thins out towards an edge behind it.
    for (int step = 1; step <= behind.steps; ++step) {
        if (!isForeign(behind.at(-step))) continue;
        source = mix(source, positionOf(cell), static_cast<float>(step) / static_cast<float>(behind.steps));
        break;
    }
    // Built anew because the source may have moved closer. Stopping at step 1 gives step 0, the
    // cell itself.
    const Ray ahead(cell, source);
    for (int step = 1; step <= ahead.steps; ++step) {
        if (isForeign(ahead.at(step))) return positionOf(ahead.at(step - 1));
    }
    return source;
}

}  // namespace

WarpGrid::WarpGrid(int width, int height) : sources_(width, height) {
    forEachPoint(width, height, [this](GridPoint cell) { sources_[cell] = positionOf(cell); });
}

GridPosition WarpGrid::sample(float x, float y) const {
    const int left = clampedIndex(x, sources_.width - 1);
    const int right = clampedIndex(x + 1, sources_.width - 1);
    const auto across = [&](float row) {
        const int index = clampedIndex(row, sources_.height - 1);
        // At x = 2.25 the left cell weighs 0.75. Past an edge both indices clamp to the same cell,
        // so the weights no longer matter.
        return mix(sources_[{left, index}], sources_[{right, index}], std::floor(x + 1) - x);
    };
    return mix(across(y), across(y + 1), std::floor(y + 1) - y);
}

size_t WarpGrid::smudge(GridPosition centre, GridPosition move, const SmudgeBrush& brush) {
    const double length = std::hypot(move.x, move.y);
    if (length == 0) return 0;
    // A factor on `move` that limits the shift to one radius: strength 0.5 and length 40 with
    // radius 10 give 10 / 40 = 0.25. The radius must not be negative, or the clamp's bounds would
    // be reversed.
    const double push = std::clamp(brush.strength * length, -brush.radius, brush.radius) / length;
    const GridPoint first{clampedIndex(std::floor(centre.x - brush.radius), sources_.width),
                          clampedIndex(std::floor(centre.y - brush.radius), sources_.height)};
    const int columns = clampedIndex(std::ceil(centre.x + brush.radius), sources_.width) - first.x;
    const int rows = clampedIndex(std::ceil(centre.y + brush.radius), sources_.height) - first.y;

    // New values wait here until the whole area is sampled, as writing in place would let later
    // cells read already moved neighbours. Both walks must visit the cells in the same order.
    scratch_.clear();
    forEachPoint(columns, rows, [&](GridPoint offset) {
        const GridPoint cell = first + offset;
        const double distance = std::hypot(cell.x + 0.5 - centre.x, cell.y + 0.5 - centre.y);
        const double part = distance > brush.radius ? 0 : push * falloff(distance, brush);
        scratch_.push_back(
            sample(static_cast<float>(cell.x - move.x * part), static_cast<float>(cell.y - move.y * part)));
    });
    auto moved = scratch_.begin();
    forEachPoint(columns, rows, [&](GridPoint offset) { sources_[first + offset] = *moved++; });
    return scratch_.size();
}

void WarpGrid::mergeRegion(const WarpGrid& warped, const FlowRegions& regions, uint8_t label) {
    forEachPoint(sources_.width, sources_.height, [&](GridPoint cell) {
        if (regions.labels[cell] == label) sources_[cell] = keptInsideRegion(cell, warped[cell], regions.labels);
    });
}

}  // namespace tervyn
