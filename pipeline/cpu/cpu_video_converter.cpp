/*
 * Turns NV12 rows into RGBA pixels in ordinary memory and uploads them to a target's texture,
 * either by integer arithmetic or by looking each YUV triple up in a colour table. A row source,
 * unscaled or resampled, hands over luma with U and V at the same width, and a row function turns
 * that into 32-bit values in `pixels_`. This one buffer serves the conversions and the still
 * scaler alike, so each must finish its upload before the next begins. The unscaled paths clip to
 * the target first, while the scaled ones rely on a grid that already lies inside it.
 */
#include "pipeline/cpu/cpu_video_converter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#include "pipeline/cpu/linear_resampler.h"
#include "pipeline/cpu/row_bands.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

// Few enough to stay in the processor's cache between conversion and upload.
constexpr int kBandRows = 32;

// All arithmetic is on 16 bits, so that the compiler does eight or more pixels at a time. Samples carry 7 bits of
// fraction and factors 13; the upper half of their product carries 4.
constexpr int kSampleBits = 7;
constexpr int kFactorBits = 13;
constexpr int kProductBits = kSampleBits + kFactorBits - 16;
constexpr int kChromaZero = 128;
constexpr uint32_t kOpaque = 0xFF000000;
constexpr int kFourBytes = 4;

// The shift rounds down, also for negative products. A factor of 1 is 8192, so a sample of 255,
// held as 32640, gives 32640 * 8192 >> 16 = 4080, which is 255 with 4 bits of fraction.
int16_t times(int16_t sample, int16_t factor) {
    return static_cast<int16_t>((sample * factor) >> 16);
}

// Adds a half, here 8, and drops the fraction: 4080 gives 255, and 4100 gives 256, which is
// clamped to 255. The sum has to fit in 16 bits before the clamp, or the cast would wrap it.
uint16_t toByte(int product) {
    const auto rounded = static_cast<int16_t>(product + (1 << (kProductBits - 1)));
    return static_cast<uint16_t>(std::clamp<int16_t>(static_cast<int16_t>(rounded >> kProductBits), 0, 255));
}

struct Factors {
    explicit Factors(const YuvConversion& conversion)
        : black(static_cast<int16_t>(std::lround(conversion.black * (255 << kSampleBits)))),
          gain(factor(conversion.gain)),
          vInRed(factor(conversion.chromaWeights[0])),
          uInGreen(factor(conversion.chromaWeights[1])),
          vInGreen(factor(conversion.chromaWeights[2])),
          uInBlue(factor(conversion.chromaWeights[3])) {}

    static int16_t factor(float value) { return static_cast<int16_t>(std::lround(value * (1 << kFactorBits))); }

    int16_t black, gain, vInRed, uInGreen, vInGreen, uInBlue;
};

struct YuvRow {
    const uint8_t* __restrict y;
    const uint8_t* __restrict u;
    const uint8_t* __restrict v;
};

// The rows of a picture with chroma for every pixel. Like the driver's linear filtering, it weighs the nearer sample 3
// and the farther one 1, first across and then down, and rounds each time.
class FullChromaRows {
public:
    explicit FullChromaRows(const YuvPlanes& planes)
        : planes_(planes), width_(planes.size.width), row_(2 * width_), channel_(width_ / 2 + 2) {}

    // From column `x` on; valid until the next call.
    YuvRow at(int x, int y) {
        const uint8_t* __restrict nearer = widened(y / 2);
        // An odd row takes its farther sample from the next chroma row and an even one from the
        // previous: row 5 weighs chroma rows 2 and 3, row 4 weighs 2 and 1. At the top and bottom
        // edges the clamp makes both the same row. Otherwise they differ by one, hence in parity,
        // so fetching the second leaves the first in its slot.
        const uint8_t* __restrict farther =
            widened(std::clamp(y / 2 + (y % 2 ? 1 : -1), 0, planes_.size.height / 2 - 1));
        uint8_t* __restrict row = row_.data();
        for (size_t i = 0, count = row_.size(); i < count; ++i) row[i] = between(nearer[i], farther[i]);
        return {planes_.luma + ptrdiff_t{y} * planes_.lumaLineSize + x, row + x, row + width_ + x};
    }

private:
    // All of U, then all of V.
    struct Widened {
        int index = -1;
        std::vector<uint8_t> samples;
    };

    static uint8_t between(uint8_t nearer, uint8_t farther) {
        return static_cast<uint8_t>((3 * nearer + farther + 2) >> 2);
    }

    const uint8_t* widened(int index) {
        Widened& row = widened_[index % 2];
        // The exchange stores the new index and tells whether the slot held another row. Going
        // down the picture, a chroma row is widened once and then serves up to four picture rows.
        if (std::exchange(row.index, index) != index) {
            const uint8_t* pairs = planes_.chroma + ptrdiff_t{index} * planes_.chromaLineSize;
            row.samples.resize(2 * width_);
            widen(pairs, row.samples.data());
            widen(pairs + 1, row.samples.data() + width_);
        }
        return row.samples.data();
    }

    void widen(const uint8_t* __restrict everySecond, uint8_t* __restrict full) {
        const size_t count = width_ / 2;
        uint8_t* __restrict half = channel_.data();
        for (size_t i = 0; i < count; ++i) half[i + 1] = everySecond[2 * i];
        // Repeating the outermost samples spares the loop its edge cases. Chroma of 100, 200
        // becomes 100, 100, 200, 200 here and 100, 125, 175, 200 in `full`.
        half[0] = half[1];
        half[count + 1] = half[count];
        for (size_t i = 0; i < count; ++i) {
            full[2 * i] = between(half[i + 1], half[i]);
            full[2 * i + 1] = between(half[i + 1], half[i + 2]);
        }
    }

    const YuvPlanes& planes_;
    size_t width_;
    std::array<Widened, 2> widened_;  // an even chroma row and an odd one
    std::vector<uint8_t> row_;
    std::vector<uint8_t> channel_;  // with its outermost samples repeated
};

// The rows of a picture that is scaled on its way, with chroma for every pixel, filtered as the driver filters both
// planes.
class ScaledRows {
public:
    ScaledRows(const YuvPlanes& planes, const SampleGrid& grid)
        : luma_(planes.luma, planes.lumaLineSize, planes.size, 1, grid),
          chroma_(planes.chroma, planes.chromaLineSize, PixelSize{planes.size.width / 2, planes.size.height / 2}, 2,
                  grid.reducedBy(2)),
          width_(grid.to.width),
          split_(2 * width_) {}

    // Row `y` of the grid; valid until the next call.
    YuvRow at(int y) {
        const uint8_t* __restrict pairs = chroma_.row(y);
        uint8_t* __restrict u = split_.data();
        uint8_t* __restrict v = u + width_;
        for (size_t x = 0; x < width_; ++x) {
            u[x] = pairs[2 * x];
            v[x] = pairs[2 * x + 1];
        }
        return {luma_.row(y), u, v};
    }

private:
    PlaneResampler luma_;
    PlaneResampler chroma_;
    size_t width_;
    std::vector<uint8_t> split_;  // all of U, then all of V
};

void convertRow(const YuvRow row, const Factors factors, int width, uint32_t* __restrict rgba) {
    for (int x = 0; x < width; ++x) {
        const int16_t y = times(static_cast<int16_t>((row.y[x] << kSampleBits) - factors.black), factors.gain);
        const auto u = static_cast<int16_t>((row.u[x] - kChromaZero) << kSampleBits);
        const auto v = static_cast<int16_t>((row.v[x] - kChromaZero) << kSampleBits);
        const uint16_t red = toByte(y + times(v, factors.vInRed));
        const uint16_t green = toByte(y - times(u, factors.uInGreen) - times(v, factors.vInGreen));
        const uint16_t blue = toByte(y + times(u, factors.uInBlue));
        rgba[x] = static_cast<uint16_t>(red | green << 8) | static_cast<uint32_t>(blue) << 16 | kOpaque;
    }
}

// Leaves packed samples where pixels belong, so `ColorTable::lookUp` has to run over them before
// an upload.
void packRow(const YuvRow row, int width, uint32_t* __restrict samples) {
    for (int x = 0; x < width; ++x) samples[x] = ColorTable::sample(row.y[x], row.u[x], row.v[x]);
}

uint32_t swapRedAndBlue(uint32_t pixel) {
    return (pixel & 0xFF00FF00) | (pixel >> 16 & 0xFF) | (pixel & 0xFF) << 16;
}

void upload(const uint32_t* rgba, const FrameBufferNode& destination, PixelBox to) {
    bindTexture(0, destination.texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, to.x, to.y, to.width, to.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    bindTexture(0, 0);
}

// Cuts both boxes to what of `to` lies inside a target.
void keepInside(PixelSize target, PixelBox& from, PixelBox& to) {
    const int left = std::max(to.x, 0);
    const int top = std::max(to.y, 0);
    const int width = std::min(to.x + to.width, target.width) - left;
    const int height = std::min(to.y + to.height, target.height) - top;
    // `from` moves by as much as `to` is cut, so it has to be worked out before `to` is replaced:
    // a `to.x` of -10 becomes 0, and a `from.x` of 0 becomes 10. Boxes that miss the target get a
    // width or height of zero or less, hence the callers' test right after.
    from = {from.x + left - to.x, from.y + top - to.y, width, height};
    to = {left, top, width, height};
}

}  // namespace

CpuVideoConverter::CpuVideoConverter() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString returns null on an error, and a string_view must not be built from null. An
    // unknown renderer then counts as hardware.
    const std::string_view renderer = name ? name : "";
    softwareRenderer_ = renderer.starts_with("llvmpipe") || renderer.starts_with("softpipe");
}

bool CpuVideoConverter::isFasterFor(const YuvPlanes& planes) const {
    // Chroma has half as many texels of two bytes each, so both planes need at least `width` bytes
    // to a line.
    return softwareRenderer_ && planes.luma && planes.chroma && planes.size == planes.size.even() &&
           std::min(planes.lumaLineSize, planes.chromaLineSize) >= planes.size.width;
}

void CpuVideoConverter::convert(const YuvPlanes& planes, const YuvConversion& conversion, PixelBox from,
                                const FrameBufferNode& destination, PixelBox to) {
    keepInside(destination.size(), from, to);
    if (to.empty()) return;

    const Factors factors(conversion);
    FullChromaRows rows(planes);
    uint32_t* band = pixelsFor({to.width, kBandRows});
    for (int done = 0; done < to.height; done += kBandRows) {
        const int count = std::min(kBandRows, to.height - done);
        for (int row = 0; row < count; ++row) {
            convertRow(rows.at(from.x, from.y + done + row), factors, to.width, band + row * to.width);
        }
        // glTexSubImage2D has taken the pixels when it returns, so the next band can reuse the
        // buffer. A height of 70 goes up as 32, 32 and 6 rows.
        upload(band, destination, {to.x, to.y + done, to.width, count});
    }
}

int32_t CpuVideoConverter::convert(OpenglCtx& ctx, const YuvPlanes& planes, ColorTable& table, PixelBox from,
                                   const FrameBufferNode& destination, PixelBox to) {
    keepInside(destination.size(), from, to);
    if (to.empty()) return kOk;

    // Not in bands, so that all the new colours of a frame are one draw.
    FullChromaRows rows(planes);
    uint32_t* picture = pixelsFor(to.size());
    for (int y = 0; y < to.height; ++y) {
        uint32_t* row = picture + ptrdiff_t{y} * to.width;
        packRow(rows.at(from.x, from.y + y), to.width, row);
        // Pixels of new colours are filled in later, where they lie, so `pixelsFor` must not move
        // the buffer before `drawNewColors` has run.
        table.lookUp({row, row + to.width});
    }
    const int32_t result = table.drawNewColors(ctx);
    // After an error some pixels may still be raw samples, so nothing is uploaded.
    if (result > 0) upload(picture, destination, to);
    return result;
}

void CpuVideoConverter::convert(const YuvPlanes& planes, const YuvConversion& conversion, const SampleGrid& grid,
                                const FrameBufferNode& destination) {
    const Factors factors(conversion);
    uint32_t* picture = pixelsFor(grid.to.size());
    forRowBands(grid.to.height, grid.to.width, [&](int first, int end) {
        // A resampler keeps rows between calls, so each band makes its own. The bands share the
        // output buffer, which is sized beforehand because growing it would move it, and each
        // writes its own rows.
        ScaledRows rows(planes, grid);
        for (int y = first; y < end; ++y) {
            convertRow(rows.at(y), factors, grid.to.width, picture + ptrdiff_t{y} * grid.to.width);
        }
    });
    upload(picture, destination, grid.to);
    ++scaledPictures_;
}

int32_t CpuVideoConverter::convert(OpenglCtx& ctx, const YuvPlanes& planes, ColorTable& table, const SampleGrid& grid,
                                   const FrameBufferNode& destination) {
    uint32_t* picture = pixelsFor(grid.to.size());
    forRowBands(grid.to.height, grid.to.width, [&](int first, int end) {
        ScaledRows rows(planes, grid);
        for (int y = first; y < end; ++y) packRow(rows.at(y), grid.to.width, picture + ptrdiff_t{y} * grid.to.width);
    });
    // The table belongs to the GL thread and collects new samples in its own members, so the
    // look-up waits until the bands are done.
    table.lookUp({picture, picture + grid.to.size().area()});
    const int32_t result = table.drawNewColors(ctx);
    if (result > 0) {
        upload(picture, destination, grid.to);
        ++scaledPictures_;
    }
    return result;
}

void CpuVideoConverter::scale(const StillPixels& still, const SampleGrid& grid, const FrameBufferNode& destination) {
    constexpr int kChannels = 4;
    uint32_t* picture = pixelsFor(grid.to.size());
    forRowBands(grid.to.height, grid.to.width, [&](int first, int end) {
        PlaneResampler resampler(still.pixels, still.lineSize, still.size, kChannels, grid);
        for (int y = first; y < end; ++y) {
            const uint8_t* row = resampler.row(y);
            uint32_t* __restrict to = picture + ptrdiff_t{y} * grid.to.width;
            std::memcpy(to, row, size_t{kFourBytes} * grid.to.width);
            if (still.bgra) {
                // Filtering treats the four channels alike, so red and blue can change places
                // after it: 0xFF112233 becomes 0xFF332211.
                for (int x = 0; x < grid.to.width; ++x) to[x] = swapRedAndBlue(to[x]);
            }
        }
    });
    upload(picture, destination, grid.to);
    ++scaledPictures_;
}

// Grows the shared buffer but never shrinks it, so a smaller picture needs no new memory. Old
// contents stay, so callers must write each pixel they upload. A later call may move the buffer
// and leave earlier pointers dangling.
uint32_t* CpuVideoConverter::pixelsFor(PixelSize size) {
    pixels_.resize(std::max<size_t>(pixels_.size(), size.area()));
    return pixels_.data();
}

}  // namespace tervyn
