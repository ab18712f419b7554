/*
 * Copies a decoded frame from CUDA device memory into an OpenGL texture on the GPU. `textureOf`
 * loads the driver on first need, picks the texture for the frame's key and size, makes the
 * frame's context current, registers the texture with CUDA and lets `copyInto` map, copy and unmap
 * it. The texture must exist before it can be registered, and be registered before it can be
 * mapped.
 */
#include "pipeline/cuda/cuda_interop.h"

#include "core/log.h"
#include "platform/clock.h"

namespace tervyn {
namespace {

constexpr unsigned kRegisterFlags = 1;
constexpr int64_t kAlwaysReportMs = -1;
constexpr int64_t kSlowMapMs = 3;

// Makes the decoder's context current for a while, and then the one that was current before.
class CurrentContext {
public:
    CurrentContext(const CudaDriver& driver, void* context)
        : driver_(driver), pushed_(context && driver.pushContext(context) == 0) {}
    CurrentContext(const CurrentContext&) = delete;
    CurrentContext& operator=(const CurrentContext&) = delete;
    ~CurrentContext() {
        void* popped = nullptr;
        // Pops just what was pushed: after a null context or a failed push, a pop would take away
        // a context that belongs to someone else.
        if (pushed_) driver_.popContext(&popped);
    }

private:
    const CudaDriver& driver_;
    bool pushed_;
};

// Makes a driver call and prints its duration when that is above `reportAboveMs`. True when it succeeded.
template <typename Call>
bool timed(const char* name, int64_t reportAboveMs, Call call) {
    const int64_t startMs = QZGetSystemTimeMs();
    const int result = call();
    const long long spentMs = QZGetSystemTimeMs() - startMs;
    if (spentMs > reportAboveMs) QZLogPrint(SdkLogLevel::Debug, "%s time:%lld\n", name, spentMs);
    return result == 0;
}

}  // namespace

CudaInterop::~CudaInterop() {
    // Runs before the members are destroyed, so a texture is still alive when its registration
    // goes.
    for (const Surface& surface : surfaces_) {
        if (surface.registration) driver_->unregisterResource(surface.registration);
    }
}

CudaInterop::Surface* CudaInterop::surfaceFor(const HardwareFrame& frame) {
    const PixelSize size{frame.width, frame.height};
    for (Surface& surface : surfaces_) {
        if (surface.key == frame.key && surface.texture.size() == size) return &surface;
    }
    Surface surface{frame.key};
    if (!surface.texture.upload(TexelFormat::Rgba, size, nullptr)) return nullptr;
    // A list never moves its elements, so this pointer stays good while later surfaces are added.
    return &surfaces_.emplace_back(std::move(surface));
}

void CudaInterop::copyInto(Surface& surface, const HardwareFrame& frame) const {
    const CudaDriver& cuda = *driver_;
    void** resource = &surface.registration;
    if (!timed("cuGraphicsMapResources", kSlowMapMs, [&] { return cuda.mapResources(1, resource, nullptr); })) return;

    // Packed rows make the pitch equal to the row width: 1920 pixels of four bytes give 7680 for
    // both.
    const size_t rowBytes = PixelSize{frame.width, 1}.byteCount();
    CudaCopy2D copy{.source = {.memoryType = CudaMemoryType::Device, .device = frame.devicePixels, .pitch = rowBytes},
                    .destination = {.memoryType = CudaMemoryType::Array},
                    .widthInBytes = rowBytes,
                    .height = static_cast<size_t>(frame.height)};
    if (timed("cuGraphicsSubResourceGetMappedArray", 0,
              [&] { return cuda.getMappedArray(&copy.destination.array, *resource, 0, 0); })) {
        timed("cuMemcpy2D", 0, [&] { return cuda.copy2D(&copy); });
    }
    // Runs after a failed copy too, since the mapping succeeded and OpenGL may not use the texture
    // while CUDA holds it mapped.
    timed("cuGraphicsUnmapResources", 0, [&] { return cuda.unmapResources(1, resource, nullptr); });
}

const Texture* CudaInterop::textureOf(const HardwareFrame& frame) {
    if (!driver_) driver_ = QZLoadCudaDriver();
    Surface* surface = driver_ ? surfaceFor(frame) : nullptr;
    if (!surface) return nullptr;

    const CurrentContext current(*driver_, frame.cudaContext);
    // Stays set once registration has succeeded; while it is null, the next frame for this surface
    // tries again.
    if (!surface->registration) {
        timed("cuGraphicsGLRegisterImage", kAlwaysReportMs, [&] {
            return driver_->registerImage(&surface->registration, surface->texture.id(), GL_TEXTURE_2D, kRegisterFlags);
        });
    }
    if (!surface->registration) return nullptr;
    copyInto(*surface, frame);
    return &surface->texture;
}

}  // namespace tervyn
