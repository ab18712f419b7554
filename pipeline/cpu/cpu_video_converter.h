#pragma once

#include <cstdint>
#include <vector>

#include "effects/general_program.h"
#include "pipeline/cpu/color_table.h"
#include "pipeline/cpu/linear_resampler.h"
#include "render/context/target_pool.h"
#include "render/context/texture.h"

namespace tervyn {

// Turns NV12 into the pixels of a target without a draw, and scales pictures there. A software renderer spends ten
// times as long on the same arithmetic, and a video at its own size, or only scaled and moved, is most of what most
// movies show. GL thread only.
class CpuVideoConverter {
public:
    CpuVideoConverter();

    // False on a GPU, and for anything but two planes of even size.
    bool isFasterFor(const YuvPlanes& planes) const;

    // Puts `from` of the picture into `to` of `destination`, which has the same size and may stick out. The result is
    // within rounding of what the general program draws.
    void convert(const YuvPlanes& planes, const YuvConversion& conversion, PixelBox from,
                 const FrameBufferNode& destination, PixelBox to);
    // The same with colour filters, whose table has the pixels. 1 or an error code.
    int32_t convert(OpenglCtx& ctx, const YuvPlanes& planes, ColorTable& table, PixelBox from,
                    const FrameBufferNode& destination, PixelBox to);

    // The same for a picture that is scaled or moved by part of a pixel on its way, into `grid.to` of `destination`,
    // which lies inside it. Filtered as the driver filters both planes, the result is within rounding of the draw.
    void convert(const YuvPlanes& planes, const YuvConversion& conversion, const SampleGrid& grid,
                 const FrameBufferNode& destination);
    int32_t convert(OpenglCtx& ctx, const YuvPlanes& planes, ColorTable& table, const SampleGrid& grid,
                    const FrameBufferNode& destination);
    // Scales an opaque still in the same way.
    void scale(const StillPixels& still, const SampleGrid& grid, const FrameBufferNode& destination);

    bool isSoftwareRenderer() const { return softwareRenderer_; }
    // How many pictures were scaled here since the context began, which tests read.
    int64_t scaledPictures() const { return scaledPictures_; }

private:
    uint32_t* pixelsFor(PixelSize size);

    bool softwareRenderer_;
    int64_t scaledPictures_ = 0;
    std::vector<uint32_t> pixels_;
};

}  // namespace tervyn
