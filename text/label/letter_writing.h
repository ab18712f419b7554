#pragma once

#include "text/label/glyph_entry.h"
#include "text/writing/writing_points.h"

namespace tervyn {

// Adds the letter's outline, as far as it is written at `progress`, to a draw node in label space.
void drawLetterStrokes(DrawNode& node, const LabelGlyphEntry& letter, float progress, const Color4F& color,
                       WritingPointsCache& cache);

// Where the pen is at `progress`, in label space.
std::optional<Vec2> letterPenPosition(const LabelGlyphEntry& letter, float progress, WritingPointsCache& cache);

}  // namespace tervyn
