// Turns a few control points into a curve whose speed changes every 10 ms.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tervyn/media_properties.h"
#include "tervyn_base/timeline.h"

namespace tervyn {

// The longest media that can have a curve, in microseconds: a day.
inline constexpr int64_t kMaxCurveSourceDuration = 24 * 3600 * QZ_SECOND;

struct SpeedCurve {
    std::vector<SpeedCurvePoint> points;
    int64_t duration = 0;  // how long the media plays along it, in microseconds
};

// The speeds must be above 0, and the duration between 0 and kMaxCurveSourceDuration.
SpeedCurve QZBuildSpeedCurve(std::span<const QZSpeedPoint> controls, int64_t duration);

}  // namespace tervyn
