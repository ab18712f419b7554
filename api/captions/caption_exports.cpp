// The placement, look, key frames and sticker animations of a caption, and the way to its items.

#include <algorithm>

#include "api/captions/caption_edit.h"
#include "core/log.h"
#include "pipeline/measure/caption_measuring.h"
#include "platform/text.h"

using namespace tervyn;

namespace {

// Index 2 gives the third item. A negative index, or one equal to the item count, gives null, so
// callers test the pointer and not the index.
CaptionItem* itemAt(Caption& caption, int32_t index) {
    return index >= 0 && index < std::ssize(caption.items) ? &*std::next(caption.items.begin(), index) : nullptr;
}

// A key frame's handle is the address of its entry in the list. Only addresses are compared and
// the handle itself is never read through, so an unknown or null one simply gives end().
auto findKeyFrame(Caption& caption, const void* handle) {
    return std::ranges::find(caption.keyFrames, handle, [](const CaptionKeyFrame& key) { return address(key); });
}

// The pose is taken between consecutive key frames, so they are kept in time order, however the host added
// them. Sorting a list moves no key frame, so the hosts' handles stay valid.
void keepInTimeOrder(Caption& caption) {
    // The sort is stable: key frames with the same time keep the order in which they stood, and
    // one just appended goes behind its equals. With key frames at 0 and 2000, one added at 1000
    // ends up between them.
    caption.keyFrames.sort([](const CaptionKeyFrame& a, const CaptionKeyFrame& b) { return a.nTime < b.nTime; });
}

// While the project lives, the size measured last is the answer. A caption whose project is gone,
// or that never had one, is measured on the spot. The lock is released before that, so
// MeasureCaptionSize does not run under the lock taken here.
Size sizeOfCaption(const Caption& caption) {
    std::unique_lock lock(caption.mutex);
    if (!caption.project.expired()) return caption.measuredSize;
    lock.unlock();
    const Size size = MeasureCaptionSize(caption);
    QZLogPrint(SdkLogLevel::Debug, "%s (%.3f x %.3f )\n", "QZGetCaptionSize", size.width, size.height);
    return size;
}

}  // namespace

// Null, empty and overlong tags are refused before anything is stored, so the old tag survives
// them. The three site numbers tell a bad handle, a missing tag and an overlong one apart.
int32_t QZSetCaptionTag(QZCaption* hCaption, const char* szTag) {
    return withCaption(hCaption, invalidAt(2820), [&](Caption& caption) {
        if (isEmpty(szTag)) return invalidAt(2823);
        if (!fits(szTag, kTextSize)) return invalidAt(2825);
        caption.tag = szTag;
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) hCaption:%p(timeline: %lld - %lld) szTag:%s\n", "QZSetCaptionTag",
                   static_cast<void*>(caption.project.lock().get()), address(caption),
                   static_cast<long long>(caption.param.nStartTime), static_cast<long long>(caption.param.nEndTime),
                   szTag);
        return kOk;
    });
}

// The host gets what hostParam() gives and not the stored `param` itself. QZSetCaptionType starts
// from the same form, so a change for hosts belongs in hostParam().
int32_t QZGetCaptionParam(QZCaption* hCaption, CaptionParam* pParam) {
    return withCaption(hCaption, invalidAt(3129), [&](Caption& caption) {
        if (!pParam) return invalidAt(3131);
        *pParam = caption.hostParam();
        return kOk;
    });
}

int32_t QZSetCaptionBackGroundImage(QZCaption* hCaption, const CaptionBackgroundImage* pImage) {
    return withCaption(hCaption, invalidAt(2953), [&](Caption& caption) {
        if (!pImage) return invalidError();
        caption.setBackgroundImage(*pImage);
        return kOk;
    });
}

// changeCaption redraws a paused preview after the caption's lock is released. The setters built
// on withCaption, such as QZSetCaptionSize, only change the caption and ask for no redraw.
int32_t QZSetCaptionPosition(QZCaption* hCaption, QZPoint center) {
    return changeCaption(hCaption, invalidAt(2839), [&](Caption& caption) {
        caption.param.fCenterX = center.x;
        caption.param.fCenterY = center.y;
    });
}

int32_t QZSetCaptionSize(QZCaption* hCaption, QZSize size) {
    return withCaption(hCaption, invalidAt(2855), [&](Caption& caption) {
        caption.setSize({size.width, size.height});
        QZLogPrint(SdkLogLevel::Debug, "%s hCaption:%p size:(%.3f %.3f)\n", "QZSetCaptionSize", address(caption),
                   size.width, size.height);
    });
}

int32_t QZSetCaptionAngle(QZCaption* hCaption, float fAngle) {
    return changeCaption(hCaption, invalidAt(2907), [&](Caption& caption) { caption.param.fAngle = fAngle; });
}

int32_t QZSetCaptionScale(QZCaption* hCaption, float fScale) {
    return changeCaption(hCaption, invalidAt(2923), [&](Caption& caption) {
        CaptionParam& param = caption.param;
        const Size measured = caption.measuredSize;
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) hCaption:%p scale:%.3f stretchSize(%.3f %.3f) size(%.3f %.3f)\n",
                   "QZSetCaptionScale", static_cast<void*>(caption.project.lock().get()), address(caption), fScale,
                   measured.width, measured.height, param.fWidth, param.fHeight);
        // A scale is applied at once only if some size is known, measured or set. With all four
        // values at 0, a scale of 1.5 goes to pendingScale and param.fScale stays as it was. With
        // a measured width of 200, param.fScale becomes 1.5 and pendingScale goes back to 0, which
        // drops a scale that was still waiting.
        const bool hasSize = std::max({measured.width, measured.height, param.fWidth, param.fHeight}) > 0;
        caption.pendingScale = hasSize ? 0 : fScale;
        if (hasSize) param.fScale = fScale;
    });
}

// Despite the function's name the value is stored as the caption's opacity, as given.
int32_t QZSetCaptionTransparency(QZCaption* hCaption, float fOpacity) {
    return changeCaption(hCaption, invalidAt(2965), [&](Caption& caption) { caption.param.fOpacity = fOpacity; });
}

// 0 hides the caption and every other value shows it. The flag is separate from the opacity, which
// therefore comes through hiding and showing unchanged.
int32_t QZSetCaptionShow(QZCaption* hCaption, int32_t bShow) {
    return changeCaption(hCaption, invalidAt(2980), [&](Caption& caption) { caption.hidden = bShow == 0; });
}

int32_t QZSetCaptionStretch(QZCaption* hCaption, int32_t bStretch) {
    return withCaption(hCaption, invalidAt(2999), [&](Caption& caption) { caption.param.bStretch = bStretch; });
}

int32_t QZSetCaptionType(QZCaption* hCaption, int32_t nType) {
    return withCaption(hCaption, invalidAt(3010), [&](Caption& caption) {
        // The type is changed in a full copy that goes back through setParam, so the change takes
        // the same way as a whole new parameter set, while the other fields go in as they were
        // read.
        CaptionParam param = caption.hostParam();
        param.nType = nType;
        caption.setParam(param);
    });
}

int32_t QZSetCaptionWordWarpSize(QZCaption* hCaption, float fMaxDimensions, int32_t nAlignment) {
    // Logged before the handle is looked up, so only the pointer's value may be printed here;
    // nothing may be read through it yet.
    QZLogPrint(SdkLogLevel::Debug, "%s hCaption:%p fMaxDimensions:%.3f nAlignment:%d\n", __func__,
               static_cast<void*>(hCaption), fMaxDimensions, nAlignment);
    return changeCaption(hCaption, invalidAt(2871), [&](Caption& caption) {
        caption.wrapSize = fMaxDimensions;
        caption.wrapAlignment = nAlignment;
    });
}

int32_t QZSetCaptionLockFontSize(QZCaption* hCaption, int32_t bLock) {
    return withCaption(hCaption, invalidAt(2886), [&](Caption& caption) {
        // The setting lives in each item and not in the caption. A caption without items has
        // nowhere to keep it, which is why that case is reported as invalid below.
        for (CaptionItem& item : caption.items) item.param.bLockFontSize = bLock;
        return caption.items.empty() ? invalidAt(2889) : kOk;
    });
}

QZSize QZGetCaptionSize(QZCaption* hCaption) {
    Size size;
    // withCaption is not used because it would hold the lock throughout, and sizeOfCaption has to
    // let go of it before measuring. The result has no room for an error: an unknown handle gives
    // the default Size.
    guarded([&] {
        if (const std::shared_ptr<Caption> caption = findRecord(hCaption)) size = sizeOfCaption(*caption);
    });
    return {size.width, size.height};
}

int32_t QZSetCaptionSizeChangeCallback(QZCaption* hCaption, QZCaptionSizeCallback callback, void* pUser) {
    return withCaption(hCaption, invalidAt(2772), [&](Caption& caption) {
        // Both are replaced under one lock, so code that reads them under it never pairs a new
        // callback with the old user pointer. The pointer is only stored, and the host must keep
        // what it points to alive for as long as the callback may run.
        caption.sizeCallback = callback;
        caption.sizeCallbackUser = pUser;
    });
}

// An invalid handle gives 0 too, so the count alone does not tell it from a caption without items.
int32_t QZCaptionGetItemCount(QZCaption* hCaption) {
    return withCaption(hCaption, 0, [](Caption& caption) { return static_cast<int32_t>(caption.items.size()); });
}

QZCaptionItem* QZCaptionGetItemCaption(QZCaption* hCaption, int32_t nIndex) {
    return withCaption(hCaption, invalidError(), [&](Caption& caption) {
        CaptionItem* item = itemAt(caption, nIndex);
        return item ? handleOf(*item) : nullptr;
    });
}

int32_t QZCaptionGetItemCaptionParam(QZCaption* hCaption, int32_t nIndex, CaptionItemParam* pParam) {
    return withCaption(hCaption, 0, [&](Caption& caption) {
        const CaptionItem* item = itemAt(caption, nIndex);
        // A bad index, a null pParam and an invalid handle all give 0 here and not an error code,
        // so a host tests for kOk.
        if (!item || !pParam) return 0;
        *pParam = item->param;
        return kOk;
    });
}

// The whole text must match, and the first match wins. If none does, the first item is returned:
// with items "Title" and "Name", asking for "Name" gives the second and asking for "Date" gives
// the first. A result other than null is therefore no proof of a match.
QZCaptionItem* QZGetCaptionItem(QZCaption* hCaption, const char* szText) {
    return withCaption(hCaption, invalidError(), [&](Caption& caption) -> QZCaptionItem* {
        // The test for an empty list also protects the front() below, which needs at least one
        // item.
        if (isEmpty(szText) || caption.items.empty()) return nullptr;
        const auto found = std::ranges::find(caption.items, std::string_view(szText),
                                             [](const CaptionItem& item) { return fieldText(item.param.szText); });
        return handleOf(found != caption.items.end() ? *found : caption.items.front());
    });
}

QZCaptionKeyFrame* QZCreateCaptionKeyFrameAniamtion(QZCaption* hCaption, const CaptionKeyFrame* pKeyFrame) {
    return withCaption(hCaption, invalidError(), [&](Caption& caption) -> QZCaptionKeyFrame* {
        if (!pKeyFrame) return failWithNull(invalidError());
        // The host's struct is copied into the list, and the handle is the address of that copy.
        // Key frames must stay in a container that never moves its elements, or the handles would
        // dangle.
        CaptionKeyFrame& added = caption.keyFrames.emplace_back(*pKeyFrame);
        keepInTimeOrder(caption);
        return reinterpret_cast<QZCaptionKeyFrame*>(&added);
    });
}

int32_t QZUpdateCaptionKeyFrameAniamtionParam(QZCaption* hCaption, QZCaptionKeyFrame* hKeyFrame,
                                              const CaptionKeyFrame* pKeyFrame) {
    return withCaption(hCaption, invalidAt(3196), [&](Caption& caption) {
        const auto key = findKeyFrame(caption, hKeyFrame);
        if (key == caption.keyFrames.end()) return invalidAt(3207);
        if (!pKeyFrame) return invalidError();
        *key = *pKeyFrame;
        // The new time may belong elsewhere in the order. With key frames at 0, 1000 and 2000,
        // moving the first to 1500 makes it the second. Its entry was overwritten in place, so the
        // handle still names it.
        keepInTimeOrder(caption);
        return kOk;
    });
}

int32_t QZDeleteCaptionKeyFrameAniamtion(QZCaption* hCaption, QZCaptionKeyFrame* hKeyFrame) {
    return withCaption(hCaption, invalidAt(3220), [&](Caption& caption) {
        const auto key = findKeyFrame(caption, hKeyFrame);
        if (key == caption.keyFrames.end()) return invalidAt(3231);
        // Ends this key frame's handle only; erasing from the list leaves the others where they
        // are.
        caption.keyFrames.erase(key);
        return kOk;
    });
}

// Ends the handles of all the caption's key frames at once. Success is reported as 0 here, while
// updating and deleting report kOk.
int32_t QZClearCaptionKeyFrameAniamtion(QZCaption* hCaption) {
    return withCaption(hCaption, invalidAt(3262), [](Caption& caption) {
        caption.keyFrames.clear();
        return 0;
    });
}

// A null caption has nothing to animate, which is no failure; a deleted one is refused.
int32_t QZSetCaptionStickerAnimation(QZCaption* hCaption, const char* szConfig, int32_t nSlot, int64_t nStart,
                                     int64_t nDuration) {
    if (!hCaption) return kOk;
    if (!fits(szConfig, kPathSize)) return invalidError();
    QZLogPrint(SdkLogLevel::Debug, "%s hCaption:%p szConfig:%s nAnimationType:%d nStartTime:%lld nDuration:%lld\n",
               __func__, static_cast<void*>(hCaption), orEmpty(szConfig), nSlot, static_cast<long long>(nStart),
               static_cast<long long>(nDuration));
    // The limits on the slot index and the refusal of a malformed package come from
    // setAnimationSlot, which item animations share, so a change there affects both.
    return withCaption(hCaption, invalidError(), [&](Caption& caption) {
        return setAnimationSlot(caption.stickerSlots, nSlot, szConfig, nStart, nDuration);
    });
}

// Only the cycle slot has its cycle length set, whatever the other slots hold.
// QZSetCaptionStickerAnimation sets cycleSeconds to 0 only when it fills another slot, so
// refilling the cycle slot keeps this value.
int32_t QZSetCaptionStickerAnimationCycleDuration(QZCaption* hCaption, int64_t nCycleDuration) {
    QZLogPrint(SdkLogLevel::Debug, "%s hCaption:%p nCycleDuration:%lld\n", __func__, static_cast<void*>(hCaption),
               static_cast<long long>(nCycleDuration));
    if (!hCaption) return kOk;
    return withCaption(hCaption, invalidError(),
                       [&](Caption& caption) { setCycleDuration(caption.stickerSlots, nCycleDuration); });
}
