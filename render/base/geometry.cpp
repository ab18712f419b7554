/*
 * Applies, chains and inverts 2-D affine transforms, and finds the box around a rectangle by
 * sending its four corners through `map`.
 */
#include "render/base/geometry.h"

#include <algorithm>

namespace tervyn {

// The float coordinates are widened first, so the products and sums run in double and round once
// at the end.
Vec2 AffineTransform::map(Vec2 point) const {
    const double x = point.x;
    const double y = point.y;
    return {static_cast<float>(a * x + c * y + tx), static_cast<float>(b * x + d * y + ty)};
}

AffineTransform AffineTransform::then(const AffineTransform& next) const {
    return {.a = a * next.a + b * next.c,
            .b = a * next.b + b * next.d,
            .c = c * next.a + d * next.c,
            .d = c * next.b + d * next.d,
            .tx = tx * next.a + ty * next.c + next.tx,
            .ty = tx * next.b + ty * next.d + next.ty};
}

AffineTransform AffineTransform::inverted() const {
    const float determinant = a * d - b * c;
    // Only a determinant of exactly zero counts as singular; a tiny one still divides and gives
    // very large entries.
    if (determinant == 0) return *this;
    return {.a = d / determinant,
            .b = -b / determinant,
            .c = -c / determinant,
            .d = a / determinant,
            .tx = (c * ty - d * tx) / determinant,
            .ty = (b * tx - a * ty) / determinant};
}

Rect TransformRectBounds(const Rect& rect, const AffineTransform& transform) {
    const Vec2 p = transform.map(rect.origin());
    const Vec2 q = transform.map({rect.right(), rect.y});
    const Vec2 r = transform.map({rect.x, rect.bottom()});
    const Vec2 s = transform.map({rect.right(), rect.bottom()});
    // A rotation or a negative scale can make any corner the outermost one, so all four compete
    // for each edge.
    const auto [left, right] = std::minmax({p.x, q.x, r.x, s.x});
    const auto [top, bottom] = std::minmax({p.y, q.y, r.y, s.y});
    return Rect::fromEdges(left, top, right, bottom);
}

}  // namespace tervyn
