#pragma once

#include <cstdint>
#include <vector>

#include "effects/general_program.h"
#include "pipeline/color_table.h"
#include "render/context/target_pool.h"
#include "render/context/texture.h"

namespace tervyn {

// Turns NV12 into the pixels of a target without a draw. A software renderer spends ten times as long on the same
// arithmetic, and a video at its own size is most of what most movies show. GL thread only.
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

private:
    uint32_t* pixelsFor(PixelSize size);

    bool softwareRenderer_;
    std::vector<uint32_t> pixels_;
};

}  // namespace tervyn
