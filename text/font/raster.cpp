/*
 * Resamples a four-channel bitmap into a rectangle of another one and blends it over what is
 * there. The filter works one axis at a time: weights are computed once for the target's columns
 * and once for its rows. A target row first mixes its source rows into a row of floats, from which
 * its pixels are then mixed and blended. Source and target must both have four channels, since the
 * loops step by that count.
 */
#include "text/font/raster.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tervyn {
namespace {

using Pixel = std::array<float, Raster::kColorChannels>;
constexpr size_t kAlpha = 3;

// The source pixels that one target pixel is made of, along one axis.
struct Taps {
    int first = 0;
    std::vector<float> weights;
};

// A tent filter, widened when shrinking. Target pixels whose centre lies outside the area get no taps.
std::vector<Taps> tapsFor(int targetCount, int sourceCount, float start, float extent) {
    // Source pixels per target pixel. A 200-pixel source drawn 100 wide gives 2, so the tent
    // reaches 2 source pixels to each side; enlarging keeps the reach at 1, which is linear
    // interpolation.
    const float step = static_cast<float>(sourceCount) / extent;
    const float reach = std::max(1.0f, step);
    std::vector<Taps> result(static_cast<size_t>(targetCount));
    for (int i = 0; i < targetCount; ++i) {
        const float centre = (static_cast<float>(i) + 0.5f - start) * step;
        // Written as a negation so that a NaN centre is skipped too.
        if (!(centre >= 0 && centre <= static_cast<float>(sourceCount))) {
            continue;
        }
        Taps& taps = result[static_cast<size_t>(i)];
        taps.first = static_cast<int>(std::max(0.0f, centre - reach));
        // The extra 1 makes up for truncation. It can admit a tap beyond the tent, whose weight is
        // clamped to 0 below.
        const int end = static_cast<int>(std::min(static_cast<float>(sourceCount), centre + reach + 1));
        float sum = 0;
        for (int tap = taps.first; tap < end; ++tap) {
            taps.weights.push_back(std::max(0.0f, reach - std::abs(static_cast<float>(tap) + 0.5f - centre)));
            sum += taps.weights.back();
        }
        // At the source's borders the tent is cut off. Weights that add up to 1 keep the
        // brightness there.
        for (float& weight : taps.weights) {
            weight /= sum;
        }
    }
    return result;
}

void blendOver(uint8_t* target, const Pixel& source) {
    // The source is already multiplied by its alpha, so the target alone is scaled. With alpha
    // 128, a source value of 100 over 200 gives 100 + 99.6, stored as 200.
    const float kept = 1 - source[kAlpha] / 255;
    for (size_t channel = 0; channel < source.size(); ++channel) {
        target[channel] =
            static_cast<uint8_t>(std::clamp(source[channel] + target[channel] * kept + 0.5f, 0.0f, 255.0f));
    }
}

}  // namespace

Raster::Raster(int width, int height, int channels)
    : width(width), height(height), channels(channels), pixels(rowBytes() * static_cast<size_t>(height)) {}

void drawScaled(Raster& target, const Raster& source, const Rect& area) {
    if (area.isEmpty() || source.pixels.empty()) {
        return;
    }
    const std::vector<Taps> columns = tapsFor(target.width, source.width, area.x, area.width);
    const std::vector<Taps> rows = tapsFor(target.height, source.height, area.y, area.height);
    std::vector<float> mixedRow(source.rowBytes());
    for (int y = 0; y < target.height; ++y) {
        // A row outside the area has no weights, so the mix stays zero and blending leaves the
        // target's bytes as they were.
        std::ranges::fill(mixedRow, 0.0f);
        int sourceY = rows[static_cast<size_t>(y)].first;
        for (const float weight : rows[static_cast<size_t>(y)].weights) {
            const uint8_t* sourceRow = source.row(sourceY++);
            for (size_t i = 0; i < mixedRow.size(); ++i) {
                mixedRow[i] += weight * sourceRow[i];
            }
        }
        uint8_t* out = target.row(y);
        for (const Taps& taps : columns) {
            Pixel pixel{};
            const float* in = mixedRow.data() + taps.first * Raster::kColorChannels;
            for (const float weight : taps.weights) {
                for (float& channel : pixel) {
                    channel += weight * *in++;
                }
            }
            blendOver(out, pixel);
            out += Raster::kColorChannels;
        }
    }
}

}  // namespace tervyn
