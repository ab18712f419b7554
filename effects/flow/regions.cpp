/*
 * Labels the cells of a grid by region, with lines as the boundaries between regions. segmentGrid
 * takes the lines through stages: clip them to the grid, extend their ends to the border, shorten
 * the extensions at the lines they meet, draw them as boundary cells and flood what is left.
 * Shortening has to wait until all lines are extended, because it compares an end with every line
 * and may move ends of both. Drawing must come before flooding, which stops at boundary cells.
 */
#include "effects/flow/regions.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tervyn {
namespace {

using Labels = Plane<uint8_t>;

enum End { kStart, kFinish };

struct GridLine {
    Polyline points;
    bool fixed[2] = {};  // by End: on the border from the first, or moved onto another line

    GridPoint& tip(End end) { return end == kStart ? points.front() : points.back(); }
    GridPoint neighbour(End end) const { return points[end == kStart ? 1 : points.size() - 2]; }
};

GridPoint clampedTo(const Labels& grid, GridPoint p) {
    return {std::clamp(p.x, 0, grid.width - 1), std::clamp(p.y, 0, grid.height - 1)};
}

// The points of the line through `from` in a direction that have a given x or y.
GridPoint atColumn(GridPoint from, GridPoint direction, int x) {
    // The direction must not be 0 along the axis that is divided by, here x and in atRow y.
    return {x, from.y + static_cast<int>(int64_t{x - from.x} * direction.y / direction.x)};
}

GridPoint atRow(GridPoint from, GridPoint direction, int y) {
    return {from.x + static_cast<int>(int64_t{y - from.y} * direction.x / direction.y), y};
}

GridPoint borderCrossing(const Labels& grid, GridPoint inside, GridPoint outside) {
    const GridPoint nearest = clampedTo(grid, outside);
    const GridPoint direction = outside - inside;
    // In a 10 x 10 grid, (4,4) to (14,8) leaves at column 9 with y = 4 + 5 * 4 / 10 = 6. For an
    // end past both edges the result can still miss the grid, and clamping then moves it to a
    // corner.
    return clampedTo(
        grid, nearest.x != outside.x ? atColumn(inside, direction, nearest.x) : atRow(inside, direction, nearest.y));
}

// Repeated points are dropped, so that both ends have a direction.
Polyline clipToGrid(const Labels& grid, const Polyline& line) {
    Polyline clipped;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const GridPoint p = line[i];
        const GridPoint q = line[i + 1];
        if (grid.contains(p)) clipped.push_back(p);
        if (grid.contains(p) != grid.contains(q)) {
            clipped.push_back(grid.contains(p) ? borderCrossing(grid, p, q) : borderCrossing(grid, q, p));
        }
        if (grid.contains(q) && i + 2 == line.size()) clipped.push_back(q);
    }
    // A middle point gives each end a segment of its own: (2,2) to (6,4) gets (4,3).
    if (clipped.size() == 2) {
        const GridPoint sum = clipped[0] + clipped[1];
        clipped.insert(clipped.begin() + 1, {sum.x / 2, sum.y / 2});
    }
    clipped.erase(std::unique(clipped.begin(), clipped.end()), clipped.end());
    return clipped;
}

GridPoint continuedToBorder(const Labels& grid, GridPoint neighbour, GridPoint tip) {
    const GridPoint d = tip - neighbour;
    const auto border = [](int step, int own, int size) { return step > 0 ? size - 1 : step < 0 ? 0 : own; };
    const auto sideways = [&] { return atColumn(neighbour, d, border(d.x, tip.x, grid.width)); };
    const auto upOrDown = [&] { return atRow(neighbour, d, border(d.y, tip.y, grid.height)); };
    const bool flat = std::abs(d.x) > std::abs(d.y);
    GridPoint point = flat ? sideways() : upOrDown();
    // If the first try leaves the grid, the other step is not 0, so this division works too. From
    // (1,7) through (3,8) in a 10 x 10 grid, column 9 gives y = 11, so row 9 is used and gives x =
    // 5.
    if (!grid.contains(point)) point = flat ? upOrDown() : sideways();
    // A coordinate one cell from an edge moves onto it: (9,1) in that grid becomes the corner
    // (9,0).
    const auto snapped = [](int value, int size) { return value <= 1 ? 0 : value >= size - 2 ? size - 1 : value; };
    return {snapped(point.x, grid.width), snapped(point.y, grid.height)};
}

void extendToBorder(const Labels& grid, GridLine& line, End end) {
    const GridPoint tip = line.tip(end);
    line.fixed[end] = tip.x == 0 || tip.y == 0 || tip.x == grid.width - 1 || tip.y == grid.height - 1;
    if (line.fixed[end]) return;
    const GridPoint border = continuedToBorder(grid, line.neighbour(end), tip);
    // The old tip becomes the neighbour of the new one, so snapToOtherLines tests just the
    // extension. The new end is not fixed and can still be moved.
    line.points.insert(end == kStart ? line.points.begin() : line.points.end(), border);
}

int cross(GridPoint a, GridPoint b) {
    return a.x * b.y - a.y * b.x;
}

std::optional<GridPoint> intersection(GridPoint a, GridPoint b, GridPoint c, GridPoint d) {
    if (a == c || a == d) return a;
    if (b == c || b == d) return b;
    const auto overlap = [](int a0, int a1, int b0, int b1) {
        return std::max(a0, a1) >= std::min(b0, b1) && std::max(b0, b1) >= std::min(a0, a1);
    };
    const auto separates = [](GridPoint from, GridPoint to, GridPoint p, GridPoint q) {
        return (cross(p - from, to - from) < 0) != (cross(q - from, to - from) < 0);
    };
    if (!overlap(a.x, b.x, c.x, d.x) || !overlap(a.y, b.y, c.y, d.y)) return std::nullopt;
    // Parallel segments end here, as both ends of one lie on the same side of the other, so the
    // divisor below is not 0. For (0,0)-(4,4) and (0,4)-(4,0), `along` is -16 / -32 = 0.5 and the
    // point (2,2).
    if (!separates(a, b, c, d) || !separates(c, d, a, b)) return std::nullopt;
    const double along = static_cast<double>(cross(c - a, d - c)) / cross(b - a, d - c);
    return GridPoint{static_cast<int>(a.x + along * (b.x - a.x)), static_cast<int>(a.y + along * (b.y - a.y))};
}

// `other` points into the vector of lines, which must not grow while a meeting is in use.
struct Meeting {
    GridPoint point;
    double distance;
    GridLine* other;
    size_t segment;
};

std::optional<Meeting> firstMeeting(std::vector<GridLine>& lines, GridLine& line, End end) {
    constexpr size_t kOwnSegments = 2;
    const GridPoint from = line.neighbour(end);
    std::optional<Meeting> first;
    for (GridLine& other : lines) {
        const size_t segments = other.points.size() - 1;
        for (size_t j = 0; j < segments; ++j) {
            // The end's own segment and the one joined to it would meet it at distance 0. Segments
            // further along the same line do count.
            if (&other == &line && (end == kStart ? j : segments - 1 - j) < kOwnSegments) continue;
            const auto point = intersection(from, line.tip(end), other.points[j], other.points[j + 1]);
            if (!point) continue;
            const double distance = std::hypot(point->x - from.x, point->y - from.y);
            if (!first || distance < first->distance) first = {*point, distance, &other, j};
        }
    }
    return first;
}

// Cuts an extension short at the first line in its way; where two extensions cross, both end.
void snapToOtherLines(std::vector<GridLine>& lines, GridLine& line, End end) {
    const auto meeting = firstMeeting(lines, line, end);
    if (!meeting) return;
    if (!line.fixed[end]) line.tip(end) = meeting->point;
    GridLine& other = *meeting->other;
    for (const End otherEnd : {kStart, kFinish}) {
        // An end of the other line moves only if it is not fixed and its outermost segment was
        // hit.
        if (other.fixed[otherEnd] || meeting->segment != (otherEnd == kStart ? 0 : other.points.size() - 2)) continue;
        other.fixed[otherEnd] = true;
        other.tip(otherEnd) = meeting->point;
    }
}

void drawBoundary(Labels& labels, const Polyline& points) {
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const GridPoint d = points[i + 1] - points[i];
        // One step for each cell along the longer axis: (0,0) to (4,2) marks (1,0), (2,1) and
        // (3,1) between its ends. A repeated point gives 0 steps and never reaches the division.
        const int steps = std::max(std::abs(d.x), std::abs(d.y));
        for (int k = 0; steps > 0 && k <= steps; ++k) {
            labels[points[i] + GridPoint{k * d.x / steps, k * d.y / steps}] = FlowRegions::kBoundary;
        }
    }
}

void flood(Labels& labels, GridPoint start, uint8_t label) {
    std::vector<GridPoint> open{start};
    while (!open.empty()) {
        const GridPoint cell = open.back();
        open.pop_back();
        // Tested on leaving the stack, so a cell may be pushed twice or lie outside the grid.
        if (!labels.contains(cell) || labels[cell] != FlowRegions::kUnlabelled) continue;
        labels[cell] = label;
        // No diagonal steps, since the flood would slip between the cells of a diagonal boundary.
        for (const GridPoint step : {GridPoint{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) open.push_back(cell + step);
    }
}

}  // namespace

FlowRegions segmentGrid(int width, int height, const std::vector<Polyline>& lines) {
    FlowRegions regions{{width, height, FlowRegions::kUnlabelled}};
    std::vector<GridLine> gridLines;
    for (const Polyline& line : lines) {
        GridLine gridLine{clipToGrid(regions.labels, line)};
        if (gridLine.points.size() < 2) continue;
        for (const End end : {kStart, kFinish}) extendToBorder(regions.labels, gridLine, end);
        gridLines.push_back(std::move(gridLine));
    }
    for (GridLine& line : gridLines) {
        for (const End end : {kStart, kFinish}) snapToOtherLines(gridLines, line, end);
    }
    for (const GridLine& line : gridLines) drawBoundary(regions.labels, line.points);
    forEachPoint(width, height, [&](GridPoint cell) {
        // Labels end at 253, because 254 and 255 have meanings of their own; cells of further
        // regions stay unlabelled.
        if (regions.labels[cell] != FlowRegions::kUnlabelled || regions.count == FlowRegions::kUnlabelled) return;
        flood(regions.labels, cell, static_cast<uint8_t>(regions.count++));
    });
    return regions;
}

}  // namespace tervyn
