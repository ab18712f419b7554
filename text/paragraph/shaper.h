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
    // Spans of one look (size, weight and slant) share a number, and kerning and ligatures reach across them.
    uint32_t look = 0;

    bool operator==(const FontSpan&) const = default;
};

// Where a paragraph's lines start. Without a set direction, each paragraph takes that of its first strong letter,
// and is left to right when it has none.
enum class BaseDirection : uint8_t { FirstStrong, LeftToRight, RightToLeft };

// Everything that shaping depends on. Font sizes are not among it, since nothing is hinted; only whether two spans
// share one is.
struct ShapingInput {
    std::string text;
    std::vector<FontSpan> spans;  // Ascending, covering the text, each with a typeface.
    BaseDirection direction = BaseDirection::FirstStrong;
    // With letter spacing, a ligature of letters that could stand apart would leave a hole after it, so only the
    // ligatures that the script needs are made.
    bool isSpaced = false;

    bool operator==(const ShapingInput&) const = default;
};

struct PositionedGlyph {
    GlyphId id = 0;
    Vec2 position;  // Ems from the cluster's origin, y down.
};

// The glyphs of one grapheme cluster. A glyph that stands for several clusters (a ligature, or a vowel that moves
// before its consonant) belongs to the first of them; the others have none and share its advance evenly.
struct ShapedCluster {
    TextRange range;
    size_t span = 0;  // Index of the span that the cluster starts in.
    char32_t firstCodePoint = 0;
    TypefaceRef typeface;
    std::vector<PositionedGlyph> glyphs;
    float advance = 0;  // Ems, kerning included.
    uint8_t bidiLevel = 0;
    bool isCovered = false;  // Drawn by a glyph of the cluster before it.
    bool isBlank = false;    // White space, which hangs at the end of a line.
    bool endsLine = false;
    bool mayBreakAfter = false;
};

struct ShapedText {
    ShapingInput input;
    std::vector<ShapedCluster> clusters;  // In logical order.
};

// Shapes each run of one font, size, weight, slant, script and direction as a whole, with the whole text as context.
// Any thread.
ShapedText shapeText(ShapingInput input, FontCollection& fonts);

}  // namespace tervyn
