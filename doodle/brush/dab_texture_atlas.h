#pragma once

#include "render/node/texture_atlas.h"

namespace tervyn {

// A dab that waits to be drawn.
struct DabRequest {
    Color4B color;
    uint8_t opacity = 255;
    Rect rect;           // canvas pixels, before the dab is turned about its centre
    float rotation = 0;  // radians
    Rect sourceRect;     // texels of the tip
    float margin = 0;    // pixels around the rectangle that the quad covers as well
};

// The quads of a batch of dabs.
class KisDabTextureAtlas final : public TextureAtlasBase<V2F_C4B_T2F_Quad> {
public:
    // What the vertex colours carry.
    enum class Mode { Color, Opacity };

    // `tip` is null for a generated brush. Null when memory runs out.
    static AutoPtr<KisDabTextureAtlas> create(AutoPtr<Texture2D> tip, size_t capacity, Size canvas);

    void appendDab(const DabRequest& dab, Mode mode);

private:
    Rect textureRect(const Rect& texels) const;

    Size canvas_;
};

}  // namespace tervyn
