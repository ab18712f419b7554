// The units that every layer counts in.
#pragma once

#include <cstdint>

namespace tervyn {

// In degrees.
inline constexpr int kQuarterTurn = 90;
inline constexpr int kFullTurn = 360;

inline constexpr float kPercent = 100;

inline constexpr double kMicrosecondsPerSecond = 1e6;

constexpr double toSeconds(int64_t microseconds) {
    return static_cast<double>(microseconds) / kMicrosecondsPerSecond;
}

}  // namespace tervyn
