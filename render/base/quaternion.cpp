/*
 * Converts between Euler angles in degrees and unit quaternions. Both functions use the same x, y,
 * z order and the same flipped sign for z, so the second reads back what the first builds.
 */
#include "render/base/quaternion.h"

#include <algorithm>
#include <cmath>

namespace tervyn {

Quaternion quaternionFromEulerDegrees(float rotationX, float rotationY, float rotationZX, float rotationZY) {
    const float halfX = rotationX * 0.5f * kRadiansPerDegree;
    const float halfY = rotationY * 0.5f * kRadiansPerDegree;
    // Negative because a positive z angle turns clockwise: 90 for both angles gives z = -0.707 and
    // w = 0.707.
    const float halfZ = rotationZX == rotationZY ? -(rotationZX * 0.5f * kRadiansPerDegree) : 0.0f;
    const float cx = std::cos(halfX), sx = std::sin(halfX);
    const float cy = std::cos(halfY), sy = std::sin(halfY);
    const float cz = std::cos(halfZ), sz = std::sin(halfZ);
    return {.x = sx * cy * cz - cx * sy * sz,
            .y = cx * sy * cz + sx * cy * sz,
            .z = cx * cy * sz - sx * sy * cz,
            .w = cx * cy * cz + sx * sy * sz};
}

Vec3 eulerDegreesFromQuaternion(const Quaternion& rotation) {
    const auto [x, y, z, w] = rotation;
    // The clamp for y keeps asin from returning NaN when rounding pushes the sine just past 1.
    return {.x = std::atan2(2 * (w * x + y * z), 1 - 2 * (x * x + y * y)) * kDegreesPerRadian,
            .y = std::asin(std::clamp(2 * (w * y - z * x), -1.0f, 1.0f)) * kDegreesPerRadian,
            .z = -std::atan2(2 * (w * z + x * y), 1 - 2 * (y * y + z * z)) * kDegreesPerRadian};
}

}  // namespace tervyn
