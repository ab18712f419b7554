/*
 * Keeps the host's doodle blocks in drawing order and paints them over a target. One mutex guards
 * the list and is held for a whole draw, which is why fill reports are not delivered on the spot.
 * They are packed into notices that the caller runs once draw has returned and the lock is free.
 */
#include "doodle/doodle_list.h"

#include <algorithm>

#include "doodle/painter_cache.h"
#include "render/context/target_pool.h"

namespace tervyn {
namespace {

auto firstItemOf(auto& items, const DoodleParam* block) {
    return std::ranges::find_if(items, [&](const DoodleItem& item) { return *item.block == block; });
}

DoodleNotice noticeOf(const DoodleItem& item, DoodleFillReport report) {
    DoodleParam* block = *item.block;
    // Callback, user data, operation and report are captured at draw time, so a later setCallback
    // does not change a pending notice. The weak pointer lets the notice see that the block's
    // items are gone without keeping their shared pointer alive. The lambda is mutable because the
    // host gets a pointer to the report copy.
    return [callback = item.callback, userData = item.userData, block, shown = std::weak_ptr(item.block),
            operation = block->pLiveOps, report]() mutable {
        // The host may have cleared and freed the block since, as in an earlier callback of this frame.
        if (shown.expired()) return;
        callback(block, operation, report.nResult, userData, &report);
    };
}

}  // namespace

void DoodleList::add(DoodleParam* block) {
    const std::lock_guard lock(mutex_);
    const auto earlier = firstItemOf(items_, block);
    // A block added twice reuses the first item's pointer. Once all its items are removed, adding
    // the same address makes a new pointer, so old notices do not mistake it for the earlier one.
    items_.push_back({earlier == items_.end() ? std::make_shared<DoodleParam* const>(block) : earlier->block});
}

bool DoodleList::contains(const DoodleParam* block) const {
    const std::lock_guard lock(mutex_);
    return firstItemOf(items_, block) != items_.end();
}

bool DoodleList::empty() const {
    const std::lock_guard lock(mutex_);
    return items_.empty();
}

bool DoodleList::setCallback(const DoodleParam* block, DoodleCallback callback, void* userData) {
    const std::lock_guard lock(mutex_);
    const auto item = firstItemOf(items_, block);
    if (item == items_.end()) return false;
    item->callback = callback;
    item->userData = userData;
    return true;
}

bool DoodleList::remove(const DoodleParam* block) {
    const std::lock_guard lock(mutex_);
    const auto item = firstItemOf(items_, block);
    if (item == items_.end()) return false;
    items_.erase(item);
    return true;
}

std::vector<DoodleNotice> DoodleList::draw(OpenglCtx& ctx, const FrameBufferNode& target) const {
    const std::lock_guard lock(mutex_);
    dropEndedPainters(ctx);
    target.bind();
    std::vector<DoodleNotice> notices;
    for (const DoodleItem& item : items_) {
        doodlePaintingOps& painter = QZGetDoodleMosaicPainter(ctx, target.size(), item.block);
        painter.setHostCallback([&](const DoodleFillReport& report) {
            if (item.callback) notices.push_back(noticeOf(item, report));
        });
        painter.render(**item.block);
        // The callback refers to the loop's item and the local notices, so it must not stay on the
        // painter after this pass.
        painter.setHostCallback({});
    }
    return notices;
}

}  // namespace tervyn
