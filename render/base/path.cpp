/*
 * Records a path as a list of verbs and a flat list of the points they use, and turns it into
 * segments or polylines on request. Lines and curves pass through `draw`, which makes sure a
 * contour is open, and then `append`. Round shapes are built from cubics by `arcTo`. Every change
 * to the stored geometry takes a fresh generation id from one counter shared by all paths.
 */
#include "render/base/path.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/units.h"

namespace tervyn {
namespace {

// Also keeps a huge or infinite step count from reaching the conversion to int.
constexpr float kMaxStepsPerSegment = 1024;

// The counter is atomic so that paths changed on different threads draw different ids.
uint32_t nextGenerationId() {
    static std::atomic<uint32_t> last{0};
    return ++last;
}

// The last two points of the repeated interpolation at t: the curve's point lies between them, on its tangent.
std::array<Vec2, 2> tangentChord(const PathSegment& segment, float t) {
    std::array<Vec2, 4> points = segment.points;
    // Each round replaces the points by one fewer, so a cubic goes from 4 to 3 to 2. A line has
    // two points already and skips the loop.
    for (int count = segment.degree; count > 1; --count) {
        for (int i = 0; i < count; ++i) points[i] = points[i] * (1 - t) + points[i + 1] * t;
    }
    return {points[0], points[1]};
}

// Uses the matrix rotation for its snapping to zero, so quarter turns give exact axis directions.
Vec2 unitDirection(float degrees) {
    return Matrix3::rotation(degrees).mapPoint({1, 0});
}

Vec2 scaled(Vec2 vector, Vec2 factors) {
    return {vector.x * factors.x, vector.y * factors.y};
}

Vec2 radiiOf(const Rect& oval) {
    return {oval.width / 2, oval.height / 2};
}

void finishContour(PathContour& contour, bool closed, std::vector<PathContour>& finished) {
    // A move with nothing drawn after it leaves no contour.
    if (contour.segments.empty()) return;
    const Vec2 start = contour.segments.front().points[0];
    const Vec2 end = contour.segments.back().points[contour.segments.back().degree];
    // The closing line is added only where the end is not exactly the start, which avoids a
    // segment of no length.
    if (closed && end != start) contour.segments.push_back({1, {end, start}});
    contour.closed = closed;
    finished.push_back(std::move(contour));
    contour = {};
}

}  // namespace

// The final interpolation, between the two points that `tangentChord` leaves.
Vec2 PathSegment::pointAt(float t) const {
    const auto [from, to] = tangentChord(*this, t);
    return {std::lerp(from.x, to.x, t), std::lerp(from.y, to.y, t)};
}

// Gives a unit vector, or zero when all the points coincide. In a cubic whose first two points are
// equal, the chord at t = 0 is zero and the direction from point 0 to point 2 is used.
Vec2 PathSegment::tangentAt(float t) const {
    const auto [from, to] = tangentChord(*this, t);
    Vec2 direction = to - from;
    // The curve stands still where a control point lies on an end point; the next point away gives its direction.
    for (int reach = 2; reach <= degree && direction == Vec2{}; ++reach) {
        direction = t < 0.5f ? points[reach] - points[0] : points[degree] - points[degree - reach];
    }
    const float length = direction.length();
    return length > 0 ? direction / length : Vec2{};
}

int PathSegment::stepsFor(float tolerance) const {
    // A chord over a step h strays at most h^2 / 8 times the largest second derivative.
    float bend = 0;
    for (int i = 0; i + 2 <= degree; ++i)
        bend = std::max(bend, (points[i] - points[i + 1] * 2 + points[i + 2]).length());
    // The quad (0, 0), (50, 100), (100, 0) has a bend of 200. At a tolerance of 0.25 that is
    // sqrt(2 * 200 / 2) = 14.1, so 15 steps.
    const float steps = std::ceil(std::sqrt(static_cast<float>(degree * (degree - 1)) * bend / (8 * tolerance)));
    // A line has no bend and takes one step; a NaN fails the comparison and also gives one.
    return steps > 1 ? static_cast<int>(std::min(steps, kMaxStepsPerSegment)) : 1;
}

Path& Path::moveTo(Vec2 point) {
    // Must come before the append, while the size is still the index of the new point.
    contourStart_ = points_.size();
    return append(Verb::Move, {point});
}

Path& Path::lineTo(Vec2 point) {
    return draw(Verb::Line, {point});
}

Path& Path::quadTo(Vec2 control, Vec2 end) {
    return draw(Verb::Quad, {control, end});
}

Path& Path::cubicTo(Vec2 control1, Vec2 control2, Vec2 end) {
    return draw(Verb::Cubic, {control1, control2, end});
}

Path& Path::close() {
    // Closing an empty or just closed path changes nothing, the generation id included.
    return isEmpty() || verbs_.back() == Verb::Close ? *this : append(Verb::Close, {});
}

Path& Path::addRect(const Rect& rect) {
    moveTo(rect.origin());
    lineTo({rect.right(), rect.y});
    lineTo({rect.right(), rect.bottom()});
    lineTo({rect.x, rect.bottom()});
    return close();
}

Path& Path::addOval(const Rect& oval) {
    moveTo({oval.right(), oval.center().y});
    arcTo(oval.center(), radiiOf(oval), 0, kFullTurn);
    return close();
}

Path& Path::addRoundRect(const Rect& rect, float radiusX, float radiusY) {
    // A negative radius adds nothing, whereas a zero or NaN radius gives a plain rectangle.
    if (radiusX < 0 || radiusY < 0) return *this;
    if (rect.isEmpty() || !(radiusX > 0 && radiusY > 0)) return addRect(rect);

    const Vec2 limit = radiiOf(rect);
    // One factor shrinks both radii, which keeps the corner's proportions. For a 100 x 40
    // rectangle with radii of 30 the limits are 50 and 20, the factor is 2/3 and both radii become
    // 20.
    const Vec2 radii = Vec2{radiusX, radiusY} * std::min({1.0f, limit.x / radiusX, limit.y / radiusY});
    // Radii that reach half of both sides leave no straight edge.
    if (radii.x >= limit.x && radii.y >= limit.y) return addOval(rect);

    const Rect inner{rect.x + radii.x, rect.y + radii.y, rect.width - 2 * radii.x, rect.height - 2 * radii.y};
    const Vec2 cornerCenters[] = {
        {inner.right(), inner.y}, {inner.right(), inner.bottom()}, {inner.x, inner.bottom()}, inner.origin()};
    moveTo({inner.x, rect.y});
    float degrees = -kQuarterTurn;
    for (const Vec2 center : cornerCenters) {
        // Draws the straight edge up to the arc's first point, where `arcTo` expects the path to
        // be.
        lineTo(center + scaled(unitDirection(degrees), radii));
        arcTo(center, radii, degrees, kQuarterTurn);
        degrees += kQuarterTurn;
    }
    return close();
}

Path& Path::addArc(const Rect& oval, float startDegrees, float sweepDegrees) {
    // A zero sweep would make `arcTo` divide by zero pieces, and a NaN would pass through the
    // clamp below.
    if (oval.isEmpty() || sweepDegrees == 0 || std::isnan(sweepDegrees)) return *this;
    moveTo(oval.center() + scaled(unitDirection(startDegrees), radiiOf(oval)));
    arcTo(oval.center(), radiiOf(oval), startDegrees, std::clamp<float>(sweepDegrees, -kFullTurn, kFullTurn));
    return std::fabs(sweepDegrees) >= kFullTurn ? close() : *this;
}

Path& Path::addPath(const Path& other, const Matrix3& matrix) {
    if (other.isEmpty()) return *this;
    // The copy lets a path be added to itself, since inserting a vector's own range into it is
    // undefined.
    Path added = other;
    added.transform(matrix);
    // Taken before the insertion, while the size is still the offset of the added points.
    contourStart_ = points_.size() + added.contourStart_;
    verbs_.insert(verbs_.end(), added.verbs_.begin(), added.verbs_.end());
    points_.insert(points_.end(), added.points_.begin(), added.points_.end());
    generationId_ = nextGenerationId();
    return *this;
}

void Path::transform(const Matrix3& matrix) {
    if (isEmpty() || matrix.isIdentity()) return;
    for (Vec2& point : points_) point = matrix.mapPoint(point);
    generationId_ = nextGenerationId();
}

bool Path::isFinite() const {
    return std::ranges::all_of(points_, [](Vec2 point) { return std::isfinite(point.x) && std::isfinite(point.y); });
}

// Covers control points too. A curve stays within the hull of its points, so the box contains it
// but may be larger than needed.
Rect Path::bounds() const {
    if (isEmpty() || !isFinite()) return {};
    const auto [left, right] = std::ranges::minmax(points_, {}, &Vec2::x);
    const auto [top, bottom] = std::ranges::minmax(points_, {}, &Vec2::y);
    return Rect::fromEdges(left.x, top.y, right.x, bottom.y);
}

std::vector<PathContour> Path::contours(bool forceClosed) const {
    std::vector<PathContour> finished;
    PathContour contour;
    auto next = points_.begin();
    for (const Verb verb : verbs_) {
        if (verb == Verb::Move) {
            finishContour(contour, forceClosed, finished);
            ++next;
        } else if (verb == Verb::Close) {
            finishContour(contour, true, finished);
        } else {
            PathSegment& segment = contour.segments.emplace_back();
            // Relies on the values of Line, Quad and Cubic being 1, 2 and 3, the number of points
            // each one adds.
            segment.degree = static_cast<int>(verb);
            // Starts one point back, at the end of the previous segment or the point of the move.
            // `draw` guarantees that such a point exists.
            std::copy(next - 1, next + segment.degree, segment.points.begin());
            next += segment.degree;
        }
    }
    finishContour(contour, forceClosed, finished);
    return finished;
}

std::vector<std::vector<Vec2>> Path::flatten(float tolerance, bool forceClosed) const {
    std::vector<std::vector<Vec2>> polylines;
    for (const PathContour& contour : contours(forceClosed)) {
        std::vector<Vec2>& polyline = polylines.emplace_back(1, contour.segments.front().points[0]);
        for (const PathSegment& segment : contour.segments) {
            const int steps = segment.stepsFor(tolerance);
            // Starts at 1 because the segment's first point is already in the polyline.
            for (int i = 1; i <= steps; ++i) polyline.push_back(segment.pointAt(static_cast<float>(i) / steps));
        }
    }
    return polylines;
}

Path& Path::append(Verb verb, std::initializer_list<Vec2> points) {
    verbs_.push_back(verb);
    points_.insert(points_.end(), points);
    generationId_ = nextGenerationId();
    return *this;
}

Path& Path::draw(Verb verb, std::initializer_list<Vec2> points) {
    if (isEmpty()) moveTo({});
    // Drawing on after a close starts a new contour at the old one's first point. That point is
    // read before `moveTo` changes the index.
    if (verbs_.back() == Verb::Close) moveTo(points_[contourStart_]);
    return append(verb, points);
}

// Continues from the arc's first point with one cubic for each quarter turn or less.
void Path::arcTo(Vec2 center, Vec2 radii, float startDegrees, float sweepDegrees) {
    // A sweep of 200 degrees gives 3 pieces of about 66.7 degrees. The sweep must not be zero.
    const int pieces = static_cast<int>(std::ceil(std::fabs(sweepDegrees) / kQuarterTurn));
    const float step = sweepDegrees / pieces;
    // The length of a control handle on the unit circle, about 0.5523 for a quarter turn. A
    // negative sweep makes it negative, which turns the handles round.
    const float handle = 4.0f / 3 * std::tan(step * kRadiansPerDegree / 4);
    const auto place = [&](Vec2 onUnitCircle) { return center + scaled(onUnitCircle, radii); };
    for (int i = 0; i < pieces; ++i) {
        // Computed from the start angle each time, so rounding errors do not add up from piece to
        // piece.
        const Vec2 from = unitDirection(startDegrees + step * i);
        const Vec2 to = unitDirection(startDegrees + step * (i + 1));
        cubicTo(place(from + Vec2{-from.y, from.x} * handle), place(to - Vec2{-to.y, to.x} * handle), place(to));
    }
}

}  // namespace tervyn
