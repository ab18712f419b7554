#include "pipeline/cpu/linear_resampler.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

namespace tervyn {
namespace {

constexpr int kWhole = 1 << AxisSamples::kWeightBits;
// Below this, starting threads costs more than they save.
constexpr int64_t kPixelsPerBand = 128 * 1024;
constexpr int kMostBands = 4;

uint8_t between(int from, int to, int weight) {
    return static_cast<uint8_t>(from + (((to - from) * weight + kWhole / 2) >> AxisSamples::kWeightBits));
}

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
void filterAcross(const uint8_t* __restrict texels, const AxisSamples& across, uint8_t* __restrict out) {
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
    const auto reduced = [&](double at) { return (at + 0.5) / divisor - 0.5; };
    return {to, reduced(left), reduced(top), stepX / divisor, stepY / divisor};
}

SampleGrid SampleGrid::partIn(PixelBox box) const {
    const int left = std::max(box.x, to.x);
    const int top = std::max(box.y, to.y);
    const int right = std::max(std::min(box.x + box.width, to.x + to.width), left);
    const int bottom = std::max(std::min(box.y + box.height, to.y + to.height), top);
    return {{left, top, right - left, bottom - top},
            this->left + stepX * (left - to.x),
            this->top + stepY * (top - to.y),
            stepX,
            stepY};
}

AxisSamples::AxisSamples(double first, double step, int count, int texels) : lower(count), upper(count), weight(count) {
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<int64_t>(std::floor((first + step * i) * kWhole + 0.5));
        const int64_t below = at >> kWeightBits;
        lower[i] = static_cast<int32_t>(std::clamp<int64_t>(below, 0, texels - 1));
        upper[i] = static_cast<int32_t>(std::clamp<int64_t>(below + 1, 0, texels - 1));
        weight[i] = static_cast<int16_t>(at & (kWhole - 1));
    }
    for (const int candidate : {1, 2}) {
        bool regular = count > 0;
        for (int i = 0; i < count && regular; ++i) {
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
      across_(grid.left, grid.stepX, grid.to.width, size.width),
      down_(grid.top, grid.stepY, grid.to.height, size.height) {}

const uint8_t* PlaneResampler::across(int32_t index) {
    for (Across& row : rows_) {
        if (row.index == index) return row.samples.data();
    }
    // Rows are asked for in order, so the lower of the two held is the one to give up.
    Across& row = rows_[0].index < rows_[1].index ? rows_[0] : rows_[1];
    row.index = index;
    row.samples.resize(across_.weight.size() * channels_);
    const uint8_t* texels = plane_ + ptrdiff_t{index} * lineSize_;
    switch (channels_) {
        case 1: filterAcross<1>(texels, across_, row.samples.data()); break;
        case 2: filterAcross<2>(texels, across_, row.samples.data()); break;
        default: filterAcross<4>(texels, across_, row.samples.data()); break;
    }
    return row.samples.data();
}

const uint8_t* PlaneResampler::row(int y) {
    const uint8_t* __restrict above = across(down_.lower[y]);
    const int weight = down_.weight[y];
    if (weight == 0) return above;
    const uint8_t* __restrict below = across(down_.upper[y]);
    row_.resize(across_.weight.size() * channels_);
    uint8_t* __restrict out = row_.data();
    for (size_t i = 0, count = row_.size(); i < count; ++i) out[i] = between(above[i], below[i], weight);
    return out;
}

void forRowBands(int rows, int64_t pixelsPerRow, const std::function<void(int first, int end)>& work) {
    const int64_t wanted = rows * pixelsPerRow / kPixelsPerBand;
    const int bands = static_cast<int>(std::clamp<int64_t>(wanted, 1, kMostBands));
    const int rowsPerBand = (rows + bands - 1) / bands;
    // What a helper throws is thrown here, once all are done.
    std::vector<std::exception_ptr> failures(bands);
    {
        std::vector<std::jthread> helpers;
        int first = 0;
        for (int band = 0; first + rowsPerBand < rows; first += rowsPerBand, ++band) {
            const int end = first + rowsPerBand;
            const auto run = [&work, &failure = failures[band], first, end]() noexcept {
                try {
                    work(first, end);
                } catch (...) {
                    failure = std::current_exception();
                }
            };
            try {
                helpers.emplace_back(run);
            } catch (const std::system_error&) {
                run();  // No thread to spare: this one does the band.
            }
        }
        work(first, rows);
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
}

}  // namespace tervyn
