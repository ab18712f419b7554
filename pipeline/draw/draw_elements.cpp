/*
 * Gathers what the host is told about a frame: first the tagged media from the element list, then,
 * under the caption lock, the captions' draw elements and size reports.
 */
#include "pipeline/draw/draw_elements.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "captions/caption_pass.h"
#include "effects/filter_nodes.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/frame.h"

namespace tervyn {
namespace {

DrawElement drawElementOf(const FrameElement& element, const SceneLevelData& scene, PixelSize frame) {
    const auto width = static_cast<float>(frame.width);
    const auto height = static_cast<float>(frame.height);
    // Reduced before the cast, because casting a NaN or an out-of-range float to an integer is
    // undefined. 725.5 becomes 5.5 and then 5; -370 becomes -10, so the sign stays.
    const float degrees = std::isfinite(element.rotation) ? std::fmod(element.rotation, 360.0f) : 0;
    DrawElement drawn{.kind = scene.level,
                      .rotation = static_cast<int32_t>(degrees),
                      .left = element.show.left / width,
                      .top = element.show.top / height,
                      .right = element.show.right / width,
                      .bottom = element.show.bottom / height};
    // Stops one byte short of the field, so the zero from initialisation still ends a tag that
    // fills it.
    std::memcpy(drawn.tag, scene.tag, strnlen(scene.tag, sizeof drawn.tag - 1));
    return drawn;
}

// Of the media of normal scenes only the lowest counts.
std::vector<DrawElement> QZCollectMediaDrawElements(const FrameElement* elements, PixelSize frame) {
    std::vector<DrawElement> drawn;
    bool sawNormalScene = false;
    for (const FrameElement* element = elements; element; element = element->next) {
        // The flag is set by the first normal-scene element even when that one has no tag, so a
        // tagged one above it is still skipped.
        if (findFilterNode(element->filters, VFT_ID_NORMAL_SCENE) && std::exchange(sawNormalScene, true)) continue;
        const auto* scene = findFilterData<SceneLevelData>(element->filters, VFT_ID_SCENE_LEVEL);
        if (scene && scene->tag[0] != '\0') drawn.push_back(drawElementOf(*element, *scene, frame));
    }
    return drawn;
}

}  // namespace

FrameReport reportFrame(OpenglCtx& ctx, const FrameElement* elements, bool checkCaptionSizes) {
    FrameReport report{.drawElements = QZCollectMediaDrawElements(elements, ctx.requestedSize)};
    std::scoped_lock lock(ctx.captionLock);
    if (!ctx.captions) return report;
    CaptionReport captions = QZCheckCaptionSizeChange(ctx, checkCaptionSizes);
    report.drawElements.insert(report.drawElements.end(), captions.drawElements.begin(), captions.drawElements.end());
    report.captionSizeReports = std::move(captions.sizeReports);
    return report;
}

}  // namespace tervyn
