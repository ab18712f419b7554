#pragma once

#include <string>

#include "engine/base/units.h"

namespace tervyn::engine {

// Throws for a host's sound chain that is refused, does not fit the format, or gives no sound for ten minutes of a
// tone: such a chain would export silence. It stops at the first sound that comes out, and takes a chain too slow to
// judge in two seconds.
void trySoundChain(const std::string& chain, AudioFormat format);

}  // namespace tervyn::engine
