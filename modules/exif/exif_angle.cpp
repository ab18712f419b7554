/*
 * Tells how far a picture must be turned, and whether it is mirrored, from its EXIF orientation. A
 * block found in a PNG or WebP container is parsed from memory, and other files go to libexif's
 * own loader. Both entry points read the file anew and share one table.
 */
#include <libexif/exif-data.h>

#include <memory>
#include <string>

#include "modules/exif/exif_block.h"
#include "tervyn_base/modules.h"

namespace {

constexpr ExifShort kUnknownOrientation = 0;

ExifData* readExif(const char* path) {
    if (!path) return nullptr;
    const std::string contained = tervyn::containedExifBlock(path);
    if (contained.empty()) return exif_data_new_from_file(path);
    return exif_data_new_from_data(reinterpret_cast<const unsigned char*>(contained.data()),
                                   static_cast<unsigned int>(contained.size()));
}

// The EXIF orientation of a picture file: 1 upright, up to 8; 0 when it has none.
ExifShort orientationOf(const char* path) {
    // The entry belongs to this data, so its value must be read before the pointer goes out of
    // scope.
    const std::unique_ptr<ExifData, decltype(&exif_data_unref)> data(readExif(path), exif_data_unref);
    const ExifEntry* entry = data ? exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION) : nullptr;
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->size < sizeof(ExifShort)) return kUnknownOrientation;
    return exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
}

// Orientations 2, 4, 5 and 7 are those of 1, 3, 6 and 8 mirrored left to right once turned.
struct Orientation {
    int32_t angle;
    int32_t mirrored;
};
// The index is the orientation itself, with 0 for unknown: 6 gives 90 degrees unmirrored, 5 gives
// 90 mirrored.
constexpr Orientation kOrientations[] = {{0, 0},  {0, 0},  {0, 1},   {180, 0}, {180, 1},
                                         {90, 1}, {90, 0}, {270, 1}, {270, 0}};

Orientation lookUp(const char* path) {
    const ExifShort orientation = orientationOf(path);
    // A damaged file can hold any number; 9, for example, counts as upright.
    return orientation < std::size(kOrientations) ? kOrientations[orientation] : Orientation{};
}

}  // namespace

int32_t apiGetImageOriginalAngle(const char* path) {
    return lookUp(path).angle;
}

int32_t apiGetImageOriginalMirror(const char* path) {
    return lookUp(path).mirrored;
}
