#pragma once

#include "text/passes/pass_context.h"

namespace tervyn {

// The passes of a style without an effect. Each but the first is followed by its karaoke draw.

void drawColorGlyphs(const StyleDraw& draw);
void drawText(const StyleDraw& draw);
void drawOutline(const StyleDraw& draw, Color4B color, float width);
void drawShadow(const StyleDraw& draw, const FontShadow& shadow);

// Draws the quads again in the karaoke style, each as far as its letter's progress; nothing while karaoke is off.
// A style that forces its own geometry replaces `outlineWidth` and `shadow`, the latter for text of `fontSize`.
void drawKaraoke(const StyleDraw& draw, QuadProgramKind kind, float outlineWidth, ShadowGeometry shadow = {},
                 float fontSize = 0);

}  // namespace tervyn
