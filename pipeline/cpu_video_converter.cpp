/*
 * Converts NV12 to opaque RGBA in fixed point and uploads it in bands of rows. For each row, two
 * ChromaRow objects widen U and V to one sample per pixel, convertRow joins them with the luma,
 * and a full band goes to the texture with glTexSubImage2D. The constructor looks at the renderer
 * once, and isFasterFor answers from that. Ask it before convert, which relies on the even size
 * and positive line sizes without checking them.
 */
#include "pipeline/cpu_video_converter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace tervyn {
namespace {

// Few enough to stay in the processor's cache between conversion and upload.
constexpr int kBandRows = 32;

// All arithmetic is on 16 bits, so that the compiler does eight or more pixels at a time. Samples carry 7 bits of
// fraction and factors 13; the upper half of their product carries 4.
constexpr int kSampleBits = 7;
constexpr int kFactorBits = 13;
constexpr int kProductBits = kSampleBits + kFactorBits - 16;
constexpr int kChromaZero = 128 << kSampleBits;
constexpr uint32_t kOpaque = 0xFF000000;

// The product is formed in 32 bits and its upper half kept. A sample of 128 is 16384, a factor of
// 1 is 8192, and the result is 2048, which is 128 with 4 bits of fraction.
int16_t times(int16_t sample, int16_t factor) {
    return static_cast<int16_t>((sample * factor) >> 16);
}

// Adds half a unit before the shift, so 2048 becomes 2056 and then 128. Sums below black or above
// white are legal here and end at 0 or 255.
uint16_t toByte(int product) {
    const auto rounded = static_cast<int16_t>(product + (1 << (kProductBits - 1)));
    return static_cast<uint16_t>(std::clamp<int16_t>(static_cast<int16_t>(rounded >> kProductBits), 0, 255));
}

// Black is a fraction of the full range, in the scale of the samples: 16/255 becomes 2048, which
// is 16 with 7 bits of fraction. The other factors must stay below 4, because 4 times 8192 no
// longer fits 16 bits.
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

// Brings one chroma channel to full width for one row at a time. Like linear filtering, it weighs the nearer sample 3
// and the farther one 1, in both directions.
class ChromaRow {
public:
    explicit ChromaRow(int width) : half_(width / 2 + 2), full_(width) {}

    // Both rows hold the channel in every second byte.
    const int16_t* interpolate(const uint8_t* __restrict nearer, const uint8_t* __restrict farther) {
        // The two extra places hold the repeated ends. The loop below writes pixels in pairs, so
        // an even width is filled exactly.
        const size_t count = half_.size() - 2;
        int16_t* __restrict half = half_.data();
        int16_t* __restrict full = full_.data();
        for (size_t i = 0; i < count; ++i) half[i + 1] = static_cast<int16_t>(3 * nearer[2 * i] + farther[2 * i]);
        // With its neighbour repeated, the outermost pixel gets 3 + 1 parts of the same sample,
        // which leaves it as it is, and the loop needs no special case at the ends.
        half[0] = half[1];
        half[count + 1] = half[count];
        for (size_t i = 0; i < count; ++i) {
            full[2 * i] = toSample(3 * half[i + 1] + half[i]);
            full[2 * i + 1] = toSample(3 * half[i + 1] + half[i + 2]);
        }
        return full;
    }

private:
    // The weights 3 and 1, applied in both directions, add up to 16, hence the 4 bits taken off
    // the shift. Neutral chroma of 128 arrives as 2048, is shifted to 16384 and becomes 0.
    static int16_t toSample(int sixteenths) {
        return static_cast<int16_t>((sixteenths << (kSampleBits - 4)) - kChromaZero);
    }

    std::vector<int16_t> half_;  // with its outermost samples repeated
    std::vector<int16_t> full_;
};

void convertRow(const uint8_t* __restrict luma, const int16_t* __restrict u, const int16_t* __restrict v,
                const Factors factors, int width, uint32_t* __restrict rgba) {
    for (int x = 0; x < width; ++x) {
        const int16_t y = times(static_cast<int16_t>((luma[x] << kSampleBits) - factors.black), factors.gain);
        const uint16_t red = toByte(y + times(v[x], factors.vInRed));
        const uint16_t green = toByte(y - times(u[x], factors.uInGreen) - times(v[x], factors.vInGreen));
        const uint16_t blue = toByte(y + times(u[x], factors.uInBlue));
        // On a little-endian processor the bytes lie in memory as R, G, B, A, the order in which
        // the upload reads them.
        rgba[x] = static_cast<uint16_t>(red | green << 8) | static_cast<uint32_t>(blue) << 16 | kOpaque;
    }
}

// Cuts both boxes to what of `to` lies inside a target.
void keepInside(PixelSize target, PixelBox& from, PixelBox& to) {
    // A `to` that starts at x = -10 with width 100 becomes x = 0 with width 90, and `from` moves
    // 10 to the right. A box wholly outside gets a width or height of zero or less.
    const int left = std::max(to.x, 0);
    const int top = std::max(to.y, 0);
    const int width = std::min(to.x + to.width, target.width) - left;
    const int height = std::min(to.y + to.height, target.height) - top;
    from = {from.x + left - to.x, from.y + top - to.y, width, height};
    to = {left, top, width, height};
}

}  // namespace

CpuVideoConverter::CpuVideoConverter() {
    // Needs a current GL context. The name may be null, which a string_view must not be built
    // from.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view renderer = name ? name : "";
    softwareRenderer_ = renderer.starts_with("llvmpipe") || renderer.starts_with("softpipe");
}

bool CpuVideoConverter::isFasterFor(const YuvPlanes& planes) const {
    return softwareRenderer_ && planes.luma && planes.size == planes.size.even() && planes.lumaLineSize > 0 &&
           planes.chromaLineSize > 0;
}

void CpuVideoConverter::convert(const YuvPlanes& planes, const YuvConversion& conversion, PixelBox from,
                                const FrameBufferNode& destination, PixelBox to) {
    keepInside(destination.size(), from, to);
    if (to.empty()) return;

    const Factors factors(conversion);
    ChromaRow u(planes.size.width);
    ChromaRow v(planes.size.width);
    const auto chromaRow = [&](int row) {
        // Clamping repeats the first and last chroma rows where the farther row would lie outside
        // the picture.
        return planes.chroma + ptrdiff_t{std::clamp(row, 0, planes.size.height / 2 - 1)} * planes.chromaLineSize;
    };
    band_.resize(PixelSize{to.width, kBandRows}.area());
    bindTexture(0, destination.texture);
    for (int done = 0; done < to.height; done += kBandRows) {
        const int rows = std::min(kBandRows, to.height - done);
        for (int row = 0; row < rows; ++row) {
            const int y = from.y + done + row;
            const uint8_t* nearer = chromaRow(y / 2);
            // Row 5 lies in the lower half of chroma row 2 and takes row 3 as the farther one; row
            // 4 takes row 1.
            const uint8_t* farther = chromaRow(y / 2 + (y % 2 ? 1 : -1));
            convertRow(planes.luma + ptrdiff_t{y} * planes.lumaLineSize + from.x,
                       u.interpolate(nearer, farther) + from.x, v.interpolate(nearer + 1, farther + 1) + from.x,
                       factors, to.width, &band_[row * to.width]);
        }
        // GL has taken the pixels when this returns, so the next band may overwrite them.
        glTexSubImage2D(GL_TEXTURE_2D, 0, to.x, to.y + done, to.width, rows, GL_RGBA, GL_UNSIGNED_BYTE, band_.data());
    }
    bindTexture(0, 0);
}

}  // namespace tervyn
