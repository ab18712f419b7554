#include "effects/animation_render.h"

#include "effects/filter_nodes.h"
#include "effects/package/effect_pass.h"
#include "effects/package/other_passes.h"
#include "effects/package/sampler_bindings.h"
#include "effects/package/shader_param_callback.h"
#include "render/context/opengl_ctx.h"
#include "script/transform_ctrl.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

constexpr double kMicrosecondsPerSecond = 1e6;
constexpr int32_t kOtherPartUnusable = -663;

ProgramInUse loadAnimation(OpenglCtx& ctx, const FilterNode& node) {
    const ProgramInUse program = loadEffectPackage(ctx, node);
    return !program || program->pass->controller ? program : ProgramInUse{.code = invalidError()};
}

// Tells the script everything but the time, which it returns: seconds since the start, or for a cycle the number of
// periods since then.
float prepareScript(const OpenglCtx& ctx, EffectPass& pass, const FilterNode& node, PixelSize size) {
    const auto* data = nodeData<AnimationData>(&node);
    const float period = data ? data->cycleSeconds : 0;
    const double elapsed = static_cast<double>(ctx.frameTime) / kMicrosecondsPerSecond - node.startTime;
    const auto time = static_cast<float>(period != 0 ? elapsed / period : elapsed);
    const Vec2 resolution{static_cast<float>(size.width), static_cast<float>(size.height)};

    pass.callback->frame = {.time = time, .progress = time, .resolution = resolution};
    pass.controller->setScreenSize(static_cast<float>(ctx.outputSize.width), static_cast<float>(ctx.outputSize.height));
    pass.controller->setTextureRect(0, 0, resolution.x, resolution.y);
    pass.controller->setDuration(period != 0 ? period : node.endTime - node.startTime);
    return time;
}

int32_t drawThroughProgram(OpenglCtx& ctx, FilterProgram& program, const FrameBufferNode& input, float time,
                           const FrameBufferNode& target) {
    if (const int32_t code = program.use(); code < 0) return code;
    SamplerBindings(program, input.texture).bind();
    loadMatrix(program, "matViewProjection", kPassProjection);
    // A hundredth of the script's time, which is what packages are written against.
    loadUniform(program, "progress", {time / 100});
    loadUniform(program, "resolution", {static_cast<double>(target.width), static_cast<double>(target.height)});
    loadSteadyUniforms(program);
    target.clear();
    blendOff();
    ctx.quad.draw();
    return kOk;
}

}  // namespace

int32_t QZAniamtionFilterRender(OpenglCtx& ctx, const FrameBufferNode& input, const FilterNode& node,
                                const FrameBufferNode& target) {
    const ProgramInUse program = loadAnimation(ctx, node);
    if (!program) return program.code;
    const float time = prepareScript(ctx, *program->pass, node, input.size());
    program->pass->controller->seek(time);
    return drawThroughProgram(ctx, *program, input, time, target);
}

int32_t QZAniamtionOtherFilterRender(OpenglCtx& ctx, const FilterNode& node, const AnimationResult& written,
                                     const FrameBufferNode& target) {
    if (!written.uniforms || !useFilterProgram(ctx, node)) return kOtherPartUnusable;
    target.bind();
    renderFilterSprites(ctx, node, *written.uniforms, written.transform, true);
    return kOk;
}

}  // namespace tervyn
