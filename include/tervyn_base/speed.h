// The speeds that the engine plays. The library refuses others when a host sets them, or every later build would fail.
#pragma once

namespace tervyn {

inline constexpr double kMinSpeed = 0.001;
inline constexpr double kMaxSpeed = 1000;

// False for a NaN.
constexpr bool isValidSpeed(double speed) {
    return speed >= kMinSpeed && speed <= kMaxSpeed;
}

}  // namespace tervyn
