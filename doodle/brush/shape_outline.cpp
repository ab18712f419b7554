/*
 * Builds the outline of a dragged shape and turns outlines into rows of points. shapeOutline picks
 * a builder by kind and gives it either the drag's two ends or the rectangle they span.
 * sampleOutline then walks any path, contour by contour, and needs no knowledge of the shape.
 */
#include "doodle/brush/shape_outline.h"

#include <algorithm>

#include "render/base/contour_measure.h"

namespace tervyn {
namespace {

constexpr float kSineOfSixty = 0.86602545f;
// A contour longer than this many pixels is sampled more coarsely.
constexpr float kMaxSamples = 1 << 19;

Path polygon(std::initializer_list<Vec2> corners) {
    Path path;
    for (const Vec2 corner : corners) path.isEmpty() ? path.moveTo(corner) : path.lineTo(corner);
    return path.close();
}

// The corners follow one another around the center, all at the distance `radius`. With center (0,
// 0) and radius 10 they run (-10, 0), (-5, 8.66), (5, 8.66), (10, 0), (5, -8.66), (-5, -8.66).
Path hexagon(Vec2 center, float radius) {
    const Vec2 side{radius, 0};
    const Vec2 falling{radius / 2, radius * kSineOfSixty};
    const Vec2 rising{radius / 2, -radius * kSineOfSixty};
    return polygon(
        {center - side, center - rising, center + falling, center + side, center + rising, center - falling});
}

Path stretched(const Path& path, const Rect& span) {
    const Rect bounds = path.bounds();
    // A path without width or height keeps its scale on that axis, which avoids a division by
    // zero. A span of 200 over a width of 50 gives 4.
    const auto factor = [](float wanted, float given) { return given > 0 ? wanted / given : 1; };
    const Matrix3 scaling = Matrix3::scaling(factor(span.width, bounds.width), factor(span.height, bounds.height));
    return Path().addPath(path, Matrix3::translation(span.x, span.y) * scaling);
}

}  // namespace

Path shapeOutline(ShapeKind kind, Vec2 start, Vec2 end, const Path* customPath) {
    const Rect span = Rect::fromEdges(start.x, start.y, end.x, end.y);
    switch (kind) {
        // Built from the drag's own ends rather than from the span, so the outline begins where
        // the drag began.
        case ShapeKind::PolygonRectangle: return polygon({start, {end.x, start.y}, end, {start.x, end.y}});
        case ShapeKind::Rectangle: return Path().addRect(span);
        case ShapeKind::Ellipse: return Path().addOval(span);
        // The drag starts at the center here, not at a corner, and its longer side is the radius.
        case ShapeKind::Hexagon: return hexagon(start, std::max(span.width, span.height));
        case ShapeKind::CustomPath: return customPath ? stretched(*customPath, span) : Path();
        default: return {};
    }
}

std::vector<Vec2> sampleOutline(const Path& outline) {
    std::vector<Vec2> points;
    for (const ContourMeasure& contour : ContourMeasure::measure(outline)) {
        const float step = std::max(1.0f, contour.length() / kMaxSamples);
        // The extra step lets the last point reach the end: a length of 10 gives i = 0 to 10, and
        // 10.5 gives 0 to 11, so positionAt has to accept a distance past the end. The cap on
        // samples also keeps i small enough for a float to count exactly.
        for (float i = 0; i < contour.length() / step + 1; ++i) points.push_back(contour.positionAt(i * step));
    }
    return points;
}

}  // namespace tervyn
