#pragma once

#include <vector>

#include "doodle/brush/brush_options.h"
#include "doodle/brush/dab_texture_atlas.h"
#include "doodle/brush/paint_op.h"
#include "doodle/brush/paint_op_settings.h"
#include "doodle/brush/texture_option.h"

namespace tervyn {

// Keeps the dabs of a brush and draws them. They are gathered on a texture of their own first, so that opacity and
// blending apply to the stroke as a whole and not to each dab. GL thread only.
class KisBrushBasedPaintOp : public KisPaintOp {
public:
    bool hasBrush() const override { return static_cast<bool>(brush_); }
    bool isEraser() const override;
    Rect dabBounds() const override;
    void drawDabs(DoodleRenderer& renderer, const Mat4& projection) override;
    void setSourceTexture(Texture2D* texture) override { sourceTexture_ = texture; }
    void clearDabs() override { dabs_.clear(); }

    const std::vector<DabRequest>& pendingDabs() const { return dabs_; }

protected:
    explicit KisBrushBasedPaintOp(const KisBrushPaintOpSettings& settings);

    void queueDab(Color4B color, Vec2 position, const DabGeometry& geometry, const PaintingInfo& info);

    BrushPtr brush_;

private:
    // A dab program with the textures that it reads.
    struct DabPass {
        DoodleShaderProgram* program = nullptr;
        AutoPtr<Texture2D> tip;
        std::vector<AutoPtr<Texture2D>> inputs;
        // Dabs of one colour whose edges hold partial coverage: where they overlap, a pixel is as covered as its most
        // covering dab, since adding the shares up would thicken a thin stroke to full cover.
        bool coverageByMax = false;
    };

    DabRequest computeDabPlacement(Vec2 position, const DabGeometry& geometry, const PaintingInfo& info) const;
    DabPass prepareDabPass(DoodleRenderer& renderer);
    void drawStroke(DoodleRenderer& renderer, const Mat4& projection);
    void drawQuads(DoodleRenderer& renderer, const DabPass& pass, KisDabTextureAtlas::Mode mode,
                   const Mat4& projection);
    void limitOpacity(DoodleRenderer& renderer, const DabPass& pass, const Mat4& projection);
    float strokeOpacity() const { return opacityOption_.value() * paintAlpha_; }

    KisPressureFlowOption flowOption_;
    KisFlowOpacityOption opacityOption_;
    KisPressureSharpnessOption sharpnessOption_;
    KisPressureTextureStrengthOption textureOption_;
    BlendFunc blend_ = kBlendPremultiplied;
    AutoPtr<CoreResourceInterface> resources_;
    Texture2D* sourceTexture_ = nullptr;
    std::vector<DabRequest> dabs_;
    float paintAlpha_ = 1;  // of the colour that the dabs were queued with
    int32_t dabCount_ = 0;  // cleared dabs included
};

}  // namespace tervyn
