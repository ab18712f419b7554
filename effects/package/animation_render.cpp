/*
 * Draws script-driven animation packages. A render loads the package, hands the script its sizes,
 * duration and frame data, seeks it to the current time and then draws the input through the
 * package's shader. The second entry point also offers the script a writing subject; if the script
 * takes it up, the picture is drawn by the writing reveal, and the result carries what the other
 * part's render needs to draw its sprites afterwards.
 */
#include "effects/animation_render.h"

#include "effects/filter_nodes.h"
#include "effects/package/effect_pass.h"
#include "effects/package/other_passes.h"
#include "effects/package/sampler_bindings.h"
#include "effects/package/shader_param_callback.h"
#include "effects/package/writing_reveal.h"
#include "render/context/opengl_ctx.h"
#include "script/normal_filter.h"
#include "script/transform_ctrl.h"
#include "tervyn_base/error_code.h"
#include "text/label/label_skia.h"
#include "text/renderer/context_renderer.h"

namespace tervyn {
namespace {

constexpr int32_t kOtherPartUnusable = -663;

ProgramInUse loadAnimation(OpenglCtx& ctx, const FilterNode& node) {
    const ProgramInUse program = loadEffectPackage(ctx, node);
    // A failed load keeps its own code; a package that loads but has no script controller becomes
    // an invalid-data error, so callers can use the controller unchecked.
    return !program || program->pass->controller ? program : ProgramInUse{.code = invalidError()};
}

// Tells the script everything but the time, which it returns: seconds since the start, or for a cycle the number of
// periods since then.
float prepareScript(const OpenglCtx& ctx, EffectPass& pass, const FilterNode& node, PixelSize size) {
    const auto* data = nodeData<AnimationData>(&node);
    const float period = data ? data->cycleSeconds : 0;
    const double elapsed = ctx.frameSeconds() - node.startTime;
    // Three seconds after the start, a cycle of 2 seconds gives 1.5, while a node without a cycle
    // gives 3. The value is not wrapped at the end of a period.
    const auto time = static_cast<float>(period != 0 ? elapsed / period : elapsed);
    const Vec2 resolution{static_cast<float>(size.width), static_cast<float>(size.height)};

    pass.callback->frame = {.time = time, .progress = time, .resolution = resolution};
    pass.controller->setScreenSize(static_cast<float>(ctx.outputSize.width), static_cast<float>(ctx.outputSize.height));
    pass.controller->setTextureRect(0, 0, resolution.x, resolution.y);
    // A cycle's duration is one period; otherwise it is the node's whole span.
    pass.controller->setDuration(period != 0 ? period : node.endTime - node.startTime);
    return time;
}

int32_t drawThroughProgram(OpenglCtx& ctx, FilterProgram& program, const FrameBufferNode& input, float time,
                           const FrameBufferNode& target) {
    // The program has to be current before the uniforms below are loaded, since OpenGL sets them
    // on the program in use.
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

// The script's text filter works only with a label, so it is given an empty one, under an id that no caption has.
LabelSkia* emptyLabel(SDFRendererImpl& renderer) {
    constexpr int32_t kLabelId = -1;
    // Created on first need and found again on later frames. The second lookup leaves it to the
    // caller to handle a label that could not be made.
    if (!renderer.getLabel(kLabelId)) renderer.createLabel(kLabelId, {.name = "黑体", .size = 60});
    return renderer.getLabel(kLabelId);
}

}  // namespace

int32_t QZAniamtionFilterRender(OpenglCtx& ctx, const FrameBufferNode& input, const FilterNode& node,
                                const FrameBufferNode& target) {
    const ProgramInUse program = loadAnimation(ctx, node);
    if (!program) return program.code;
    // The script is given the input's size, whereas the shader's `resolution` is that of the
    // target.
    const float time = prepareScript(ctx, *program->pass, node, input.size());
    program->pass->controller->seek(time);
    return drawThroughProgram(ctx, *program, input, time, target);
}

AnimationResult QZAniamtionFilterRender2(OpenglCtx& ctx, const FrameBufferNode& input, const FilterNode& node,
                                         const FrameBufferNode& target, int32_t elementKey) {
    const ProgramInUse program = loadAnimation(ctx, node);
    if (!program) return {.code = program.code};
    // The caption pre-render thread works with the same label renderer.
    const std::scoped_lock lock(ctx.captionLock);
    SDFRendererImpl* renderer = labelRendererOf(ctx);
    LabelSkia* label = renderer ? emptyLabel(*renderer) : nullptr;
    if (!label) return {.code = invalidError()};

    // Declared outside the callback so that the pointer it returns stays valid after the call. The
    // pixels are read back only when asked for, and another request replaces them.
    std::vector<uint8_t> pixels;
    const WritingSubject subject{.renderer = *renderer,
                                 .rect = {0, 0, static_cast<float>(input.width), static_cast<float>(input.height)},
                                 .key = elementKey,
                                 .imageSize = input.size(),
                                 .pixels = [&] { return (pixels = apiOpenGLReadPixels(input)).data(); }};
    EffectPass& pass = *program->pass;
    // Has to be in place before the script starts and seeks, because it gives the callback the
    // subject to work on, and it lasts until the function returns.
    const QZShaderParamCallBack::WritingScope scope(*pass.callback, subject);
    const float time = prepareScript(ctx, pass, node, input.size());
    pass.controller->bindTextLabel(label);
    pass.controller->start(pass.callback.get());
    pass.controller->seek(time);

    WritingReveal* writing = pass.callback->writing();
    // Without a writing reveal the picture takes the ordinary shader path, and the result has only
    // a code.
    if (!writing) return {.code = drawThroughProgram(ctx, *program, input, time, target)};
    target.clear();
    const float alpha = uniformValueOr(pass.uniforms, qjs::kDefaultFilterName, "alpha", 1);
    // Points to the pass's uniforms without copying them, so the result is usable only as long as
    // the pass exists and shows any later change to them.
    return {kOk, &pass.uniforms, writing->draw(subject, input.texture, alpha, target.size())};
}

int32_t QZAniamtionOtherFilterRender(OpenglCtx& ctx, const FilterNode& node, const AnimationResult& written,
                                     const FrameBufferNode& target) {
    // The uniforms and transform come from the writing render, so that has to run first. A result
    // without uniforms and a program that cannot be used give the same code.
    if (!written.uniforms || !useFilterProgram(ctx, node)) return kOtherPartUnusable;
    target.bind();
    renderFilterSprites(ctx, node, *written.uniforms, written.transform, true);
    return kOk;
}

}  // namespace tervyn
