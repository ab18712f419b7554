/*
 * Computes the two matrices of a Transform: one that maps texture coordinates and one that places
 * a rectangle on the screen.
 */
#include "script/transform.h"

namespace tervyn::qjs {
namespace {

// A tween that grows from nothing starts at scale 0, whose true inverse would fill the matrix with NaN.
float inverse(float scale) {
    constexpr float kInverseOfZero = 1e6f;
    return scale == 0 ? kInverseOfZero : 1 / scale;
}

}  // namespace

Mat4 Transform::srcMatrix() const {
    const Vec2 anchor = *srcAnchorPoint;
    const Quaternion rotation = quaternionFromEulerDegrees(srcRotate->x, srcRotate->y, srcRotate->z, srcRotate->z);
    // Positions are negated and scales inverted because this maps coordinates, not the picture. A
    // scale of 2 becomes a factor of 0.5, so half the range is sampled and the picture looks twice
    // as large.
    return Mat4::translation(anchor.x - srcPosition->x, anchor.y - srcPosition->y, -srcPosition->z) *
           Mat4::fromQuaternion(rotation) *
           Mat4::scaling(inverse(srcScale->x), inverse(srcScale->y), inverse(srcScale->z)) *
           Mat4::translation(-anchor.x, -anchor.y);
}

Matrix3 Transform::targetMatrix(const Rect& reference, Vec2 screenSize) const {
    // A reference at 10, 20 of 100 x 40 with the default anchor has its pivot at 60, 40. Rotation
    // and scaling share it, so neither moves that point.
    const Vec2 pivot{reference.x + reference.width * targetAnchorPoint->x,
                     reference.y + reference.height * targetAnchorPoint->y};
    return Matrix3::translation(targetPosition->x * screenSize.x, targetPosition->y * screenSize.y) *
           Matrix3::rotation(targetRotate->z, pivot) * Matrix3::scaling(targetScale->x, targetScale->y, pivot);
}

}  // namespace tervyn::qjs
