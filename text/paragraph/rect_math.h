/*
 * Pure rectangle helpers, usable at compile time, that return new rectangles and leave their
 * arguments unchanged.
 */
#pragma once

#include <algorithm>

#include "render/base/geometry.h"

namespace tervyn {

constexpr Rect moved(const Rect& rect, Vec2 by) {
    return {rect.x + by.x, rect.y + by.y, rect.width, rect.height};
}

// The position scales too, so a rectangle away from the origin also moves.
constexpr Rect scaled(const Rect& rect, float factor) {
    return {rect.x * factor, rect.y * factor, rect.width * factor, rect.height * factor};
}

// Grown on both sides of each axis.
constexpr Rect grown(const Rect& rect, float x, float y) {
    return {rect.x - x, rect.y - y, rect.width + 2 * x, rect.height + 2 * y};
}

constexpr Rect centredOn(Vec2 centre, Size size) {
    return {centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
}

// Adds `next` to a union that starts out empty.
constexpr Rect united(const Rect& soFar, const Rect& next) {
    // Without this case, an empty `soFar` at 0, 0 would stretch the union to the origin.
    if (soFar.isEmpty()) {
        return next;
    }
    return Rect::fromEdges(std::min(soFar.x, next.x), std::min(soFar.y, next.y), std::max(soFar.right(), next.right()),
                           std::max(soFar.bottom(), next.bottom()));
}

}  // namespace tervyn
