/*
 * Shifts letters and underlines together by one offset in label space; their images and rotations
 * stay as they are.
 */
#include "text/label/glyph_entry.h"

#include "text/paragraph/rect_math.h"

namespace tervyn {

void LabelGlyphs::moveBy(Vec2 offset) {
    for (std::vector<LabelGlyphEntry>* entries : {&letters, &underlines}) {
        for (LabelGlyphEntry& entry : *entries) {
            for (Rect& rect : entry.rects) {
                rect = moved(rect, offset);
            }
        }
    }
}

}  // namespace tervyn
