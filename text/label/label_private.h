#pragma once

#include <optional>

#include "text/label/glyph_flush.h"
#include "text/label/label_background.h"
#include "text/label/label_paragraph.h"
#include "text/label/label_selection.h"
#include "text/label/label_skia.h"

namespace tervyn {

// A label's content and what its last layout made of it.
class LabelSkia::Private {
public:
    explicit Private(LabelSkia& owner) : owner_(owner) {}

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    LabelTextStyleImpl& defaultStyle() { return *defaultStyle_; }
    bool addRange(const StyleRange& range);
    const std::vector<StyleRange>& ranges() const { return pendingRanges_.empty() ? currentRanges_ : pendingRanges_; }
    bool setSelection(TextRange range, Color4B color, RangeEncoding encoding);

    // Drops the styles and the layout, but not the text.
    void resetContent();
    // Forgets the child nodes, which the owner has removed.
    void forgetChildren();

    // Lays the label out if anything has changed since the last time.
    void layoutPass(bool commitPendingStyles);
    const LabelParagraph& paragraph() const { return paragraph_; }
    size_t layoutCount() const { return layoutCount_; }
    // Outlasts the entries from a change of text to the next layout.
    int32_t letterCount() const { return letterCount_; }
    // Null outside the letters.
    const LabelGlyphEntry* entryAt(int32_t index) const;
    LabelLetter* obtainLetter(int32_t index);
    const LettersByIndex& letters() const { return letters_; }

    void bind(SDFRenderer& renderer);
    // Brings the selection highlight and the hand-writing strokes up to date.
    void updateUnderlay();
    void drawGlyphs(SDFRenderer& renderer, const Mat4& transform);
    std::optional<Vec2> writingTouchPoint(int32_t index, float progress);

private:
    bool needsBuild() const;
    bool buildLabel(bool commitPendingStyles);
    void placeGlyphs();
    Size applyBackground(std::vector<LabelBackground::LineInfo> lines);
    void refreshLetters();
    void loadLetter(LabelLetter& letter, size_t index) const;
    void drawWritingStrokes();
    float drawScale() const;
    template <typename Child>
    Child& childNode(AutoPtr<Child>& slot, int zOrder);

    LabelSkia& owner_;
    std::string text_;
    AutoPtr<LabelTextStyleImpl> defaultStyle_ = makeRef<LabelTextStyleImpl>();
    std::vector<StyleRange> pendingRanges_;
    std::vector<StyleRange> currentRanges_;

    std::optional<LabelLayoutSettings> builtSettings_;  // Nothing while the content awaits a layout.
    float builtScale_ = 1;
    LabelParagraph paragraph_;
    LabelGlyphs glyphs_;
    Vec2 textOffset_;  // By which the background's padding moved the text.
    int32_t letterCount_ = 0;
    size_t layoutCount_ = 0;

    LettersByIndex letters_;
    AutoPtr<LabelLetter> scratchLetter_ = LabelLetter::create();
    AutoPtr<LabelBackground> background_;
    AutoPtr<LabelSelection> selection_;
    AutoPtr<DrawNode> writingNode_;
    std::shared_ptr<WritingPointsCache> writingPoints_;  // Of the renderer that drew the label last.
};

}  // namespace tervyn
