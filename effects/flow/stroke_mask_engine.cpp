/*
 * Turns brush strokes on a picture into a map that tells where the content of each map pixel comes
 * from. setup fixes the sizes and has to come first; strokes and boundary lines then arrive in
 * picture pixels and are merely stored. The first renderMap after a change splits a grid of about
 * half the map's size into regions and smears the strokes over it in order. The result stays in
 * warp_ until a stroke, point or line is added, so another hold mask can be applied without that
 * work.
 */
#include "effects/flow/stroke_mask_engine.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tervyn {
namespace {

constexpr int kLongestMapSide = 1024;
constexpr double kSmallestRadius = 0.1;
constexpr double kSmallestSpacing = 0.001;
constexpr int kMapUnit = 65536;
constexpr int kHeld = 255;
// Tiny steps of a huge brush must not hold up a frame for ever; real strokes stay far below both limits.
constexpr size_t kMostStepsOfAStroke = 1 << 16;
constexpr size_t kMostSmudgedCells = size_t{1} << 25;

GridPoint scaledUp(int width, int height, float scale) {
    // Rounding up keeps a thin side from becoming 0: 2 pixels at a scale of 0.25 give 1.
    return {static_cast<int>(std::ceil(static_cast<float>(width) * scale)),
            static_cast<int>(std::ceil(static_cast<float>(height) * scale))};
}

GridPoint cellOf(GridPosition position) {
    return {static_cast<int>(position.x), static_cast<int>(position.y)};
}

uint8_t commonestLabel(const std::vector<GridPosition>& steps, const FlowRegions& regions) {
    std::vector<int> counts(regions.count);
    for (const GridPosition step : steps) {
        const GridPoint cell = cellOf(step);
        // Boundary and unlabelled cells have no vote, as their values are never below the count. A
        // tie goes to the lower label, and a stroke without votes to label 0.
        if (regions.labels.contains(cell) && regions.labels[cell] < regions.count) ++counts[regions.labels[cell]];
    }
    return static_cast<uint8_t>(std::ranges::max_element(counts) - counts.begin());
}

// A pixel is held more firmly when its content would come out of an area that is.
int holdFor(GridPoint pixel, GridPosition own, GridPosition source, const Plane<uint8_t>& mask) {
    const auto maskAt = [&](GridPoint p) {
        return mask[{std::clamp(p.x, 0, mask.width - 1), std::clamp(p.y, 0, mask.height - 1)}];
    };
    const GridPoint cells = cellOf(source) - cellOf(own);
    const int steps = static_cast<int>(std::ceil(std::hypot(cells.x, cells.y)));
    const GridPoint offset = cellOf({source.x - own.x, source.y - own.y});
    if (steps == 0 || maskAt(pixel + offset) <= mask[pixel]) return mask[pixel];
    int sum = 0;
    // Averages the mask on the way to the source, without the last point: samples of 0, 0, 200 and
    // 200 give 100.
    for (int t = 0; t < steps; ++t) sum += maskAt(pixel + GridPoint{t * offset.x / steps, t * offset.y / steps});
    return sum / steps;
}

}  // namespace

bool StrokeMaskEngine::setup(int width, int height) {
    if (map_.x > 0 || width < 1 || height < 1) return false;
    const int longer = std::max(width, height);
    map_ = scaledUp(width, height, static_cast<float>(std::min(longer, kLongestMapSide)) / static_cast<float>(longer));
    // A picture of 2048 x 1024 gets a map of 1024 x 512, a grid scale of 512 / 2048 = 0.25 and a
    // grid of 512 x 256.
    const int longerGridSide = std::clamp(std::max(map_.x, map_.y) / 2, 1, kLongestMapSide / 2);
    gridScale_ = static_cast<float>(longerGridSide) / static_cast<float>(longer);
    grid_ = scaledUp(width, height, gridScale_);
    return true;
}

int StrokeMaskEngine::beginStroke(GridPoint start, Brush brush) {
    const bool finite = std::isfinite(brush.radius + brush.hardness + brush.strength + brush.spacing);
    if (!finite || brush.radius < 0 || brush.hardness < 0 || brush.spacing < 0) return -1;
    // A stroke of one point moves nothing, so the new stroke takes its place and its index.
    if (!strokes_.empty() && strokes_.back().points.size() < 2) strokes_.pop_back();
    // These minimums keep the step in stepsOf above 0; its loop could not advance otherwise.
    brush.radius = std::max(brush.radius, kSmallestRadius);
    brush.spacing = std::max(brush.spacing, kSmallestSpacing);
    strokes_.push_back({brush, {start}});
    warp_.reset();
    return static_cast<int>(strokes_.size()) - 1;
}

void StrokeMaskEngine::appendPoint(GridPoint point) {
    if (strokes_.empty() || strokes_.back().points.back() == point) return;
    strokes_.back().points.push_back(point);
    warp_.reset();
}

void StrokeMaskEngine::addBoundaryLine(Polyline line) {
    boundaryLines_.push_back(std::move(line));
    warp_.reset();
}

// Positions at equal distances along the stroke, in grid coordinates.
std::vector<GridPosition> StrokeMaskEngine::stepsOf(const Stroke& stroke) const {
    const auto onGrid = [this](GridPoint p) {
        return GridPosition{static_cast<float>(p.x) * gridScale_, static_cast<float>(p.y) * gridScale_};
    };
    const double step = stroke.brush.spacing * stroke.brush.radius * gridScale_;
    std::vector<GridPosition> steps{onGrid(stroke.points.front())};
    for (const GridPoint vertex : stroke.points) {
        // Measured from the last step, not the last vertex, so that the rest of a segment carries
        // over. With a step of 2, vertices at 0, 5 and 8 on a straight line give steps at 0, 2, 4,
        // 6 and 8.
        const GridPosition from = steps.back();
        const GridPosition way{onGrid(vertex).x - from.x, onGrid(vertex).y - from.y};
        const double length = std::hypot(way.x, way.y);
        for (double gone = step; gone <= length && steps.size() < kMostStepsOfAStroke; gone += step) {
            const auto part = static_cast<float>(gone / length);
            steps.push_back({from.x + way.x * part, from.y + way.y * part});
        }
    }
    return steps;
}

WarpGrid StrokeMaskEngine::compute() const {
    const auto nearestCell = [this](int value) {
        return static_cast<int>(static_cast<float>(value) * gridScale_ + 0.5f);
    };
    std::vector<Polyline> lines = boundaryLines_;
    for (Polyline& line : lines) {
        for (GridPoint& point : line) point = {nearestCell(point.x), nearestCell(point.y)};
    }
    const FlowRegions regions = segmentGrid(grid_.x, grid_.y, lines);
    WarpGrid base(grid_.x, grid_.y);
    if (regions.count == 0) return base;

    std::map<uint8_t, WarpGrid> byRegion;
    size_t work = 0;
    for (auto stroke = strokes_.begin(); stroke != strokes_.end() && work < kMostSmudgedCells; ++stroke) {
        const std::vector<GridPosition> steps = stepsOf(*stroke);
        const SmudgeBrush brush{stroke->brush.radius * gridScale_, stroke->brush.hardness, stroke->brush.strength};
        // A stroke belongs as a whole to one region, even when it crosses a boundary. Strokes of
        // the same region build on each other in one grid, which those of other regions do not
        // touch.
        WarpGrid& warp = byRegion.try_emplace(commonestLabel(steps, regions), grid_.x, grid_.y).first->second;
        for (size_t i = 1; i < steps.size() && work < kMostSmudgedCells; ++i) {
            const GridPosition from = steps[i - 1];
            // Half a picture pixel on, from the pixel's corner to its centre.
            const GridPosition centre{from.x + gridScale_ / 2, from.y + gridScale_ / 2};
            // The extra 1 lets the work grow even when smudge returns 0.
            work += 1 + warp.smudge(centre, {steps[i].x - from.x, steps[i].y - from.y}, brush);
        }
    }
    for (const auto& [label, warp] : byRegion) base.mergeRegion(warp, regions, label);
    return base;
}

MapEntry StrokeMaskEngine::entryAt(GridPoint pixel, const Plane<uint8_t>& holdMask) const {
    const GridPosition cellsPerPixel{static_cast<float>(grid_.x) / static_cast<float>(map_.x),
                                     static_cast<float>(grid_.y) / static_cast<float>(map_.y)};
    const GridPosition own{static_cast<float>(pixel.x) * cellsPerPixel.x,
                           static_cast<float>(pixel.y) * cellsPerPixel.y};
    // The pixel's centre, shifted so that whole numbers stand for cell centres. With two map
    // pixels to a cell, pixel 10 gives 5 + 0.25 - 0.5 = 4.75, between cells 4 and 5.
    const GridPosition centre{own.x + cellsPerPixel.x / 2 - 0.5f, own.y + cellsPerPixel.y / 2 - 0.5f};

    bool moved = false;
    forEachPoint(2, 2, [&](GridPoint offset) {
        const GridPoint around = cellOf(centre) + offset;
        const GridPoint cell{std::min(around.x, grid_.x - 1), std::min(around.y, grid_.y - 1)};
        moved |= cellOf((*warp_)[cell]) != cell;
    });
    // While the cells around it still point into themselves, the pixel gets exactly its own
    // position, free of interpolation.
    if (!moved) {
        return {static_cast<uint16_t>(pixel.x * kMapUnit / map_.x), static_cast<uint16_t>(pixel.y * kMapUnit / map_.y)};
    }
    const GridPosition source = warp_->sample(centre.x, centre.y);
    const auto hold = static_cast<float>(holdFor(pixel, own, source, holdMask));
    const auto encode = [hold](float flowing, float held, int cells) {
        // A hold of 0 takes the warped position and 255 the pixel's own. Flowing 10, held 20 and
        // hold 51 give (10 * 204 + 51 * 20) / 255 = 12, which becomes 12 * 65536 / 512 = 1536 on a
        // grid of 512 cells.
        const float position = (flowing * (kHeld - hold) + hold * held) / kHeld;
        return static_cast<uint16_t>(position * kMapUnit / static_cast<float>(cells));
    };
    return {encode(source.x, own.x, grid_.x), encode(source.y, own.y, grid_.y)};
}

std::optional<Plane<MapEntry>> StrokeMaskEngine::renderMap(const Plane<uint8_t>& holdMask) {
    // The mask is read at map pixels, so the sizes must be equal; before setup there is no map at
    // all.
    if (map_.x == 0 || GridPoint{holdMask.width, holdMask.height} != map_) return std::nullopt;
    if (!warp_) warp_ = compute();
    Plane<MapEntry> map(map_.x, map_.y);
    forEachPoint(map_.x, map_.y, [&](GridPoint pixel) { map[pixel] = entryAt(pixel, holdMask); });
    return map;
}

}  // namespace tervyn
