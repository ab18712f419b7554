// Resampling opaque pictures by a cubic filter, in whole numbers. Any thread.
#pragma once

#include "platform/image_file.h"

namespace tervyn {

// Fills `scaled`, whose size is set, with `image` through a Catmull-Rom filter that spans two destination pixels to
// either side where a side shrinks and two source pixels where it grows, the edges extended. Alpha is left out of the
// weighing, so only opaque pictures come out as they should; theirs stays 255.
void scaleOpaqueCubic(const Image& image, Image& scaled);

}  // namespace tervyn
