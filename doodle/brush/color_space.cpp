#include "doodle/brush/color_space.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace tervyn {
namespace {

constexpr uint8_t kFarthest = 255;
constexpr float kAlphaToDistance = 100.0f / 255;

using Profile = std::unique_ptr<void, decltype(&cmsCloseProfile)>;

// The first and third channel are read as blue and red. That weighs the two hues the other way
// round; changing it would move the edges of the fills in drawings that hosts have stored.
cmsHTRANSFORM createLabTransform() {
    const Profile srgb(cmsCreate_sRGBProfile(), cmsCloseProfile);
    const Profile lab(cmsCreateLab4Profile(nullptr), cmsCloseProfile);
    return cmsCreateTransform(srgb.get(), TYPE_BGRA_8, lab.get(), TYPE_Lab_16, INTENT_PERCEPTUAL,
                              cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_HIGHRESPRECALC);
}

cmsCIELab toLab(cmsHTRANSFORM transform, const uint8_t* pixel) {
    std::array<cmsUInt16Number, 3> encoded{};
    cmsDoTransform(transform, pixel, encoded.data(), 1);
    cmsCIELab lab;
    cmsLabEncoded2Float(&lab, encoded.data());
    return lab;
}

uint8_t labDistance(const uint8_t* a, const uint8_t* b) {
    // Never deleted: a render thread may still be filling while the process exits.
    static const cmsHTRANSFORM transform = createLabTransform();
    if (!transform) return kFarthest;
    const cmsCIELab first = toLab(transform, a);
    const cmsCIELab second = toLab(transform, b);
    return static_cast<uint8_t>(std::min<double>(cmsDeltaE(&first, &second), kFarthest));
}

}  // namespace

const RGBAU8ColorSpace& RGBAU8ColorSpace::instance() {
    static const auto* const space = new RGBAU8ColorSpace;
    return *space;
}

uint8_t RGBAU8ColorSpace::colorDistance(const uint8_t* a, const uint8_t* b) const {
    if (alphaOf(a) != 0 && alphaOf(b) != 0) return labDistance(a, b);
    return alphaOf(a) == alphaOf(b) ? 0 : kFarthest;
}

uint8_t RGBAU8ColorSpace::colorDistanceWithAlpha(const uint8_t* a, const uint8_t* b) const {
    if (alphaOf(a) != 0 && alphaOf(b) != 0) {
        return std::equal(a, a + bytesPerPixel(), b) ? 0 : labDistance(a, b);
    }
    const auto difference = static_cast<float>(std::abs(alphaOf(a) - alphaOf(b)));
    return static_cast<uint8_t>(std::lround(difference * kAlphaToDistance));
}

const AlphaColorSpace& AlphaColorSpace::instance() {
    static const auto* const space = new AlphaColorSpace;
    return *space;
}

}  // namespace tervyn
