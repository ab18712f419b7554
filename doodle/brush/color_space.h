#pragma once

#include <cstdint>

namespace tervyn {

// The layout of a pixel and the measure of how different two are. Safe to share between threads.
class KisColorSpace {
public:
    virtual ~KisColorSpace() = default;

    virtual uint32_t bytesPerPixel() const = 0;
    // 255 between a transparent pixel and any other.
    virtual uint8_t colorDistance(const uint8_t* a, const uint8_t* b) const = 0;
    // Up to 100 between a transparent pixel and any other, by that one's alpha.
    virtual uint8_t colorDistanceWithAlpha(const uint8_t* a, const uint8_t* b) const = 0;
    virtual uint8_t alphaOf(const uint8_t* pixel) const = 0;
};

// Red, green, blue and alpha bytes; distances are measured in CIE Lab.
class RGBAU8ColorSpace final : public KisColorSpace {
public:
    static const RGBAU8ColorSpace& instance();

    uint32_t bytesPerPixel() const override { return 4; }
    uint8_t colorDistance(const uint8_t* a, const uint8_t* b) const override;
    uint8_t colorDistanceWithAlpha(const uint8_t* a, const uint8_t* b) const override;
    uint8_t alphaOf(const uint8_t* pixel) const override { return pixel[3]; }
};

class AlphaColorSpace final : public KisColorSpace {
public:
    static const AlphaColorSpace& instance();

    uint32_t bytesPerPixel() const override { return 1; }
    uint8_t colorDistance(const uint8_t*, const uint8_t*) const override { return 0; }
    uint8_t colorDistanceWithAlpha(const uint8_t*, const uint8_t*) const override { return 0; }
    uint8_t alphaOf(const uint8_t* pixel) const override { return pixel[0]; }
};

}  // namespace tervyn
