/*
 * Gives the doodle renderer what depends on the render context: the general programs, the mask
 * effects and the way back to the host. getProgram creates, compiles and binds a program on
 * demand, and prepares the copy program that drawOverView draws with. The mask effects draw
 * through the context's filters, and one blurred copy is shared until endFrame, which must follow
 * each drawn frame.
 */
#include <algorithm>

#include "core/log.h"
#include "doodle/canvas_gl.h"
#include "doodle/doodle_renderer.h"
#include "effects/filter_renders.h"
#include "render/context/opengl_ctx.h"

namespace tervyn {
namespace {

constexpr float kBlurStrength = 1;
constexpr size_t kLinearElements = 12;  // a matrix's first three columns

bool onlyTranslates(const Mat4& matrix) {
    // The comparison is exact. The fourth column, which holds the translation, is left out, so a
    // moved but unscaled matrix passes and one scaled by 0.5 does not.
    return std::equal(matrix.m.begin(), matrix.m.begin() + kLinearElements, kIdentityMat4.m.begin());
}

}  // namespace

DoodleRenderImpl::DoodleRenderImpl(OpenglCtx& ctx, int width, int height)
    : ctx_(ctx), viewSize_{static_cast<float>(width), static_cast<float>(height)} {
    releasePool_.reserve();
}

ShaderProgram* DoodleRenderImpl::getProgram(ProgramKind kind, const ProgramParams& params) {
    const bool isCopy = kind == ProgramKind::AlphaTexture;
    if (!programs_.contains(kind)) {
        std::unique_ptr<ShaderProgram> made = isCopy ? createLayerCopyProgram() : createGeneralProgram(kind);
        // A failed creation is not stored, so the next request tries again.
        if (!made) return nullptr;
        programs_[kind] = std::move(made);
    }
    ShaderProgram& program = *programs_[kind];
    // A program whose GL object was released stays in the map and is compiled again here.
    if (!program.isExecutable()) program.compileAndLink();
    program.useProgram();
    if (isCopy) setUpCopyProgram(program, params);
    return &program;
}

void DoodleRenderImpl::setUpCopyProgram(ShaderProgram& program, const ProgramParams& params) const {
    const auto [width, height] = viewSize_;
    if (width < 1 || height < 1) QZLogWrite(SdkLogLevel::Error, "error : invalid view size \n");
    // A matrix that only translates is replaced altogether, its translation included, by a
    // projection over the full view. Thus the identity matrix of drawOverView fills the canvas,
    // while a matrix that scales or turns is used as it is and draws the rectangle from
    // setPlacement.
    const bool coversView = onlyTranslates(params.matrix);
    program.setUniform("u_PMatrix", coversView ? Mat4::orthographic(width, height) : params.matrix);
    program.setUniform("alpha", params.alpha);
    program.setSourceRect({0, 0, 1, 1});
    program.setTargetTransform({coversView ? Rect{0, 0, width, height} : placement_});
    program.setBlendFunc(params.blend);
}

bool DoodleRenderImpl::drawMaskEffect(const Texture2D& texture, int32_t type) {
    const GLuint id = texture.getTextureId();
    if (id == 0) return false;
    const int width = texture.getWidth();
    const int height = texture.getHeight();
    // The result has to replace what the target holds, so nothing may blend with it.
    blendOff();
    switch (type) {
        case DOODLE_MASK_SQUARES: return apiOpenGLRenderMosaic(ctx_, id, width, height, MosaicStyle::Squares) > 0;
        case DOODLE_MASK_TRIANGLES: return apiOpenGLRenderMosaic(ctx_, id, width, height, MosaicStyle::Triangles) > 0;
        case DOODLE_MASK_HEXAGONS: return apiOpenGLRenderMosaic(ctx_, id, width, height, MosaicStyle::Hexagons) > 0;
        case DOODLE_MASK_BLUR: return drawBlurred(texture);
        case DOODLE_MASK_MOTION_BLUR: return apiOpenGLRenderDirectionalBlur(ctx_, id, width, height) > 0;
        case DOODLE_MASK_OIL_PAINT: return QZKuwaharaRender(ctx_, id, width, height) > 0;
        default: return drawOverView(texture, kBlendDisabled);
    }
}

bool DoodleRenderImpl::drawBlurred(const Texture2D& texture) {
    // The key is the texture's id alone, so a source repainted within a frame would still give the
    // earlier blur.
    if (blurredSource_ != texture.getTextureId()) {
        const RenderTargetScope target(*this);
        // The blur is made without a clip, since later strokes with other clips reuse it. Both
        // scopes end before the result is drawn, which puts it into the caller's target.
        const ClipScope everything(std::nullopt);
        int32_t code = 0;
        blurred_ = QZGaussBlurFilterRender(ctx_, texture.getTextureId(), texture.getWidth(), texture.getHeight(),
                                           kBlurStrength, {0, 0, 1, 1}, {}, code);
        // Stored even when the blur failed, so the other strokes of the frame return false without
        // trying again.
        blurredSource_ = texture.getTextureId();
    }
    if (!blurred_) return false;
    Texture2D result;
    result.wrapTexture(blurred_->texture, blurred_->width, blurred_->height);
    return drawOverView(result, kBlendDisabled);
}

void DoodleRenderImpl::notifyHost(DoodleEvent event, const DoodleParam* block, const DoodleOperation* operation,
                                  const DoodleFillReport& report) {
    if (hostCallback_) hostCallback_(event, block, operation, report);
}

void DoodleRenderImpl::endFrame() {
    releasePool_.clear();
    // Zero can stand for no source because drawMaskEffect turns away textures with id 0.
    blurredSource_ = 0;
    blurred_ = nullptr;
}

void DoodleRenderImpl::releaseGLResources() {
    DoodleRenderer::releaseGLResources();
    programs_.clear();
    endFrame();
}

}  // namespace tervyn
