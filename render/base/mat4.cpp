/*
 * Builds, multiplies and inverts 4 x 4 matrices stored column by column. A product applies its
 * right operand to a point first. The inverse is the adjugate divided by the determinant, and both
 * are made from the same twelve 2 x 2 minors.
 */
#include "render/base/mat4.h"

#include <algorithm>
#include <cmath>

namespace tervyn {
namespace {

// At this bound the reciprocal is about 5e36, still within the range of a float.
constexpr float kSingularDeterminant = 2e-37f;

// The 2 x 2 minors of two neighbouring columns, for the row pairs 01, 02, 03, 12, 13 and 23.
std::array<float, 6> minorsOfColumns(const float* left) {
    // Columns lie one after another, so the neighbour starts four floats further on.
    const float* right = left + 4;
    const auto rows = [&](int i, int j) { return left[i] * right[j] - left[j] * right[i]; };
    return {rows(0, 1), rows(0, 2), rows(0, 3), rows(1, 2), rows(1, 3), rows(2, 3)};
}

}  // namespace

Mat4 Mat4::translation(float x, float y, float z) {
    return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}};
}

Mat4 Mat4::scaling(float x, float y, float z) {
    return {{x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1}};
}

// Expects a unit quaternion; another length does not give a pure rotation. With z = w = 0.7071 and
// x = y = 0, column 0 becomes about (0, 1, 0): the x axis turns onto the y axis.
Mat4 Mat4::fromQuaternion(const Quaternion& rotation) {
    const auto [x, y, z, w] = rotation;
    return {{
        1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y), 0,  // column 0
        2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x), 0,  // column 1
        2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y), 0,  // column 2
        0, 0, 0, 1,                                                            // column 3
    }};
}

// Neither side may be zero, as both are divisors. x = width gives 2 / width * width - 1 = 1, and z
// changes sign.
Mat4 Mat4::orthographic(float width, float height) {
    return {{2 / width, 0, 0, 0, 0, 2 / height, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1}};
}

// The product is complete in a temporary before the assignment, which is what lets `out` be an
// operand.
void Mat4::multiply(const Mat4& a, const Mat4& b, Mat4& out) {
    out = a * b;
}

void Mat4::multiplyScalar(const Mat4& matrix, float scalar, Mat4& out) {
    for (size_t i = 0; i < out.m.size(); ++i) out[i] = matrix[i] * scalar;
}

void Mat4::set(std::span<const float, 16> values) {
    std::ranges::copy(values, m.begin());
}

bool Mat4::inverse() {
    // Minors of columns 0 and 1 go in `a`, those of columns 2 and 3 in `b`. The determinant pairs
    // each minor with the one from the two remaining rows, such as rows 01 (`a[0]`) with rows 23
    // (`b[5]`).
    const std::array<float, 6> a = minorsOfColumns(&m[0]);
    const std::array<float, 6> b = minorsOfColumns(&m[8]);
    const float determinant = a[0] * b[5] - a[1] * b[4] + a[2] * b[3] + a[3] * b[2] - a[4] * b[1] + a[5] * b[0];
    if (std::fabs(determinant) <= kSingularDeterminant) return false;

    // Kept apart from `m`, because every entry reads the original elements, which the last step
    // overwrites.
    const Mat4 adjugate{{
        m[5] * b[5] - m[6] * b[4] + m[7] * b[3],
        -m[1] * b[5] + m[2] * b[4] - m[3] * b[3],
        m[13] * a[5] - m[14] * a[4] + m[15] * a[3],
        -m[9] * a[5] + m[10] * a[4] - m[11] * a[3],
        -m[4] * b[5] + m[6] * b[2] - m[7] * b[1],
        m[0] * b[5] - m[2] * b[2] + m[3] * b[1],
        -m[12] * a[5] + m[14] * a[2] - m[15] * a[1],
        m[8] * a[5] - m[10] * a[2] + m[11] * a[1],
        m[4] * b[4] - m[5] * b[2] + m[7] * b[0],
        -m[0] * b[4] + m[1] * b[2] - m[3] * b[0],
        m[12] * a[4] - m[13] * a[2] + m[15] * a[0],
        -m[8] * a[4] + m[9] * a[2] - m[11] * a[0],
        -m[4] * b[3] + m[5] * b[1] - m[6] * b[0],
        m[0] * b[3] - m[1] * b[1] + m[2] * b[0],
        -m[12] * a[3] + m[13] * a[1] - m[14] * a[0],
        m[8] * a[3] - m[9] * a[1] + m[10] * a[0],
    }};
    multiplyScalar(adjugate, 1 / determinant, *this);
    return true;
}

Vec3 Mat4::transformPoint(Vec3 point) const {
    const auto row = [&](size_t r) { return m[r] * point.x + m[4 + r] * point.y + m[8 + r] * point.z + m[12 + r]; };
    return {row(0), row(1), row(2)};
}

Mat4 Mat4::operator*(const Mat4& right) const {
    Mat4 product;
    for (size_t column = 0; column < 4; ++column) {
        for (size_t row = 0; row < 4; ++row) {
            float sum = 0;
            // Runs along a row of the left matrix, in steps of four, and down a column of the
            // right one.
            for (size_t k = 0; k < 4; ++k) sum += m[k * 4 + row] * right[column * 4 + k];
            product[column * 4 + row] = sum;
        }
    }
    return product;
}

}  // namespace tervyn
