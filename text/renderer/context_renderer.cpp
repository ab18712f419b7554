#include "text/renderer/context_renderer.h"

#include <mutex>

#include "render/context/opengl_ctx.h"

namespace tervyn {
namespace {

struct LabelRendererSlot {
    ~LabelRendererSlot() {
        if (renderer) {
            renderer->releaseGLResources();
        }
    }

    std::mutex mutex;  // The render thread and the caption pre-render thread may both be the first to ask.
    AutoPtr<SDFRendererImpl> renderer;
};

}  // namespace

SDFRendererImpl* labelRendererOf(OpenglCtx& ctx) {
    LabelRendererSlot& slot = ctx.state<LabelRendererSlot>();
    const std::scoped_lock lock(slot.mutex);
    if (!slot.renderer) {
        slot.renderer = SDFRendererImpl::create(ctx.outputSize.width, ctx.outputSize.height);
    }
    return slot.renderer.get();
}

}  // namespace tervyn
