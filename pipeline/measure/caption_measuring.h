// Measures captions that belong to no project, on a render object of its own that lasts from the first measure until
// releaseCaptionMeasuring(). Any thread may call these; measures take turns.
#pragma once

#include "render/base/geometry.h"

namespace tervyn {

struct Caption;

// The size in pixels that a copy of the caption has at its start; zeros on failure. The caption must not be locked.
Size MeasureCaptionSize(const Caption& caption);

void releaseCaptionMeasuring();

}  // namespace tervyn
