#pragma once

#include <cstdint>

#include "render/context/target_pool.h"
#include "tervyn_base/frame.h"

namespace tervyn {

// Draws composition trees, whose inner nodes mix their two children, over `picture`. A main-picture leaf stands for
// what `picture` holds by then. 1 or an error code. GL thread only.
int32_t RenderNodeTree(OpenglCtx& ctx, const NodeTreeList* trees, const FrameBufferNode& picture);

}  // namespace tervyn
