#include "render/base/pixel_scaling.h"

#include <gmock/gmock.h>

#include <random>
#include <vector>

namespace tervyn {
namespace {

std::vector<uint8_t> randomPremultiplied(PixelSize size, std::mt19937& random) {
    std::vector<uint8_t> pixels(size.byteCount());
    for (size_t i = 0; i < pixels.size(); i += kBytesPerPixel) {
        const int alpha = static_cast<int>(random() % 256);
        for (int channel = 0; channel < 3; ++channel)
            pixels[i + channel] = static_cast<uint8_t>(random() % (alpha + 1));
        pixels[i + 3] = static_cast<uint8_t>(alpha);
    }
    return pixels;
}

TEST(PixelScaling, PremultipliedPixelsStayPremultipliedBothWaysAndUpsideDown) {
    std::mt19937 random(7);
    const PixelSize from{37, 23};
    const std::vector<uint8_t> pixels = randomPremultiplied(from, random);
    for (const PixelSize to : {PixelSize{5, 3}, PixelSize{37, 23}, PixelSize{80, 9}, PixelSize{1, 61}}) {
        for (const bool upward : {false, true}) {
            std::vector<uint8_t> scaled(to.byteCount());
            const uint8_t* top = upward ? pixels.data() + from.stride() * (from.height - 1) : pixels.data();
            scalePixels(top, {from, upward ? -from.stride() : from.stride()}, scaled.data(), {to, to.stride()});
            for (size_t i = 0; i < scaled.size(); i += kBytesPerPixel) {
                ASSERT_LE(std::max({scaled[i], scaled[i + 1], scaled[i + 2]}), scaled[i + 3])
                    << to.width << "x" << to.height << " at " << i / kBytesPerPixel;
            }
        }
    }
}

TEST(PixelScaling, AFarShrinkIsTheMeanOfItsArea) {
    // Two columns: the left one black and white by halves, the right one a ramp.
    const PixelSize from{2, 4096};
    std::vector<uint8_t> pixels(from.byteCount());
    for (int y = 0; y < from.height; ++y) {
        uint8_t* row = pixels.data() + y * from.stride();
        std::fill_n(row, kBytesPerPixel, y < from.height / 2 ? 0 : 255);
        std::fill_n(row + kBytesPerPixel, kBytesPerPixel, static_cast<uint8_t>(y * 256 / from.height));
    }
    uint8_t mean[kBytesPerPixel * 2];
    scalePixels(pixels.data(), {from, from.stride()}, mean, {{2, 1}, 2 * kBytesPerPixel});
    EXPECT_THAT(mean, testing::ElementsAre(128, 128, 128, 128, 128, 128, 128, 128));
}

}  // namespace
}  // namespace tervyn
