#include "text/paragraph/paragraph.h"

#include <unicode/ubidi.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "text/unicode/character_class.h"

namespace tervyn {
namespace {

// Ems kept clear between upright characters that are taller than they are wide.
constexpr float kUprightGap = 0.1f;

// Clusters `first` up to `end` of the text; those from `visibleEnd` on are trailing blanks.
struct LineExtent {
    size_t first = 0;
    size_t visibleEnd = 0;
    size_t end = 0;
};

// The ems that a cluster takes along the line. Digits would run into each other when stood upright in their width.
float advanceAlongLine(const ShapedCluster& cluster, bool vertical) {
    float advance = cluster.advance;
    if (vertical && staysUpright(cluster.firstCodePoint)) {
        for (const PositionedGlyph& glyph : cluster.glyphs) {
            const float height = cluster.typeface->shape(glyph.id).bounds.height;
            advance = std::max(advance, std::min(height + kUprightGap, 1.0f));
        }
    }
    return advance;
}

class ParagraphLayout {
public:
    ParagraphLayout(const ShapedText& text, std::span<const SpanMetrics> metrics, const ParagraphStyle& style)
        : text_(text), clusters_(text.clusters), metrics_(metrics), style_(style) {
        for (const ShapedCluster& cluster : clusters_) {
            const SpanMetrics& span = metrics_[cluster.span];
            const float advance = advanceAlongLine(cluster, style.vertical);
            widths_.push_back(advance > 0 ? advance * span.fontSize + span.letterSpacing : 0);
        }
    }

    Paragraph run() const {
        Paragraph paragraph;
        for (size_t first = 0; first < clusters_.size();) {
            const LineExtent extent = nextLine(first);
            appendLine(paragraph, extent);
            first = extent.end;
        }
        if (!clusters_.empty() && clusters_.back().endsLine) {
            appendLine(paragraph, {clusters_.size() - 1, clusters_.size() - 1, clusters_.size()});
        }
        paragraph.longestWord = longestWord();
        // A line that could not be cut to the limit (one glyph, or one cluster, is wider) widens the paragraph.
        paragraph.width = std::isfinite(style_.widthLimit) ? std::max(style_.widthLimit, paragraph.longestLine)
                                                           : paragraph.longestLine;
        for (ParagraphLine& line : paragraph.lines) {
            align(line, paragraph.width);
        }
        return paragraph;
    }

private:
    // Measured sizes are rounded, and a text must fit the size that was measured for it.
    bool fits(float width) const { return std::min(width, roundToPixel(width)) <= style_.widthLimit; }

    LineExtent nextLine(size_t first) const {
        LineExtent taken{first, first, first};
        LineExtent lastBreak = taken;
        float width = 0;
        while (taken.end < clusters_.size()) {
            const ShapedCluster& cluster = clusters_[taken.end];
            width += widths_[taken.end];
            if (!cluster.isBlank && taken.end > first && !fits(width)) {
                return lastBreak.end > first ? lastBreak : cutWord(taken);
            }
            ++taken.end;
            if (cluster.endsLine) {
                break;
            }
            if (!cluster.isBlank) {
                taken.visibleEnd = taken.end;
            }
            if (cluster.mayBreakAfter && mayEndBefore(taken.end)) {
                lastBreak = taken;
            }
        }
        return taken;
    }

    // Whether a line may end before cluster `index`: not between the clusters that one glyph draws.
    bool mayEndBefore(size_t index) const { return index >= clusters_.size() || !clusters_[index].isCovered; }

    // Ends a line inside an over-long word. A glyph that draws several clusters goes to the next line whole, unless it
    // starts this one, which then takes it whole.
    LineExtent cutWord(LineExtent taken) const {
        size_t end = taken.end;
        while (end > taken.first && !mayEndBefore(end)) {
            --end;
        }
        if (end == taken.first) {
            end = taken.end;
            while (!mayEndBefore(end)) {
                ++end;
            }
            return withTrailingBlanks({taken.first, end, end});
        }
        return {taken.first, std::min(taken.visibleEnd, end), end};
    }

    // The blanks after a line's last letter, and a line break among them, end that line as they do at a break, so
    // that the next line does not start with them and stand empty.
    LineExtent withTrailingBlanks(LineExtent line) const {
        while (line.end < clusters_.size() && clusters_[line.end].isBlank) {
            if (clusters_[line.end++].endsLine) {
                break;
            }
        }
        return line;
    }

    float longestWord() const {
        float longest = 0;
        float word = 0;
        for (size_t i = 0; i < clusters_.size(); ++i) {
            word += clusters_[i].isBlank ? 0 : widths_[i];
            longest = std::max(longest, word);
            if (clusters_[i].mayBreakAfter && mayEndBefore(i + 1)) {
                word = 0;
            }
        }
        return longest;
    }

    // Heights come from each span's own typeface, so that fallback fonts neither move the baseline nor grow the line.
    // Only spans that a cluster starts in count: a cluster is set in the style of its first character, and a span that
    // starts inside one draws nothing of its own.
    void appendLine(Paragraph& paragraph, const LineExtent& extent) const {
        float above = std::numeric_limits<float>::lowest();
        float below = above;
        const size_t end = std::max(extent.visibleEnd, extent.first + 1);
        for (size_t i = extent.first; i < end; ++i) {
            const size_t span = clusters_[i].span;
            if (i > extent.first && span == clusters_[i - 1].span) {
                continue;
            }
            const FontMetrics& font = text_.input.spans[span].typeface->metrics();
            const SpanMetrics& size = metrics_[span];
            const float halfLeading = (size.heightMultiplier - font.ascent - font.descent) / 2;
            above = std::max(above, (font.ascent + halfLeading) * size.fontSize);
            below = std::max(below, (font.descent + halfLeading) * size.fontSize);
        }
        ParagraphLine& line = paragraph.lines.emplace_back();
        line.box.y = paragraph.height;
        line.box.height = std::max(above + below, 0.0f);
        line.baseline = paragraph.height + above;
        placeClusters(line, extent);
        paragraph.height += line.box.height;
        paragraph.longestLine = std::max(paragraph.longestLine, line.box.width);
    }

    void placeClusters(ParagraphLine& line, const LineExtent& extent) const {
        std::vector<UBiDiLevel> levels;
        for (size_t i = extent.first; i < extent.visibleEnd; ++i) {
            levels.push_back(clusters_[i].bidiLevel);
        }
        std::vector<int32_t> visualOrder(levels.size());
        ubidi_reorderVisual(levels.data(), static_cast<int32_t>(levels.size()), visualOrder.data());

        float x = 0;
        for (const int32_t offset : visualOrder) {
            const size_t index = extent.first + static_cast<size_t>(offset);
            const ShapedCluster& cluster = clusters_[index];
            line.clusters.push_back({&cluster, x, widths_[index], x + slackOf(index) / 2 + shiftOverCovered(index)});
            x += widths_[index];
        }
        line.box.width = std::max(x, 0.0f);
    }

    // The room that spacing or an upright glyph adds to a cluster beyond its advance.
    float slackOf(size_t index) const {
        const ShapedCluster& cluster = clusters_[index];
        return widths_[index] - cluster.advance * metrics_[cluster.span].fontSize;
    }

    // A glyph that draws the clusters after it too moves to the middle of their room, which it would otherwise leave
    // empty on one side. Right to left, those clusters lie before it on the line.
    float shiftOverCovered(size_t index) const {
        if (clusters_[index].isCovered) {
            return 0;
        }
        float covered = 0;
        for (size_t next = index + 1; next < clusters_.size() && clusters_[next].isCovered; ++next) {
            covered += slackOf(next);
        }
        return clusters_[index].bidiLevel % 2 != 0 ? -covered / 2 : covered / 2;
    }

    void align(ParagraphLine& line, float width) const {
        const float room = width - line.box.width;
        if (style_.alignment == TextAlignment::Center) {
            line.box.x = room / 2;
        } else if ((style_.alignment == TextAlignment::End) != (text_.input.direction == BaseDirection::RightToLeft)) {
            line.box.x = room;
        }
        for (PlacedCluster& cluster : line.clusters) {
            cluster.left += line.box.x;
            cluster.origin += line.box.x;
        }
    }

    const ShapedText& text_;
    std::span<const ShapedCluster> clusters_;
    std::span<const SpanMetrics> metrics_;
    ParagraphStyle style_;
    std::vector<float> widths_;
};

}  // namespace

Paragraph layOutParagraph(const ShapedText& text, std::span<const SpanMetrics> metrics, const ParagraphStyle& style) {
    return ParagraphLayout(text, metrics, style).run();
}

float roundToPixel(float value) {
    return std::floor(value + 0.5f);
}

}  // namespace tervyn
