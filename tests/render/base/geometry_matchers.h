/*
 * Makes gtest print a Vec2 as its coordinates and lets tests compare x and y separately, each
 * within a tolerance.
 */
#pragma once

#include <gmock/gmock.h>

#include <ostream>

#include "render/base/geometry.h"

namespace tervyn {

inline void PrintTo(Vec2 point, std::ostream* out) {
    *out << '(' << point.x << ", " << point.y << ')';
}

inline testing::Matcher<Vec2> IsAt(float x, float y, float tolerance = 1e-3f) {
    return testing::FieldsAre(testing::FloatNear(x, tolerance), testing::FloatNear(y, tolerance));
}

}  // namespace tervyn
