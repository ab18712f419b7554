// The animations of caption items: the three slots, and any number of added ones.

#include <cstring>

#include "api/captions/caption_edit.h"
#include "core/numeric.h"
#include "platform/units.h"

using namespace tervyn;

namespace {

// Adding and retiming both go through here, so both bound the times alike. Start and end are
// bounded separately and not compared.
void setTimes(CaptionItemAnimation& animation, int64_t start, int64_t end) {
    animation.start = boundedTime(start);
    animation.end = boundedTime(end);
}

int32_t setScriptParam(ValueMap& params, int32_t type, const char* name, const void* value) {
    if (type == QZ_SCRIPT_PARAM_STRING) {
        // emplace does not replace an existing entry, so the old value has to go first. This also
        // makes a null or empty text the way to remove a parameter.
        params.erase(name);
        if (const auto* text = static_cast<const char*>(value); !isEmpty(text)) params.emplace(name, text);
        return kOk;
    }
    if (type != QZ_SCRIPT_PARAM_INT && type != QZ_SCRIPT_PARAM_OPTION) return invalidAt(4160);
    if (!value) return invalidError();
    // Both number types are read as an int32_t, so the host's pointer must refer to one. An
    // unknown type was refused above before the value was looked at.
    params[name] = Value(*static_cast<const int32_t*>(value));
    return kOk;
}

}  // namespace

int32_t QZSetCaptionItemAnimation(QZCaptionItem* hCaptionItem, const char* szConfig, int32_t nSlot, int64_t nStart,
                                  int64_t nDuration) {
    return withCaption(hCaptionItem, invalidAt(3903), [&](CaptionItem& item) {
        if (!fits(szConfig, kPathSize)) return invalidError();
        return setAnimationSlot(item.slots, nSlot, szConfig, nStart, nDuration) ? kOk : invalidError();
    });
}

int32_t QZGetCaptionItemAnimation(QZCaptionItem* hCaptionItem, int32_t nSlot, char* szConfig, int64_t* pStart,
                                  int64_t* pDuration) {
    return withCaption(hCaptionItem, 0, [&](CaptionItem& item) {
        if (nSlot < 0 || nSlot >= std::ssize(item.slots)) return 0;
        const AnimationSlot& slot = item.slots[static_cast<size_t>(nSlot)];
        const std::string& path = slot.package.path;
        // A path of kPathSize - 1 characters is the longest that passes, as its terminator takes
        // the last place. A host's buffer of kPathSize characters is thus enough. An empty slot
        // gives 0, and nothing is written.
        if (path.empty() || path.size() >= kPathSize) return 0;
        if (szConfig) std::memcpy(szConfig, path.c_str(), path.size() + 1);
        if (pStart) *pStart = slot.start;
        if (pDuration) *pDuration = slot.duration;
        return kOk;
    });
}

// Going through changeCaption with an item handle also raises the item's revision, besides
// redrawing a paused preview.
int32_t QZSetCaptionItemAnimationCycleDuration(QZCaptionItem* hCaptionItem, int64_t nCycleDuration) {
    return changeCaption(hCaptionItem, invalidAt(3954),
                         [&](CaptionItem& item) { setCycleDuration(item.slots, nCycleDuration); });
}

int64_t QZGetCaptionItemAnimationCycleDuration(QZCaptionItem* hCaptionItem) {
    return withCaption(hCaptionItem, 0, [](CaptionItem& item) {
        const float seconds = item.slots[QZ_ANIMATION_SLOT_CYCLE].cycleSeconds;
        // Turns the stored seconds back into microseconds: 1500000 is kept as 1.5 and comes back
        // as 1500000. The product is a float, so above 16777216 not every whole microsecond can be
        // returned exactly.
        return truncated<int64_t>(seconds * static_cast<float>(kMicrosecondsPerSecond));
    });
}

QZCaptionItemAnimation* QZAddCaptionItemAnimation(QZCaptionItem* hCaptionItem, const char* szConfig, int64_t nStart,
                                                  int64_t nEnd) {
    return withCaption(hCaptionItem, invalidError(), [&](CaptionItem& item) -> QZCaptionItemAnimation* {
        // Null is refused here, while the slots take it as an empty path that clears them.
        if (!szConfig || !fits(szConfig, kTextSize)) return failWithNull(invalidError());
        AnimationPackage package = AnimationPackage::read(szConfig);
        if (package.malformed) return failWithNull(invalidError());
        // The entry is made only after the package has been read and accepted, so a refusal leaves
        // no half-filled animation. Its address becomes the handle, so later additions must not
        // move it.
        CaptionItemAnimation& animation = item.animations.emplace_back();
        // Must come before registerAnimation, which reaches the caption through the owner.
        animation.owner = item.owner;
        animation.package = std::move(package);
        setTimes(animation, nStart, nEnd);
        return registerAnimation(animation);
    });
}

int32_t QZUpdateCaptionItemAnimationTime(QZCaptionItemAnimation* hAnimation, int64_t nStart, int64_t nEnd) {
    return withCaption(hAnimation, invalidAt(4085),
                       [&](CaptionItemAnimation& animation) { setTimes(animation, nStart, nEnd); });
}

int32_t QZSetCaptionItemAnimationScriptParam(QZCaptionItemAnimation* hAnimation, int32_t nType, const char* szName,
                                             const void* pValue) {
    return withCaption(hAnimation, invalidAt(4101), [&](CaptionItemAnimation& animation) {
        if (!szName || !fits(szName, kTextSize)) return invalidError();
        return setScriptParam(animation.scriptParams, nType, szName, pValue);
    });
}

// Only marks the animation. The entry stays in the item and its handle stays in the table until
// releaseCaption, so the pointer behind the handle does not dangle after this call.
int32_t QZDeleteCaptionItemAnimation(QZCaptionItemAnimation* hAnimation) {
    return withCaption(hAnimation, invalidAt(4172), [](CaptionItemAnimation& animation) { animation.deleted = true; });
}

// Marks the added animations in the same way and leaves the item's three slots as they are.
int32_t QZClearCaptionItemAnimation(QZCaptionItem* hCaptionItem) {
    return withCaption(hCaptionItem, invalidAt(4184), [](CaptionItem& item) {
        for (CaptionItemAnimation& animation : item.animations) animation.deleted = true;
    });
}
