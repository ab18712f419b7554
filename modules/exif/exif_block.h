// Where a picture file keeps its EXIF block.
#pragma once

#include <string>

namespace tervyn {

// The EXIF block of a PNG ("eXIf" chunk) or WebP ("EXIF" chunk) file, beginning with the "Exif" header that a JPEG
// file puts before it. Empty for other files, and when there is none or it cannot be read.
std::string containedExifBlock(const std::string& path);

}  // namespace tervyn
