/*
 * Turns a placed glyph into a textured quad and lets scripts move it on top of the layout. The
 * layout's position and rotation live in the node itself, while script changes go into transform
 * sets and mark the letter dirty. updateTransform then multiplies both into the quad's corners.
 * Colour, opacity and the kok offset take another path: they are written without waiting for a
 * dirty transform.
 */
#include "text/label/label_letter.h"

#include <algorithm>
#include <cmath>

#include "render/base/node_transform.h"
#include "render/base/string_format.h"
#include "text/label/glyph_entry.h"
#include "text/paragraph/rect_math.h"
#include "text/unit_interval.h"

namespace tervyn {
namespace {

constexpr float kItalicDegrees = 8;
constexpr float kUprightDegrees = 90;
// Lies outside the 0 to 1 range of progress, so it cannot be mistaken for a real offset.
constexpr float kUnusedAxis = -1;
// Texels at each end of the underscore that it only partly covers. Stretched, they would become a long fade.
constexpr float kUnderscoreEnds = 2;

}  // namespace

AutoPtr<LabelLetter> LabelLetter::create() {
    auto letter = makeRef<LabelLetter>();
    letter->init();
    return letter;
}

std::string LabelLetter::description() const {
    return StringFormat("<LabelLetter | Tag = %d", getTag());
}

void LabelLetter::setVisible(bool visible) {
    Sprite::setVisible(visible);
    // Hiding has to reach the vertex colours, as the label takes the quad whether or not the node
    // is visible.
    updateColor();
}

void LabelLetter::setLetterFromEntry(const LabelGlyphEntry& entry, size_t position) {
    updateTextureRect(entry, position);
    upright_ = entry.upright;
    const float rotation = entry.rotation + (entry.upright ? kUprightDegrees : 0);
    turned_ = rotation != 0;
    // The calls name Node because this class's own setPosition and setRotation write to the
    // current transform set. The layout must stay apart from what scripts do.
    Node::setPosition(entry.rects[position].origin());
    Node::setRotation(rotation);
    // Only one of the two skew angles is lowered by 8 degrees, which slants the glyph: an upright
    // one at 90 gets 82 on that axis.
    if (entry.subRun.maskFormat == MaskFormat::SignedDistance && !entry.perPosition && entry.style->fontDesc().italic) {
        if (entry.rotated) {
            setRotationSkewY(rotation - kItalicDegrees);
        } else {
            setRotationSkewX(rotation - kItalicDegrees);
        }
    }
    setAlpha(1);
}

void LabelLetter::updateTextureRect(const LabelGlyphEntry& entry, size_t position) {
    Rect texels = entry.subRun.glyph.textureRect;
    if (entry.perPosition) {
        // Cuts both ends but leaves at least one texel. A width of 40 with padding 4 loses 6 at
        // each end and keeps 28; a width of 9 loses 4 at each end and keeps 1.
        texels = grown(texels, -std::min(entry.subRun.padding + kUnderscoreEnds, (texels.width - 1) / 2), 0);
    }
    setTextureRect(texels, entry.rotated, entry.rects[position].size());
}

void LabelLetter::resetAnimation() {
    transformSets_.fill({});
    transformSetIndex_ = 0;
    setAlpha(1);
    setKokOffset(0, TextDirection::Horizontal);
    setWriting(false, 0);
    // The sets were cleared directly and not through animate, so the letter must be marked by hand
    // or updateTransform would return at once.
    setDirty(true);
    updateTransform();
}

void LabelLetter::selectTransformSet(int32_t index) {
    // An index outside the array is clamped: -1 selects set 0 and 7 selects set 2.
    animate(transformSetIndex_, std::min(static_cast<size_t>(std::max(index, 0)), transformSets_.size() - 1));
}

void LabelLetter::setAlpha(float alpha) {
    setOpacity(toOpacity(alpha));
    updateColor();
}

void LabelLetter::setKokOffset(float offset, TextDirection direction) {
    const float progress = clampToUnit(offset);
    // An upright glyph in vertical text is read down its own height. Any other glyph there lies
    // along the column, so its own x axis already runs that way.
    const bool downTheGlyph = isVerticalDirection(direction) && upright_;
    for (V3F_C4B_T2F& vertex : quad_) {
        vertex.kokOffset = downTheGlyph ? Vec2{kUnusedAxis, progress} : Vec2{progress, kUnusedAxis};
    }
}

void LabelLetter::setWriting(bool enabled, float progress) {
    writingEnabled_ = enabled;
    writingProgress_ = progress;
}

Mat4 LabelLetter::matrixOf(const TransformSet& set) const {
    // The set acts inside the letter's own turn. An upright letter makes up for that and moves as it is told; a letter
    // on an arc has its axes exchanged, here and in its boxes, so that x moves it off the arc and y along it.
    const auto [x, y, z] = set.position;
    const Vec3 position = upright_ ? Vec3{-y, x, z} : turned_ ? Vec3{y, x, z} : set.position;
    const Size size = getContentSize();
    const Quaternion rotation =
        quaternionFromEulerDegrees(set.rotation.x, set.rotation.y, set.rotation.z, set.rotation.z);
    return ComputeNodeTransform(position, rotation, set.scale, {size.width * set.anchor.x, size.height * set.anchor.y});
}

// The boxes follow the node's layout position and not the transform sets, so a script's own
// movement does not change the values it reads back.
void LabelLetter::updateBoxes() {
    const auto [width, height] = getContentSize();
    const Vec2 world = convertToWorldSpace();
    const Vec2 local = getPosition();
    worldBox_ = turned_ ? Rect{world.y, world.x, height, width} : Rect{world.x, world.y, width, height};
    localBox_ = turned_ ? Rect{local.y, local.x, width, height} : Rect{local.x, local.y, width, height};
}

void LabelLetter::updateTransform() {
    if (!isDirty()) {
        return;
    }
    updateBoxes();
    transformToBatch_ = getNodeToParentTransform();
    // Set 0 ends up innermost. With index 1 the product is node * set 1 * set 0, so set 0 acts on
    // the corners first. Sets above the index keep their values but have no effect.
    for (size_t i = transformSetIndex_ + 1; i-- > 0;) {
        if (transformSets_[i] != TransformSet{}) {
            transformToBatch_ = transformToBatch_ * matrixOf(transformSets_[i]);
        }
    }
    const auto [width, height] = getContentSize();
    const std::array<Vec2, 4> corners{{{0, 0}, {0, height}, {width, 0}, {width, height}}};
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vec2 corner = transformToBatch_.toAffine().map(corners[i]);
        // The affine map yields x and y alone, so each corner takes the node's own z.
        quad_[i].position = {corner.x, corner.y, getPositionZ()};
    }
    setTextureCoords(getTextureRect(), quad_);
    if (getAtlas() && getAtlasIndex()) {
        getAtlas()->updateQuad(quad_, *getAtlasIndex());
    }
    setDirty(false);
}

void LabelLetter::updateColor() {
    Sprite::updateColor();
    if (!isVisible()) {
        // Must follow the base call, which would otherwise write the sprite's colour over the
        // cleared one.
        for (V3F_C4B_T2F& vertex : quad_) {
            vertex.color = {};
        }
    }
}

}  // namespace tervyn
