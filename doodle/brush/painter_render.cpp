/*
 * Draws the painter's pending dabs into the bound frame buffer, after a requested clear. The dabs
 * go there directly, or through a mask that combines the stroke with a picture. That picture comes
 * from the settings' mask source or, failing that, from the mask device.
 */
#include "doodle/brush/painter.h"
#include "doodle/canvas_gl.h"
#include "doodle/doodle_renderer.h"

namespace tervyn {

void KisPainter::setMaskDevice(IntrusivePtr<KisPaintDevice> device) {
    // Ignored unless the settings in force read a picture, so load those first.
    if (readsPicture()) maskDevice_ = std::move(device);
}

void KisPainter::applyPendingClear(KisPaintDevice& target) {
    if (!clearColor_) return;
    clearTarget(*std::exchange(clearColor_, std::nullopt));
    target.markChanged();
}

bool KisPainter::render(KisPaintDevice& target, DoodleRenderer& renderer, const Mat4& projection) {
    applyPendingClear(target);
    // The exchange makes a finished stroke commit once; later renders skip it unless new dabs
    // finish.
    const bool commits = std::exchange(hasFinishedDabs_, false) && paintOp_;
    if (commits || hasActiveStroke()) drawStroke(renderer, projection);
    if (commits) target.markChanged();
    return true;
}

void KisPainter::drawStroke(DoodleRenderer& renderer, const Mat4& projection) {
    Texture2D* picture = maskDevice_ ? &maskDevice_->texture() : nullptr;
    if (maskSource_) picture = maskSource_->acquireTexture();
    paintOp_->setSourceTexture(usePaintedColor_ ? picture : nullptr);
    if (picture && strokeMaskType_ > 0 && !paintOp_->isEraser()) {
        drawThroughStroke(*picture, renderer, projection);
    } else {
        paintOp_->drawDabs(renderer, projection);
    }
    // The op does not retain the texture, so it has to let go before the source is released.
    paintOp_->setSourceTexture(nullptr);
    if (maskSource_) maskSource_->releaseTexture();
}

void KisPainter::drawThroughStroke(const Texture2D& picture, DoodleRenderer& renderer, const Mat4& projection) {
    const ClipScope clip(paintOp_->dabBounds());
    const AutoPtr<Texture2D> stroke = renderer.drawAside("stroke", [&] { paintOp_->drawDabs(renderer, projection); });
    bool isFiltered = false;
    const AutoPtr<Texture2D> filtered =
        renderer.drawAside("original_filter", [&] { isFiltered = renderer.drawMaskEffect(picture, strokeMaskType_); });

    DabProgramParams params;
    params.matrix = projection;
    ShaderProgram* program = renderer.getPassProgram(PassProgramKind::StrokeMask, params);
    // The unfiltered picture stands in when the mask effect drew nothing.
    if (stroke && program) drawUpright(*program, {stroke.get(), isFiltered ? filtered.get() : &picture});
}

}  // namespace tervyn
