// Draws with the programs of an animation package, after its script has run.
#pragma once

#include "captions/passes/animation_node.h"
#include "captions/passes/caption_canvas.h"
#include "effects/package/quad_geometry.h"

namespace tervyn {

// Draws a premultiplied picture through the package's own program, into a rectangle that the script's "targetMatrix"
// then moves. The blending is the caller's. 1 or the code of a failed build.
int32_t drawThroughAnimation(const CaptionCanvas& canvas, FilterProgram& program, GLuint picture, const Rect& rect,
                             const QuadPose& pose, double progress);

enum class PassSide { BelowText, AboveText };

// Draws a sprite of the package's "other" part for each filter in `uniforms` that is named after one of its passes. A
// filter with a "background" value lies below the text. `toClipSpace` maps the label's pixels. 1 or an error code.
int32_t RenderCaptionOtherPasses(const CaptionCanvas& canvas, const AnimationNode& node,
                                 const EffectUniformList& uniforms, const Mat4& toClipSpace, PassSide side);

}  // namespace tervyn
