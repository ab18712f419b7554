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
#include "render/context/gl_errors.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/error_code.h"
#include "tervyn_base/frame.h"

namespace tervyn {
namespace {

constexpr int kChromaDivisor = 2;

// Kept in the render object, from frame to frame.
struct OverlayPixels {
    std::vector<uint8_t> rgba;
};

int evenBelow(float value) {
    return static_cast<int>(std::floor(value / kChromaDivisor)) * kChromaDivisor;
}

int evenAbove(float value) {
    return static_cast<int>(std::ceil(value / kChromaDivisor)) * kChromaDivisor;
}

// The pixels of `rect` that lie in the frame, grown to even edges so that each chroma sample has its four pixels.
PixelBox evenBoxInside(const Rect& rect, PixelSize frame) {
    if (rect.isEmpty()) return {};
    const int left = std::clamp(evenBelow(rect.x), 0, frame.width);
    const int top = std::clamp(evenBelow(rect.y), 0, frame.height);
    const int right = std::clamp(evenAbove(rect.right()), left, frame.width);
    const int bottom = std::clamp(evenAbove(rect.bottom()), top, frame.height);
    return {left, top, right - left, bottom - top};
}

// Where the centre of a pair of pixels samples, for the chroma that stands for four of them.
SampleGrid chromaGridOf(const SampleGrid& luma, PixelSize frame) {
    const SampleGrid pairs{.to = {0, 0, frame.width / kChromaDivisor, frame.height / kChromaDivisor},
                           .left = luma.left + luma.stepX / kChromaDivisor,
                           .top = luma.top + luma.stepY / kChromaDivisor,
                           .stepX = luma.stepX * kChromaDivisor,
                           .stepY = luma.stepY * kChromaDivisor};
    return pairs.reducedBy(kChromaDivisor);
}

void writeLuma(const YuvPlanes& planes, const SampleGrid& grid, const PlanarExport& frame) {
    const int width = frame.size.width;
    forRowBands(frame.size.height, width, [&](int first, int end) {
        PlaneResampler luma(planes.luma, planes.lumaLineSize, planes.size, 1, grid);
        for (int y = first; y < end; ++y) std::memcpy(frame.pixels + ptrdiff_t{y} * width, luma.row(y), width);
    });
}

void writeChroma(const YuvPlanes& planes, const SampleGrid& grid, const PlanarExport& frame) {
    const PixelSize half{frame.size.width / kChromaDivisor, frame.size.height / kChromaDivisor};
    const PixelSize stored{planes.size.width / kChromaDivisor, planes.size.height / kChromaDivisor};
    const SampleGrid chroma = chromaGridOf(grid, frame.size);
    uint8_t* const u = frame.pixels + frame.size.area();
    uint8_t* const v = u + half.area();
    forRowBands(half.height, half.width, [&](int first, int end) {
        PlaneResampler pairs(planes.chroma, planes.chromaLineSize, stored, 2, chroma);
        for (int y = first; y < end; ++y) {
            const uint8_t* __restrict row = pairs.row(y);
            uint8_t* __restrict uRow = u + ptrdiff_t{y} * half.width;
            uint8_t* __restrict vRow = v + ptrdiff_t{y} * half.width;
            for (int x = 0; x < half.width; ++x) {
                uRow[x] = row[2 * x];
                vRow[x] = row[2 * x + 1];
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
    if (!logGlErrors()) return invalidError();
    const int width = frame.size.width;
    const int half = width / kChromaDivisor;
    uint8_t* const luma = frame.pixels + ptrdiff_t{box.y} * width + box.x;
    uint8_t* const u =
        frame.pixels + frame.size.area() + ptrdiff_t{box.y / kChromaDivisor} * half + box.x / kChromaDivisor;
    uint8_t* const v = u + frame.size.area() / (kChromaDivisor * kChromaDivisor);
    // libyuv names the channels from the last byte to the first.
    libyuv::ABGRToI420(rgba.data(), box.width * 4, luma, width, u, half, v, half, box.width, box.height);
    return kOk;
}

}  // namespace

bool mayGoAsI420(const OpenglCtx& ctx, const FrameInfo& frame, const PixelDestination& destination) {
    const FrameElement* element = frame.elements;
    if (!destination.mayBeI420 || !ctx.exportsI420 || !element || element->next) return false;
    const PlanarFrame* planar = element->planar;
    return element->kind == ElementKind::Nv12 && planar && planar->matrix == ColorMatrix::Bt601 &&
           planar->range == ColorRange::Video && !element->trees && !element->userDraw && !element->grayImage &&
           !element->transitionHalf && destination.size == destination.size.even();
}

std::optional<std::vector<PixelBox>> overlayOf(OpenglCtx& ctx, PixelSize frame) {
    if (ctx.doodles && !ctx.doodles->empty()) return std::nullopt;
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
        area += part.size().area();
    }
    // Drawing that much again, besides writing the planes, would cost more than drawing the frame.
    if (area >= frame.area()) return std::nullopt;
    return parts;
}

void writeI420(const YuvPlanes& planes, const SampleGrid& grid, const PlanarExport& frame) {
    writeLuma(planes, grid, frame);
    writeChroma(planes, grid, frame);
}

int32_t writeOverlay(OpenglCtx& ctx, const FrameBufferNode& target, const PlanarExport& frame) {
    if (!frame.overlay) return kOk;
    for (const PixelBox& part : *frame.overlay) {
        if (const int32_t result = writePart(ctx, target, part, frame); result < 0) return result;
    }
    return kOk;
}

}  // namespace tervyn
