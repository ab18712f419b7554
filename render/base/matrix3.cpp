/*
 * Builds 3 x 3 matrices for 2-D points, multiplies them and maps points through them. Scaling,
 * rotation and skewing each supply a linear part, and one helper adds the offset that fixes the
 * pivot.
 */
#include "render/base/matrix3.h"

#include <cmath>

namespace tervyn {
namespace {

// The cosine of 90 degrees comes out as a tiny non-zero float; this makes it 0. Turns of less than
// about 0.014 degrees vanish too.
float snapToZero(float value) {
    constexpr float kNearlyZero = 1.0f / 4096;
    return std::fabs(value) < kNearlyZero ? 0 : value;
}

// The linear map with rows (a, b) and (c, d), moved so that it keeps the pivot in place.
Matrix3 aboutPivot(float a, float b, float c, float d, Vec2 pivot) {
    // Scaling x by 2 about 10 gives the offset (1 - 2) * 10 = -10, so 10 maps to 20 - 10 = 10.
    return {{a, b, (1 - a) * pivot.x - b * pivot.y, c, d, (1 - d) * pivot.y - c * pivot.x, 0, 0, 1}};
}

}  // namespace

Matrix3 Matrix3::translation(float x, float y) {
    return {{1, 0, x, 0, 1, y, 0, 0, 1}};
}

Matrix3 Matrix3::scaling(float x, float y, Vec2 pivot) {
    return aboutPivot(x, 0, 0, y, pivot);
}

Matrix3 Matrix3::rotation(float degrees, Vec2 pivot) {
    const float sine = snapToZero(std::sin(degrees * kRadiansPerDegree));
    const float cosine = snapToZero(std::cos(degrees * kRadiansPerDegree));
    return aboutPivot(cosine, -sine, sine, cosine, pivot);
}

Matrix3 Matrix3::skewing(float x, float y, Vec2 pivot) {
    return aboutPivot(1, x, y, 1, pivot);
}

Vec2 Matrix3::mapPoint(Vec2 point) const {
    const Vec2 mapped = toAffine().map(point);
    const float w = m[Persp0] * point.x + m[Persp1] * point.y + m[Persp2];
    // A point with w = 0 has no finite image, so it is returned undivided.
    return w == 0 ? mapped : mapped / w;
}

Mat4 Matrix3::toMat4() const {
    // Listed column by column, so the rows of this matrix are read downwards here.
    return {{m[ScaleX], m[SkewY], 0, m[Persp0], m[SkewX], m[ScaleY], 0, m[Persp1], 0, 0, 1, 0, m[TranslateX],
             m[TranslateY], 0, m[Persp2]}};
}

Matrix3 Matrix3::operator*(const Matrix3& right) const {
    Matrix3 product;
    for (size_t row = 0; row < 3; ++row) {
        for (size_t column = 0; column < 3; ++column) {
            float sum = 0;
            for (size_t k = 0; k < 3; ++k) sum += m[row * 3 + k] * right[k * 3 + column];
            product[row * 3 + column] = sum;
        }
    }
    return product;
}

}  // namespace tervyn
