#pragma once

#include <vector>

#include "text/glyph/glyph_sub_run.h"
#include "text/passes/label_texture_atlas.h"
#include "text/style/label_text_style_impl.h"

namespace tervyn {

// One glyph image and where the label draws it: a letter, or the underscore that is stretched into underlines.
struct LabelGlyphEntry {
    char32_t character = 0;
    size_t lineIndex = 0;
    LetterOrdinals ordinals;
    bool rotated = false;     // The image lies on its side, as in vertical text.
    bool upright = false;     // A rotated image that is turned back about its centre.
    float rotation = 0;       // Degrees about the centre, as a node takes them.
    std::vector<Rect> rects;  // In label space. A letter has exactly one.
    AutoPtr<LabelTextStyleImpl> style;
    GlyphSubRun subRun;
    bool perPosition = false;  // Not a letter: drawn once into each rectangle.

    // A letter that a glyph of the letter before it draws, such as the second of a ligature.
    bool drawsNothing() const { return subRun.glyphs.empty(); }
};

// What a layout draws.
struct LabelGlyphs {
    std::vector<LabelGlyphEntry> letters;  // Line after line, each from left to right.
    std::vector<LabelGlyphEntry> underlines;

    void moveBy(Vec2 offset);
};

}  // namespace tervyn
