/*
 * Filters rows of 8-bit texels linearly in integers. The grid is first turned into two tables, one
 * per axis, that name two texels and a weight for each pixel. `PlaneResampler::row` then mixes
 * across and down in the order the grid asks for, rounding to a byte after each step. When across
 * comes first, the last two rows filtered that way are kept, which is why rows are to be asked for
 * from top to bottom.
 */
#include "pipeline/cpu/linear_resampler.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tervyn {
namespace {

constexpr int kWhole = 1 << AxisSamples::kWeightBits;

// Rounds to the nearest level, halves upward: from 10 to 20 at weight 64 gives 10 + ((640 + 128)
// >> 8) = 13, and from 20 to 10 gives 18.
uint8_t between(int from, int to, int weight) {
    return static_cast<uint8_t>(from + (((to - from) * weight + kWhole / 2) >> AxisSamples::kWeightBits));
}

// Reads `weight[0]`, so it needs at least one pixel, which a `regularStep` other than 0
// guarantees. One weight and a fixed step replace the index tables: at step 2 and weight 128, each
// pixel is the mean of its own two texels.
template <int Channels, int Step>
void filterRegularly(const uint8_t* __restrict texels, const AxisSamples& across, uint8_t* __restrict out) {
    const size_t count = across.weight.size();
    const int weight = across.weight[0];
    texels += ptrdiff_t{across.lower[0]} * Channels;
    if (weight == 0) {  // The last texel may have no neighbour to read.
        for (size_t x = 0; x < count; ++x) {
            for (int c = 0; c < Channels; ++c) out[x * Channels + c] = texels[x * Step * Channels + c];
        }
        return;
    }
    for (size_t x = 0; x < count; ++x) {
        for (int c = 0; c < Channels; ++c) {
            out[x * Channels + c] =
                between(texels[x * Step * Channels + c], texels[(x * Step + 1) * Channels + c], weight);
        }
    }
}

template <int Channels>
void filterRow(const uint8_t* __restrict texels, const AxisSamples& across, uint8_t* __restrict out) {
    if (across.regularStep == 1) return filterRegularly<Channels, 1>(texels, across, out);
    if (across.regularStep == 2) return filterRegularly<Channels, 2>(texels, across, out);
    const size_t count = across.weight.size();
    for (size_t x = 0; x < count; ++x) {
        const uint8_t* __restrict lower = texels + ptrdiff_t{across.lower[x]} * Channels;
        const uint8_t* __restrict upper = texels + ptrdiff_t{across.upper[x]} * Channels;
        for (int c = 0; c < Channels; ++c) out[x * Channels + c] = between(lower[c], upper[c], across.weight[x]);
    }
}

}  // namespace

SampleGrid SampleGrid::reducedBy(int divisor) const {
    // The half takes a position from texel centres to texel edges and back. With a divisor of 2,
    // positions 0 and 1 become -0.25 and 0.25.
    const auto reduced = [&](double at) { return (at + 0.5) / divisor - 0.5; };
    return {to, reduced(left), reduced(top), stepX / divisor, stepY / divisor, downFirst};
}

SampleGrid SampleGrid::partIn(PixelBox box) const {
    const int left = std::max(box.x, to.x);
    const int top = std::max(box.y, to.y);
    // Keeping `right` from falling below `left` gives boxes that do not meet a width of 0 instead
    // of a negative one.
    const int right = std::max(std::min(box.x + box.width, to.x + to.width), left);
    const int bottom = std::max(std::min(box.y + box.height, to.y + to.height), top);
    return {{left, top, right - left, bottom - top},
            this->left + stepX * (left - to.x),
            this->top + stepY * (top - to.y),
            stepX,
            stepY,
            downFirst};
}

AxisSamples::AxisSamples(double first, double step, int count, int texels) : lower(count), upper(count), weight(count) {
    for (int i = 0; i < count; ++i) {
        // Worked out from `i` each time, so that rounding errors do not add up. A position of
        // -0.25 becomes -64: the shift rounds down to texel -1, the mask leaves weight 192, and
        // both clamps give texel 0. The clamps need `texels` to be at least 1.
        const auto at = static_cast<int64_t>(std::floor((first + step * i) * kWhole + 0.5));
        const int64_t below = at >> kWeightBits;
        lower[i] = static_cast<int32_t>(std::clamp<int64_t>(below, 0, texels - 1));
        upper[i] = static_cast<int32_t>(std::clamp<int64_t>(below + 1, 0, texels - 1));
        weight[i] = static_cast<int16_t>(at & (kWhole - 1));
    }
    for (const int candidate : {1, 2}) {
        bool regular = count > 0;
        for (int i = 0; i < count && regular; ++i) {
            // The check of `upper` rules out pixels whose neighbour was clamped at an edge, since
            // the regular loops read the next texel without a clamp. A single pixel fits both
            // steps and ends with 2, which reads the same texels.
            regular = weight[i] == weight[0] && lower[i] == lower[0] + candidate * i &&
                      (weight[0] == 0 || upper[i] == lower[i] + 1);
        }
        if (regular) regularStep = candidate;
    }
}

PlaneResampler::PlaneResampler(const uint8_t* plane, int lineSize, PixelSize size, int channels, const SampleGrid& grid)
    : plane_(plane),
      lineSize_(lineSize),
      channels_(channels),
      width_(size.width),
      downFirst_(grid.downFirst),
      across_(grid.left, grid.stepX, grid.to.width, size.width),
      down_(grid.top, grid.stepY, grid.to.height, size.height),
      copiesAcross_(across_.regularStep == 1 && across_.weight[0] == 0) {}

const uint8_t* PlaneResampler::across(int32_t index) {
    const uint8_t* texels = plane_ + ptrdiff_t{index} * lineSize_;
    if (copiesAcross_) return texels + ptrdiff_t{across_.lower[0]} * channels_;
    for (Across& row : rows_) {
        if (row.index == index) return row.samples.data();
    }
    // Rows are asked for in order, so the lower of the two held is the one to give up.
    Across& row = rows_[0].index < rows_[1].index ? rows_[0] : rows_[1];
    // The order matters to `row` too, which still reads the row above while it fetches the one
    // below. With 3 and 4 held, asking for 5 overwrites 3 and leaves 4 where it is.
    row.index = index;
    row.samples.resize(across_.weight.size() * channels_);
    filterAcross(texels, row.samples.data());
    return row.samples.data();
}

void PlaneResampler::filterAcross(const uint8_t* texels, uint8_t* out) const {
    switch (channels_) {
        case 1: filterRow<1>(texels, across_, out); break;
        case 2: filterRow<2>(texels, across_, out); break;
        default: filterRow<4>(texels, across_, out); break;
    }
}

const uint8_t* PlaneResampler::downFirst(int y) {
    const uint8_t* __restrict above = plane_ + ptrdiff_t{down_.lower[y]} * lineSize_;
    const uint8_t* __restrict below = plane_ + ptrdiff_t{down_.upper[y]} * lineSize_;
    const int weight = down_.weight[y];
    // Mixes the full width of the plane, because `across_` counts texels from the start of a row.
    between_.resize(static_cast<size_t>(width_) * channels_);
    uint8_t* __restrict mixed = between_.data();
    for (size_t i = 0, count = between_.size(); i < count; ++i) mixed[i] = between(above[i], below[i], weight);
    row_.resize(across_.weight.size() * channels_);
    filterAcross(mixed, row_.data());
    return row_.data();
}

const uint8_t* PlaneResampler::row(int y) {
    if (downFirst_) return downFirst(y);
    const uint8_t* __restrict above = across(down_.lower[y]);
    const int weight = down_.weight[y];
    // The row may lie in the plane itself when nothing is filtered across, so it is handed out for
    // reading only.
    if (weight == 0) return above;
    const uint8_t* __restrict below = across(down_.upper[y]);
    row_.resize(across_.weight.size() * channels_);
    uint8_t* __restrict out = row_.data();
    for (size_t i = 0, count = row_.size(); i < count; ++i) out[i] = between(above[i], below[i], weight);
    return out;
}

}  // namespace tervyn
