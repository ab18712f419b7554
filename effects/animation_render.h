// Draws the scripted in, out and combined animations of a media. GL thread only.
#pragma once

#include <cstdint>

#include "effects/package/effect_uniform.h"
#include "render/base/mat4.h"
#include "render/context/target_pool.h"
#include "tervyn_base/filter_node.h"

namespace tervyn {

// Seeks the script of the animation `node` to the frame time and draws `input` through its program into `target`.
// 1, or an error code, also for a package without a script; the caller then keeps its picture.
int32_t QZAniamtionFilterRender(OpenglCtx& ctx, const FrameBufferNode& input, const FilterNode& node,
                                const FrameBufferNode& target);

struct AnimationResult {
    int32_t code = 0;
    // What the script's filters have set, when the picture was drawn by the hand-writing animation; else null.
    const EffectUniformList* uniforms = nullptr;
    // Takes the pen's position to clip space.
    Mat4 transform;
};

// The same for a package with an "other" part, whose script may reveal the picture by hand-writing. `elementKey` names
// the picture, whose outline is traced only once.
AnimationResult QZAniamtionFilterRender2(OpenglCtx& ctx, const FrameBufferNode& input, const FilterNode& node,
                                         const FrameBufferNode& target, int32_t elementKey);

// Lays the pen of the "other" `node` over `target`, after QZAniamtionFilterRender2 has given uniforms. 1 or an error
// code.
int32_t QZAniamtionOtherFilterRender(OpenglCtx& ctx, const FilterNode& node, const AnimationResult& written,
                                     const FrameBufferNode& target);

}  // namespace tervyn
