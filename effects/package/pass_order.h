#pragma once

#include "effects/filter_program.h"

namespace tervyn {

// Finds the pass behind every input and fills the first pass's draw order. The result of an effect is its first pass
// that no other reads. False when an input names no pass or passes read each other in a circle.
bool orderPasses(FilterProgram& first);

}  // namespace tervyn
