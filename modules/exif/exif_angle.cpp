#include <libexif/exif-data.h>

#include <memory>

#include "tervyn_base/modules.h"

int32_t apiGetImageOriginalAngle(const char* path) {
    const std::unique_ptr<ExifData, decltype(&exif_data_unref)> data(path ? exif_data_new_from_file(path) : nullptr,
                                                                     exif_data_unref);
    const ExifEntry* entry = data ? exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION) : nullptr;
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->size < sizeof(ExifShort)) return 0;

    // An angle cannot say "mirrored", so orientations 2, 4, 5 and 7 come out upright but stay mirror images.
    constexpr int32_t kAngleOfOrientation[] = {0, 0, 0, 180, 180, 90, 90, 270, 270};
    const ExifShort orientation = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
    return orientation < std::size(kAngleOfOrientation) ? kAngleOfOrientation[orientation] : 0;
}
