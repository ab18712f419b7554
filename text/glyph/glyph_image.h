#pragma once

#include "text/font/raster.h"
#include "text/glyph/glyph_sub_run.h"

namespace tervyn {

struct GlyphImage {
    Raster bitmap;
    Rect content;       // The pixels that belong on the sub-run's draw bounds.
    float padding = 0;  // Pixels on each side of them that lie outside the glyph bounds.
};

// The sub-run as a distance field or a colour picture, scaled down where a side would exceed `maxSide`.
GlyphImage rasterizeGlyph(const GlyphSubRun& subRun, int maxSide);

}  // namespace tervyn
