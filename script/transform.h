#pragma once

#include <memory>

#include "render/base/matrix3.h"
#include "script/math_types.h"

namespace tervyn::qjs {

// The component from which a filter's two matrices are computed. Angles are degrees.
struct Transform {
    std::shared_ptr<Vector3> srcPosition = newVector(0, 0, 0);
    std::shared_ptr<Vector3> srcScale = newVector(1, 1, 1);
    std::shared_ptr<Vector3> srcRotate = newVector(0, 0, 0);
    std::shared_ptr<Vector2> srcAnchorPoint = newVector(0, 0);
    std::shared_ptr<Vector3> targetPosition = newVector(0, 0, 0);  // fractions of the screen
    std::shared_ptr<Vector3> targetScale = newVector(1, 1, 1);
    std::shared_ptr<Vector3> targetRotate = newVector(0, 0, 0);          // only z counts
    std::shared_ptr<Vector2> targetAnchorPoint = newVector(0.5f, 0.5f);  // fractions of the rectangle

    // Vectors that a script read earlier no longer belong to the transform afterwards.
    void reset() { *this = {}; }

    // Maps texture coordinates, so it is the inverse of how the picture appears to move and scale.
    Mat4 srcMatrix() const;
    // Maps the pixels of `reference` onto the screen.
    Matrix3 targetMatrix(const Rect& reference, Vec2 screenSize) const;
};

}  // namespace tervyn::qjs
