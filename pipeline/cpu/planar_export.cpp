#include "pipeline/cpu/planar_export.h"

#include <cstring>

#include "doodle/doodle_list.h"
#include "pipeline/cpu/read_back.h"
#include "pipeline/draw/caption_layers.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/frame.h"

namespace tervyn {
namespace {

constexpr int kChromaDivisor = 2;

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

}  // namespace

bool mayGoAsI420(const OpenglCtx& ctx, const FrameInfo& frame, const PixelDestination& destination) {
    const FrameElement* element = frame.elements;
    if (!destination.mayBeI420 || !ctx.exportsI420 || !element || element->next) return false;
    const PlanarFrame* planar = element->planar;
    return element->kind == ElementKind::Nv12 && planar && planar->matrix == ColorMatrix::Bt601 &&
           planar->range == ColorRange::Video && !element->trees && !element->userDraw && !element->grayImage &&
           !element->transitionHalf && destination.size == destination.size.even();
}

bool hasNothingOver(OpenglCtx& ctx) {
    return (!ctx.doodles || ctx.doodles->empty()) && sortedCaptionLayers(ctx).empty();
}

void writeI420(const YuvPlanes& planes, const SampleGrid& grid, const PlanarExport& frame) {
    writeLuma(planes, grid, frame);
    writeChroma(planes, grid, frame);
}

}  // namespace tervyn
