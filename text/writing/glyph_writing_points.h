#pragma once

#include "text/glyph/glyph_sub_run.h"
#include "text/writing/writing_points.h"

namespace tervyn {

// The strokes that write a sub-run, in strike pixels from the corner of its glyph bounds: the single point (0, 0),
// then its outlines, or a zig-zag over a colour picture.
AutoPtr<WritingPointsCacheObj> getWritingPoints(const GlyphSubRun& subRun, WritingPointsCache& cache);

}  // namespace tervyn
