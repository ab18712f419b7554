#include "render/base/pixel_scaling.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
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

// What a destination pixel should be, worked out in floating point: along a side that shrinks, the share of each
// source pixel is how much of the destination pixel it covers; along one that grows, a blend of the two nearest.
std::vector<double> sharesAlong(int sourceLength, int length, int index) {
    std::vector<double> shares(sourceLength);
    const double step = static_cast<double>(sourceLength) / length;
    if (sourceLength > length) {
        for (int i = 0; i < sourceLength; ++i)
            shares[i] = std::max(0.0, std::min(i + 1.0, (index + 1) * step) - std::max<double>(i, index * step)) / step;
    } else {
        const double centre = std::clamp((index + 0.5) * step - 0.5, 0.0, sourceLength - 1.0);
        const int first = static_cast<int>(centre);
        shares[first] = 1 - (centre - first);
        if (first + 1 < sourceLength) shares[first + 1] += centre - first;
    }
    return shares;
}

// The source pixels of one channel, each by the share of it down and across.
double blended(const std::vector<uint8_t>& pixels, PixelSize from, const std::vector<double>& down,
               const std::vector<double>& across, int channel) {
    double sum = 0;
    for (int v = 0; v < from.height; ++v) {
        if (down[v] == 0) continue;
        for (int u = 0; u < from.width; ++u)
            sum += down[v] * across[u] * pixels[(v * from.width + u) * kBytesPerPixel + channel];
    }
    return sum;
}

// A picture laid out in a buffer of its own, rows `stride` bytes apart from the top row, padded with a mark.
struct LaidOut {
    static constexpr uint8_t kPadding = 0xA5;

    LaidOut(PixelSize size, ptrdiff_t stride) : rows{size, stride}, bytes(std::abs(stride) * size.height, kPadding) {}

    uint8_t* top() { return bytes.data() + (rows.stride < 0 ? bytes.size() + rows.stride : 0); }
    uint8_t* at(int x, int y) { return top() + y * rows.stride + x * kBytesPerPixel; }

    PixelRows rows;
    std::vector<uint8_t> bytes;
};

TEST(PixelScaling, EveryPixelIsWithinOneLevelOfItsExactValueAtAnyStride) {
    std::mt19937 random(11);
    const PixelSize from{41, 29};
    const std::vector<uint8_t> pixels = randomPremultiplied(from, random);
    constexpr int kPaddingPixels = 3;
    // Each side shrunk, kept and grown, against the others.
    for (const PixelSize to : {PixelSize{1, 1}, PixelSize{7, 29}, PixelSize{41, 3}, PixelSize{13, 64},
                               PixelSize{97, 31}, PixelSize{97, 3}}) {
        // Rows packed, padded, and walked upward from the last one in the buffer.
        for (const int sign : {1, -1}) {
            for (const int padding : {0, kPaddingPixels}) {
                LaidOut source(from, sign * (from.stride() + padding * kBytesPerPixel));
                for (int y = 0; y < from.height; ++y)
                    std::copy_n(pixels.begin() + y * from.stride(), from.stride(), source.at(0, y));
                LaidOut scaled(to, sign * (to.stride() + padding * kBytesPerPixel));
                scalePixels(source.top(), source.rows, scaled.top(), scaled.rows);
                SCOPED_TRACE(testing::Message() << to.width << "x" << to.height << ", stride " << scaled.rows.stride);
                for (int y = 0; y < to.height; ++y) {
                    const std::vector<double> down = sharesAlong(from.height, to.height, y);
                    for (int x = 0; x < to.width; ++x) {
                        const std::vector<double> across = sharesAlong(from.width, to.width, x);
                        for (int channel = 0; channel < kBytesPerPixel; ++channel) {
                            ASSERT_NEAR(scaled.at(x, y)[channel], blended(pixels, from, down, across, channel), 1.0)
                                << "at " << x << "," << y;
                        }
                    }
                    const uint8_t* rowEnd = scaled.at(to.width, y);
                    ASSERT_TRUE(std::all_of(rowEnd, rowEnd + padding * kBytesPerPixel,
                                            [](uint8_t byte) { return byte == LaidOut::kPadding; }))
                        << "padding of row " << y;
                }
            }
        }
    }
}

TEST(PixelScaling, ShrinksByRatiosOfSmallNumbersToTheNearestLevelOfTheMean) {
    std::mt19937 random(13);
    // Half a level of rounding, and what the division by the number of cells may add to it.
    constexpr double kRounding = 0.5 + 1.0 / 64;
    // Common ratios, others, and rows long enough to be shrunk a piece at a time.
    const std::pair<PixelSize, std::vector<PixelSize>> cases[] = {
        {{120, 72}, {{80, 48}, {40, 24}, {60, 36}, {30, 18}, {120, 24}, {72, 40}, {17, 72}}},
        {{1200, 6}, {{800, 4}, {400, 2}, {600, 3}, {300, 6}, {240, 6}}},
    };
    for (const auto& [from, sizes] : cases) {
        const std::vector<uint8_t> pixels = randomPremultiplied(from, random);
        for (const PixelSize to : sizes) {
            std::vector<uint8_t> scaled(to.byteCount());
            scalePixels(pixels.data(), {from, from.stride()}, scaled.data(), {to, to.stride()});
            SCOPED_TRACE(testing::Message()
                         << from.width << "x" << from.height << " to " << to.width << "x" << to.height);
            for (int y = 0; y < to.height; ++y) {
                const std::vector<double> down = sharesAlong(from.height, to.height, y);
                for (int x = 0; x < to.width; ++x) {
                    const std::vector<double> across = sharesAlong(from.width, to.width, x);
                    for (int channel = 0; channel < kBytesPerPixel; ++channel) {
                        ASSERT_NEAR(scaled[(y * to.width + x) * kBytesPerPixel + channel],
                                    blended(pixels, from, down, across, channel), kRounding)
                            << "at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(PixelScaling, ARowShrunkToOnePixelIsItsMeanAtAnyLength) {
    // Lengths whose weights are not whole numbers of the fixed point, up to a side that the weights barely resolve.
    for (const int length : {777, 3000, 20000, 32768}) {
        std::vector<uint8_t> pixels(static_cast<size_t>(length) * kBytesPerPixel);
        double total = 0;
        for (int x = 0; x < length; ++x) {
            const auto value = static_cast<uint8_t>(x == 0 ? 255 : x * 7 % 256);
            std::fill_n(pixels.begin() + x * kBytesPerPixel, kBytesPerPixel, value);
            total += value;
        }
        uint8_t mean[kBytesPerPixel];
        scalePixels(pixels.data(), {{length, 1}, length * kBytesPerPixel}, mean, {{1, 1}, kBytesPerPixel});
        EXPECT_NEAR(mean[0], total / length, 1.0) << length;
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
