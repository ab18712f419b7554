#pragma once

#include "doodle/brush/stroke_distance.h"
#include "render/base/color.h"

namespace tervyn {

class DoodleRenderer;
class Texture2D;
struct Mat4;

// Places dabs along a stroke. They stay pending, and are drawn anew by every drawDabs, until clearDabs.
class KisPaintOp : public KisShared {
public:
    // Queues one dab and gives the spacing to the next.
    virtual DabSpacing paintAt(const PaintingInfo& info) = 0;
    virtual DabSpacing updateSpacing(const PaintingInfo& info) const = 0;
    virtual DabTiming updateTiming(const PaintingInfo&) const { return {}; }
    virtual void clearDabs() = 0;

    // Paints one dab as part of the stroke that `distance` follows.
    void placeDab(PaintingInfo info, StrokeDistance& distance);
    void paintLine(const PaintingInfo& from, const PaintingInfo& to, StrokeDistance& distance);
    void paintBezierCurve(const PaintingInfo& from, Vec2 control1, Vec2 control2, const PaintingInfo& to,
                          StrokeDistance& distance);

    virtual bool hasBrush() const { return true; }
    virtual bool isEraser() const { return false; }
    // How far from its position a dab can paint, in pixels.
    virtual float dabReach() const { return 0; }
    // The canvas area that the pending dabs cover.
    virtual Rect dabBounds() const { return {}; }
    // Draws the pending dabs into the bound frame buffer.
    virtual void drawDabs(DoodleRenderer&, const Mat4&) {}
    // Dabs take their colour from this texture instead of the paint colour. Not retained; null for none.
    virtual void setSourceTexture(Texture2D*) {}

    Color4B paintColor;

protected:
    // Turns sharper than `step` radians are filled with a fan of dabs; 0 or less switches that off.
    void setFanCornersStep(float step) { fanCornersStep_ = step; }

private:
    void paintFan(const PaintingInfo& to, StrokeDistance& distance);
    void subdivideCurve(const PaintingInfo& from, Vec2 control1, Vec2 control2, const PaintingInfo& to,
                        StrokeDistance& distance, int splitsLeft);

    float fanCornersStep_ = 0;
};

}  // namespace tervyn
