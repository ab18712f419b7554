// Drawing the scripted animations of a media. GL thread only.
#pragma once

#include <array>
#include <cstdint>

#include "render/context/target_pool.h"
#include "tervyn_base/filter_node.h"

namespace tervyn {

struct AnimationUniforms;
using AnimationTransform = std::array<float, 16>;

int32_t QZAniamtionFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, float progress,
                                const FilterNode& node, const FrameBufferNode& target);

// The uniforms for the "other" part when the script drew an element, else null.
const AnimationUniforms* QZAniamtionFilterRender2(OpenglCtx& ctx, const FrameBufferNode& input, const FilterNode& node,
                                                  const FrameBufferNode& target, int32_t elementKey,
                                                  AnimationTransform& transform, int32_t& code);

// Draws over the bound target.
int32_t QZAniamtionOtherFilterRender(OpenglCtx& ctx, const FilterNode& node, const AnimationUniforms& uniforms,
                                     const AnimationTransform* transform);

}  // namespace tervyn
