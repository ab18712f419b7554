// Draws special effects and transitions that come as packages. GL thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "render/context/target_pool.h"
#include "tervyn_base/filter_node.h"

namespace tervyn {

// Draws the first special effect of `list` over `from`, or with `to` its first transition, at `progress` percent.
// `duration` is in microseconds: an effect layer's length; without one the package's clock runs over three seconds.
// Returns the target of the last pass, which has the size of `from`; null leaves the caller's picture as it is.
FrameBufferNode* apiOpenGLRenderMultipleShader(OpenglCtx& ctx, const FrameBufferNode& from, const FrameBufferNode* to,
                                               const FilterNode* list, float progress,
                                               std::optional<int64_t> duration = {});

// Whether the first transition of `list` has more than one pass.
bool IsMultiPassTransition(OpenglCtx& ctx, const FilterNode* list);

// Fills `target` with the first transition of `list`, of whatever sort, at `progress` percent. 1, or an error code
// when it has no usable program.
int32_t drawTransition(OpenglCtx& ctx, const FilterNode* list, const FrameBufferNode& from, const FrameBufferNode& to,
                       float progress, const FrameBufferNode& target);

}  // namespace tervyn
