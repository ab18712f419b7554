// What the engine takes. The library refuses the rest when a host sets it, so that no later build fails over it.
#pragma once

namespace tervyn {

// Pixels; of streams, decoded frames and the output.
inline constexpr int kMaxPictureSide = 16384;

inline constexpr double kMinSpeed = 0.001;
inline constexpr double kMaxSpeed = 1000;

// False for a NaN.
constexpr bool isValidSpeed(double speed) {
    return speed >= kMinSpeed && speed <= kMaxSpeed;
}

}  // namespace tervyn
