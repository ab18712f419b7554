#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "render/base/geometry.h"
#include "text/font/font_collection.h"
#include "text/paragraph/text_range.h"

namespace tervyn {

// The stretch of text up to byte `end` is set in `typeface`, or in its fallbacks.
struct FontSpan {
    size_t end = 0;
    TypefaceRef typeface;

    bool operator==(const FontSpan&) const = default;
};

// Everything that shaping depends on. Font sizes are not among it, since nothing is hinted.
struct ShapingInput {
    std::string text;
    std::vector<FontSpan> spans;  // Ascending, covering the text, each with a typeface.
    bool rightToLeft = false;

    bool operator==(const ShapingInput&) const = default;
};

struct PositionedGlyph {
    GlyphId id = 0;
    Vec2 position;  // Ems from the cluster's origin, y down.
};

// The glyphs of one grapheme cluster.
struct ShapedCluster {
    TextRange range;
    size_t span = 0;  // Index of the span that the cluster starts in.
    char32_t firstCodePoint = 0;
    TypefaceRef typeface;
    std::vector<PositionedGlyph> glyphs;
    float advance = 0;  // Ems.
    uint8_t bidiLevel = 0;
    bool isBlank = false;  // White space, which hangs at the end of a line.
    bool endsLine = false;
    bool mayBreakAfter = false;
};

struct ShapedText {
    ShapingInput input;
    std::vector<ShapedCluster> clusters;  // In logical order.
};

// Shapes each cluster by itself, with the whole text as context so that cursive scripts join. Any thread.
ShapedText shapeText(ShapingInput input, FontCollection& fonts);

}  // namespace tervyn
