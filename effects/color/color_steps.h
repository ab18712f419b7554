#pragma once

#include <vector>

#include "effects/color_chain.h"

namespace tervyn {

// The steps that a node stands for at the frame time; none when it changes nothing. A table that cannot be had is
// left without its texture.
std::vector<ColorStep> colorStepsOf(OpenglCtx& ctx, const FilterNode& node);

}  // namespace tervyn
