/*
 * Draws one quad through a package's own program, or a sprite for each matching filter of its
 * "other" part. The script's values are read from the program's pass in the first case and from a
 * uniform list in the second, so the script has to run before either call. One call for the
 * sprites covers a single side of the text, so drawing both sides takes two calls. A negative code
 * ends either function early.
 */
#include "captions/passes/animation_draw.h"

#include <map>

#include "effects/package/effect_pass.h"
#include "effects/package/other_passes.h"
#include "effects/package/sampler_bindings.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

// Sorted by name, which is the order of drawing.
std::map<std::string_view, PassSide> sidesOfFilters(const EffectUniformList& uniforms) {
    // The keys are views into `uniforms`, so the map must not outlive that list.
    std::map<std::string_view, PassSide> sides;
    for (const EffectUniform& uniform : uniforms) {
        if (uniform.filterName.empty() || uniform.name.empty()) continue;
        PassSide& side = sides.try_emplace(uniform.filterName, PassSide::AboveText).first->second;
        // The place of "background" among a filter's uniforms does not matter, nor does its value.
        if (uniform.name == "background") side = PassSide::BelowText;
    }
    return sides;
}

}  // namespace

int32_t drawThroughAnimation(const CaptionCanvas& canvas, FilterProgram& program, GLuint picture, const Rect& rect,
                             const QuadPose& pose, double progress) {
    if (const int32_t code = program.use(); code < 0) return code;
    SamplerBindings(program, picture).bind();
    loadMatrix(program, "matViewProjection", kPassProjection);
    // A hundredth, which is what packages are written against.
    loadUniform(program, "progress", {progress / 100});
    loadUniform(program, "resolution", {canvas.bounds().width, canvas.bounds().height});
    loadSteadyUniforms(program);
    canvas.ctx.quad.draw(QuadToClipSpace(canvas.frame, ReadTargetMatrix(program.pass->uniforms).matrix, rect, pose));
    return kOk;
}

int32_t RenderCaptionOtherPasses(const CaptionCanvas& canvas, const AnimationNode& node,
                                 const EffectUniformList& uniforms, const Mat4& toClipSpace, PassSide side) {
    const ProgramInUse first = loadEffectPackage(canvas.ctx, node.filterNode(VFT_ID_ANIMATION_OTHER));
    // Without a pass the loader's own code goes back, whether or not it is an error.
    if (!first || !first->pass) return first.code;
    canvas.resume();
    for (const auto& [filterName, filterSide] : sidesOfFilters(uniforms)) {
        // "spark#1" and "spark#2" are two sprites of the pass "spark".
        FilterProgram* pass =
            filterSide == side ? findPass(*first, filterName.substr(0, filterName.find('#'))) : nullptr;
        // Filters of the other side and names without a pass are passed over, not reported.
        if (!pass) continue;
        OtherPassDraw draw{.viewProjection = toClipSpace,
                           .imageProgress = uniformValueOr(uniforms, filterName, "progress", 0),
                           .seconds = node.secondsAt(canvas.time())};
        // Fills `draw.placement` from the filter's uniforms, so it has to come before the draw.
        UpdateFilterParamList(*pass, uniforms, filterName, draw.placement);
        if (const int32_t result = RenderOtherEffectPass(canvas.ctx, *pass, draw); result < 0) return result;
    }
    return kOk;
}

}  // namespace tervyn
