/*
 * Keeps one textured quad in step with a node's placement, colour and texture rectangle, and
 * copies it into a slot of an atlas. A new rectangle or size only raises dirty_; updateTransform
 * later computes the corners and writes the slot. A colour change goes to the slot at once if
 * there is one. A sprite gets its slot from insertQuad, and until then the quad lives in the
 * sprite alone.
 */
#include "render/node/sprite.h"

namespace tervyn {
namespace {

// In the order of the quad's vertices, with y pointing up.
std::array<Vec2, 4> localCorners(Size size) {
    return {{{0, size.height}, {0, 0}, {size.width, size.height}, {size.width, 0}}};
}

void setPositions(V3F_C4B_T2F_Quad& quad, Size size, const AffineTransform& transform, float z) {
    const std::array<Vec2, 4> corners = localCorners(size);
    for (size_t i = 0; i < quad.size(); ++i) {
        const Vec2 mapped = transform.map(corners[i]);
        quad[i].position = {mapped.x, mapped.y, z};
    }
}

}  // namespace

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    quad_ = {};
    for (V3F_C4B_T2F& vertex : quad_) vertex.color = {255, 255, 255, 255};
    setTextureRect({}, false, {});
    setAtlas(nullptr);
    // Must come last, because setAtlas clears the flag when it takes the sprite out of an atlas.
    dirty_ = true;
    return true;
}

void Sprite::setContentSize(Size size) {
    setTextureRect(textureRect_, rotated_, size);
}

void Sprite::setOpacityModifyRGB(bool modify) {
    if (modify == opacityModifyRGB_) return;
    opacityModifyRGB_ = modify;
    updateColor();
}

void Sprite::updateTransform() {
    if (!dirty_) return;
    if (isVisible()) {
        placeQuad();
    } else {
        // A hidden sprite keeps its slot, so its corners collapse into one point and the quad
        // covers no area.
        setPositions(quad_, {}, {}, 0);
    }
    if (atlas_ && atlasIndex_ && *atlasIndex_ < atlas_->getTotalQuads()) atlas_->updateQuad(quad_, *atlasIndex_);
}

void Sprite::updateColor() {
    const Color3B rgb = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    const uint8_t factor = opacityModifyRGB_ ? opacity : 255;
    const Color4B color{modulateChannel(rgb.r, factor), modulateChannel(rgb.g, factor), modulateChannel(rgb.b, factor),
                        opacity};
    for (V3F_C4B_T2F& vertex : quad_) vertex.color = color;

    if (atlas_ && atlasIndex_) {
        atlas_->updateQuad(quad_, *atlasIndex_);
    } else {
        dirty_ = true;
    }
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize) {
    textureRect_ = rect;
    rotated_ = rotated;
    // Named with its class because Sprite's own setContentSize calls this method, and a virtual
    // call would recurse without end.
    Node::setContentSize(untrimmedSize);
    setTextureCoords(textureRect_, quad_);
    dirty_ = true;
}

void Sprite::setTextureCoords(const Rect& rect, V3F_C4B_T2F_Quad& quad) const {
    const Texture2D* texture = atlas_ ? atlas_->getTexture() : nullptr;
    if (!texture) return;
    const float left = rect.x / texture->getWidth();
    const float top = rect.y / texture->getHeight();
    const float right = rect.right() / texture->getWidth();
    const float bottom = rect.bottom() / texture->getHeight();

    const Vec2 upright[] = {{left, top}, {left, bottom}, {right, top}, {right, bottom}};
    // For a picture stored turned, going down the quad runs rightwards in the texture and going
    // right runs up it. The rectangle is the area as it lies in the texture, so its width and
    // height are not swapped.
    const Vec2 turned[] = {{left, bottom}, {right, bottom}, {left, top}, {right, top}};
    for (size_t i = 0; i < quad.size(); ++i) {
        quad[i].texCoord = rotated_ ? turned[i] : upright[i];
        quad[i].texRect = Rect::fromEdges(left, top, right, bottom);
    }
}

void Sprite::setAtlas(TextureAtlas* atlas) {
    if (atlas == atlas_.get()) return;
    atlas_ = AutoPtr(atlas);
    if (atlas) {
        transformToBatch_ = {};
    } else {
        setPositions(quad_, textureRect_.size(), {}, 0);
        atlasIndex_.reset();
        dirty_ = false;
    }
}

void Sprite::insertQuad(TextureAtlas* atlas, size_t index) {
    if (!atlas) return;
    atlas->makeRoomFor(index);
    setAtlas(atlas);
    atlasIndex_ = index;
    // This only opens the slot with the quad as it stands; updateTransform then overwrites it with
    // the placed corners.
    atlas->insertQuad(quad_, index);
    dirty_ = true;
    updateTransform();
}

void Sprite::placeQuad() {
    const auto* parent = dynamic_cast<const Sprite*>(getParent());
    // Under a parent sprite the matrices chain, using the parent's result as last computed. Under
    // another kind of parent the corners stay in that parent's space.
    transformToBatch_ = parent ? parent->transformToBatch_ * getNodeToParentTransform() : getNodeToParentTransform();
    setPositions(quad_, getContentSize(), transformToBatch_.toAffine(), getPositionZ());
    // A rectangle set while there was no atlas texture left the coordinates untouched, so they are
    // worked out again here.
    setTextureCoords(textureRect_, quad_);
}

}  // namespace tervyn
