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

// What a report tells: the caption as it was when the elements of its frame were taken.
struct SizeReport {
    Vec2 center;
    Size size;      // fractions of the frame
    Size measured;  // pixels
    float scale;
};

// An earlier report of the same frame may have made the host delete this caption or replace its callback. A size is
// recorded as told only here, so that one whose frame never reached the host is told with the next.
void reportSize(const OpenglCtx& ctx, Caption& caption, const SizeReport& report) {
    constexpr const char* kFunction = "QZCheckCaptionSizeChange";
    std::unique_lock lock(caption.mutex);
    caption.reportedSize = report.measured;
    caption.reportedScale = report.scale;
    const QZCaptionSizeCallback callback = caption.released ? nullptr : caption.sizeCallback;
    void* user = caption.sizeCallbackUser;
    lock.unlock();
    QZLogPrint(SdkLogLevel::Info, "%s(%p) cbSizeChange start pCaptionList:%p stretchSize(%.3f %.3f) scale:%.3f\n",
               kFunction, address(ctx), address(caption), report.measured.width, report.measured.height, report.scale);
    if (callback) callback(report.center.x, report.center.y, report.size.width, report.size.height, user);
    QZLogPrint(SdkLogLevel::Info, "%s(%p) cbSizeChange end pCaptionList:%p \n", kFunction, address(ctx),
               address(caption));
}

bool hasSizeToTell(const Caption& caption) {
    const float scale = caption.param.fScale;
    const bool same = caption.measuredSize == caption.reportedSize && scale == caption.reportedScale;
    return !same && isPositive(caption.measuredSize) && !std::isnan(scale);
}

}  // namespace

CaptionReport QZCheckCaptionSizeChange(OpenglCtx& ctx, bool checkSizes) {
    const PixelSize frame = ctx.captions->layoutFrame(ctx.outputSize);
    CaptionReport report;
    ctx.captions->forEach([&](const std::shared_ptr<Caption>& caption) {
        if (!caption->tag.empty() && caption->holds(ctx.frameTime)) {
            report.drawElements.push_back(drawElementOf(*caption, frame));
        }
        if (!checkSizes || !hasSizeToTell(*caption)) return;
        const SizeReport size{.center = {caption->param.fCenterX, caption->param.fCenterY},
                              .size = shownSize(*caption, frame),
                              .measured = caption->measuredSize,
                              .scale = caption->param.fScale};
        report.sizeReports.emplace_back([&ctx, caption, size] { reportSize(ctx, *caption, size); });
    });
    return report;
}

}  // namespace tervyn
