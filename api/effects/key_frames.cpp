/*
 * Keeps the list of key frames in a media's effects: single blocks are appended, replaced or
 * erased, and one call swaps the entire list. Blocks from the host must pass isUsable before they
 * are stored. A body that refuses its arguments returns the error before it touches the list.
 */
#include <cstddef>
#include <span>

#include "api/effects/checks.h"
#include "core/log.h"
#include "tervyn/media_effects.h"

using namespace tervyn;

// Callers fill this struct and may pass an array of it, so its size and offsets are a binary
// contract: a field that moved would be read from the wrong bytes.
static_assert(sizeof(QZKeyFrame) == 4228 && offsetof(QZKeyFrame, showRect) == 12 && offsetof(QZKeyFrame, alpha) == 44 &&
              offsetof(QZKeyFrame, fade) == 96 && offsetof(QZKeyFrame, blurType) == 100 &&
              offsetof(QZKeyFrame, reserved) == 120);

namespace {

// Both rectangles and the six listed numbers must pass; time, fade and blurType are not looked at.
bool isUsable(const QZKeyFrame* block) {
    if (!block) return false;
    const QZRect show = block->showRect;
    const QZRect clip = block->clipRect;
    return isRect(&show) && isRect(&clip) &&
           allFinite({block->angle, block->alpha, block->blurStrength, block->blurCenterX, block->blurCenterY,
                      block->blurRadius});
}

void logKeyFrames(const char* caller, std::span<const QZKeyFrame> blocks) {
    int index = 0;
    for (const QZKeyFrame& block : blocks) {
        const QZRect show = block.showRect;
        const QZRect clip = block.clipRect;
        QZLogPrint(SdkLogLevel::Debug,
                   "%s nIndex:%d time:%lld rt(%.3f %.3f %.3f %.3f) clip(%.3f %.3f %.3f %.3f) alpha:%.3f angle:%.3f \n",
                   caller, index++, static_cast<long long>(block.time), show.left, show.top, show.right, show.bottom,
                   clip.left, clip.top, clip.right, clip.bottom, block.alpha, block.angle);
    }
}

}  // namespace

QZKeyFrameHandle* QZMediaAddKeyFrameAnimation(QZMedia* hMedia, const QZKeyFrame* pKeyFrame) {
    return withMedia(hMedia, [&](Media& media) -> QZKeyFrameHandle* {
        if (!isUsable(pKeyFrame)) return failWithNull(invalidError());
        return handleAfterUpdate<QZKeyFrameHandle>(media, &media.effects.keyFrames.emplace_back(*pKeyFrame));
    });
}

int32_t QZMediaUpdateKeyFrameAnimation(QZMedia* hMedia, QZKeyFrameHandle* hKeyFrame, const QZKeyFrame* pKeyFrame) {
    const auto change = [&](Media& media) {
        auto& keyFrames = media.effects.keyFrames;
        // The block is judged before the list is searched, so a bad block gives site 11886 even
        // when the list is empty.
        if (!isUsable(pKeyFrame)) return invalidAt(11886);
        if (keyFrames.empty()) return invalidAt(11905);
        const auto entry = findEntry(keyFrames, hKeyFrame);
        if (entry == keyFrames.end()) return invalidAt(11916);
        *entry = *pKeyFrame;
        return kOk;
    };
    return changeFilters(hMedia, change, invalidAt(11886));
}

int32_t QZMediaDeleteKeyFrameAnimation(QZMedia* hMedia, QZKeyFrameHandle* hKeyFrame) {
    const auto change = [&](Media& media) {
        auto& keyFrames = media.effects.keyFrames;
        const auto entry = findEntry(keyFrames, hKeyFrame);
        if (entry == keyFrames.end()) return invalidAt(11972);
        keyFrames.erase(entry);
        return kOk;
    };
    return changeFilters(hMedia, change, invalidAt(11943));
}

int32_t QZMediaClearKeyFrameAnimation(QZMedia* hMedia) {
    return changeFilters(
        hMedia, [](Media& media) { media.effects.keyFrames.clear(); }, invalidAt(12017));
}

int32_t QZMediaSetKeyFrameAnimation(QZMedia* hMedia, const QZKeyFrame* pKeyFrames, int32_t nCount) {
    // A null pointer or a count of zero or less gives an empty span, which passes the check below
    // and so empties the list: a null pointer with nCount 3 acts as a clear.
    const std::span blocks(pKeyFrames, pKeyFrames && nCount > 0 ? static_cast<size_t>(nCount) : 0);
    logKeyFrames(__func__, blocks);
    const auto change = [&](Media& media) {
        // All blocks are checked before the assignment, so one bad block among ten leaves the old
        // list whole.
        if (!std::ranges::all_of(blocks, [](const QZKeyFrame& block) { return isUsable(&block); }))
            return invalidError();
        media.effects.keyFrames = {blocks.begin(), blocks.end()};
        return kOk;
    };
    return changeFilters(hMedia, change, invalidAt(12072));
}
