/*
 * Draws one pass of an effect into its target. The pass's script runs first, since it can change
 * the uniforms and macros that the same draw uses; then the program is made current, its samplers
 * and uniforms are filled, and the quad is drawn with the blending that the pass calls for.
 * EffectFrame carries the two pictures and the progress, from which the script's clock and the
 * shader's clock are derived separately. Results of earlier passes are found in the context's
 * target pool by pass id and size.
 */
#include "effects/package/pass_draw.h"

#include <cmath>

#include "core/log.h"
#include "effects/package/sampler_bindings.h"
#include "effects/package/shader_param_callback.h"
#include "render/context/opengl_ctx.h"
#include "script/transform_ctrl.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

constexpr std::string_view kFromSampler = "from";
constexpr std::string_view kToSampler = "to";

// The seek comes last, so that what the script asks of the callback during it belongs to this
// frame. At a progress of 25 with a scriptDuration of 8, the script is sought to second 2, while a
// shader with a duration of 3 gets 0.75.
void runScript(const OpenglCtx& ctx, EffectPass& pass, const EffectFrame& frame, PixelSize size) {
    const Vec2 resolution{static_cast<float>(size.width), static_cast<float>(size.height)};
    pass.callback->frame = {.time = static_cast<float>(ctx.frameSeconds()),
                            .progress = static_cast<float>(frame.fraction()),
                            .resolution = resolution};
    pass.controller->setScreenSize(static_cast<float>(ctx.outputSize.width), static_cast<float>(ctx.outputSize.height));
    pass.controller->setTextureRect(0, 0, resolution.x, resolution.y);
    pass.controller->setDuration(static_cast<float>(frame.scriptSeconds()));
    pass.controller->seek(static_cast<float>(frame.fraction() * frame.scriptSeconds()));
}

void loadFrameUniforms(FilterProgram& program, const EffectFrame& frame, PixelSize size) {
    const EffectPass& pass = *program.pass;
    const double width = size.width;
    const double height = size.height;
    // A bare shader counts its time in percent.
    const bool bare = pass.uniforms.empty() && pass.textureParams.empty();
    // With iDuration at 100 a bare shader still gets the right ratio: at progress 40, 40 / 100. A
    // script that sets a uniform adds it to pass.uniforms and so moves its pass to the clock in
    // seconds.
    const double time = bare ? frame.progress : frame.seconds();

    loadMatrix(program, "matViewProjection", kPassProjection);
    loadUniform(program, "progress", {frame.fraction()});
    loadUniform(program, program.has("iChannel[0]") ? "iTime" : "time", {time});
    loadUniform(program, "iDuration", {bare ? kFullProgress : frame.duration});
    for (const char* name : {"resolution", "iResolution"}) loadUniform(program, name, {width, height});
    loadUniform(program, pass.widthName.empty() ? "imageWidth" : pass.widthName, {width});
    loadUniform(program, pass.heightName.empty() ? "imageHeight" : pass.heightName, {height});
    loadUniformsAt(program, frame.seconds());
}

// Tells which samplers bindSamplers has already given a transition picture, so that its loop over
// the texture parameters does not replace them.
bool takesPicture(const EffectPass& pass, std::string_view sampler) {
    return sampler == kFromSampler || sampler == kToSampler || sampler == pass.materialNames[0] ||
           sampler == pass.materialNames[1];
}

const Texture* imageAt(ImageSequence& images, const EffectFrame& frame, double loopSeconds) {
    if (frame.isSinglePassTransition) return images.texture(images.indexAt(frame.fraction()), ImageAlpha::Straight);
    // With a loop of 2 seconds, second 5 leaves a remainder of 1 and so the fraction 0.5; without
    // a loop the sequence spans the whole effect.
    const double fraction = loopSeconds > 0 ? std::fmod(frame.seconds(), loopSeconds) / loopSeconds : frame.fraction();
    // The sequence must not be empty, or size() - 1 would wrap round.
    return images.texture(std::min(images.indexAt(fraction), images.size() - 1));
}

void bindSamplers(OpenglCtx& ctx, FilterProgram& program, const EffectFrame& frame, PixelSize size) {
    EffectPass& pass = *program.pass;
    // Falls back to the `from` picture when the pool has no target of this size for the input.
    // orderPasses must have set `source` before.
    const auto resultOf = [&](const EffectInput& input) {
        const FrameBufferNode* target = ctx.targets.find(input.source->pass->id, size);
        return target ? target->texture : frame.from;
    };
    GLuint primary = frame.from;
    if (!pass.inputs.empty()) primary = resultOf(pass.textureParams.empty() ? pass.inputs.back() : pass.inputs.front());

    SamplerBindings samplers(program, primary);
    for (const std::string_view name : {kFromSampler, std::string_view(pass.materialNames[0])}) {
        samplers.set(name, frame.from);
    }
    for (const std::string_view name : {kToSampler, std::string_view(pass.materialNames[1]),
                                        std::string_view("inputImageTexture2"), std::string_view("iChannel[1]")}) {
        samplers.set(name, frame.to);
    }
    for (EffectTextureParam& sampler : pass.textureParams) {
        if (takesPicture(pass, sampler.name) || !hasSampler(program, sampler.name)) continue;
        if (!sampler.images.empty() && sampler.name != kInputSampler) {
            if (!sampler.images.anyUploaded()) {
                QZLogPrint(SdkLogLevel::Debug, "eglRenderMultipleShader  time:%f progress:%f szTexturePath:%s\n",
                           ctx.frameSeconds(), frame.progress, sampler.images.path(0).c_str());
            }
            const Texture* image = imageAt(sampler.images, frame, pass.duration);
            samplers.set(sampler.name, image ? image->id() : primary);
            continue;
        }
        // An absent inputEffectIndex counts as 0, and of several inputs with the same index the
        // last wins.
        for (const EffectInput& input : pass.inputs) {
            if (input.index == sampler.inputEffectIndex.value_or(0)) samplers.set(sampler.name, resultOf(input));
        }
    }
    samplers.bind();
}

// A pass without texture parameters writes straight alpha, which blending over the cleared target multiplies in.
void chooseBlending(const EffectPass& pass, const EffectFrame& frame) {
    if (frame.isSinglePassTransition || !pass.textureParams.empty()) return blendOff();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ZERO);
}

}  // namespace

int32_t eglRenderMultipleShader(OpenglCtx& ctx, FilterProgram& program, const EffectFrame& frame,
                                const FrameBufferNode& target) {
    EffectPass& pass = *program.pass;
    if (!pass.inputs.empty()) QZLogPrint(SdkLogLevel::Debug, "eglRenderMultipleShader  progress:%f\n", frame.progress);
    if (pass.controller) runScript(ctx, pass, frame, target.size());
    // After the script, so that a macro which it has just changed shows in this frame.
    if (const int32_t code = program.use(); code < 0) return code;

    bindSamplers(ctx, program, frame, target.size());
    loadFrameUniforms(program, frame, target.size());
    target.clear();
    chooseBlending(pass, frame);
    ctx.quad.draw();
    blendOff();
    return kOk;
}

}  // namespace tervyn
