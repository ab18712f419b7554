#pragma once

#include <array>
#include <cstddef>

#include "render/base/geometry.h"
#include "render/base/mat4.h"

namespace tervyn {

// A row-major 3 x 3 matrix for 2-D points. The default is the identity. In a * b, b acts on a point first.
struct Matrix3 {
    enum Element : size_t { ScaleX, SkewX, TranslateX, SkewY, ScaleY, TranslateY, Persp0, Persp1, Persp2 };

    std::array<float, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

    static Matrix3 translation(float x, float y);
    static Matrix3 scaling(float x, float y, Vec2 pivot = {});

    // A positive angle turns the x axis towards the y axis. Quarter turns are exact.
    static Matrix3 rotation(float degrees, Vec2 pivot = {});

    // x gains `x` times y and y gains `y` times x, both measured from the pivot.
    static Matrix3 skewing(float x, float y, Vec2 pivot = {});

    // Includes the perspective division.
    Vec2 mapPoint(Vec2 point) const;

    // The bounds of the rectangle under the affine part.
    Rect mapRect(const Rect& rect) const { return TransformRectBounds(rect, toAffine()); }

    AffineTransform toAffine() const {
        return {m[ScaleX], m[SkewY], m[SkewX], m[ScaleY], m[TranslateX], m[TranslateY]};
    }

    // The same mapping of x and y, leaving z alone.
    Mat4 toMat4() const;

    bool isIdentity() const { return *this == Matrix3{}; }

    float& operator[](size_t index) { return m[index]; }
    float operator[](size_t index) const { return m[index]; }
    Matrix3 operator*(const Matrix3& right) const;
    bool operator==(const Matrix3&) const = default;
};

}  // namespace tervyn
