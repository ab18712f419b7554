#pragma once

#include <optional>

#include "render/base/geometry.h"

namespace tervyn {

struct ClippedSegment {
    Vec2 start;
    Vec2 end;
    float startFraction = 0;  // of the whole segment
    float endFraction = 1;
};

// The part of a segment between finite points that lies inside `bounds`.
std::optional<ClippedSegment> clipSegment(Vec2 start, Vec2 end, const Rect& bounds);

}  // namespace tervyn
