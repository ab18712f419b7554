// The looks that a doodle's filter brushes paint with.
#include "effects/renders/pass.h"

namespace tervyn {
namespace {

// Both brush families fail in the same two ways but report them with different numbers, so each
// caller hands in its own pair.
struct FailureCodes {
    int32_t badInput;
    int32_t noProgram;
};

constexpr FailureCodes kMosaicFailures{-229, -234};
constexpr FailureCodes kBlurFailures{-27, -32};

constexpr float kSquareSide = 10;
constexpr float kHexagonRows = 50;
constexpr float kMotionBlurStep = 2.5f;
constexpr int32_t kKuwaharaRadius = 3;

// Takes no target: the quad goes to the framebuffer that the caller has bound, with the blending
// that is in force. The callback runs once the program is current, just before the draw.
template <typename SetUniforms>
int32_t drawFiltered(OpenglCtx& ctx, GLuint texture, PixelSize size, VideoFilterType kind,
                     const std::vector<ShaderMacro>& macros, FailureCodes failures, SetUniforms setUniforms) {
    if (texture == 0 || size.empty()) return failures.badInput;
    const ProgramInUse program = useBuiltinProgram(ctx, kind, macros);
    if (!program) return failures.noProgram;
    program->setMatrix("matViewProjection", kPassProjection);
    program->setTexture("inputImageTexture", 0, texture);
    program->set("resolution", static_cast<float>(size.width), static_cast<float>(size.height));
    setUniforms(*program);
    ctx.quad.draw();
    return kOk;
}

}  // namespace

int32_t apiOpenGLRenderMosaic(OpenglCtx& ctx, GLuint texture, int width, int height, MosaicStyle style) {
    const auto setUniforms = [&](FilterProgram& program) {
        const float pixel = style == MosaicStyle::Hexagons ? kHexagonRows : kSquareSide;
        program.set("pixel", pixel, pixel);
        program.setVectors("u_color", 4, std::array{1.0f, 1.0f, 1.0f, 1.0f});
        program.set("strip", 0);
    };
    // The number of the style is compiled into the shader as its type macro, so renumbering
    // MosaicStyle would change which pattern is drawn.
    return drawFiltered(ctx, texture, {width, height}, VFT_ID_DOODLE_PATTERN, {{"type", static_cast<int32_t>(style)}},
                        kMosaicFailures, setUniforms);
}

int32_t apiOpenGLRenderDirectionalBlur(OpenglCtx& ctx, GLuint texture, int width, int height) {
    const auto setUniforms = [&](FilterProgram& program) {
        // The step runs along x only and is a fraction of the width. For 1920x1080 it is 2.5 *
        // 1080 / 1920 = 1.41 texels, or about 0.00073. An empty size has been refused before this
        // runs, so the width is not 0.
        const float texels = kMotionBlurStep * static_cast<float>(height) / static_cast<float>(width);
        program.set("directionalTexelStep", texels / static_cast<float>(width), 0);
    };
    return drawFiltered(ctx, texture, {width, height}, VFT_ID_DIRECTIONAL_BLUR, {}, kBlurFailures, setUniforms);
}

// The radius is a macro, so there are no further uniforms to set.
int32_t QZKuwaharaRender(OpenglCtx& ctx, GLuint texture, int width, int height) {
    return drawFiltered(ctx, texture, {width, height}, VFT_ID_KUWAHARA, {{"radius", kKuwaharaRadius}}, kBlurFailures,
                        [](FilterProgram&) {});
}

}  // namespace tervyn
