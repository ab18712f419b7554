/*
 * Draws a letter's hand-writing strokes and finds the pen's position from cached writing points.
 * Both functions cut the same point chain at `progress` and map it with the same transform, so the
 * pen stays on the strokes.
 */
#include "text/label/letter_writing.h"

#include "platform/units.h"
#include "text/writing/glyph_writing_points.h"

namespace tervyn {
namespace {

// From the writing points to the letter's place: the glyph's ink is centred on its rectangle and turns about there.
WritingPointsTransform toLabelSpace(const LabelGlyphEntry& letter) {
    const float scale = letter.subRun.font.strikeToSourceScale;
    // Half the scaled ink size. Bounds of 40 by 20 at scale 0.5 give (10, 5); with the rectangle
    // centred on (100, 50), the translation is (90, 45).
    const Vec2 inkCentre = Vec2{letter.subRun.glyphBounds.width, letter.subRun.glyphBounds.height} * (scale / 2);
    return {.translate = letter.rects.front().center() - inkCentre,
            .scale = {scale, scale},
            .rotation = (letter.rotated && !letter.upright ? kQuarterTurn : 0) - letter.rotation,
            .pivot = inkCentre};
}

}  // namespace

void drawLetterStrokes(DrawNode& node, const LabelGlyphEntry& letter, float progress, const Color4F& color,
                       WritingPointsCache& cache) {
    // Held in a variable through the loop, because the stroke spans own no points themselves.
    const AutoPtr<WritingPointsCacheObj> points = getWritingPoints(letter.subRun, cache);
    const DrawNode::VertexCallback place = toLabelSpace(letter).asVertexCallback();
    for (const std::span<const Vec2> stroke : writeUpTo(points->chain, progress).strokes) {
        node.drawPolyline(stroke, color, place);
    }
}

std::optional<Vec2> letterPenPosition(const LabelGlyphEntry& letter, float progress, WritingPointsCache& cache) {
    const std::optional<Vec2> pen = writeUpTo(getWritingPoints(letter.subRun, cache)->chain, progress).pen;
    return pen ? std::optional(toLabelSpace(letter).transformPoint(*pen)) : std::nullopt;
}

}  // namespace tervyn
