#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "render/base/color.h"
#include "render/base/geometry.h"

namespace tervyn::brush_math {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kTwoPi = 2 * kPi;

constexpr float toRadians(float degrees) {
    return degrees * kPi / 180;
}
constexpr float toDegrees(float radians) {
    return radians * 180 / kPi;
}

// `value` brought into [0, period).
inline float wrap(float value, float period) {
    const float rest = std::fmod(value, period);
    return rest < 0 ? rest + period : rest;
}

inline float normalizeAngle(float radians) {
    return wrap(radians, kTwoPi);
}

inline float shorterArc(float a, float b) {
    const float arc = std::fmod(std::abs(a - b), kTwoPi);
    return arc > kPi ? kTwoPi - arc : arc;
}

// `angle` moved by `step` in the direction that brings it nearer to `target`.
inline float turnTowards(float angle, float step, float target) {
    const bool forward = shorterArc(angle + step, target) < shorterArc(angle - step, target);
    return forward ? angle + step : angle - step;
}

// A sine or cosine with the rounding noise of quarter turns removed.
inline float snapToZero(float value) {
    return std::abs(value) <= 0x1p-12f ? 0.0f : value;
}

// Like std::clamp, but NaN gives `low`.
inline float limit(float value, float low, float high) {
    return value > low ? std::min(value, high) : low;
}

// Truncates toward zero; saturates where a cast would be undefined and gives 0 for NaN.
inline int32_t truncate(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int32_t>(std::clamp<double>(value, INT32_MIN, INT32_MAX));
}

inline uint8_t toByte(float fraction) {
    return static_cast<uint8_t>(limit(fraction, 0, 1) * 255.0f);
}

constexpr Color4B colorFromArgb(uint32_t argb) {
    const auto byte = [argb](int shift) { return static_cast<uint8_t>(argb >> shift); };
    return {byte(16), byte(8), byte(0), byte(24)};
}

inline float mix(float a, float b, float t) {
    return (1 - t) * a + t * b;
}
inline Vec2 mix(Vec2 a, Vec2 b, float t) {
    return {mix(a.x, b.x, t), mix(a.y, b.y, t)};
}
inline float distance(Vec2 a, Vec2 b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}
inline bool isFinite(Vec2 point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

// The direction from one point to another in radians, or `fallback` when they coincide.
inline float direction(Vec2 from, Vec2 to, float fallback) {
    return from == to ? fallback : std::atan2(to.y - from.y, to.x - from.x);
}

}  // namespace tervyn::brush_math
