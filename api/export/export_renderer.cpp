#include "api/export/export_renderer.h"

#include "api/guard.h"
#include "api/project/playback_state.h"
#include "tervyn_base/slide.h"

namespace tervyn {
namespace {

// The project is not looked up: it outlives its slide, and an export that is being destroyed is stopped, not failed.
int32_t QZEditMediaFrameCallback(FrameInfo* frame, const ElementKind* pixelFormat, int32_t width, int32_t height,
                                 uint8_t* pixels, void* user) {
    if (!user || !pixelFormat) return invalidError();
    return guarded([&] {
        auto& project = *static_cast<VirtualVideoObj*>(user);
        const auto object = exportOf(project).renderThread.object();
        if (!object) return errorCode(ErrorKind::GlContext);
        publishLayerLimits(project, *object);
        const bool mayBeI420 = *pixelFormat == ElementKind::RgbaOrI420;
        const bool rgba = mayBeI420 || *pixelFormat == ElementKind::Rgba;
        return QZRenderEncodeFrame(*object, frame, width, height, rgba ? ReadBackFormat::Rgba : ReadBackFormat::Bgra,
                                   pixels, mayBeI420);
    });
}

}  // namespace

int32_t startExportRenderer(VirtualVideoObj& project) {
    RenderThread& thread = exportOf(project).renderThread;
    const PixelSize size = project.renderSize();
    if (const auto object = thread.object()) return apiOpenGLUpdateFrameSize(*object, size.width, size.height);
    apiSetEncodeCallback(project.slide, QZEditMediaFrameCallback, &project);
    // The engine opens its files and its encoder meanwhile; its first frame waits for the object.
    return thread.startBeside({
        .width = size.width,
        .height = size.height,
        .displayRatio = project.displayRatio,
        .prepare = [&project](OpenglCtx& object) { attachRenderObject(project, object); },
    });
}

}  // namespace tervyn
