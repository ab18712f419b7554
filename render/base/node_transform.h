#pragma once

#include "render/base/mat4.h"

namespace tervyn {

// Rotates, scales and skews about the anchor. The position is where the origin lies while none of the three applies.
// `rotationZ` holds the z-x and z-y angles, which matter here only when they differ. Angles are in degrees.
Mat4 ComputeNodeTransform(Vec3 position, const Quaternion& rotation, Vec3 scale, Vec2 anchorInPoints,
                          Vec2 rotationZ = {}, Vec2 skew = {});

}  // namespace tervyn
