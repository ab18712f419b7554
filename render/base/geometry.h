/*
 * Plain value types for 2-D and 3-D geometry, with the arithmetic that needs no state beyond their
 * fields. A rectangle is stored as origin and size, and its far edges are computed on demand.
 * Equality compares the fields exactly, without a tolerance.
 */
#pragma once

#include <cmath>

namespace tervyn {

inline constexpr float kRadiansPerDegree = 0.017453292f;
inline constexpr float kDegreesPerRadian = 57.29578f;

struct Vec2 {
    float x = 0;
    float y = 0;

    float length() const { return std::hypot(x, y); }

    bool operator==(const Vec2&) const = default;
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr Vec2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    constexpr Vec2& operator+=(Vec2 other) { return *this = *this + other; }
    constexpr Vec2& operator-=(Vec2 other) { return *this = *this - other; }
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    bool operator==(const Vec3&) const = default;
};

struct Size {
    float width = 0;
    float height = 0;

    bool operator==(const Size&) const = default;
};

// y grows from top to bottom, so the origin is the corner with the smallest coordinates as long as
// the size is positive.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    // Edges given in reverse order yield a negative size, which `isEmpty` reports as empty. Edges
    // 10 and 30 become x = 10 and width = 20.
    static constexpr Rect fromEdges(float left, float top, float right, float bottom) {
        return {left, top, right - left, bottom - top};
    }

    constexpr float right() const { return x + width; }
    constexpr float bottom() const { return y + height; }
    constexpr Vec2 origin() const { return {x, y}; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr Size size() const { return {width, height}; }
    // Written as a negation so that a NaN width or height also counts as empty.
    constexpr bool isEmpty() const { return !(width > 0 && height > 0); }

    bool operator==(const Rect&) const = default;
};

// Maps (x, y) to (a x + c y + tx, b x + d y + ty).
struct AffineTransform {
    // The order matters to callers that fill the struct by position: (a, b) is the image of the x
    // axis, (c, d) that of the y axis, then the offset.
    float a = 1;
    float b = 0;
    float c = 0;
    float d = 1;
    float tx = 0;
    float ty = 0;

    Vec2 map(Vec2 point) const;

    // This transform followed by `next`.
    AffineTransform then(const AffineTransform& next) const;

    // A transform without an inverse is returned as it is.
    AffineTransform inverted() const;

    bool operator==(const AffineTransform&) const = default;
};

// The smallest upright rectangle around the mapped corners.
Rect TransformRectBounds(const Rect& rect, const AffineTransform& transform);

}  // namespace tervyn
