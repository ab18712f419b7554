#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "render/base/geometry.h"
#include "render/base/quaternion.h"

namespace tervyn {

// A column-major 4 x 4 matrix: row r of column c is m[4 c + r]. The default is the identity.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 translation(float x, float y, float z = 0);
    static Mat4 scaling(float x, float y, float z = 1);
    static Mat4 fromQuaternion(const Quaternion& rotation);

    // Maps (0, 0) to (width, height) onto clip space, the origin at (-1, -1).
    static Mat4 orthographic(float width, float height);

    // out = a x b; out may be either operand.
    static void multiply(const Mat4& a, const Mat4& b, Mat4& out);
    static void multiplyScalar(const Mat4& matrix, float scalar, Mat4& out);

    // Takes the values column by column.
    void set(std::span<const float, 16> values);

    // Inverts in place. False, with the matrix unchanged, when the determinant is within 2e-37 of zero.
    bool inverse();

    // Maps a point with w = 1, without the perspective division.
    Vec3 transformPoint(Vec3 point) const;

    AffineTransform toAffine() const { return {m[0], m[1], m[4], m[5], m[12], m[13]}; }
    bool isIdentity() const { return *this == Mat4{}; }

    float& operator[](size_t index) { return m[index]; }
    float operator[](size_t index) const { return m[index]; }
    Mat4 operator*(const Mat4& right) const;
    bool operator==(const Mat4&) const = default;
};

inline constexpr Mat4 kIdentityMat4{};

}  // namespace tervyn
