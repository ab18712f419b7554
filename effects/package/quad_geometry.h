// Where the quad of a scripted pass lies. Pixels count from the frame's top-left corner.
#pragma once

#include "effects/package/effect_uniform.h"
#include "platform/pixel_size.h"
#include "render/base/matrix3.h"
#include "render/context/quad.h"

namespace tervyn {

// A script filter's "original" rectangle and the "targetMatrix" that moves it.
struct ScriptPlacement {
    Matrix3 matrix;
    Rect rect;

    // Takes the uniform's values when it is one of the two.
    void take(const EffectUniform& uniform);
};

// The placement that a list holds; of several the last.
ScriptPlacement ReadTargetMatrix(const EffectUniformList& uniforms);

// How a rectangle is turned and mirrored in itself before the target matrix acts.
struct QuadPose {
    float angle = 0;  // degrees, counter-clockwise
    Vec2 pivot;       // from the rectangle's corner
    bool flipX = false;
    bool flipY = false;
};

// The corners in pixels, in the order that goes with kFullQuadCoordinates.
QuadCorners TransformQuad(const Rect& rect, const Matrix3& matrix, const QuadPose& pose = {});

// The same for the rectangle cut to whole pixels, in the clip space of a target of the size `frame`.
QuadCorners QuadToClipSpace(PixelSize frame, const Matrix3& matrix, const Rect& rect, const QuadPose& pose = {});

}  // namespace tervyn
