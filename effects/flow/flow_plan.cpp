/*
 * Turns the host's linked lists of tracks and anchor lines into a displacement map in two stages.
 * The constructor copies the lists into vectors, still in fractions of the picture, so that the
 * plan does not depend on them afterwards. Each call of buildMap scales the copies to pixels and
 * feeds them to a new StrokeMaskEngine, so one plan serves sources of different sizes.
 */
#include "effects/flow/flow_plan.h"

#include <algorithm>
#include <cmath>

#include "effects/retouch/gray.h"

namespace tervyn {
namespace {

// These end a list that the host has linked into a ring.
constexpr size_t kMostLines = 1024;
constexpr size_t kMostPoints = 16384;
constexpr float kFarthestPoint = 16;

std::vector<GridPosition> copyPoints(const QZFlowPoint* point) {
    std::vector<GridPosition> points;
    // Counts the points visited, not those kept, so that a ring of rejected points ends too.
    for (size_t seen = 0; point && seen < kMostPoints; point = point->next, ++seen) {
        // A NaN fails the comparison and is dropped as well.
        if (std::abs(point->x) < kFarthestPoint && std::abs(point->y) < kFarthestPoint)
            points.push_back({point->x, point->y});
    }
    return points;
}

Polyline inPixels(const std::vector<GridPosition>& points, int width, int height) {
    Polyline line;
    for (const auto [x, y] : points) {
        line.push_back(
            {static_cast<int>(static_cast<float>(width) * x), static_cast<int>(static_cast<float>(height) * y)});
    }
    return line;
}

}  // namespace

FlowPlan::FlowPlan(const FlowEffectData& data) : maskPath_(data.maskPath) {
    for (const QZFlowTrack* track = data.tracks; track && tracks_.size() < kMostLines; track = track->next) {
        const double radius = std::min(track->radius, kFarthestPoint);
        tracks_.push_back({{radius, track->hardness, track->strength, track->spacing}, copyPoints(track->points)});
    }
    for (const QZFlowAnchorLine* line = data.anchorLines; line && anchorLines_.size() < kMostLines; line = line->next) {
        anchorLines_.push_back(copyPoints(line->points));
    }
}

void FlowPlan::FlowEffectAddTrackStrokes(int width, int height, StrokeMaskEngine& engine) const {
    for (const Track& track : tracks_) {
        const Polyline line = inPixels(track.points, width, height);
        StrokeMaskEngine::Brush brush = track.brush;
        brush.radius *= width;
        // A rejected stroke must be skipped whole, as appendPoint would add its points to the
        // stroke before it.
        if (line.empty() || engine.beginStroke(line.front(), brush) < 0) continue;
        // The first point comes a second time here, and appendPoint ignores the repeat.
        for (const GridPoint point : line) engine.appendPoint(point);
    }
}

std::optional<Plane<MapEntry>> FlowPlan::buildMap(int width, int height) const {
    StrokeMaskEngine engine;
    if (!engine.setup(width, height)) return std::nullopt;
    for (const Points& line : anchorLines_) engine.addBoundaryLine(inPixels(line, width, height));
    FlowEffectAddTrackStrokes(width, height, engine);
    if (maskPath_.empty()) return engine.renderMap({engine.mapWidth(), engine.mapHeight()});
    // Scaled to the map's size, because renderMap refuses a mask of another size.
    const auto mask = GDIPlusScaleImageFromFile(maskPath_, engine.mapWidth(), engine.mapHeight());
    return mask ? engine.renderMap(BgraToGray(*mask)) : std::nullopt;
}

}  // namespace tervyn
