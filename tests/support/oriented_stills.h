// Stills whose EXIF blocks ask for a turn or a mirror image, in each format that can carry one.
#pragma once

#include <string>

#include "tests/support/picture.h"

namespace tervyn::test {

// An EXIF block that holds nothing but the orientation, 6 being a clockwise quarter turn, without the header that a
// JPEG file puts before it.
std::string exifOrientation(char orientation);

std::string withExifInJpeg(std::string file, const std::string& exif);
// After the header chunk, as writers put it.
std::string withExifInPng(std::string file, const std::string& exif);
// An EXIF chunk needs the extended form, whose first chunk flags it and gives the canvas.
std::string withExifInWebp(const std::string& file, const std::string& exif, const Picture& picture);

// A picture file of the name's format, JPEG, PNG or WebP, whose EXIF block gives the orientation.
std::string orientedStill(const Picture& picture, const std::string& name, char orientation);

}  // namespace tervyn::test
