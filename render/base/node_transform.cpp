/*
 * Composes a node's matrix from its rotation, scale and skew, then sets the translation from where
 * that linear part sends the anchor. A point is skewed first, then scaled, then rotated.
 */
#include "render/base/node_transform.h"

#include <cmath>

namespace tervyn {
namespace {

// Turns the y axis by the z-x angle and the x axis by the z-y angle, both clockwise.
Mat4 splitRotation(Vec2 degrees) {
    const Vec2 radians = -degrees * kRadiansPerDegree;
    Mat4 matrix;
    matrix[0] = std::cos(radians.y);
    matrix[1] = std::sin(radians.y);
    matrix[4] = -std::sin(radians.x);
    matrix[5] = std::cos(radians.x);
    return matrix;
}

Mat4 shear(Vec2 degrees) {
    Mat4 matrix;
    matrix[1] = std::tan(degrees.y * kRadiansPerDegree);
    matrix[4] = std::tan(degrees.x * kRadiansPerDegree);
    return matrix;
}

}  // namespace

Mat4 ComputeNodeTransform(Vec3 position, const Quaternion& rotation, Vec3 scale, Vec2 anchorInPoints, Vec2 rotationZ,
                          Vec2 skew) {
    Mat4 matrix = Mat4::fromQuaternion(rotation);
    if (rotationZ.x != rotationZ.y) matrix = splitRotation(rotationZ) * matrix;
    // Scaling the columns equals multiplying by a scale matrix on the right.
    for (size_t row = 0; row < 3; ++row) {
        matrix[row] *= scale.x;
        matrix[4 + row] *= scale.y;
        matrix[8 + row] *= scale.z;
    }
    if (skew != Vec2{}) matrix = matrix * shear(skew);

    // The matrix must still be without a translation here. With anchor 50, scale 2 and position 0,
    // the anchor moves to 100, the offset becomes 0 + 50 - 100 = -50, and the anchor lands on 50
    // again.
    const Vec3 movedAnchor = matrix.transformPoint({anchorInPoints.x, anchorInPoints.y, 0});
    matrix[12] = position.x + anchorInPoints.x - movedAnchor.x;
    matrix[13] = position.y + anchorInPoints.y - movedAnchor.y;
    matrix[14] = position.z - movedAnchor.z;
    return matrix;
}

}  // namespace tervyn
