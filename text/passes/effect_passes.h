#pragma once

#include "text/passes/pass_context.h"

namespace tervyn {

// The passes of a text effect. Its background texture is drawn by whichever of the two comes first.

void drawEffectShadows(const StyleDraw& draw, const TextStyleDesc& effect);
void drawEffectFill(const StyleDraw& draw, const TextStyleDesc& effect);

}  // namespace tervyn
