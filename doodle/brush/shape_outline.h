#pragma once

#include <vector>

#include "render/base/path.h"

namespace tervyn {

// The values of the setting "paintOpSub".
enum class ShapeKind { Line = 0, PolygonRectangle = 1, Rectangle = 2, Ellipse = 3, Hexagon = 4, CustomPath = 5 };

// The outline that a drag from `start` to `end` spans. Empty for a line, an unknown kind and a missing custom path.
Path shapeOutline(ShapeKind kind, Vec2 start, Vec2 end, const Path* customPath);

// Points along every contour, one pixel apart.
std::vector<Vec2> sampleOutline(const Path& outline);

}  // namespace tervyn
