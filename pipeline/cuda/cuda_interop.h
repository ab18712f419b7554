#pragma once

#include <cstdint>
#include <list>
#include <optional>

#include "pipeline/cuda/cuda_driver.h"
#include "render/context/texture.h"

namespace tervyn {

// What the pixels field of a hardware element points to.
struct HardwareFrame {
    int32_t width;
    int32_t height;
    void* cudaContext;
    uint64_t devicePixels;  // packed rows, four bytes a pixel
    uint64_t reserved;
    int64_t key;  // names one of the decoder's surfaces
};
static_assert(sizeof(HardwareFrame) == 40 && offsetof(HardwareFrame, key) == 32);

// Copies hardware-decoded frames into textures without leaving the GPU. Each surface of the decoder gets one texture,
// registered once and kept for the life of the render object. GL thread only.
class CudaInterop {
public:
    CudaInterop() = default;
    CudaInterop(const CudaInterop&) = delete;
    CudaInterop& operator=(const CudaInterop&) = delete;
    ~CudaInterop();

    // The texture that now holds `frame`; null without a driver, which is looked for again with the next frame.
    const Texture* textureOf(const HardwareFrame& frame);

private:
    struct Surface {
        int64_t key = 0;
        Texture texture;
        void* registration = nullptr;
    };

    Surface* surfaceFor(const HardwareFrame& frame);
    void copyInto(Surface& surface, const HardwareFrame& frame) const;

    std::optional<CudaDriver> driver_;
    std::list<Surface> surfaces_;
};

}  // namespace tervyn
