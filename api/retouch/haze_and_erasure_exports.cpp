/*
 * Offers two retouches for still media, removing haze and erasing a masked area. Each computes a
 * new picture from the media's file, not from the other's result, and keeps it in the media's
 * retouch record. The setters check their arguments and then work inside changeFilters.
 */
#include <utility>

#include "api/media/media_edit.h"
#include "api/media/media_info.h"
#include "effects/retouch/dehaze.h"
#include "effects/retouch/erasure.h"
#include "effects/retouch/gray.h"
#include "tervyn/retouch.h"

using namespace tervyn;

namespace {

constexpr size_t kMaskPathSize = 4096;

// The picture replaces the decoded source, which was mirrored by the file's EXIF block before it was turned.
std::shared_ptr<const Image> readyToDraw(Image picture, const std::string& path) {
    if (exifMirrored(path)) mirrorStored(picture.pixels.data(), {picture.width, picture.height}, exifAngle(path));
    // Alpha goes into the colours last. Done earlier, it would feed darkened colours from
    // translucent pixels into the retouching.
    premultiplyAlpha(picture);
    return std::make_shared<const Image>(std::move(picture));
}

// Null when either file cannot be read, or their sizes differ.
std::shared_ptr<const Image> erasedPicture(const std::string& path, const std::string& maskPath) {
    auto mask = readImageFile(maskPath);
    if (!mask) return nullptr;
    const Plane<uint8_t> holeMap = BgraToGray(*mask);
    // The hole map is a plane of its own, so the mask's pixels are freed before the second picture
    // is decoded.
    mask.reset();
    auto picture = readImageFile(path);
    if (!picture || picture->width != holeMap.width || picture->height != holeMap.height) return nullptr;
    ErasureContext(*picture).run(holeMap);
    return readyToDraw(std::move(*picture), path);
}

}  // namespace

int32_t QZSetMediaDehaze(QZMedia* hMedia, float fStrength) {
    // Written as a negation so that NaN, which fails both comparisons, is refused as well.
    if (!(fStrength >= 0 && fStrength <= 1)) return invalidError();
    return changeFilters(hMedia, [&](Media& media) {
        if (!media.isStill()) return invalidError();
        // Computed at the first strength above 0 and then reused: going from 0.3 to 0.8 changes
        // just the number below. Strength 0 keeps the picture for later.
        if (fStrength > 0 && !media.retouch.dehazed) {
            auto picture = readImageFile(media.path);
            if (!picture) return invalidError();
            media.retouch.dehazed = readyToDraw(DehazeImage(std::move(*picture)), media.path);
        }
        media.retouch.dehaze = fStrength;
        return kOk;
    });
}

int32_t QZSetMediaErasure(QZMedia* hMedia, const char* szMaskPath) {
    if (!szMaskPath || !fits(szMaskPath, kMaskPathSize)) return invalidError();
    return changeFilters(hMedia, [&](Media& media) {
        if (!media.isStill()) return invalidError();
        // An empty path leaves this null, which takes back an earlier erasure. Null from a real
        // path is a failure and keeps the earlier one.
        auto erased = isEmpty(szMaskPath) ? nullptr : erasedPicture(media.path, szMaskPath);
        if (!erased && !isEmpty(szMaskPath)) return invalidError();
        media.retouch.erased = std::move(erased);
        return kOk;
    });
}
