#pragma once

#include <cmath>
#include <limits>

namespace tervyn {

// Equal but for a rounding error. Two NaNs count as equal, so that storing one again is no change.
inline bool withinEpsilon(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b)) || std::abs(a - b) < std::numeric_limits<float>::epsilon();
}

// Closer than 2^-12, which no picture shows. Never true of a NaN.
inline bool visuallyEqual(float a, float b) {
    return a == b || std::abs(a - b) <= 1.0f / 4096;
}

}  // namespace tervyn
