#pragma once

#include <string>

#include "engine/base/units.h"

namespace tervyn::engine {

// Throws ErrorKind::Invalid for a host's sound chain that is refused, does not fit the format, fails, crashes or hangs
// on a tone (gives no answer to its first few milliseconds), or gives no samples at all for ten minutes of it (silent
// ones count): such a chain would fail every export. It stops at the first sound that comes out, and takes a chain too
// slow to judge in two seconds of work, even while the chain is in the middle of a block.
void trySoundChain(const std::string& chain, AudioFormat format);

}  // namespace tervyn::engine
