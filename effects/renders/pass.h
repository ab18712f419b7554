// What the filter renders share.
#pragma once

#include "effects/filter_nodes.h"
#include "effects/filter_renders.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/error_code.h"

namespace tervyn {

// Fills `target` with the current program, whose other inputs are set. 1.
int32_t drawPass(OpenglCtx& ctx, FilterProgram& program, const FrameBufferNode& target);

// The same for a program that changes only `region` of `input`, which has the target's size: the rest is blitted,
// which costs next to nothing.
int32_t drawRegionPass(OpenglCtx& ctx, FilterProgram& program, GLuint input, const QZRect& region,
                       const FrameBufferNode& target);

// Sets the corners that inside_quad.glsl tests against.
void setQuadCorners(FilterProgram& program, const QZRect& rect);

}  // namespace tervyn
