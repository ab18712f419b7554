#pragma once

#include "effects/color/lookup_textures.h"
#include "effects/filter_data.h"

namespace tervyn {

// A tone curve tabulated along one row of a texture, drawn once for each distinct curve. Fewer than two points are the
// identity. GL thread only.
SharedTexture curveTexture(OpenglCtx& ctx, const CurvePoints& curve);

}  // namespace tervyn
