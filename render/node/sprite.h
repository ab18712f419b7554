#pragma once

#include <optional>

#include "render/node/node.h"
#include "render/node/texture_atlas.h"

namespace tervyn {

// A node with one textured quad. It draws nothing itself: the quad reaches the picture through its atlas.
class Sprite : public Node {
public:
    // A white quad without a size, anchored at its centre and in no atlas.
    bool init() override;

    void setContentSize(Size size) override;

    bool isOpacityModifyRGB() const override { return opacityModifyRGB_; }
    void setOpacityModifyRGB(bool modify) override;

    // Both rewrite the quad, and its slot in the atlas. A parent sprite must be updated before its children.
    void updateTransform() override;
    void updateColor() override;

    // `rect` is in texels of the atlas's texture; `rotated` says that the picture lies there turned by a quarter.
    void setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize);
    const Rect& getTextureRect() const { return textureRect_; }

    // Does nothing unless the sprite has an atlas with a texture.
    void setTextureCoords(const Rect& rect, V3F_C4B_T2F_Quad& quad) const;

    V3F_C4B_T2F_Quad& getQuad() { return quad_; }
    const V3F_C4B_T2F_Quad& getQuad() const { return quad_; }

    // Null takes the sprite out of its slot.
    void setAtlas(TextureAtlas* atlas);
    TextureAtlas* getAtlas() const { return atlas_.get(); }

    // Inserts the quad into the atlas, which grows as needed. Other sprites are not told that their slots moved.
    void insertQuad(TextureAtlas* atlas, size_t index);
    std::optional<size_t> getAtlasIndex() const { return atlasIndex_; }

    // Whether updateTransform has work to do.
    bool isDirty() const { return dirty_; }
    void setDirty(bool dirty) { dirty_ = dirty; }

protected:
    V3F_C4B_T2F_Quad quad_;
    Mat4 transformToBatch_;

private:
    void placeQuad();

    Rect textureRect_;
    AutoPtr<TextureAtlas> atlas_;
    std::optional<size_t> atlasIndex_;
    bool rotated_ = false;
    bool dirty_ = false;
    bool opacityModifyRGB_ = false;
};

}  // namespace tervyn
