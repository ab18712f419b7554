/*
 * Joins a text node to its private content object: that object holds text, styles, layout and
 * letters, while the node keeps the look and the animation transform. Queries for size, lines or a
 * letter first run a layout that commits pending style ranges, whereas drawing lays out without
 * committing them. A visit then binds the renderer, updates the transform and the letters'
 * opacity, and draws the underlay before the glyphs and the upper children. Letter counts and
 * character lookups read the last layout as it stands.
 */
#include "text/label/label_skia.h"

#include "text/label/label_private.h"
#include "text/renderer/sdf_renderer.h"
#include "text/unit_interval.h"

namespace tervyn {

AutoPtr<LabelSkia> LabelSkia::create(ReleasePool* pool) {
    auto label = AutoPtr<LabelSkia>::adopt(new LabelSkia);
    if (pool) {
        pool->keep(label);
    }
    return label;
}

LabelSkia::LabelSkia() : priv_(std::make_unique<Private>(*this)) {
    reset();
}

LabelSkia::~LabelSkia() = default;

void LabelSkia::reset() {
    removeAllChildren();
    // `forgetChildren` expects the nodes to be removed from the label already, so it follows the
    // removal.
    priv_->forgetChildren();
    priv_->resetContent();
    resetLayoutSettings();
    look_ = {};
    look_.karaokeStyle.setDefaults();
    userData_ = {};
}

void LabelSkia::releaseGLResources() {
    Node::releaseGLResources();
    reset();
}

LabelTextStyle& LabelSkia::style() const {
    return priv_->defaultStyle();
}

void LabelSkia::setString(const std::string& utf8) {
    priv_->setText(utf8);
}

const std::string& LabelSkia::getString() const {
    return priv_->text();
}

AutoPtr<LabelTextStyle> LabelSkia::createTextStyle() const {
    return makeRef<LabelTextStyleImpl>();
}

bool LabelSkia::addTextStyleRange(const StyleRange& range) {
    return priv_->addRange(range);
}

std::vector<StyleRange> LabelSkia::getTextStyleRanges() const {
    return priv_->ranges();
}

bool LabelSkia::setSelection(TextRange range, Color4B color, RangeEncoding encoding) {
    return priv_->setSelection(range, color, encoding);
}

Size LabelSkia::getContentSize() const {
    // The label's constness does not reach through `priv_`, so this const query can still run a
    // layout before the base class reports the size.
    priv_->layoutPass(true);
    return Node::getContentSize();
}

Rect LabelSkia::getBoundingBox() const {
    // Taken first, so that a due layout has run before the transform is read.
    const Size size = getContentSize();
    return TransformRectBounds({0, 0, size.width, size.height}, getNodeToParentAffineTransform());
}

int32_t LabelSkia::getLineCount() const {
    priv_->layoutPass(true);
    return static_cast<int32_t>(priv_->paragraph().paragraph().lines.size());
}

LabelLetter* LabelSkia::getLetter(int32_t index) {
    priv_->layoutPass(true);
    return priv_->obtainLetter(index);
}

int32_t LabelSkia::getLetterCount() const {
    return priv_->letterCount();
}

LabelSkia::Statistics LabelSkia::statistics() const {
    return {priv_->paragraph().shapeCount(), priv_->layoutCount()};
}

void LabelSkia::setWritingStroke(float widthFactor, const Color4F& color) {
    look_.writingWidthFactor = widthFactor;
    look_.writingColor = color;
}

void LabelSkia::visit(NodeRenderer* renderer, const Mat4& parentTransform, uint32_t flags) {
    auto* sdfRenderer = dynamic_cast<SDFRenderer*>(renderer);
    if (!isVisible() || !sdfRenderer) {
        return;
    }
    priv_->layoutPass(false);
    priv_->bind(*sdfRenderer);
    // One label is drawn under several projections: into the frame, and into an animation's own target.
    flags = processParentFlags(parentTransform, flags | kTransformDirty);
    for (const auto& [index, letter] : priv_->letters()) {
        letter->updateDisplayedOpacity(getDisplayedOpacity());
    }
    if (!(flags & kSkipUnderlay)) {
        priv_->updateUnderlay();
        visitChildren(*renderer, flags, true);
    }
    if (!(flags & kSkipLetters)) {
        draw(renderer, getModelViewTransform(), flags);
        visitChildren(*renderer, flags, false);
    }
}

void LabelSkia::visitChildren(NodeRenderer& renderer, uint32_t flags, bool underlay) {
    sortAllChildren();
    for (const AutoPtr<Node>& child : getChildren()) {
        // Negative z-orders form the underlay: a child at -1 is visited only in the underlay pass,
        // one at 0 only in the pass after the glyphs.
        if ((child->getLocalZOrder() < 0) != underlay) {
            continue;
        }
        if (underlay) {
            child->updateDisplayedOpacity(getDisplayedOpacity());
        }
        child->visit(&renderer, getModelViewTransform(), flags);
    }
}

void LabelSkia::draw(NodeRenderer* renderer, const Mat4& transform, uint32_t) {
    if (auto* sdfRenderer = dynamic_cast<SDFRenderer*>(renderer)) {
        priv_->drawGlyphs(*sdfRenderer, transform);
    }
}

Mat4 LabelSkia::computeTransform() const {
    // Without the sticker flag the extra matrix acts in the label's own space, before the node's
    // transform; with it, the matrix acts last, in the parent's space. For a node scaled by 2, an
    // extra shift of 10 moves the text by 20 in the first case and by 10 in the second.
    if (!(transformFlags_ & kStickerTransform)) {
        return Node::computeTransform() * extraMatrix_.toMat4();
    }
    const Matrix3 placement =
        Matrix3::translation(getPositionX(), getPositionY()) * Matrix3::rotation(-getRotation(), pivot()) *
        Matrix3::scaling(getScaleX(), getScaleY(), pivot()) * Matrix3::skewing(getSkewX(), getSkewY(), pivot());
    return (extraMatrix_ * placement).toMat4();
}

void LabelSkia::resetLetterAnimation() {
    setTransform({}, 1, 0);
    for (const auto& [index, letter] : priv_->letters()) {
        letter->resetAnimation();
    }
    // Only the switch is turned off; the karaoke style set through `setTextBaseConfig` stays.
    setKokEnabled(false);
}

qjs::CharAnimInterface* LabelSkia::letterAt(int32_t index) {
    return getLetter(index);
}

// Runs no layout, unlike `letterAt`. After a change of text the entries are gone until the next
// layout, so this gives 0 even for an index below `letterCount()`.
uint32_t LabelSkia::charCodeAt(int32_t index) const {
    const LabelGlyphEntry* entry = priv_->entryAt(index);
    return entry ? entry->character : 0;
}

bool LabelSkia::letterDrawsNothing(int32_t index) const {
    const LabelGlyphEntry* entry = priv_->entryAt(index);
    return entry && entry->drawsNothing();
}

void LabelSkia::setMergeRender(bool merge) {
    mergeRender_ = merge;
    // Merging adds the alphas up: 0.5 drawn over 0.25 leaves 0.75. Either call replaces the alpha
    // factors given to `setBlendFunc` but keeps its colour factors.
    look_.blend.alpha = merge ? BlendFactors{GL_ONE, GL_ONE} : kBlendStraightOver.alpha;
}

void LabelSkia::setTransform(const Matrix3& matrix, float alpha, uint32_t flags) {
    if (matrix != extraMatrix_ || flags != transformFlags_) {
        extraMatrix_ = matrix;
        transformFlags_ = flags;
        markDirty();
    }
    // Opacity is no part of the transform, so it is updated even when the matrix and flags are
    // unchanged.
    updateDisplayedOpacity(toOpacity(alpha));
}

void LabelSkia::setTextBaseConfig(const TextBaseConfig* config) {
    if (config) {
        look_.karaokeStyle = *config;
    } else {
        look_.karaokeStyle.setDefaults();
    }
}

bool LabelSkia::writingTouchPoint(int32_t index, float progress, Vec2& point) {
    const std::optional<Vec2> pen = priv_->writingTouchPoint(index, progress);
    // Without a pen position the caller's point keeps its value.
    point = pen.value_or(point);
    return pen.has_value();
}

}  // namespace tervyn
