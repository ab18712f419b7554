/*
 * Hands out the handles through which hosts reach captions, their items and their added
 * animations, and holds the edits that the export functions share. A record enters its HandleTable
 * when registered, and releaseCaption takes it and the records below it out again. In between,
 * withCaption looks the handle up and locks the caption, and the helpers here fill animation
 * slots, pass the last caption's end to the engine or redraw a still preview.
 */
#include "api/captions/caption_edit.h"

#include "api/build/build.h"
#include "api/project/playback_state.h"
#include "core/numeric.h"
#include "platform/units.h"
#include "tervyn/preview.h"
#include "tervyn_base/preview.h"
#include "tervyn_base/slide.h"

namespace tervyn {
namespace {

// The shared_ptr made here points at the part but counts as an owner of the whole caption. `owner`
// must therefore be set before a part is registered, and the caption must already be held by a
// shared_ptr.
template <typename Part>
void registerPart(Part& part) {
    HandleTable<Part>::instance().add({part.owner->shared_from_this(), &part});
}

}  // namespace

QZCaption* registerCaption(const std::shared_ptr<Caption>& caption) {
    if (!caption) return failWithNull(errorCode(ErrorKind::CannotOpen));
    for (CaptionItem& item : caption->items) registerItem(item);
    HandleTable<Caption>::instance().add(caption);
    return reinterpret_cast<QZCaption*>(caption.get());
}

QZCaptionItem* registerItem(CaptionItem& item) {
    registerPart(item);
    return handleOf(item);
}

QZCaptionItemAnimation* registerAnimation(CaptionItemAnimation& animation) {
    registerPart(animation);
    return reinterpret_cast<QZCaptionItemAnimation*>(&animation);
}

void releaseCaption(Caption& caption) {
    // Declared before the lock so that it is destroyed after it: the mutex belongs to the caption
    // and must still exist when it is unlocked.
    const auto keptAlive = caption.shared_from_this();
    const std::scoped_lock lock(caption.mutex);
    // A call that found its handle just before this point and waits for the mutex sees the flag in
    // withCaption and is refused.
    caption.released = true;
    caption.frames.reset();
    QZUpdateLevelRef(caption.project.lock().get(), 0, caption.layer.level);
    for (const CaptionItem& item : caption.items) {
        for (const auto& animation : item.animations) HandleTable<CaptionItemAnimation>::instance().remove(&animation);
        HandleTable<CaptionItem>::instance().remove(&item);
    }
    HandleTable<Caption>::instance().remove(&caption);
}

void releaseCaptions(VirtualVideoObj& project) {
    for (const auto& caption : captionsOf(project).takeAll()) releaseCaption(*caption);
}

CaptionList& captionsOf(VirtualVideoObj& project) {
    return *playbackOf(project).captions;
}

void updateCaptionTimeline(VirtualVideoObj& project) {
    // Starts at 0, so an empty list gives 0; captions that end at 2000000 and 5000000 give
    // 5000000.
    int64_t end = 0;
    captionsOf(project).forEach([&](const auto& caption) { end = std::max(end, caption->param.nEndTime); });
    apiSetTextTimeline(project.slide, boundedTime(end));
    followProjectEndInPreview(project);
}

void refreshPreview(VirtualVideoObj& project) {
    if (!project.previewBuilt) return;
    withProject(handleOf(project), [](VirtualVideoObj& live) {
        if (apiGetSlidePlayStatus(live.slide) != kSlidePlaying) QZPreviewRefresh(handleOf(live));
    });
}

int32_t setAnimationSlot(AnimationSlots& slots, int32_t index, const char* path, int64_t start, int64_t duration) {
    if (index < 0 || index >= std::ssize(slots)) return invalidError();
    // Read into a local first, so that a malformed package is refused before the slot has been
    // touched.
    AnimationPackage package = AnimationPackage::read(orEmpty(path));
    if (package.malformed) return invalidError();
    AnimationSlot& slot = slots[static_cast<size_t>(index)];
    slot.package = std::move(package);
    slot.start = boundedTime(start);
    slot.duration = boundedTime(duration);
    // A template's entrance may go round; one that the host sets does not.
    if (index != QZ_ANIMATION_SLOT_CYCLE) slot.cycleSeconds = 0;
    return kOk;
}

void setCycleDuration(AnimationSlots& slots, int64_t duration) {
    slots[QZ_ANIMATION_SLOT_CYCLE].cycleSeconds = static_cast<float>(toSeconds(duration));
}

}  // namespace tervyn
