#pragma once

#include <span>
#include <vector>

#include "text/paragraph/shaper.h"
#include "text/paragraph/text_alignment.h"

namespace tervyn {

// How large one span of a shaped text is set.
struct SpanMetrics {
    float fontSize = 0;
    float letterSpacing = 0;     // Pixels added to each cluster.
    float heightMultiplier = 1;  // Line height in font sizes.
};

struct ParagraphStyle {
    float widthLimit = 0;  // Infinite for no wrapping.
    TextAlignment alignment = TextAlignment::Start;
    // The paragraph will be turned by 90 degrees, with some characters turned back to stand upright.
    bool vertical = false;
};

struct PlacedCluster {
    const ShapedCluster* shaped = nullptr;
    float left = 0;  // Of the room the cluster takes, spacing included.
    float width = 0;
    float origin = 0;  // Where its glyphs start.
};

struct ParagraphLine {
    Rect box;  // Without the trailing blanks.
    float baseline = 0;
    std::vector<PlacedCluster> clusters;  // From left to right, without the trailing blanks.
};

// A shaped text broken into lines, in pixels with y down. It refers to the shaped text, which must outlive it.
struct Paragraph {
    std::vector<ParagraphLine> lines;
    float longestWord = 0;
    float longestLine = 0;
    float width = 0;  // That the lines are aligned in: the limit, or the longest line where that is longer.
    float height = 0;
};

// Wraps greedily, cutting a word only when it is longer than a line. `metrics` has one entry for each span.
Paragraph layOutParagraph(const ShapedText& text, std::span<const SpanMetrics> metrics, const ParagraphStyle& style);

// The nearest whole pixel, halves going up.
float roundToPixel(float value);

}  // namespace tervyn
