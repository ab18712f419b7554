// What a preview tells its host about the captions of a frame.

#include "captions/caption_list.h"
#include "captions/caption_pass.h"
#include "captions/layout/caption_size.h"
#include "core/log.h"
#include "core/numeric.h"
#include "platform/text.h"
#include "render/context/opengl_ctx.h"

namespace tervyn {
namespace {

// Fractions of the frame.
Size shownSize(const Caption& caption, PixelSize frame) {
    const Size size = inFractions(caption.measuredSize, frame);
    return {size.width * caption.param.fScale, size.height * caption.param.fScale};
}

QZDrawElement drawElementOf(const Caption& caption, PixelSize frame) {
    const Size size = shownSize(caption, frame);
    QZDrawElement element{.kind = caption.layer.level, .rotation = truncated<int32_t>(caption.param.fAngle)};
    setFieldText(element.tag, caption.tag);
    element.left = caption.param.fCenterX - size.width / 2;
    element.top = caption.param.fCenterY - size.height / 2;
    element.right = element.left + size.width;
    element.bottom = element.top + size.height;
    return element;
}

// An earlier report of the same frame may have made the host delete this caption or replace its callback.
void reportSize(const OpenglCtx& ctx, const Caption& caption, PixelSize frame) {
    constexpr const char* kFunction = "QZCheckCaptionSizeChange";
    std::unique_lock lock(caption.mutex);
    const QZCaptionSizeCallback callback = caption.released ? nullptr : caption.sizeCallback;
    void* user = caption.sizeCallbackUser;
    const Vec2 center{caption.param.fCenterX, caption.param.fCenterY};
    const Size size = shownSize(caption, frame);
    QZLogPrint(SdkLogLevel::Info, "%s(%p) cbSizeChange start pCaptionList:%p stretchSize(%.3f %.3f) scale:%.3f\n",
               kFunction, address(ctx), address(caption), caption.measuredSize.width, caption.measuredSize.height,
               caption.param.fScale);
    lock.unlock();
    if (callback) callback(center.x, center.y, size.width, size.height, user);
    QZLogPrint(SdkLogLevel::Info, "%s(%p) cbSizeChange end pCaptionList:%p \n", kFunction, address(ctx),
               address(caption));
}

}  // namespace

std::vector<QZDrawElement> captionDrawElements(const OpenglCtx& ctx) {
    const PixelSize frame = ctx.captions->layoutFrame(ctx.outputSize);
    std::vector<QZDrawElement> elements;
    ctx.captions->forEach([&](const std::shared_ptr<Caption>& caption) {
        if (!caption->tag.empty() && caption->holds(ctx.frameTime)) elements.push_back(drawElementOf(*caption, frame));
    });
    return elements;
}

std::vector<std::function<void()>> QZCheckCaptionSizeChange(OpenglCtx& ctx) {
    const PixelSize frame = ctx.captions->layoutFrame(ctx.outputSize);
    std::vector<std::function<void()>> reports;
    ctx.captions->forEach([&](const std::shared_ptr<Caption>& caption) {
        const float scale = caption->param.fScale;
        const bool same = caption->measuredSize == caption->reportedSize && scale == caption->reportedScale;
        if (same || !isPositive(caption->measuredSize) || std::isnan(scale)) return;
        caption->reportedSize = caption->measuredSize;
        caption->reportedScale = scale;
        reports.emplace_back([&ctx, caption, frame] { reportSize(ctx, *caption, frame); });
    });
    return reports;
}

}  // namespace tervyn
