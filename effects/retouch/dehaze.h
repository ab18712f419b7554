#pragma once

#include "platform/image_file.h"

namespace tervyn {

// Removes haze with the dark-channel prior, refined by a guided filter. The haze's own brightness is taken from the
// top rows; a picture that is dark there, or has under 1000 pixels, comes back as it is.
Image DehazeImage(Image image);

}  // namespace tervyn
