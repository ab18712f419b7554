#include "render/base/exact_shrink.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

#include "platform/wider_vectors.h"

namespace tervyn {
namespace {

// Where each side shrinks from `sourceParts` to `parts` (below), a destination pixel covers sourceParts across times
// sourceParts down cells of 1 / parts of a source pixel each. For up to this many cells of at most 255, their sum
// plus half their number stays within sixteen bits.
constexpr int64_t kMostCells = 256;
// Dividing a sum by the number of cells is done as a multiplication, by this many bits of the reciprocal; a sum times
// it stays within 32 bits, and its error stays far below half a level.
constexpr int kReciprocalBits = 23;
// How many source pixels a piece of a row takes at most, where the passes go by pieces.
constexpr int64_t kPiecePixels = 256;

// A side's sizes, reduced to the smallest whole numbers in the same ratio.
struct Ratio {
    int64_t sourceParts = 0;
    int64_t parts = 0;
};

constexpr Ratio ratioOf(int sourceLength, int length) {
    const int64_t common = std::gcd(sourceLength, length);
    return {sourceLength / common, length / common};
}

// Destination pixel i along a side covers cells i * sourceParts to (i + 1) * sourceParts, where a source pixel is
// `parts` cells: each source pixel's weight is the whole number of its cells inside, and they add up to sourceParts.
// Every pixel gets `count` weights, those past its area zero, moved back where they would pass the last source pixel.
struct WholeTaps {
    std::vector<int> first;
    std::vector<uint16_t> weights;
    int count = 0;

    const uint16_t* of(size_t index) const { return weights.data() + index * count; }
};

// The source pixels that destination pixel `index` covers at least in part: from `first` to before `end`.
constexpr std::pair<int64_t, int64_t> coveredBy(int64_t index, Ratio ratio) {
    const int64_t from = index * ratio.sourceParts;
    return {from / ratio.parts, (from + ratio.sourceParts + ratio.parts - 1) / ratio.parts};
}

WholeTaps wholeTapsAlong(int sourceLength, int length, Ratio ratio) {
    WholeTaps taps;
    // The pattern of weights repeats after `parts` pixels.
    for (int64_t i = 0; i < std::min<int64_t>(ratio.parts, length); ++i) {
        const auto [first, end] = coveredBy(i, ratio);
        taps.count = std::max(taps.count, static_cast<int>(end - first));
    }
    taps.first.reserve(length);
    taps.weights.assign(static_cast<size_t>(length) * taps.count, 0);
    for (int64_t i = 0; i < length; ++i) {
        const int64_t from = i * ratio.sourceParts;
        const int64_t to = from + ratio.sourceParts;
        const auto [pixel, end] = coveredBy(i, ratio);
        const int first = static_cast<int>(std::min<int64_t>(pixel, sourceLength - taps.count));
        taps.first.push_back(first);
        uint16_t* weights = taps.weights.data() + i * taps.count;
        for (int64_t p = pixel; p < end; ++p) {
            weights[p - first] =
                static_cast<uint16_t>(std::min((p + 1) * ratio.parts, to) - std::max(p * ratio.parts, from));
        }
    }
    return taps;
}

// The weighted sum of a fixed number of source rows, channel by channel, written out so that the sums stay in
// registers. Local copies of the rows and weights let the compiler see that the sums overwrite neither.
template <size_t... Tap>
[[gnu::always_inline]] inline void addRows(const uint8_t* const* rowsOf, const uint16_t* weightsOf, size_t length,
                                           uint16_t* __restrict sums, std::index_sequence<Tap...> /*taps*/) {
    const uint8_t* const rows[] = {rowsOf[Tap]...};
    const uint16_t weights[] = {weightsOf[Tap]...};
    for (size_t i = 0; i < length; ++i) sums[i] = static_cast<uint16_t>(((weights[Tap] * rows[Tap][i]) + ...));
}

TERVYN_WIDER_VECTORS void sumRows(const uint8_t* const* rows, const uint16_t* weights, int count, size_t length,
                                  uint16_t* __restrict sums) {
    switch (count) {
        case 1: return addRows(rows, weights, length, sums, std::make_index_sequence<1>());
        case 2: return addRows(rows, weights, length, sums, std::make_index_sequence<2>());
        case 3: return addRows(rows, weights, length, sums, std::make_index_sequence<3>());
        case 4: return addRows(rows, weights, length, sums, std::make_index_sequence<4>());
        default: break;
    }
    std::fill_n(sums, length, 0);
    for (int k = 0; k < count; ++k) {
        const uint8_t* row = rows[k];
        const uint16_t weight = weights[k];
        for (size_t i = 0; i < length; ++i) sums[i] = static_cast<uint16_t>(sums[i] + weight * row[i]);
    }
}

// The four sixteen-bit sums of a pixel side by side in one number: no channel's sum, nor any part of it, reaches
// past sixteen bits, so one multiplication and one addition weigh all four.
using PixelSums = uint64_t;

template <size_t... Tap>
[[gnu::always_inline]] inline void addColumns(const uint16_t* rowSums, const WholeTaps& columns,
                                              uint16_t* __restrict sums, std::index_sequence<Tap...> /*taps*/) {
    constexpr size_t kCount = sizeof...(Tap);
    const size_t length = columns.first.size();
    const int* firsts = columns.first.data();
    const uint16_t* weights = columns.weights.data();
    for (size_t x = 0; x < length; ++x, weights += kCount) {
        const uint16_t* pixel = rowSums + static_cast<size_t>(firsts[x]) * kBytesPerPixel;
        PixelSums cells[kCount];
        std::memcpy(cells, pixel, sizeof cells);
        const PixelSums sum = ((weights[Tap] * cells[Tap]) + ...);
        std::memcpy(sums + x * kBytesPerPixel, &sum, sizeof sum);
    }
}

void sumColumns(const uint16_t* rowSums, const WholeTaps& columns, uint16_t* __restrict sums) {
    switch (columns.count) {
        case 1: return addColumns(rowSums, columns, sums, std::make_index_sequence<1>());
        case 2: return addColumns(rowSums, columns, sums, std::make_index_sequence<2>());
        case 3: return addColumns(rowSums, columns, sums, std::make_index_sequence<3>());
        case 4: return addColumns(rowSums, columns, sums, std::make_index_sequence<4>());
        default: break;
    }
    const size_t length = columns.first.size();
    for (size_t x = 0; x < length; ++x) {
        const uint16_t* pixel = rowSums + static_cast<size_t>(columns.first[x]) * kBytesPerPixel;
        const uint16_t* weights = columns.of(x);
        PixelSums sum = 0;
        for (int k = 0; k < columns.count; ++k, pixel += kBytesPerPixel) {
            PixelSums cell;
            std::memcpy(&cell, pixel, sizeof cell);
            sum += weights[k] * cell;
        }
        std::memcpy(sums + x * kBytesPerPixel, &sum, sizeof sum);
    }
}

// The ratios that frames are most often read back at get the pattern of weights of one period, of `Parts` destination
// pixels from `SourceParts` source pixels, laid out by the compiler.
template <int SourceParts, int Parts>
constexpr int mostCovered() {
    int most = 0;
    for (int i = 0; i < Parts; ++i) {
        const auto [first, end] = coveredBy(i, {SourceParts, Parts});
        most = std::max(most, static_cast<int>(end - first));
    }
    return most;
}

template <int SourceParts, int Parts>
struct Period {
    static constexpr int kCount = mostCovered<SourceParts, Parts>();
    int first[Parts] = {};
    uint16_t weights[Parts][kCount] = {};

    // Whether every pixel's taps lie in its own period, so that the last one reads nothing past the row.
    constexpr bool keepsToItself() const {
        return std::ranges::all_of(first, [](int pixel) { return pixel + kCount <= SourceParts; });
    }
};

template <int SourceParts, int Parts>
constexpr Period<SourceParts, Parts> periodOf() {
    Period<SourceParts, Parts> period;
    for (int i = 0; i < Parts; ++i) {
        const int from = i * SourceParts;
        const int to = from + SourceParts;
        period.first[i] = from / Parts;
        for (int k = 0; k < period.kCount; ++k) {
            const int pixel = period.first[i] + k;
            period.weights[i][k] =
                static_cast<uint16_t>(std::max(0, std::min((pixel + 1) * Parts, to) - std::max(pixel * Parts, from)));
        }
    }
    return period;
}

template <int SourceParts, int Parts>
[[gnu::always_inline]] inline void shrinkColumnsBy(const uint16_t* rowSums, size_t periods, uint16_t* __restrict sums) {
    constexpr Period<SourceParts, Parts> kPeriod = periodOf<SourceParts, Parts>();
    static_assert(kPeriod.keepsToItself());
    for (size_t p = 0; p < periods; ++p) {
        const uint16_t* from = rowSums + p * SourceParts * kBytesPerPixel;
        uint16_t* out = sums + p * Parts * kBytesPerPixel;
#pragma GCC unroll 8
        for (int i = 0; i < Parts; ++i) {
#pragma GCC unroll 4
            for (int channel = 0; channel < kBytesPerPixel; ++channel) {
                uint16_t sum = 0;
#pragma GCC unroll 8
                for (int k = 0; k < kPeriod.kCount; ++k) {
                    sum = static_cast<uint16_t>(sum + kPeriod.weights[i][k] *
                                                          from[(kPeriod.first[i] + k) * kBytesPerPixel + channel]);
                }
                out[i * kBytesPerPixel + channel] = sum;
            }
        }
    }
}

constexpr bool isCommonRatio(Ratio ratio) {
    return (ratio.parts == 1 && ratio.sourceParts >= 2 && ratio.sourceParts <= 4) ||
           (ratio.parts == 2 && ratio.sourceParts == 3);
}

// Returns false, and writes nothing, for a ratio that is not among them.
TERVYN_WIDER_VECTORS bool sumColumnsByCommonRatio(const uint16_t* rowSums, Ratio ratio, size_t length,
                                                  uint16_t* __restrict sums) {
    const size_t periods = length / ratio.parts;
    switch (ratio.sourceParts * 8 + ratio.parts) {
        case 2 * 8 + 1: shrinkColumnsBy<2, 1>(rowSums, periods, sums); return true;
        case 3 * 8 + 1: shrinkColumnsBy<3, 1>(rowSums, periods, sums); return true;
        case 3 * 8 + 2: shrinkColumnsBy<3, 2>(rowSums, periods, sums); return true;
        case 4 * 8 + 1: shrinkColumnsBy<4, 1>(rowSums, periods, sums); return true;
        default: return false;
    }
}

// Each sum over its number of cells, rounded to the nearest level.
TERVYN_WIDER_VECTORS void divide(const uint16_t* sums, size_t length, uint32_t reciprocal, uint8_t* __restrict to) {
    constexpr uint32_t kHalf = uint32_t{1} << (kReciprocalBits - 1);
    for (size_t i = 0; i < length; ++i) to[i] = static_cast<uint8_t>((sums[i] * reciprocal + kHalf) >> kReciprocalBits);
}

// The same in sixteen bits, for a number of cells whose reciprocal sixteen bits hold well enough: what it adds to a
// quotient stays below `kShortSlack` of a level.
constexpr int64_t kShortSlack = 64;

constexpr uint16_t shortReciprocalOf(int64_t cells) {
    constexpr int64_t kOne = int64_t{1} << 16;
    // A sum plus half the cells is at most this many cells' worth.
    constexpr int64_t kMostQuotient = 256;
    const int64_t reciprocal = (kOne + cells - 1) / cells;
    // The quotient comes out larger by at most kMostQuotient times excess / 2^16.
    const int64_t excess = reciprocal * cells - kOne;
    return reciprocal < kOne && excess * kMostQuotient * kShortSlack < kOne ? static_cast<uint16_t>(reciprocal) : 0;
}

TERVYN_WIDER_VECTORS void divideShort(const uint16_t* sums, size_t length, uint16_t half, uint16_t reciprocal,
                                      uint8_t* __restrict to) {
    for (size_t i = 0; i < length; ++i)
        to[i] = static_cast<uint8_t>((static_cast<uint32_t>(static_cast<uint16_t>(sums[i] + half)) * reciprocal) >> 16);
}

}  // namespace

bool shrinkExactly(const uint8_t* from, PixelRows fromRows, uint8_t* to, PixelRows toRows) {
    const PixelSize source = fromRows.size;
    const PixelSize size = toRows.size;
    if (source.width < size.width || source.height < size.height) return false;
    const Ratio across = ratioOf(source.width, size.width);
    const Ratio down = ratioOf(source.height, size.height);
    const int64_t cells = across.sourceParts * down.sourceParts;
    if (cells > kMostCells) return false;

    const WholeTaps columns = wholeTapsAlong(source.width, size.width, across);
    const WholeTaps lines = wholeTapsAlong(source.height, size.height, down);
    const auto reciprocal = static_cast<uint32_t>(((int64_t{1} << kReciprocalBits) + cells / 2) / cells);
    const uint16_t shortReciprocal = shortReciprocalOf(cells);
    // A common ratio's passes go a piece of whole periods at a time, so that its sums stay in the nearest cache.
    const auto periods = static_cast<size_t>(size.width / across.parts);
    const size_t piece = isCommonRatio(across) ? std::max<size_t>(1, kPiecePixels / across.sourceParts) : periods;
    std::vector<uint16_t> rowSums(std::min(periods, piece) * across.sourceParts * kBytesPerPixel);
    std::vector<uint16_t> sums(std::min(periods, piece) * across.parts * kBytesPerPixel);
    std::vector<const uint8_t*> rows(lines.count);
    for (int y = 0; y < size.height; ++y) {
        uint8_t* const line = to + y * toRows.stride;
        for (size_t first = 0; first < periods; first += piece) {
            const size_t count = std::min(piece, periods - first);
            for (int k = 0; k < lines.count; ++k) {
                rows[k] = from + (lines.first[y] + k) * fromRows.stride + first * across.sourceParts * kBytesPerPixel;
            }
            sumRows(rows.data(), lines.of(y), lines.count, count * across.sourceParts * kBytesPerPixel, rowSums.data());
            if (!sumColumnsByCommonRatio(rowSums.data(), across, count * across.parts, sums.data()))
                sumColumns(rowSums.data(), columns, sums.data());
            const size_t length = count * across.parts * kBytesPerPixel;
            uint8_t* const out = line + first * across.parts * kBytesPerPixel;
            if (shortReciprocal != 0) {
                divideShort(sums.data(), length, static_cast<uint16_t>(cells / 2), shortReciprocal, out);
            } else {
                divide(sums.data(), length, reciprocal, out);
            }
        }
    }
    return true;
}

}  // namespace tervyn
