#pragma once

#include <map>
#include <optional>
#include <span>
#include <vector>

#include "text/label/glyph_entry.h"
#include "text/label/label_paragraph.h"

namespace tervyn {

// Collects the underlines of one layout. An underline is an underscore glyph stretched over a rectangle, so that it
// gets the outline, shadow and effect of its style like any letter.
class DecorationsMgr {
public:
    DecorationsMgr(const LabelParagraph& source, float drawScale) : source_(source), drawScale_(drawScale) {}

    // `isLetter` tells which of the line's clusters are letters; blanks are not, and are underlined only between
    // underlined letters. An underline spans its letters' advances.
    void collectLine(const ParagraphLine& line, const std::vector<bool>& isLetter);
    // One entry for each underlined style, with its rectangles in label space.
    std::vector<LabelGlyphEntry> takeEntries(bool vertical);

private:
    // A stretch of one style, in the paragraph's pixels.
    struct Underline {
        const ShapedCluster* firstCluster;
        Rect rect;
    };

    struct BlobRectsInfo {
        AutoPtr<LabelTextStyleImpl> style;
        std::optional<GlyphSubRun> underscore;
        std::vector<Rect> rects;
    };

    std::vector<Underline> stretchesOf(const ParagraphLine& line, const std::vector<bool>& isLetter) const;
    std::optional<GlyphSubRun> makeUnderscoreBlob(float fontSize) const;

    const LabelParagraph& source_;
    float drawScale_;
    std::map<uint32_t, BlobRectsInfo> blobs_;  // By style hash.
};

}  // namespace tervyn
