#pragma once

#include "render/base/geometry.h"

namespace tervyn {

// A rotation; the default is none.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    bool operator==(const Quaternion&) const = default;
};

// Rotation about x, then y, then clockwise about z. The z rotation counts only when its two angles agree; different
// angles are a shear, which ComputeNodeTransform applies.
Quaternion quaternionFromEulerDegrees(float rotationX, float rotationY, float rotationZX, float rotationZY);

// The angles that quaternionFromEulerDegrees turns into this rotation.
Vec3 eulerDegreesFromQuaternion(const Quaternion& rotation);

}  // namespace tervyn
