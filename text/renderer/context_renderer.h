#pragma once

#include "text/renderer/sdf_renderer_impl.h"

namespace tervyn {

struct OpenglCtx;

// The label renderer that a render object's captions and media animations share, made on first use with the object's
// output size and released with the object. Null without a current GL context.
SDFRendererImpl* labelRendererOf(OpenglCtx& ctx);

}  // namespace tervyn
