/*
 * Puts one render target onto another, either blended through the general program or as a plain
 * blit, and confines GL writes to a box for the lifetime of an object.
 */
#include "pipeline/draw/target_draw.h"

#include <optional>

#include "effects/general_program.h"
#include "render/context/opengl_ctx.h"
#include "render/context/texture.h"
#include "tervyn_base/error_code.h"

namespace tervyn {

int32_t apiOpenGLDrawTarget(OpenglCtx& ctx, const FrameBufferNode& source, const FrameBufferNode& destination,
                            const TargetLook& look) {
    const GeneralDraw draw{.source = {source.texture, source.size()},
                           .alpha = look.opacity,
                           .dark = look.dark,
                           .grayUse = look.wipe ? GrayUse::Wipe : GrayUse::None,
                           .grayTexture = look.wipe,
                           .progress = look.progress};
    // Comes before the bind, so a failure leaves the destination undrawn.
    if (const int32_t result = useGeneralProgram(ctx, draw); result < 0) return result;
    destination.bind();
    blendOver();
    // Equal sizes put each texel on one pixel, so no filtering is wanted. The optional keeps point
    // sampling on until the quad is drawn.
    std::optional<PointSampling> pointSampling;
    if (source.size() == destination.size())
        pointSampling.emplace(ctx.state<PointSampling::Sampler>(), kSourceTextureUnit);
    ctx.quad.draw();
    return kOk;
}

void apiOpenGLCopyToTarget(const FrameBufferNode& source, const FrameBufferNode& destination) {
    if (&source != &destination) blit(source, destination);
}

Scissor::Scissor(PixelBox box) {
    glScissor(box.x, box.y, box.width, box.height);
    glEnable(GL_SCISSOR_TEST);
}

Scissor::~Scissor() {
    // Switches the test off without bringing back an earlier box, so lifetimes must not overlap.
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace tervyn
