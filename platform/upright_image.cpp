/*
 * Decodes a picture file and stands its pixels upright in two passes, first a turn into a new
 * buffer, then a mirror in place. The decoder runs first, and the EXIF module is asked only when
 * it returned an image. Both answers come through functions looked up by name in that module, so a
 * lookup that fails simply leaves the picture as stored.
 */
#include "platform/upright_image.h"

#include <algorithm>
#include <cstring>

#include "platform/units.h"
#include "tervyn_base/modules.h"

namespace tervyn {
namespace {

constexpr int32_t kHalfTurn = 2 * kQuarterTurn;

template <typename Function>
int32_t askExif(const char* name, const std::string& path) {
    const auto function = exifModule().find<Function>(name);
    // The 0 for a function that was not found reads as no turn in the angle and as not mirrored in
    // the flag.
    return function ? function(path.c_str()) : 0;
}

// Where the pixel at (x, y) of the turned picture comes from in the stored one.
struct StoredPixel {
    int x;
    int y;
};

// Expects x and y inside the turned picture, whose sides are swapped for a quarter turn either
// way. For a stored picture 3 wide and 2 high turned by 90, (0, 0) comes from (0, 1), the bottom
// left corner; turned by 270, it comes from (2, 0), the top right.
StoredPixel storedPixel(int x, int y, const Image& stored, int32_t angle) {
    switch (angle) {
        case kQuarterTurn: return {y, stored.height - 1 - x};
        case kHalfTurn: return {stored.width - 1 - x, stored.height - 1 - y};
        default: return {stored.width - 1 - y, x};
    }
}

Image turned(const Image& stored, int32_t angle) {
    const bool quarter = angle % kHalfTurn != 0;
    Image result{quarter ? stored.height : stored.width, quarter ? stored.width : stored.height, {}};
    result.pixels.resize(stored.pixels.size());
    for (int y = 0; y < result.height; ++y) {
        for (int x = 0; x < result.width; ++x) {
            const StoredPixel from = storedPixel(x, y, stored, angle);
            std::memcpy(&result.pixels[static_cast<size_t>(y) * result.stride() + x * kBytesPerPixel],
                        &stored.pixels[static_cast<size_t>(from.y) * stored.stride() + from.x * kBytesPerPixel],
                        kBytesPerPixel);
        }
    }
    return result;
}

}  // namespace

// Loaded once and never unloaded: engine threads may still ask while the process exits.
const Module& exifModule() {
    static const Module& exif = *new Module(Module::loadBesideLibrary("QZExif.dll"));
    return exif;
}

void mirrorLeftToRight(uint8_t* pixels, PixelSize size) {
    for (int y = 0; y < size.height; ++y) {
        uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * size.stride();
        // The middle pixel of an odd width stays put: with 5 pixels, 0 swaps with 4 and 1 with 3.
        for (int left = 0, right = size.width - 1; left < right; ++left, --right) {
            std::swap_ranges(row + left * kBytesPerPixel, row + (left + 1) * kBytesPerPixel,
                             row + right * kBytesPerPixel);
        }
    }
}

ExifOrientation readExifOrientation(const std::string& path) {
    return {askExif<decltype(apiGetImageOriginalAngle)>("apiGetImageOriginalAngle", path),
            askExif<decltype(apiGetImageOriginalMirror)>("apiGetImageOriginalMirror", path) != 0};
}

void orientImage(Image& image, ExifOrientation orientation) {
    const int32_t angle = orientation.angle;
    // Other angles must not get through, as storedPixel takes whatever it does not know for 270.
    if (angle == kQuarterTurn || angle == kHalfTurn || angle == kHalfTurn + kQuarterTurn) image = turned(image, angle);
    // Mirroring comes after the turn, and width and height are read from the turned image. Before
    // a quarter turn, the same flip would end up as top to bottom.
    if (orientation.mirrored) mirrorLeftToRight(image.pixels.data(), {image.width, image.height});
}

std::optional<Image> readUprightImageFile(const std::string& path) {
    std::optional<Image> image = readImageFile(path);
    if (image) orientImage(*image, readExifOrientation(path));
    return image;
}

}  // namespace tervyn
