// The "other" part of an animation package: sprites such as a pen or sparks, each a quad that a filter of the
// animation's script places. GL thread only.
#pragma once

#include <optional>
#include <string_view>

#include "effects/filter_program.h"
#include "effects/package/quad_geometry.h"
#include "render/base/mat4.h"

namespace tervyn {

// The filter that follows the hand-writing animation.
inline constexpr std::string_view kPenFilterName = "pen";

// Merges the uniforms that the script's filter `filterName` has set into those of `target`, and updates `placement`
// from the result.
void UpdateFilterParamList(FilterProgram& target, const EffectUniformList& source, std::string_view filterName,
                           ScriptPlacement& placement);

struct OtherPassDraw {
    ScriptPlacement placement;
    // Takes the placement's pixels to clip space: a label's model-view matrix or the writing animation's.
    Mat4 viewProjection;
    // By default the size of the image behind `inputImageTexture`.
    std::optional<Vec2> resolution;
    // How far through their images the samplers are, from 0 to 1.
    float imageProgress = 0;
    // Since the animation began; chooses among key frames.
    double seconds = 0;
};

// Lays one pass over the bound target. 1 or the code of a failed build.
int32_t RenderOtherEffectPass(OpenglCtx& ctx, FilterProgram& program, const OtherPassDraw& draw);

// The same with the first pass of the package that `node` names.
int32_t RenderAnimationFramePass(OpenglCtx& ctx, const FilterNode& node, const OtherPassDraw& draw);

// Draws that pass once for each filter in `uniforms`, in the order of their names, or with `penOnly` for the pen
// alone. The package's program must have been loaded.
void renderFilterSprites(OpenglCtx& ctx, const FilterNode& node, const EffectUniformList& uniforms,
                         const Mat4& viewProjection, bool penOnly);

}  // namespace tervyn
