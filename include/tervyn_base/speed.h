#pragma once

namespace tervyn {

// The engine refuses any other speed, so a record that holds one cannot be built.
constexpr bool isValidSpeed(double speed) {
    constexpr double kMinSpeed = 0.001;
    constexpr double kMaxSpeed = 1000;
    return speed >= kMinSpeed && speed <= kMaxSpeed;
}

}  // namespace tervyn
