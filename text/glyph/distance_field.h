#pragma once

#include "render/base/path.h"
#include "text/font/raster.h"

namespace tervyn {

// Pixels that a path's field keeps clear on each side; also how far its distances reach.
inline constexpr int kPathFieldMargin = 2;

// The signed-distance field of a coverage image: about 127 on the edge, rising to 255 at `radius` pixels inside and
// falling to 0 at `radius` outside. The image's outermost pixels must be clear.
Raster DistanceTransform(const Raster& coverage, float radius);

// The field of `coverage` with `padding` pixels added on each side, reaching as far as the padding.
Raster PadAndDistanceField(const Raster& coverage, int padding);

// Replaces a one-channel bitmap by the field of `path`, scaled to fit and centred within the margin. False, writing
// nothing, when the bitmap is no larger than its margins or the path cannot be filled.
bool GenerateMsdfFromPath(Raster& destination, const Path& path);

}  // namespace tervyn
