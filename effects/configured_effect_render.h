// Drawing effect packages and scene transitions. GL thread only.
#pragma once

#include <cstdint>

#include "render/context/target_pool.h"
#include "tervyn_base/filter_node.h"

namespace tervyn {

// Draws every pass of the list's special effect or, with a `to` texture, of its transition. `progress` is in percent
// and `duration` in microseconds, 0 for the default. The last pass's target, or null.
FrameBufferNode* apiOpenGLRenderMultipleShader(OpenglCtx& ctx, GLuint from, GLuint to, int width, int height,
                                               const FilterNode* list, float progress, int64_t duration);

bool IsMultiPassTransition(OpenglCtx& ctx, const FilterNode* list);

// Draws the list's single-pass transition into all of `target`. 1 or an error code.
int32_t drawTransition(OpenglCtx& ctx, const FilterNode* list, const FrameBufferNode& from, const FrameBufferNode& to,
                       float progress, const FrameBufferNode& target);

}  // namespace tervyn
