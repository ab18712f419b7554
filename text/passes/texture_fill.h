#pragma once

#include "text/passes/pass_context.h"

namespace tervyn {

// Puts one cell of the effect's background texture behind each letter; nothing without a texture.
void textureFill(const StyleDraw& draw, const TextStyleDesc& effect);

}  // namespace tervyn
