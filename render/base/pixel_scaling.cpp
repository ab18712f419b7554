#include "render/base/pixel_scaling.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tervyn {
namespace {

// Weights are fixed-point numbers of this many bits; those of one destination pixel add up to exactly 1 << kWeightBits.
constexpr int kWeightBits = 14;
constexpr int32_t kWholeWeight = 1 << kWeightBits;
// Between the passes a channel keeps this many bits below its byte.
constexpr int kCarriedBits = 8;
constexpr int kFirstPassShift = kWeightBits - kCarriedBits;
constexpr int kSecondPassShift = kWeightBits + kCarriedBits;

// The source pixels that make up one destination pixel along one side.
struct Taps {
    int first = 0;
    std::vector<int32_t> weights;
};

// Makes the weights whole numbers whose sum is exact, handing the rounding left over to the heaviest.
Taps quantized(int first, const std::vector<double>& weights) {
    double total = 0;
    for (double weight : weights) total += weight;
    Taps taps{first, {}};
    int32_t sum = 0;
    for (double weight : weights) {
        taps.weights.push_back(static_cast<int32_t>(std::lround(weight / total * kWholeWeight)));
        sum += taps.weights.back();
    }
    *std::ranges::max_element(taps.weights) += kWholeWeight - sum;
    return taps;
}

// The area of the source, from..to in source pixels, that a destination pixel covers when the side shrinks.
Taps areaTaps(double from, double to, int sourceLength) {
    const int first = static_cast<int>(std::floor(from));
    const int last = std::min(static_cast<int>(std::ceil(to)), sourceLength);
    std::vector<double> weights;
    for (int i = first; i < last; ++i) weights.push_back(std::min<double>(i + 1, to) - std::max<double>(i, from));
    return quantized(first, weights);
}

// The two source pixels around a destination pixel's centre when the side grows.
Taps linearTaps(double centre, int sourceLength) {
    const double clamped = std::clamp(centre, 0.0, sourceLength - 1.0);
    const int first = std::min(static_cast<int>(clamped), sourceLength - 1);
    const double fraction = clamped - first;
    if (first + 1 >= sourceLength || fraction == 0) return quantized(first, {1.0});
    return quantized(first, {1 - fraction, fraction});
}

std::vector<Taps> tapsAlong(int sourceLength, int length) {
    const double step = static_cast<double>(sourceLength) / length;
    std::vector<Taps> taps;
    taps.reserve(length);
    for (int i = 0; i < length; ++i) {
        taps.push_back(sourceLength > length ? areaTaps(i * step, (i + 1) * step, sourceLength)
                                             : linearTaps((i + 0.5) * step - 0.5, sourceLength));
    }
    return taps;
}

// One source row along its length, into channels that keep kCarriedBits more.
void scaleRow(const uint8_t* row, const std::vector<Taps>& columns, std::vector<uint16_t>& scaled) {
    scaled.resize(columns.size() * kBytesPerPixel);
    uint16_t* out = scaled.data();
    for (const Taps& taps : columns) {
        constexpr uint32_t kHalf = 1u << (kFirstPassShift - 1);
        uint32_t sums[kBytesPerPixel] = {kHalf, kHalf, kHalf, kHalf};
        const uint8_t* pixel = row + taps.first * kBytesPerPixel;
        for (const int32_t weight : taps.weights) {
            const auto factor = static_cast<uint32_t>(weight);
            sums[0] += factor * pixel[0];
            sums[1] += factor * pixel[1];
            sums[2] += factor * pixel[2];
            sums[3] += factor * pixel[3];
            pixel += kBytesPerPixel;
        }
        for (const uint32_t sum : sums) *out++ = static_cast<uint16_t>(sum >> kFirstPassShift);
    }
}

void addWeighted(int32_t weight, const std::vector<uint16_t>& scaled, std::vector<uint32_t>& sums) {
    const auto factor = static_cast<uint32_t>(weight);
    // A pixel at a time, which the compiler can do in one step.
    for (size_t i = 0; i < sums.size(); i += kBytesPerPixel) {
        sums[i] += factor * scaled[i];
        sums[i + 1] += factor * scaled[i + 1];
        sums[i + 2] += factor * scaled[i + 2];
        sums[i + 3] += factor * scaled[i + 3];
    }
}

// Source rows scaled along their length, each once: a row is kept only while the next destination row needs it, so
// that memory stays at a few rows however far a side shrinks.
class ScaledRows {
public:
    ScaledRows(const uint8_t* from, ptrdiff_t stride, const std::vector<Taps>& columns)
        : from_(from), stride_(stride), columns_(columns) {}

    // Row `index`, valid until the next call. `kept` is the first row that the next destination row needs.
    const std::vector<uint16_t>& row(int index, int kept) {
        std::erase_if(rows_, [&](const Row& row) { return row.index < kept && row.index < index; });
        for (const Row& row : rows_) {
            if (row.index == index) return row.scaled;
        }
        scaleRow(from_ + index * stride_, columns_, scratch_);
        if (index < kept) return scratch_;
        rows_.push_back({index, scratch_});
        return rows_.back().scaled;
    }

private:
    struct Row {
        int index;
        std::vector<uint16_t> scaled;
    };

    const uint8_t* from_;
    ptrdiff_t stride_;
    const std::vector<Taps>& columns_;
    std::vector<Row> rows_;
    std::vector<uint16_t> scratch_;
};

}  // namespace

void scalePixels(const uint8_t* from, PixelRows fromRows, uint8_t* to, PixelRows toRows) {
    const std::vector<Taps> columns = tapsAlong(fromRows.size.width, toRows.size.width);
    const std::vector<Taps> lines = tapsAlong(fromRows.size.height, toRows.size.height);
    ScaledRows rows(from, fromRows.stride, columns);
    std::vector<uint32_t> sums(columns.size() * kBytesPerPixel);
    for (int y = 0; y < toRows.size.height; ++y) {
        const Taps& taps = lines[y];
        // Each destination row starts no higher in the source than the one above it.
        const int kept = y + 1 < toRows.size.height ? lines[y + 1].first : fromRows.size.height;
        std::ranges::fill(sums, 1u << (kSecondPassShift - 1));
        for (size_t i = 0; i < taps.weights.size(); ++i) {
            addWeighted(taps.weights[i], rows.row(taps.first + static_cast<int>(i), kept), sums);
        }
        uint8_t* out = to + y * toRows.stride;
        for (size_t i = 0; i < sums.size(); ++i) out[i] = static_cast<uint8_t>(sums[i] >> kSecondPassShift);
    }
}

}  // namespace tervyn
