#include "render/base/pixel_scaling.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/wider_vectors.h"
#include "render/base/exact_shrink.h"

namespace tervyn {
namespace {

// Weights are fixed-point numbers of this many bits; those of one destination pixel add up to exactly 1 << kWeightBits.
// Fifteen bits leave a weight of one in sixteen bits, so that both passes multiply sixteen-bit numbers, which many
// channels do at a step, and a sum of them never leaves 32 bits.
constexpr int kWeightBits = 15;
constexpr int64_t kWholeWeight = int64_t{1} << kWeightBits;
using Weight = uint16_t;
constexpr auto kWhole = static_cast<Weight>(kWholeWeight);
// Between the passes a channel keeps this many bits below its byte.
constexpr int kCarriedBits = 7;
constexpr int kFirstPassShift = kWeightBits - kCarriedBits;
constexpr int kSecondPassShift = kWeightBits + kCarriedBits;

// The source pixels that make up each destination pixel along one side: `count` weights from `first[i]` for
// destination pixel i, the unused ones zero, so that every pixel takes the same number of steps.
struct Taps {
    std::vector<int> first;
    std::vector<Weight> weights;
    int count = 0;

    const Weight* of(size_t index) const { return weights.data() + index * count; }
};

// One destination pixel's share of each source pixel, in fixed point.
struct Share {
    int first = 0;
    std::vector<Weight> weights;
};

// Where a side shrinks, destination pixel `index` covers source pixels index * S / D to (index + 1) * S / D. In units
// of 1 / D of a source pixel those bounds are whole, so each overlap is a whole number and they add up to S. Rounding
// their running sum, rather than each alone, keeps every weight at least zero and the total exact.
Share areaShare(int64_t index, int64_t sourceLength, int64_t length) {
    const int64_t from = index * sourceLength;
    const int64_t to = from + sourceLength;
    Share share{static_cast<int>(from / length), {}};
    int64_t covered = 0;
    int64_t given = 0;
    for (int64_t pixel = share.first; pixel * length < to; ++pixel) {
        covered += std::min((pixel + 1) * length, to) - std::max(pixel * length, from);
        const int64_t upTo = (covered * kWholeWeight + sourceLength / 2) / sourceLength;
        share.weights.push_back(static_cast<Weight>(upTo - given));
        given = upTo;
    }
    return share;
}

// Where a side grows, a blend of the two source pixels around the destination pixel's centre, which lies at
// ((2 index + 1) S - D) / 2D source pixels.
Share linearShare(int64_t index, int64_t sourceLength, int64_t length) {
    const int64_t position = std::max<int64_t>((2 * index + 1) * sourceLength - length, 0);
    const int64_t first = position / (2 * length);
    const int64_t fraction = position % (2 * length);
    const auto next = static_cast<Weight>((fraction * kWholeWeight + length) / (2 * length));
    if (first + 1 >= sourceLength) return {static_cast<int>(sourceLength - 1), {kWhole}};
    if (next == 0) return {static_cast<int>(first), {kWhole}};
    return {static_cast<int>(first), {static_cast<Weight>(kWhole - next), next}};
}

Taps tapsAlong(int sourceLength, int length) {
    std::vector<Share> shares;
    shares.reserve(length);
    for (int i = 0; i < length; ++i) {
        shares.push_back(sourceLength > length ? areaShare(i, sourceLength, length)
                                               : linearShare(i, sourceLength, length));
    }
    Taps taps;
    for (const Share& share : shares) taps.count = std::max(taps.count, static_cast<int>(share.weights.size()));
    taps.first.reserve(length);
    taps.weights.assign(static_cast<size_t>(length) * taps.count, 0);
    for (size_t i = 0; i < shares.size(); ++i) {
        // Moved back where the padding would run past the last source pixel.
        const int first = std::min(shares[i].first, sourceLength - taps.count);
        taps.first.push_back(first);
        std::ranges::copy(shares[i].weights, taps.weights.begin() + i * taps.count + (shares[i].first - first));
    }
    return taps;
}

// The source rows of one destination row blended into one row of the source's width, keeping kCarriedBits more. The
// same weight runs along a whole row, so this loop is done many channels at a step.
TERVYN_WIDER_VECTORS void blendRows(const uint8_t* from, ptrdiff_t stride, int first, const Weight* weights, int count,
                                    std::vector<uint32_t>& sums, std::vector<uint16_t>& blended) {
    std::ranges::fill(sums, 1u << (kFirstPassShift - 1));
    const size_t length = sums.size();
    uint32_t* sum = sums.data();
    for (int k = 0; k < count; ++k) {
        const uint32_t weight = weights[k];
        if (weight == 0) continue;
        const uint8_t* row = from + (first + k) * stride;
        for (size_t i = 0; i < length; ++i) sum[i] += weight * row[i];
    }
    uint16_t* out = blended.data();
    for (size_t i = 0; i < length; ++i) out[i] = static_cast<uint16_t>(sum[i] >> kFirstPassShift);
}

// The four channels of a pixel, added up together.
using ChannelSums = uint32_t __attribute__((vector_size(4 * sizeof(uint32_t))));
using CarriedPixel = uint16_t __attribute__((vector_size(4 * sizeof(uint16_t))));
using Pixel = uint8_t __attribute__((vector_size(4)));
static_assert(sizeof(Pixel) == kBytesPerPixel);

// The blended row along its length.
TERVYN_WIDER_VECTORS void scaleRow(const uint16_t* row, const Taps& columns, uint8_t* to) {
    constexpr uint32_t kHalf = 1u << (kSecondPassShift - 1);
    const int count = columns.count;
    const size_t length = columns.first.size();
    const int* firsts = columns.first.data();
    for (size_t x = 0; x < length; ++x, to += kBytesPerPixel) {
        ChannelSums sums = {kHalf, kHalf, kHalf, kHalf};
        const uint16_t* pixel = row + static_cast<ptrdiff_t>(firsts[x]) * kBytesPerPixel;
        const Weight* weights = columns.of(x);
        for (int k = 0; k < count; ++k, pixel += kBytesPerPixel) {
            CarriedPixel carried;
            std::memcpy(&carried, pixel, sizeof carried);
            sums += __builtin_convertvector(carried, ChannelSums) * uint32_t{weights[k]};
        }
        const Pixel scaled = __builtin_convertvector(sums >> kSecondPassShift, Pixel);
        std::memcpy(to, &scaled, sizeof scaled);
    }
}

void copyPixels(const uint8_t* from, PixelRows fromRows, uint8_t* to, PixelRows toRows) {
    const size_t row = static_cast<size_t>(toRows.size.width) * kBytesPerPixel;
    for (int y = 0; y < toRows.size.height; ++y) std::memcpy(to + y * toRows.stride, from + y * fromRows.stride, row);
}

}  // namespace

void scalePixels(const uint8_t* from, PixelRows fromRows, uint8_t* to, PixelRows toRows) {
    if (fromRows.size == toRows.size) return copyPixels(from, fromRows, to, toRows);
    if (shrinkExactly(from, fromRows, to, toRows)) return;
    const Taps columns = tapsAlong(fromRows.size.width, toRows.size.width);
    const Taps lines = tapsAlong(fromRows.size.height, toRows.size.height);
    const size_t rowLength = static_cast<size_t>(fromRows.size.width) * kBytesPerPixel;
    std::vector<uint32_t> sums(rowLength);
    std::vector<uint16_t> blended(rowLength);
    for (int y = 0; y < toRows.size.height; ++y) {
        blendRows(from, fromRows.stride, lines.first[y], lines.of(y), lines.count, sums, blended);
        scaleRow(blended.data(), columns, to + y * toRows.stride);
    }
}

}  // namespace tervyn
