/*
 * Computes the four corners of a script filter's quad, first in pixels and then in clip space,
 * from the rectangle and matrix among its uniforms. ReadTargetMatrix gathers these, and
 * QuadToClipSpace scales what TransformQuad returns.
 */
#include "effects/package/quad_geometry.h"

#include <algorithm>
#include <cmath>

namespace tervyn {

void ScriptPlacement::take(const EffectUniform& uniform) {
    const std::span<const double> values = uniform.values();
    if (uniform.name == kTargetMatrixUniform) {
        std::copy_n(values.begin(), std::min(values.size(), matrix.m.size()), matrix.m.begin());
    } else if (uniform.name == "original" && values.size() >= 4) {
        rect = {static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2]),
                static_cast<float>(values[3])};
    }
}

ScriptPlacement ReadTargetMatrix(const EffectUniformList& uniforms) {
    ScriptPlacement placement;
    for (const EffectUniform& uniform : uniforms) placement.take(uniform);
    return placement;
}

QuadCorners TransformQuad(const Rect& rect, const Matrix3& matrix, const QuadPose& pose) {
    // Read from the right: turn about the pivot, shift to the rectangle's place, then apply the
    // target matrix. The angle is negated because y runs downwards.
    const AffineTransform transform =
        (matrix * Matrix3::translation(rect.x, rect.y) * Matrix3::rotation(-pose.angle, pose.pivot)).toAffine();
    QuadCorners corners{};
    for (size_t index = 0; index < corners.size(); index += 2) {
        const float u = kFullQuadCoordinates[index];
        const float v = kFullQuadCoordinates[index + 1];
        // Flipping swaps positions while the corner order stays, so the picture appears mirrored
        // on unchanged texture coordinates.
        const Vec2 corner =
            transform.map({(pose.flipX ? 1 - u : u) * rect.width, (pose.flipY ? 1 - v : v) * rect.height});
        corners[index] = corner.x;
        corners[index + 1] = corner.y;
    }
    return corners;
}

QuadCorners QuadToClipSpace(PixelSize frame, const Matrix3& matrix, const Rect& rect, const QuadPose& pose) {
    const Rect whole{std::trunc(rect.x), std::trunc(rect.y), std::trunc(rect.width), std::trunc(rect.height)};
    QuadCorners corners = TransformQuad(whole, matrix, pose);
    for (size_t index = 0; index < corners.size(); index += 2) {
        // Pixel 480 of 1920 becomes -0.5. y is not turned over: the top row, 0, becomes -1.
        corners[index] = 2 * corners[index] / static_cast<float>(frame.width) - 1;
        corners[index + 1] = 2 * corners[index + 1] / static_cast<float>(frame.height) - 1;
    }
    return corners;
}

}  // namespace tervyn
