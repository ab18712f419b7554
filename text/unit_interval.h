#pragma once

#include <algorithm>
#include <cstdint>

namespace tervyn {

// Into 0 to 1; NaN gives 0.
constexpr float clampToUnit(float value) {
    return value > 0 ? std::min(value, 1.0f) : 0;
}

// An alpha of 0 to 1 as a node opacity, truncated.
constexpr uint8_t toOpacity(float alpha) {
    return static_cast<uint8_t>(clampToUnit(alpha) * 255);
}

}  // namespace tervyn
