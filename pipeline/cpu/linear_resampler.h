#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/pixel_size.h"

namespace tervyn {

// Where the driver's linear filter samples a picture for the pixels of a box of a target, in texel coordinates whose
// whole numbers are texel centres.
struct SampleGrid {
    PixelBox to;      // the pixels that are written
    double left = 0;  // where the centre of the box's first pixel samples
    double top = 0;
    double stepX = 1;  // texels from one pixel to the next
    double stepY = 1;
    // Whether each pixel weighs its texels down first and then across, as the driver filters a plane that was stored
    // turned by a quarter.
    bool downFirst = false;

    // The same pixels sampled from a plane with `divisor` times fewer texels on each axis.
    SampleGrid reducedBy(int divisor) const;
    // The pixels of `box` that are among these, sampled where these sample them.
    SampleGrid partIn(PixelBox box) const;
};

// For each pixel along one axis, the two texels that linear filtering weighs and the weight of the second, as the
// driver does at the edges of a texture: the outermost texel repeats.
struct AxisSamples {
    AxisSamples(double first, double step, int count, int texels);

    static constexpr int kWeightBits = 8;

    std::vector<int32_t> lower;
    std::vector<int32_t> upper;
    std::vector<int16_t> weight;  // of `upper`, in 1 / 2^kWeightBits
    // 1 or 2 when each pixel weighs its neighbours alike, texels that many further on: a picture at its own size or
    // halved, which loops without indices do faster. 0 otherwise.
    int regularStep = 0;
};

// One plane of 8-bit samples with `channels` to a texel, linearly filtered onto a grid. Like the driver, it weighs
// with 8 bits, along the axes in the grid's order, and keeps 8 bits each time, so that its pixels are within a level
// of the driver's.
class PlaneResampler {
public:
    PlaneResampler(const uint8_t* plane, int lineSize, PixelSize size, int channels, const SampleGrid& grid);

    // Row `y` of the grid, the channels of each pixel together; valid until the next call. Valid from any thread,
    // each with a resampler of its own.
    const uint8_t* row(int y);

private:
    // A row of the plane filtered across, all channels of a pixel together.
    struct Across {
        int32_t index = -1;
        std::vector<uint8_t> samples;
    };
    const uint8_t* across(int32_t index);
    void filterAcross(const uint8_t* texels, uint8_t* out) const;
    const uint8_t* downFirst(int y);

    const uint8_t* plane_;
    int lineSize_;
    int channels_;
    int width_;  // in texels
    bool downFirst_;
    AxisSamples across_;
    AxisSamples down_;
    // Whether a row filtered across is a run of the plane's own texels, which is read where it lies.
    bool copiesAcross_;
    std::array<Across, 2> rows_;  // the last two that were asked for
    std::vector<uint8_t> row_;
    std::vector<uint8_t> between_;  // two rows of the plane weighed together, when down comes first
};

}  // namespace tervyn
