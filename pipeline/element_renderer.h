// Drawing the elements that have a picture of their own. GL thread only.
#pragma once

#include <cstdint>

#include "pipeline/placement.h"
#include "render/context/target_pool.h"

namespace tervyn {

// Runs an element's effects and lays it over `picture`, by its blend or effect mode if it has one. 1, also when it has
// nothing to show, or an error code.
int32_t drawNormalElement(OpenglCtx& ctx, const FrameElement& element, const Placement& placement,
                          const FrameBufferNode& picture);

}  // namespace tervyn
