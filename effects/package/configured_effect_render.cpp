/*
 * Draws transitions and special effects from shader packages. Packages with several passes draw
 * each pass into a frame buffer kept under the pass's id, and the last one is the result; a
 * transition then copies it to the caller's target. Single-pass transitions draw straight into
 * that target, either with the configured uniforms or, for built-in ones and bare shader files,
 * with a small fixed set.
 */
#include "effects/configured_effect_render.h"

#include <algorithm>
#include <cmath>

#include "effects/filter_nodes.h"
#include "effects/package/pass_draw.h"
#include "effects/package/sampler_bindings.h"
#include "platform/units.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

FilterProgram* loadEffect(OpenglCtx& ctx, const FilterNode* node) {
    return node ? loadEffectPackage(ctx, *node).program : nullptr;
}

FilterProgram* loadEffect(OpenglCtx& ctx, const FilterNode* list, VideoFilterType kind) {
    return loadEffect(ctx, findFilterNode(list, kind));
}

// When a package is applied twice in a row, its input lies in a target that it is about to draw into.
const FrameBufferNode* awayFromOwnTargets(OpenglCtx& ctx, const EffectPass& first, const FrameBufferNode& picture) {
    const auto holdsPicture = [&](const FilterProgram* program) { return program->pass->id == picture.key; };
    // A pass's target is stored under its id, so an equal key means that the picture would be read
    // and overwritten in the same draw. The result is null when no buffer for the copy is
    // available.
    if (std::ranges::none_of(first.drawOrder, holdsPicture)) return &picture;
    const FrameBufferNode* copy = pingPongTarget(ctx, picture.width, picture.height, picture.texture);
    if (copy) blit(picture, *copy);
    return copy;
}

void loadBuiltinTransitionUniforms(FilterProgram& program, double progress) {
    // At progress 0.25 this is 0.5.
    const double dip = 1 - 2 * std::abs(progress - 0.5);  // 0 at both ends, 1 in the middle
    const auto fade = [&](double factor, double brightness) {
        loadUniform(program, "factor", {factor});
        loadUniform(program, "brightness", {brightness});
    };
    switch (program.pass->transition) {
        case BuiltinTransition::Overlap: return fade(progress, 0);
        // The factor jumps from 0 to 1 just past the middle, where the brightness is at its
        // extreme of -1, so the switch between pictures falls in the darkest moment.
        case BuiltinTransition::BlinkBlack: return fade(progress > 0.5, -dip);
        case BuiltinTransition::BlinkWhite: return fade(progress > 0.5, dip);
        default: return loadUniform(program, "iProgress", {progress});
    }
}

// A built-in transition, or a bare shader file in the style of `iChannel` and `iTime`.
int32_t drawUnconfiguredTransition(OpenglCtx& ctx, FilterProgram& program, const FrameBufferNode& from,
                                   const FrameBufferNode& to, double progress, const FrameBufferNode& target) {
    if (const int32_t code = program.use(); code < 0) return code;
    SamplerBindings samplers(program, from.texture);
    // A program without a pass is a bare shader file, which knows the second picture by another
    // name.
    samplers.set(program.pass ? "inputImageTexture2" : "iChannel[1]", to.texture);
    samplers.bind();
    loadMatrix(program, "matViewProjection", kPassProjection);
    if (program.pass) {
        // Built-in transitions work on 0 to 1, so the progress is scaled down here. The bare
        // shader below gets it unscaled, with the full progress as its duration.
        loadBuiltinTransitionUniforms(program, progress / kFullProgress);
    } else {
        loadUniform(program, "iDuration", {kFullProgress});
        loadUniform(program, "iTime", {std::min(progress, kFullProgress)});
        loadUniform(program, "iResolution", {static_cast<double>(from.width), static_cast<double>(from.height), 0});
    }
    target.bind();
    blendOff();
    ctx.quad.draw();
    return kOk;
}

}  // namespace

FrameBufferNode* apiOpenGLRenderMultipleShader(OpenglCtx& ctx, const FrameBufferNode& from, const FrameBufferNode* to,
                                               const FilterNode* list, float progress,
                                               std::optional<int64_t> duration) {
    // Written as a negation so that a NaN progress is refused as well.
    if (from.size().empty() || !(progress >= 0)) return nullptr;
    const FilterNode* node = findFilterNode(list, to ? VFT_ID_TRANSITION_IN : VFT_ID_SPECIAL_EFFECT);
    FilterProgram* first = loadEffect(ctx, node);
    const FrameBufferNode* input = first && first->pass ? awayFromOwnTargets(ctx, *first->pass, from) : nullptr;
    if (!input) return nullptr;

    EffectFrame frame{.from = input->texture, .to = to ? to->texture : 0, .progress = progress};
    if (duration) frame.duration = toSeconds(*duration);
    // A special effect's times are its span in seconds; a transition's are not set.
    if (!to) frame.scriptDuration = node->endTime - node->startTime;
    FrameBufferNode* target = nullptr;
    // Passes run in the package's draw order, all at the size of the first picture. A failure in
    // any of them gives up the whole effect, though targets drawn before it keep their new
    // content.
    for (FilterProgram* program : first->pass->drawOrder) {
        target = apiOpenGLEnsureFrameBuffer(ctx, program->pass->id, from.width, from.height);
        if (!target || eglRenderMultipleShader(ctx, *program, frame, *target) < 0) return nullptr;
    }
    // This is a pass's own buffer, which the next use of the same package draws over, so the
    // caller has to use or copy it before then.
    return target;
}

bool IsMultiPassTransition(OpenglCtx& ctx, const FilterNode* list) {
    const FilterProgram* first = loadEffect(ctx, list, VFT_ID_TRANSITION_IN);
    // A transition that is absent or fails to load counts as not multi-pass, so drawTransition()
    // meets the failure again on its single-pass way and reports it there.
    return first && !first->laterPasses.empty();
}

int32_t drawTransition(OpenglCtx& ctx, const FilterNode* list, const FrameBufferNode& from, const FrameBufferNode& to,
                       float progress, const FrameBufferNode& target) {
    if (IsMultiPassTransition(ctx, list)) {
        const FrameBufferNode* result = apiOpenGLRenderMultipleShader(ctx, from, &to, list, progress);
        // The passes have drawn into their own buffers, so the caller's target is touched only
        // once all of them have succeeded.
        if (result) blit(*result, target);
        return result ? kOk : invalidError();
    }
    FilterProgram* program = loadEffect(ctx, list, VFT_ID_TRANSITION_IN);
    if (!program) return invalidError();
    // The missing pass is tested first, as the built-in kind is stored in the pass.
    if (!program->pass || program->pass->transition != BuiltinTransition::None) {
        return drawUnconfiguredTransition(ctx, *program, from, to, progress, target);
    }
    const EffectFrame frame{
        .from = from.texture, .to = to.texture, .progress = progress, .isSinglePassTransition = true};
    return eglRenderMultipleShader(ctx, *program, frame, target);
}

}  // namespace tervyn
