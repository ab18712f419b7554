#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "render/base/geometry.h"
#include "render/base/matrix3.h"

namespace tervyn {

// A Bézier piece of a contour: a line, a quadratic or a cubic.
struct PathSegment {
    int degree = 1;
    std::array<Vec2, 4> points{};  // the first degree + 1 are used

    Vec2 pointAt(float t) const;

    // The unit direction of travel; zero when the segment is a single point.
    Vec2 tangentAt(float t) const;

    // How many equal steps of t keep a polyline within the tolerance of the segment.
    int stepsFor(float tolerance) const;
};

struct PathContour {
    std::vector<PathSegment> segments;  // never empty; a closed contour ends where it starts
    bool closed = false;
};

// Outlines made of lines and Bézier curves. Shapes are added clockwise as seen with y pointing down, and angles are
// in degrees from the x axis in the same sense.
class Path {
public:
    Path& moveTo(Vec2 point);
    Path& lineTo(Vec2 point);
    Path& quadTo(Vec2 control, Vec2 end);
    Path& cubicTo(Vec2 control1, Vec2 control2, Vec2 end);
    Path& close();

    // Starts at the rectangle's origin. Five verbs.
    Path& addRect(const Rect& rect);

    // Starts in the middle of the right edge.
    Path& addOval(const Rect& oval);

    // Radii too large for the rectangle shrink in proportion, and a negative one adds nothing. Ten verbs, unless
    // the shape is a plain rectangle or an oval.
    Path& addRoundRect(const Rect& rect, float radiusX, float radiusY);

    // A new contour along the oval; a sweep of a full turn or more gives the closed oval.
    Path& addArc(const Rect& oval, float startDegrees, float sweepDegrees);

    Path& addPath(const Path& other, const Matrix3& matrix = {});

    void transform(const Matrix3& matrix);
    void reset() { *this = {}; }

    bool isEmpty() const { return verbs_.empty(); }
    bool isFinite() const;
    size_t verbCount() const { return verbs_.size(); }

    // The bounds of all points, control points included.
    Rect bounds() const;

    // A cache key: copies share it, every change gives a new one, and it is 0 for an empty path.
    uint32_t generationId() const { return generationId_; }

    // The contours that have at least one segment.
    std::vector<PathContour> contours(bool forceClosed = false) const;

    // One polyline for each contour; a closed one repeats its first point at the end.
    std::vector<std::vector<Vec2>> flatten(float tolerance, bool forceClosed = false) const;

private:
    // The value of a drawing verb is its degree, which is also the number of points it takes.
    enum class Verb : uint8_t { Move, Line, Quad, Cubic, Close };

    Path& append(Verb verb, std::initializer_list<Vec2> points);
    Path& draw(Verb verb, std::initializer_list<Vec2> points);
    void arcTo(Vec2 center, Vec2 radii, float startDegrees, float sweepDegrees);

    std::vector<Verb> verbs_;
    std::vector<Vec2> points_;
    size_t contourStart_ = 0;  // index of the last move's point
    uint32_t generationId_ = 0;
};

}  // namespace tervyn
