#pragma once

#include "engine/base/av.h"

namespace tervyn::engine {

// The encoder of that name or for the codec of that name; for an empty name, that of the default
// codec. Throws when there is none of that type.
const AVCodec& findEncoder(AVMediaType type, const std::string& name, AVCodecID defaultCodec);

}  // namespace tervyn::engine
