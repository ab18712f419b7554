// Colour filters as passes of their own.
#include "effects/general_program.h"
#include "effects/key_frames.h"
#include "effects/renders/pass.h"

namespace tervyn {
namespace {

int32_t renderStep(VideoFilterType kind, OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                   const FrameBufferNode& target) {
    if (width < 1 || height < 1 || !findFilterNode(list, kind)) return invalidError();
    ColorChain colors;
    const int32_t code = colors.append(ctx, list, kind);
    return code < 0 ? code : renderColorChain(ctx, input, width, height, colors, target);
}

}  // namespace

int32_t renderColorChain(OpenglCtx& ctx, GLuint input, int width, int height, const ColorChain& colors,
                         const FrameBufferNode& target) {
    if (colors.empty()) return 0;
    const int32_t code = useGeneralProgram(ctx, {.source = {input, {width, height}}, .colors = &colors});
    if (code < 0) return code;
    blendOff();
    target.bind();
    ctx.quad.draw();
    return kOk;
}

int32_t QZSharpFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                            const FrameBufferNode& target) {
    const FilterNode* node = findFilterNode(list, VFT_ID_SHARP);
    if (width < 1 || height < 1 || !node) return invalidError();
    const float intensity = QZInterpolateKeyFrameParam(ctx, node);
    if (intensity == 0) return 0;
    const ProgramInUse program = useBuiltinProgram(ctx, VFT_ID_SHARP);
    if (!program) return program.code;
    program->setTexture("inputImageTexture", 0, input);
    program->set("inputWidth", static_cast<float>(width));
    program->set("inputHeight", static_cast<float>(height));
    program->set("intensity", intensity);
    return drawPass(ctx, *program, target);
}

int32_t QZBrightnessFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                                 const FrameBufferNode& target) {
    return renderStep(VFT_ID_BRIGHT, ctx, input, width, height, list, target);
}

int32_t QZContrastFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                               const FrameBufferNode& target) {
    return renderStep(VFT_ID_CONTRAST, ctx, input, width, height, list, target);
}

int32_t QZSaturationFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                                 const FrameBufferNode& target) {
    return renderStep(VFT_ID_SATURATION, ctx, input, width, height, list, target);
}

int32_t QZWhiteBalanceFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                                   const FrameBufferNode& target) {
    return renderStep(VFT_ID_WHITE_BALANCE, ctx, input, width, height, list, target);
}

int32_t QZTintFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                           const FrameBufferNode& target) {
    return renderStep(VFT_ID_TINT, ctx, input, width, height, list, target);
}

int32_t QZShadowFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                             const FrameBufferNode& target) {
    return renderStep(VFT_ID_SHADOW, ctx, input, width, height, list, target);
}

int32_t QZGraininessFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                                 const FrameBufferNode& target) {
    return renderStep(VFT_ID_GRAININESS, ctx, input, width, height, list, target);
}

int32_t QZHighLightFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                                const FrameBufferNode& target) {
    return renderStep(VFT_ID_HIGHLIGHT, ctx, input, width, height, list, target);
}

int32_t QZLightSensationFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                                     const FrameBufferNode& target) {
    return renderStep(VFT_ID_LIGHT_SENSATION, ctx, input, width, height, list, target);
}

int32_t QZFadeFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                           const FrameBufferNode& target) {
    return renderStep(VFT_ID_FADE, ctx, input, width, height, list, target);
}

int32_t QZHSLFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                          const FrameBufferNode& target) {
    return renderStep(VFT_ID_HSL, ctx, input, width, height, list, target);
}

int32_t QZHighLightShadowFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                                      const FrameBufferNode& target) {
    return renderStep(VFT_ID_HIGHLIGHT_SHADOW, ctx, input, width, height, list, target);
}

int32_t QZRGBCurveFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                               const FrameBufferNode& target) {
    return renderStep(VFT_ID_RGB_CURVE, ctx, input, width, height, list, target);
}

int32_t QZLut3DFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                            const FrameBufferNode& target) {
    return renderStep(VFT_ID_LUT_CUBE, ctx, input, width, height, list, target);
}

}  // namespace tervyn
