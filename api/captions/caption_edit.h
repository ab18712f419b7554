// What the caption exports start with: the handle is checked, and the body runs while its caption is locked.
#pragma once

#include <memory>

#include "api/guard.h"
#include "captions/caption_list.h"
#include "core/handle_table.h"
#include "tervyn/caption_item.h"

namespace tervyn {

constexpr int32_t invalidAt(int32_t site) {
    return errorCodeAt(site, ErrorKind::Invalid);
}

// Each gives the record's handle, which is valid until its caption is released. A null caption gives none.
QZCaption* registerCaption(const std::shared_ptr<Caption>& caption);
QZCaptionItem* registerItem(CaptionItem& item);
QZCaptionItemAnimation* registerAnimation(CaptionItemAnimation& animation);

// Ends the handles of a caption, gives up its level and removes the files of its frames. It is never drawn again.
void releaseCaption(Caption& caption);
// Empties a project's list. It needs the edit lock; the project's render objects may still be drawing.
void releaseCaptions(VirtualVideoObj& project);

CaptionList& captionsOf(VirtualVideoObj& project);
// Tells the engine where the last caption ends. It needs the edit lock.
void updateCaptionTimeline(VirtualVideoObj& project);
// Has a preview that stands still draw its frame again. No caption may be locked.
void refreshPreview(VirtualVideoObj& project);

// The pointers to items and animations keep their whole caption alive.
inline std::shared_ptr<Caption> findRecord(QZCaption* handle) {
    return HandleTable<Caption>::instance().find(handle);
}
inline std::shared_ptr<CaptionItem> findRecord(QZCaptionItem* handle) {
    return HandleTable<CaptionItem>::instance().find(handle);
}
inline std::shared_ptr<CaptionItemAnimation> findRecord(QZCaptionItemAnimation* handle) {
    return HandleTable<CaptionItemAnimation>::instance().find(handle);
}

inline QZCaptionItem* handleOf(CaptionItem& item) {
    return reinterpret_cast<QZCaptionItem*>(&item);
}

namespace caption_detail {

inline Caption& captionOf(Caption& caption) {
    return caption;
}
template <typename Part>
Caption& captionOf(Part& part) {
    return *part.owner;
}

}  // namespace caption_detail

// Runs `body` with the record behind a caption, item or animation handle; `invalid` is the result without one.
template <typename Handle, typename Body>
auto withCaption(Handle* handle, int32_t invalid, Body&& body) noexcept {
    return guarded([&] {
        const auto record = findRecord(handle);
        using Result = decltype(guard_detail::resultOf(body, *record));
        if (!record) return guard_detail::failure<Result>(invalid);
        Caption& caption = caption_detail::captionOf(*record);
        const std::scoped_lock lock(caption.mutex);
        if (caption.released) return guard_detail::failure<Result>(invalid);
        caption.reach.reset();
        return guard_detail::resultOf(body, *record);
    });
}

// The same for a change that shows: unless it fails, a paused preview follows.
template <typename Handle, typename Body>
int32_t changeCaption(Handle* handle, int32_t invalid, Body&& body) noexcept {
    std::shared_ptr<VirtualVideoObj> project;
    const int32_t result = withCaption(handle, invalid, [&](auto& record) {
        project = caption_detail::captionOf(record).project.lock();
        if constexpr (std::is_same_v<Handle, QZCaptionItem>) ++record.revision;
        return guard_detail::resultOf(body, record);
    });
    if (result > 0 && project) refreshPreview(*project);
    return result;
}

// Fills one of the three slots, or clears it for an empty path; any other `index` is refused, and so is a configuration
// that is there but cannot be read, each leaving the slot as it was. A missing one is taken, as when adding.
int32_t setAnimationSlot(AnimationSlots& slots, int32_t index, const char* path, int64_t start, int64_t duration);
void setCycleDuration(AnimationSlots& slots, int64_t duration);

}  // namespace tervyn
