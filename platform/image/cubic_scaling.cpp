#include "platform/image/cubic_scaling.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/wider_vectors.h"

namespace tervyn {
namespace {

// Weights are fixed-point numbers of this many bits; those of one destination pixel add up to exactly 1 << kWeightBits.
constexpr int kWeightBits = 14;
constexpr double kWholeWeight = 1 << kWeightBits;
// Between the passes a channel keeps this many bits below its byte, in sixteen bits with room for the overshoot of
// the filter's lobes to either side.
constexpr int kCarriedBits = 6;
constexpr int kFirstPassShift = kWeightBits - kCarriedBits;
constexpr int kSecondPassShift = kWeightBits + kCarriedBits;
// In units of the wider of a source and a destination pixel.
constexpr double kReach = 2;

double catmullRom(double distance) {
    const double x = std::abs(distance);
    if (x < 1) return 1 - x * x * (2.5 - 1.5 * x);
    if (x < kReach) return 2 - x * (4 - x * (2.5 - 0.5 * x));
    return 0;
}

// The source pixels that make up each destination pixel along one side: `count` weights from `first[i]` for
// destination pixel i, the unused ones zero.
struct Taps {
    std::vector<int> first;
    std::vector<int16_t> weights;
    int count = 0;

    const int16_t* of(size_t index) const { return weights.data() + index * count; }
};

// The filter's weights of the source pixels near one destination pixel, those past an edge given to the edge pixel,
// scaled to add up to one.
std::vector<double> filterWeights(int index, int sourceLength, int length, int& first) {
    const double step = static_cast<double>(sourceLength) / length;
    const double width = std::max(step, 1.0);
    const double centre = (index + 0.5) * step;
    const auto from = static_cast<int>(std::ceil(centre - kReach * width - 0.5));
    const auto to = static_cast<int>(std::floor(centre + kReach * width - 0.5));
    first = std::clamp(from, 0, sourceLength - 1);
    std::vector<double> weights(std::clamp(to, 0, sourceLength - 1) - first + 1);
    double total = 0;
    for (int pixel = from; pixel <= to; ++pixel) {
        const double weight = catmullRom((pixel + 0.5 - centre) / width);
        weights[std::clamp(pixel, 0, sourceLength - 1) - first] += weight;
        total += weight;
    }
    for (double& weight : weights) weight /= total;
    return weights;
}

Taps tapsAlong(int sourceLength, int length) {
    std::vector<std::pair<int, std::vector<double>>> shares(length);
    Taps taps;
    for (int i = 0; i < length; ++i) {
        shares[i].second = filterWeights(i, sourceLength, length, shares[i].first);
        taps.count = std::max(taps.count, static_cast<int>(shares[i].second.size()));
    }
    taps.first.reserve(length);
    taps.weights.assign(static_cast<size_t>(length) * taps.count, 0);
    for (int i = 0; i < length; ++i) {
        const auto& [first, weights] = shares[i];
        // Moved back where the padding would run past the last source pixel.
        const int start = std::min(first, sourceLength - taps.count);
        taps.first.push_back(start);
        // Rounding the running sum, rather than each weight alone, keeps the total exact.
        double sum = 0;
        int64_t given = 0;
        for (size_t k = 0; k < weights.size(); ++k) {
            sum += weights[k];
            const auto upTo = std::lround(sum * kWholeWeight);
            taps.weights[i * taps.count + (first - start) + k] = static_cast<int16_t>(upTo - given);
            given = upTo;
        }
    }
    return taps;
}

// The source rows of one destination row blended into a row of the source's width, a piece at a time so that the
// sums stay in the nearest cache.
TERVYN_WIDER_VECTORS void blendRows(const uint8_t* const* rows, const int16_t* weights, int count, size_t length,
                                    int16_t* __restrict blended) {
    constexpr size_t kPiece = 1024;
    int32_t sums[kPiece];
    for (size_t start = 0; start < length; start += kPiece) {
        const size_t size = std::min(kPiece, length - start);
        std::fill_n(sums, size, 1 << (kFirstPassShift - 1));
        for (int k = 0; k < count; ++k) {
            const int32_t weight = weights[k];
            if (weight == 0) continue;
            const uint8_t* row = rows[k] + start;
            for (size_t i = 0; i < size; ++i) sums[i] += weight * row[i];
        }
        for (size_t i = 0; i < size; ++i) blended[start + i] = static_cast<int16_t>(sums[i] >> kFirstPassShift);
    }
}

// The four channels of a pixel, as carried between the passes and as they are added up.
using CarriedPixel = int16_t __attribute__((vector_size(kBytesPerPixel * sizeof(int16_t))));
using ChannelSums = int32_t __attribute__((vector_size(kBytesPerPixel * sizeof(int32_t))));
using ChannelBytes = uint8_t __attribute__((vector_size(sizeof(ChannelSums))));
using Pixel = uint8_t __attribute__((vector_size(kBytesPerPixel)));

// The blended row along its length, each channel held to a byte, as the lobes may overshoot.
TERVYN_WIDER_VECTORS void scaleRow(const int16_t* row, const Taps& columns, uint8_t* to) {
    constexpr int32_t kHalf = 1 << (kSecondPassShift - 1);
    constexpr ChannelSums kLeast = {};
    constexpr ChannelSums kMost = {UINT8_MAX, UINT8_MAX, UINT8_MAX, UINT8_MAX};
    const size_t length = columns.first.size();
    for (size_t x = 0; x < length; ++x, to += kBytesPerPixel) {
        ChannelSums sums = {kHalf, kHalf, kHalf, kHalf};
        const int16_t* pixel = row + static_cast<ptrdiff_t>(columns.first[x]) * kBytesPerPixel;
        const int16_t* weights = columns.of(x);
        for (int k = 0; k < columns.count; ++k, pixel += kBytesPerPixel) {
            CarriedPixel carried;
            std::memcpy(&carried, pixel, sizeof carried);
            sums += __builtin_convertvector(carried, ChannelSums) * int32_t{weights[k]};
        }
        sums >>= kSecondPassShift;
        sums = sums < kLeast ? kLeast : sums;
        sums = sums > kMost ? kMost : sums;
        const auto bytes = reinterpret_cast<ChannelBytes>(sums);
        const Pixel scaled = __builtin_shufflevector(bytes, bytes, 0, 4, 8, 12);
        std::memcpy(to, &scaled, sizeof scaled);
    }
}

}  // namespace

void scaleOpaqueCubic(const Image& image, Image& scaled) {
    const Taps columns = tapsAlong(image.width, scaled.width);
    const Taps lines = tapsAlong(image.height, scaled.height);
    const size_t rowLength = static_cast<size_t>(image.stride());
    std::vector<int16_t> blended(rowLength);
    std::vector<const uint8_t*> rows(lines.count);
    for (int y = 0; y < scaled.height; ++y) {
        for (int k = 0; k < lines.count; ++k) rows[k] = image.pixels.data() + (lines.first[y] + k) * rowLength;
        blendRows(rows.data(), lines.of(y), lines.count, rowLength, blended.data());
        scaleRow(blended.data(), columns, scaled.pixels.data() + static_cast<size_t>(y) * scaled.stride());
    }
}

}  // namespace tervyn
