#pragma once

#include <unordered_map>

#include "text/label/glyph_entry.h"
#include "text/label/label_background.h"
#include "text/label/label_paragraph.h"

namespace tervyn {

// Turns a built paragraph into glyph entries. Use one object for one layout.
class GlyphPlacer {
public:
    GlyphPlacer(const LabelParagraph& source, bool vertical, float drawScale, LabelGlyphs& glyphs)
        : source_(source), vertical_(vertical), drawScale_(drawScale), glyphs_(glyphs) {}

    // Places the letters and underlines of every line, and gives the lines' boxes in label space.
    std::vector<LabelBackground::LineInfo> layoutLines();
    // Places the first line along an arc whose bounds start at (0, 0), and gives their size.
    Size layoutOnArc(float degrees);

private:
    // Null for a cluster that is not a letter. The pointer is good until the next call.
    LabelGlyphEntry* addGlyphEntry(const PlacedCluster& cluster, size_t lineIndex);
    std::optional<GlyphSubRun> coveredSubRun(const PlacedCluster& cluster, float baseline) const;

    const LabelParagraph& source_;
    bool vertical_;
    float drawScale_;
    LabelGlyphs& glyphs_;
    std::unordered_map<char32_t, int32_t> occurrences_;
    int32_t visibleCount_ = 0;
};

}  // namespace tervyn
