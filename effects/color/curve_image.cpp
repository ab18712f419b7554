/*
 * Draws a tone curve into a texture one texel high, for the colour shader to look values up in.
 * curveTexture chooses the points and asks the cache, handing it drawCurve for a curve not yet
 * held. drawCurve saves the GL state, renders into a temporary frame buffer and keeps only its
 * texture.
 */
#include "effects/color/curve_image.h"

#include <array>
#include <span>

#include "effects/renders/pass.h"
#include "render/context/texture.h"

namespace tervyn {
namespace {

constexpr int kCurveImageWidth = 2048;
constexpr std::array<float, 4> kIdentityCurve{0, 0, 1, 1};

// Curves are drawn in the middle of setting up another draw, which must not notice.
class DrawStateKeeper {
public:
    DrawStateKeeper() {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frameBuffer_);
        glGetIntegerv(GL_VIEWPORT, viewport_.data());
    }
    DrawStateKeeper(const DrawStateKeeper&) = delete;
    DrawStateKeeper& operator=(const DrawStateKeeper&) = delete;
    ~DrawStateKeeper() {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frameBuffer_));
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
        // Blending is only turned back on here, never off, so the drawing in between must not
        // leave it on.
        if (blending_) glEnable(GL_BLEND);
    }

private:
    GLint frameBuffer_ = 0;
    std::array<GLint, 4> viewport_{};
    bool blending_ = glIsEnabled(GL_BLEND);
};

int32_t QZRenderCurveLut(OpenglCtx& ctx, std::span<const float> coordinates, const FrameBufferNode& target) {
    const ProgramInUse program = useBuiltinProgram(ctx, VFT_ID_CURVE_IMAGE);
    if (!program) return program.code;
    program->setVectors("controlPointsR", 2, coordinates);
    // Not the number of points but a third of it, rounded up: 4 points send 2, and 7 send 3.
    program->set("pointsNumsR", static_cast<int>(coordinates.size() / 2 + 2) / 3);
    return drawPass(ctx, *program, target);
}

SharedTexture drawCurve(OpenglCtx& ctx, std::span<const float> coordinates) {
    // Declared first so that it is destroyed last: the old binding is restored once `target` is
    // gone.
    const DrawStateKeeper keeper;
    const auto target = apiOpenGLCreateFrameBuffer(0, kCurveImageWidth, 1);
    if (!target || QZRenderCurveLut(ctx, coordinates, *target) < 0) return nullptr;
    // A texel is a number spread over four channels, which 8-bit filtering would garble where a digit carries.
    bindTexture(0, target->texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Ownership moves to the GlTexture, and the 0 left behind keeps the target from holding the
    // texture too.
    return std::make_shared<GlTexture>(std::exchange(target->texture, 0));
}

}  // namespace

SharedTexture curveTexture(OpenglCtx& ctx, const CurvePoints& curve) {
    std::span<const float> coordinates = kIdentityCurve;
    if (curve.count >= 2) coordinates = std::span(curve.coordinates).first(2 * static_cast<size_t>(curve.count));
    // The key holds the exact bytes of the floats, so only identical points share a texture.
    const std::string bytes(reinterpret_cast<const char*>(coordinates.data()), coordinates.size_bytes());
    return ctx.state<LookupTextures>().get("curve " + bytes, [&] { return drawCurve(ctx, coordinates); });
}

}  // namespace tervyn
