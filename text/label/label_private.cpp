/*
 * Keeps a label's text, layout and child nodes in step. Setters only record changes; layoutPass
 * rebuilds the paragraph when something relevant differs, places the glyphs, reloads the letters
 * in use and invalidates the selection. Drawing then has two parts, the underlay of selection and
 * strokes and the glyphs themselves, and both read what the last pass left behind. A pass must
 * therefore come between a change of text and the next drawing.
 */
#include "text/label/label_private.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "render/base/float_compare.h"
#include "render/base/mutex_posix.h"
#include "text/label/glyph_placer.h"
#include "text/label/letter_writing.h"
#include "text/label_log.h"
#include "text/renderer/sdf_renderer.h"

namespace tervyn {
namespace {

// The letters are added at 0, so the background lies furthest back, then the selection, then the
// writing strokes.
constexpr int kBackgroundZOrder = -3;
constexpr int kSelectionZOrder = -2;
constexpr int kWritingZOrder = -1;

// Serialises the builds of all labels, whichever thread they belong to.
mutex_posix& buildMutex() {
    static auto* const mutex = new mutex_posix;  // outlives the threads that run while the process exits
    return *mutex;
}

// Gives a label of blanks or empty lines an extent, so that it can still be seen and picked in an editor.
Size withVisibleExtent(Size size, const std::vector<LabelBackground::LineInfo>& lines) {
    float extent = 0;
    for (const LabelBackground::LineInfo& line : lines) {
        extent = std::max({extent, line.box.width / 2, line.box.height / 2});
    }
    if (visuallyEqual(size.width, 0)) {
        size.width = extent;
    } else if (visuallyEqual(size.height, 0)) {
        size.height = extent;
    }
    return size;
}

}  // namespace

template <typename Child>
Child& LabelSkia::Private::childNode(AutoPtr<Child>& slot, int zOrder) {
    // The node is made on first use, so labels without a background, selection or strokes carry no
    // extra children.
    if (!slot) {
        slot = makeRef<Child>();
        slot->init();
        owner_.addChild(slot.get(), zOrder);
    }
    return *slot;
}

void LabelSkia::Private::setText(const std::string& text) {
    // Ranges are dropped even if the text is the same, so callers add them again after each call.
    // If they add equal ones, buildLabel sees no difference and the old layout stays.
    pendingRanges_.clear();
    if (text != text_) {
        resetContent();
        text_ = text;
    }
}

bool LabelSkia::Private::addRange(const StyleRange& range) {
    const TextRange extent{range.start, range.end};
    const int encoding = static_cast<int>(range.encoding);
    if (extent.isEmpty()) {
        LogPrint(Severity::Warning, kLabelLogTag, "Invalid range:%zu,%zu", range.start, range.end);
        return false;
    }
    if (std::ranges::any_of(pendingRanges_, [&](const StyleRange& other) {
            return extent.overlaps({other.start, other.end});
        })) {
        LogPrint(Severity::Warning, kLabelLogTag, "Invalid range:append:%zu,%zu,encoding:%d", range.start, range.end,
                 encoding);
        return false;
    }
    // The end may equal the length but not exceed it. If the length cannot be determined, the
    // range is accepted. The check uses the stored text, so the text must be set before its
    // ranges.
    if (const std::optional<size_t> length = textLength(text_, range.encoding); length && *length < range.end) {
        LogPrint(Severity::Warning, kLabelLogTag, "Invalid range:append:%zu,%zu, text length:%zu,encoding:%d",
                 range.start, range.end, *length, encoding);
        return false;
    }
    // The range stays pending until buildLabel is told to commit.
    pendingRanges_.push_back(range);
    // A label that held itself as a style would never be freed; without a style the range looks the same.
    if (range.style.get() == &owner_) {
        pendingRanges_.back().style.reset();
    }
    return true;
}

bool LabelSkia::Private::setSelection(TextRange range, Color4B color, RangeEncoding encoding) {
    const TextRange bytes = RangeConverter(text_).toBytes(range.start, range.end, encoding);
    // An empty selection does not create a node, but it is passed on to an existing one so that
    // the old selection can be replaced.
    return (selection_ || !bytes.isEmpty()) && childNode(selection_, kSelectionZOrder).select(bytes, color);
}

void LabelSkia::Private::resetContent() {
    glyphs_ = {};
    paragraph_.clear();
    defaultStyle_->reset();
    pendingRanges_.clear();
    currentRanges_.clear();
    // An empty optional differs from any settings, so this alone forces the next build.
    builtSettings_.reset();
}

// Lets go of the references without removing the nodes from the owner. Later calls create new
// nodes, so the old ones must be taken off the owner elsewhere.
void LabelSkia::Private::forgetChildren() {
    letters_.clear();
    background_.reset();
    selection_.reset();
    writingNode_.reset();
}

float LabelSkia::Private::drawScale() const {
    // The sign is dropped, so a mirrored label at -2 gets images for a scale of 2.
    return std::max(std::abs(owner_.getScaleX()), std::abs(owner_.getScaleY()));
}

bool LabelSkia::Private::needsBuild() const {
    // A new scale matters only when some span would need another image size, so small zoom steps
    // cost no rebuild.
    return builtSettings_ != owner_.layoutSettings() || paragraph_.hasDirtyStyle() ||
           !paragraph_.sharesGlyphImages(builtScale_, drawScale());
}

bool LabelSkia::Private::buildLabel(bool commitPendingStyles) {
    // Uncommitted ranges have no influence on this build, even if another change causes it.
    if (commitPendingStyles && pendingRanges_ != currentRanges_) {
        currentRanges_ = pendingRanges_;
        builtSettings_.reset();
    }
    if (!needsBuild()) {
        return false;
    }
    const std::scoped_lock lock(buildMutex());
    LogPrint(Severity::Debug, kLabelLogTag, "Label build begin.");
    std::string text = text_;
    if (owner_.layoutSettings().arcAngle) {
        // An arc holds a single line, so breaks become blanks. Each byte is replaced by one byte,
        // which keeps the offsets of the ranges valid.
        std::ranges::replace_if(
            text, [](char byte) { return byte == '\n' || byte == '\r'; }, ' ');
    }
    paragraph_.build(std::move(text), normalizeRanges(currentRanges_, text_), *defaultStyle_, owner_.layoutSettings());
    builtSettings_ = owner_.layoutSettings();
    // placeGlyphs uses this scale, and needsBuild compares later scales with it, so it must be
    // recorded with each build.
    builtScale_ = drawScale();

    const Size size = paragraph_.contentSize();
    const Paragraph& built = paragraph_.paragraph();
    LogPrint(Severity::Debug, kLabelLogTag, "Label build end,width:%f,height:%f,(%f,%f,%f,%f)", size.width, size.height,
             built.longestWord, built.longestLine, built.width, built.height);
    return true;
}

void LabelSkia::Private::layoutPass(bool commitPendingStyles) {
    if (!buildLabel(commitPendingStyles)) {
        return;
    }
    ++layoutCount_;
    placeGlyphs();
    // Must follow placeGlyphs, because the letters are reloaded from the new entries.
    refreshLetters();
    if (selection_) {
        selection_->invalidate();
    }
}

void LabelSkia::Private::placeGlyphs() {
    const LabelLayoutSettings& settings = owner_.layoutSettings();
    glyphs_ = {};
    textOffset_ = {};
    // Done even when the settings no longer ask for a background, or the old boxes would stay on
    // screen.
    if (background_) {
        background_->clear();
    }
    GlyphPlacer placer(paragraph_, settings.isVertical(), builtScale_, glyphs_);
    // The arc takes precedence, so a label with both an arc and a background gets no boxes.
    if (settings.arcAngle) {
        owner_.setContentSize(placer.layoutOnArc(*settings.arcAngle));
    } else if (settings.background) {
        owner_.setContentSize(applyBackground(placer.layoutLines()));
    } else {
        owner_.setContentSize(withVisibleExtent(paragraph_.contentSize(), placer.layoutLines()));
    }
    letterCount_ = static_cast<int32_t>(glyphs_.letters.size());
}

Size LabelSkia::Private::applyBackground(std::vector<LabelBackground::LineInfo> lines) {
    const Rect bounds = childNode(background_, kBackgroundZOrder)
                            .layoutBoxes(paragraph_.contentSize(), owner_.layoutSettings(), std::move(lines));
    textOffset_ = bounds.origin();
    // The glyphs were placed as if there were no background. The same offset is kept for the
    // selection, which is drawn from the unmoved paragraph.
    glyphs_.moveBy(textOffset_);
    return bounds.size();
}

void LabelSkia::Private::refreshLetters() {
    for (auto letter = letters_.begin(); letter != letters_.end();) {
        // If a text shrinks from five letters to three, letters 0 to 2 are reloaded and 3 and 4
        // leave both the owner and the map. drawWritingStrokes depends on this, as it indexes the
        // entries without a check.
        if (letter->first < glyphs_.letters.size()) {
            loadLetter(*letter->second, letter->first);
            ++letter;
        } else {
            owner_.removeChild(letter->second.get());
            letter = letters_.erase(letter);
        }
    }
}

void LabelSkia::Private::loadLetter(LabelLetter& letter, size_t index) const {
    // Comes first because loading the entry ends by computing the colour, which should already use
    // this setting.
    letter.setOpacityModifyRGB(owner_.isOpacityModifyRGB());
    letter.setLetterFromEntry(glyphs_.letters[index], 0);
    letter.updateTransform();
}

const LabelGlyphEntry* LabelSkia::Private::entryAt(int32_t index) const {
    return index >= 0 && std::cmp_less(index, glyphs_.letters.size()) ? &glyphs_.letters[static_cast<size_t>(index)]
                                                                      : nullptr;
}

LabelLetter* LabelSkia::Private::obtainLetter(int32_t index) {
    // Checked before the map is touched, since its subscript would leave an empty slot behind and
    // other loops use each letter without a null check.
    if (!entryAt(index)) {
        return nullptr;
    }
    AutoPtr<LabelLetter>& letter = letters_[static_cast<size_t>(index)];
    if (!letter) {
        letter = LabelLetter::create();
        owner_.addChild(letter.get(), 0, index);
    }
    // Runs for an existing letter too, which makes it opaque again but keeps its transform sets.
    loadLetter(*letter, static_cast<size_t>(index));
    return letter.get();
}

void LabelSkia::Private::bind(SDFRenderer& renderer) {
    // Must run before strokes are drawn, because drawWritingStrokes dereferences these points.
    // writingTouchPoint copes without them.
    writingPoints_ = renderer.resources().writingPoints;
}

void LabelSkia::Private::updateUnderlay() {
    if (selection_) {
        // The selection follows the paragraph's straight lines, which do not match glyphs placed
        // on an arc.
        selection_->setVisible(!owner_.layoutSettings().arcAngle);
        selection_->drawSelection(paragraph_, textOffset_);
    }
    drawWritingStrokes();
}

void LabelSkia::Private::drawWritingStrokes() {
    // Strokes are redrawn from nothing each time, so those of a letter that has stopped writing
    // disappear.
    if (writingNode_) {
        writingNode_->clear();
    }
    for (const auto& [index, letter] : letters_) {
        const LabelGlyphEntry& entry = glyphs_.letters[index];
        if (letter->isWritingEnabled() && !entry.drawsNothing() &&
            entry.subRun.maskFormat == MaskFormat::SignedDistance) {
            DrawNode& node = childNode(writingNode_, kWritingZOrder);
            node.setLineWidth(writingLineWidth(owner_.look_.writingWidthFactor));
            drawLetterStrokes(node, entry, letter->writingProgress(), owner_.look_.writingColor, *writingPoints_);
        }
    }
}

void LabelSkia::Private::drawGlyphs(SDFRenderer& renderer, const Mat4& transform) {
    if (glyphs_.letters.empty()) {
        return;
    }
    const Look& look = owner_.look_;
    PassContext context{
        renderer,         transform, look.blend, look.karaoke ? &look.karaokeStyle : nullptr, owner_.isVertical(),
        owner_.getScale()};
    // The scratch letter does not go through loadLetter here, so it needs the setting that
    // loadLetter gives to the others.
    scratchLetter_->setOpacityModifyRGB(look.opacityModifyRGB);
    GlyphFlush(context, *scratchLetter_, owner_.getDisplayedOpacity()).drawGlyphs(glyphs_, letters_);
}

std::optional<Vec2> LabelSkia::Private::writingTouchPoint(int32_t index, float progress) {
    const LabelGlyphEntry* entry = entryAt(index);
    if (!entry) {
        return std::nullopt;
    }
    // Before bind has run, the corner of the glyph's first rectangle stands in for the pen
    // position.
    if (!writingPoints_) {
        return entry->rects.front().origin();
    }
    // Uses contains so that asking about a letter does not create an empty slot for it.
    return letters_.contains(static_cast<size_t>(index)) ? letterPenPosition(*entry, progress, *writingPoints_)
                                                         : std::nullopt;
}

}  // namespace tervyn
