/*
 * Writes a frame as I420 planes straight from stored NV12, without drawing the picture.
 * `mayGoAsI420` and `overlayOf` tell beforehand whether that can be done and which boxes need
 * pixels from a target. `writeI420` resamples luma and chroma over a backdrop whose colour
 * `backdropOf` has converted. `writeOverlay` replaces the boxes with pixels read back from the
 * target, so it has to come after that. Y, U and V lie one after the other in `frame.pixels`
 * without padding, the latter two at half the width and height.
 */
#include "pipeline/cpu/planar_export.h"

#include <GLES3/gl3.h>
#include <libyuv/convert.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "captions/caption_pass.h"
#include "doodle/doodle_list.h"
#include "pipeline/cpu/read_back.h"
#include "pipeline/cpu/row_bands.h"
#include "render/context/gl_errors.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/error_code.h"
#include "tervyn_base/frame.h"

namespace tervyn {
namespace {

constexpr int kChromaDivisor = 2;
// Weights of the picture over its backdrop, in 1 / 2^kWeightBits.
constexpr int kWeightBits = 12;
constexpr int kWholeWeight = 1 << kWeightBits;
constexpr int kByteMax = 255;

// Kept in the render object, from frame to frame.
struct OverlayPixels {
    std::vector<uint8_t> rgba;
};

// Rounds down below zero too: 5.3 gives 4, and -0.5 gives -2.
int evenBelow(float value) {
    return static_cast<int>(std::floor(value / kChromaDivisor)) * kChromaDivisor;
}

int evenAbove(float value) {
    return static_cast<int>(std::ceil(value / kChromaDivisor)) * kChromaDivisor;
}

// The pixels of `rect` that lie in the frame, grown to even edges so that each chroma sample has its four pixels.
PixelBox evenBoxInside(const Rect& rect, PixelSize frame) {
    if (rect.isEmpty()) return {};
    // A span from 5.3 to 10.2 becomes 4 to 12. Clamping `right` to no less than `left` gives a box
    // beyond the frame a width of 0. Edges clamped to the frame stay even only if its size is
    // even, which `mayGoAsI420` demands.
    const int left = std::clamp(evenBelow(rect.x), 0, frame.width);
    const int top = std::clamp(evenBelow(rect.y), 0, frame.height);
    const int right = std::clamp(evenAbove(rect.right()), left, frame.width);
    const int bottom = std::clamp(evenAbove(rect.bottom()), top, frame.height);
    return {left, top, right - left, bottom - top};
}

int weightOf(float share) {
    return static_cast<int>(std::lround(std::clamp(share, 0.0f, 1.0f) * kWholeWeight));
}

// Moves `count` samples toward `under`, keeping `weight` of each.
void blendToward(uint8_t* __restrict samples, int count, uint8_t under, int weight) {
    if (weight == kWholeWeight) return;
    for (int i = 0; i < count; ++i) {
        // Half a unit is added to round: 200 over 16 at weight 2048 gives 16 + ((184 * 2048 +
        // 2048) >> 12) = 108. Weight 0 gives `under` exactly.
        const int above = (samples[i] - under) * weight + kWholeWeight / 2;
        samples[i] = static_cast<uint8_t>(under + (above >> kWeightBits));
    }
}

uint8_t halfway(uint8_t some, uint8_t other) {
    return static_cast<uint8_t>((some + other + 1) / 2);
}

// The pairs of pixels, along one axis, that share chroma with any of `count` pixels from `first` on.
struct PairSpan {
    // Pixels 3 to 6, a `first` of 3 and a `count` of 4, touch pairs 1 to 3, so `end` is 4 and both
    // outer pairs are half covered. Without pixels the span is empty and neither flag is set.
    // `first` must not be negative, as the division rounds toward zero.
    PairSpan(int first, int count)
        : first(first / kChromaDivisor),
          end(count > 0 ? (first + count + kChromaDivisor - 1) / kChromaDivisor : first / kChromaDivisor),
          halfFirst(count > 0 && first % kChromaDivisor != 0),
          halfLast(count > 0 && (first + count) % kChromaDivisor != 0) {}

    int size() const { return end - first; }
    // How much of pair `index` the pixels cover: 1, or 1/2 at an edge that cuts a pair.
    float share(int index) const {
        // No pair is cut at both edges: an odd start and an odd end are at least two pixels apart,
        // so they cut different pairs.
        return (index == first && halfFirst) || (index == end - 1 && halfLast) ? 0.5f : 1.0f;
    }

    int first;
    int end;
    bool halfFirst;
    bool halfLast;
};

// Where the centre of each pair of `pairs` samples the stored chroma, for the chroma that stands for four pixels.
SampleGrid chromaGridOf(const SampleGrid& luma, const PairSpan& across, const PairSpan& down) {
    // A pair's centre lies half a pixel past the centre of its first pixel. For a picture at its
    // own size from pixel 0 on, pair 0 samples luma at 0.5 and, after `reducedBy`, chroma at
    // exactly 0, so stored samples are copied. If the picture starts at pixel 3, pair 1 starts at
    // pixel 2, and its centre lies half a step before the picture's first sample.
    const auto centre = [](double first, double step, int lumaFirst, int pair) {
        return first + (kChromaDivisor * pair + 0.5 - lumaFirst) * step;
    };
    const SampleGrid pairs{.to = {across.first, down.first, across.size(), down.size()},
                           .left = centre(luma.left, luma.stepX, luma.to.x, across.first),
                           .top = centre(luma.top, luma.stepY, luma.to.y, down.first),
                           .stepX = luma.stepX * kChromaDivisor,
                           .stepY = luma.stepY * kChromaDivisor};
    return pairs.reducedBy(kChromaDivisor);
}

void writeLuma(const YuvPlanes& planes, const SampleGrid& grid, const I420Backdrop& under, const PlanarExport& frame) {
    const int width = frame.size.width;
    const PixelBox& box = grid.to;
    const int weight = weightOf(under.opacity);
    forRowBands(frame.size.height, width, [&](int first, int end) {
        PlaneResampler luma(planes.luma, planes.lumaLineSize, planes.size, 1, grid);
        for (int y = first; y < end; ++y) {
            uint8_t* row = frame.pixels + ptrdiff_t{y} * width;
            if (y < box.y || y >= box.y + box.height) {
                std::memset(row, under.y, width);
                continue;
            }
            // `grid.to` has to lie inside the frame, since the margins on both sides are byte
            // counts for memset and must not be negative.
            std::memset(row, under.y, box.x);
            std::memcpy(row + box.x, luma.row(y - box.y), box.width);
            blendToward(row + box.x, box.width, under.y, weight);
            std::memset(row + box.x + box.width, under.y, width - box.x - box.width);
        }
    });
}

// One chroma plane of the frame, and the backdrop's sample in it.
struct ChromaPlane {
    uint8_t* samples;
    uint8_t under;
};

void writeChroma(const YuvPlanes& planes, const SampleGrid& grid, const I420Backdrop& under,
                 const PlanarExport& frame) {
    const PixelSize half{frame.size.width / kChromaDivisor, frame.size.height / kChromaDivisor};
    const PixelSize stored{planes.size.width / kChromaDivisor, planes.size.height / kChromaDivisor};
    const PairSpan across(grid.to.x, grid.to.width);
    const PairSpan down(grid.to.y, grid.to.height);
    const SampleGrid chroma = chromaGridOf(grid, across, down);
    // In a frame of 1920 by 1080, U starts at byte 2073600 and V 518400 bytes later.
    uint8_t* const u = frame.pixels + frame.size.area();
    const std::array<ChromaPlane, 2> outputs{{{u, under.u}, {u + half.area(), under.v}}};
    forRowBands(half.height, half.width, [&](int first, int end) {
        PlaneResampler pairs(planes.chroma, planes.chromaLineSize, stored, 2, chroma);
        for (int y = first; y < end; ++y) {
            const bool inside = y >= down.first && y < down.end;
            const uint8_t* __restrict row = inside ? pairs.row(y - down.first) : nullptr;
            // A pair of rows that the picture covers by one row gets half the opacity, while
            // columns cut at the sides are halved after the blend. A corner cut both ways thus
            // keeps a quarter of the picture's chroma at full opacity.
            const float share = inside ? under.opacity * down.share(y) : 0;
            for (size_t plane = 0; plane < outputs.size(); ++plane) {
                const ChromaPlane output = outputs[plane];
                uint8_t* __restrict to = output.samples + ptrdiff_t{y} * half.width;
                // The backdrop fills the whole row first, which leaves it standing on both sides
                // of the picture.
                std::memset(to, output.under, half.width);
                if (!inside) continue;
                for (int x = 0; x < across.size(); ++x) to[across.first + x] = row[2 * x + plane];
                blendToward(to + across.first, across.size(), output.under, weightOf(share));
                if (across.halfFirst) to[across.first] = halfway(to[across.first], output.under);
                if (across.halfLast) to[across.end - 1] = halfway(to[across.end - 1], output.under);
            }
        }
    });
}

// One part of the overlay; the frame's planes have no padding.
int32_t writePart(OpenglCtx& ctx, const FrameBufferNode& target, PixelBox box, const PlanarExport& frame) {
    std::vector<uint8_t>& rgba = ctx.state<OverlayPixels>().rgba;
    rgba.resize(box.size().byteCount());
    target.bind();
    glReadPixels(box.x, box.y, box.width, box.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // After a failed read this part of the frame is left as it was.
    if (!logGlErrors()) return invalidError();
    const int width = frame.size.width;
    const int half = width / kChromaDivisor;
    uint8_t* const luma = frame.pixels + ptrdiff_t{box.y} * width + box.x;
    // `box` has even edges, so the halving is exact: a box at 4, 6 in a frame 100 wide starts 604
    // bytes into Y and 152 into U.
    uint8_t* const u =
        frame.pixels + frame.size.area() + ptrdiff_t{box.y / kChromaDivisor} * half + box.x / kChromaDivisor;
    uint8_t* const v = u + frame.size.area() / (kChromaDivisor * kChromaDivisor);
    // libyuv names the channels from the last byte to the first.
    libyuv::ABGRToI420(rgba.data(), box.width * kBytesPerPixel, luma, width, u, half, v, half, box.width, box.height);
    return kOk;
}

}  // namespace

// The stored samples go out without a colour conversion, so their matrix and range must be those
// that libyuv gives the overlay and the backdrop, which is limited-range BT.601. The frame must
// hold exactly one element, and its size must be even because the planes halve it.
bool mayGoAsI420(const OpenglCtx& ctx, const FrameInfo& frame, const PixelDestination& destination) {
    const FrameElement* element = frame.elements;
    if (!destination.mayBeI420 || !ctx.exportsI420 || !element || element->next) return false;
    const PlanarFrame* planar = element->planar;
    return element->kind == ElementKind::Nv12 && planar && planar->matrix == ColorMatrix::Bt601 &&
           planar->range == ColorRange::Video && !element->trees && !element->userDraw && !element->grayImage &&
           !element->transitionHalf && destination.size == destination.size.even();
}

// Nullopt says that the overlay cannot be added in parts, an empty list that there is nothing to
// add.
std::optional<std::vector<PixelBox>> overlayOf(OpenglCtx& ctx, PixelSize frame) {
    if (ctx.doodles && !ctx.doodles->empty()) return std::nullopt;
    // Held until the return, so that it covers both the test of `captions` and the call that
    // measures them.
    std::scoped_lock lock(ctx.captionLock);
    if (!ctx.captions) return std::vector<PixelBox>{};
    const std::optional<std::vector<Rect>> reach = captionsReach(ctx, frame);
    if (!reach) return std::nullopt;
    std::vector<PixelBox> parts;
    size_t area = 0;
    for (const Rect& rect : *reach) {
        const PixelBox part = evenBoxInside(rect, frame);
        if (part.empty()) continue;
        parts.push_back(part);
        // Overlapping parts count twice, as each is read back and converted on its own.
        area += part.size().area();
    }
    // Drawing that much again, besides writing the planes, would cost more than drawing the frame.
    if (area >= frame.area()) return std::nullopt;
    return parts;
}

I420Backdrop backdropOf(const std::array<float, 4>& background, float opacity) {
    // Two rows of two pixels, as the encoder's conversion takes them.
    const auto channel = [](float value) {
        return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * kByteMax));
    };
    constexpr int kSide = 2;
    constexpr int kLineSize = kSide * kBytesPerPixel;
    std::array<uint8_t, kBytesPerPixel> pixel{};
    std::ranges::transform(background, pixel.begin(), channel);
    std::array<uint8_t, kSide * kLineSize> block{};
    for (size_t at = 0; at < block.size(); at += pixel.size()) std::ranges::copy(pixel, block.begin() + at);
    std::array<uint8_t, kSide * kSide> luma{};
    I420Backdrop under{.opacity = opacity};
    libyuv::ABGRToI420(block.data(), kLineSize, luma.data(), kSide, &under.u, 1, &under.v, 1, kSide, kSide);
    // The four pixels are alike, so the first luma sample stands for all. The opacity is only
    // stored here; `writeLuma` and `writeChroma` apply it.
    under.y = luma[0];
    return under;
}

void writeI420(const YuvPlanes& planes, const SampleGrid& grid, const I420Backdrop& under, const PlanarExport& frame) {
    writeLuma(planes, grid, under, frame);
    writeChroma(planes, grid, under, frame);
}

int32_t writeOverlay(OpenglCtx& ctx, const FrameBufferNode& target, const PlanarExport& frame) {
    if (!frame.overlay) return kOk;
    for (const PixelBox& part : *frame.overlay) {
        // Stops at the first error, and parts written before it stay in the frame.
        if (const int32_t result = writePart(ctx, target, part, frame); result < 0) return result;
    }
    return kOk;
}

}  // namespace tervyn
