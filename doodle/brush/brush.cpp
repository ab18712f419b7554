/*
 * Holds what brushes share unless they override it: choosing and setting up the shader program for
 * dabs, and measuring a dab before and after it is turned.
 */
#include "doodle/brush/brush.h"

#include "doodle/brush/brush_math.h"
#include "doodle/doodle_renderer.h"

namespace tervyn {
namespace {

DoodleProgramKind programKindOf(BrushApplication application) {
    switch (application) {
        case BrushApplication::Mask: return DoodleProgramKind::Gray;
        case BrushApplication::LightnessMap: return DoodleProgramKind::Lightness;
        default: return DoodleProgramKind::Stamp;
    }
}

}  // namespace

DoodleShaderProgram* KisBrush::selectDabProgram(DoodleRenderer& renderer, DabProgramParams& params) {
    const bool isMask = application_ == BrushApplication::Mask;
    // Only a mask has no colours of its own that a source picture would displace.
    params.sourceTexture &= isMask;
    DoodleShaderProgram* program = renderer.getDoodleProgram(programKindOf(application_), params);
    if (!program) return nullptr;
    if (isMask) program->setUniform("u_revert", int{revertMask_});
    // The virtual hook lets a derived brush add its own uniforms to whichever program was chosen.
    applyProgramUniforms(*program);
    return program;
}

Size KisBrush::dabSize(const DabGeometry& geometry) const {
    return computeDabSize(sourceRect_.size(), {imageScale() * geometry.scale, geometry.ratio});
}

Size KisBrush::dabBoundingSize(const DabGeometry& geometry) const {
    // Suppression drops the brush's own angle too: an angle of 0.5 with a rotation of 0.25 turns
    // the dab by 0.75, or by 0 when suppressed.
    const float angle = geometry.rotationSuppressed ? 0 : brush_math::normalizeAngle(angle_ + geometry.rotation);
    const Matrix3 matrix =
        buildDabMatrix({imageScale() * geometry.scale, geometry.ratio, angle}, {}, sourceRect_.size());
    const Rect bounds = matrix.mapRect({0, 0, width(), height()});
    // The right and bottom edges pass for width and height, which relies on buildDabMatrix placing
    // the turned box's top left corner at the origin.
    return {bounds.right(), bounds.bottom()};
}

void KisBrush::setAutoSpacing(bool active, float coefficient) {
    autoSpacingActive_ = active;
    autoSpacingCoeff_ = coefficient;
}

}  // namespace tervyn
