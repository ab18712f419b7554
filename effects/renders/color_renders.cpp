// Colour filters as passes of their own.
#include "effects/general_program.h"
#include "effects/key_frames.h"
#include "effects/renders/pass.h"

namespace tervyn {

int32_t renderColorChain(OpenglCtx& ctx, GLuint input, int width, int height, const ColorChain& colors,
                         const FrameBufferNode& target) {
    // An empty chain draws nothing and leaves the target as it was, so the caller must go on with
    // its input.
    if (colors.empty()) return 0;
    const int32_t code = useGeneralProgram(ctx, {.source = {input, {width, height}}, .colors = &colors});
    if (code < 0) return code;
    // Blending is switched off so that the result replaces what the target held. The target is
    // bound only after the program is ready, so a failure leaves it untouched.
    blendOff();
    target.bind();
    ctx.quad.draw();
    return kOk;
}

// A missing filter is an error, while one that adds nothing to the chain gives 0 from
// renderColorChain.
int32_t renderColorFilter(VideoFilterType kind, OpenglCtx& ctx, GLuint input, int width, int height,
                          const FilterNode* list, const FrameBufferNode& target) {
    if (width < 1 || height < 1 || !findFilterNode(list, kind)) return invalidError();
    ColorChain colors;
    const int32_t code = colors.append(ctx, list, kind);
    return code < 0 ? code : renderColorChain(ctx, input, width, height, colors, target);
}

int32_t QZSharpFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                            const FrameBufferNode& target) {
    const FilterNode* node = findFilterNode(list, VFT_ID_SHARP);
    if (width < 1 || height < 1 || !node) return invalidError();
    // The intensity may change with the frame time. At exactly 0 the pass is skipped and the
    // target is not written.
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

}  // namespace tervyn
