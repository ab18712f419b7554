// Stills stood upright as their EXIF blocks ask, for the readers that draw a picture file as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/image_file.h"
#include "platform/module.h"

namespace tervyn {

// The optional module that reads EXIF blocks; empty when it is not installed. Any thread.
const Module& exifModule();

// What a picture file asks for: a clockwise turn of 0, 90, 180 or 270 degrees, then a mirror image left to right.
struct ExifOrientation {
    int32_t angle = 0;
    bool mirrored = false;
};

// Upright without the module.
ExifOrientation readExifOrientation(const std::string& path);

void mirrorLeftToRight(uint8_t* pixels, PixelSize size);
void orientImage(Image& image, ExifOrientation orientation);

// readImageFile, turned and mirrored as the file's EXIF block asks.
std::optional<Image> readUprightImageFile(const std::string& path);

}  // namespace tervyn
