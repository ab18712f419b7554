#pragma once

#include "doodle/brush/painter.h"

namespace tervyn {

struct FillPainterConfig {
    FillMode mode = FillMode::Flood;

    Vec2 seed;
    Color4B color;
    float threshold = 0.03f;               // the colour tolerance, 0 to 1
    std::vector<Value::Int2> probePoints;  // a flood fill that reaches one of these pixels is given up

    Rect region;  // canvas pixels; empty for the whole canvas
    Rect clip;    // pixels of the picture; empty for all of it
    std::string imagePath;
    bool flipY = false;
    AutoPtr<FillTextureResource> fillTexture;
};

// Fills an area of the canvas with a colour, or a rectangle of it with a picture file or a texture.
class KisFillPainter final : public KisPainter {
public:
    static constexpr float kDefaultThreshold = 0.15f;

    using KisPainter::KisPainter;

    bool paintOperation(const DoodleBatchOp& operation, bool usePressure) override;
    // `probePoints` is a list of integer or float pairs, or anything else for none.
    void setFloodFill(Vec2 seed, Color4B color, float threshold, const Value& probePoints);
    // A flood fill that was given up counts as done; only the host's report tells.
    bool render(KisPaintDevice& target, DoodleRenderer& renderer, const Mat4& projection) override;

private:
    bool floodFill(KisPaintDevice& target, DoodleRenderer& renderer, const Mat4& projection) const;
    bool drawSelection(KisPixelSelection& selection, DoodleRenderer& renderer, const Mat4& projection) const;
    bool fillWithImage(DoodleRenderer& renderer) const;
    bool fillWithTexture(DoodleRenderer& renderer) const;
    bool drawTextureInRegion(const Texture2D& texture, DoodleRenderer& renderer) const;

    FillPainterConfig config_;
};

// The picture of an image fill, no larger than the canvas. Null when it does not load.
AutoPtr<Texture2D> loadFillImage(CoreResourceInterface& resources, const std::string& path, Size canvas);

}  // namespace tervyn
