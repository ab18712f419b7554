#pragma once

#include "effects/retouch/plane.h"
#include "platform/image_file.h"

namespace tervyn {

// The mean of each pixel's three colours.
inline Plane<uint8_t> BgraToGray(const Image& image) {
    Plane<uint8_t> gray(image.width, image.height);
    const uint8_t* pixel = image.pixels.data();
    for (uint8_t& value : gray.values) {
        value = static_cast<uint8_t>((pixel[0] + pixel[1] + pixel[2]) / 3);
        pixel += kBytesPerPixel;
    }
    return gray;
}

}  // namespace tervyn
