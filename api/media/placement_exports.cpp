/*
 * Lets the host set how a media is shown: rectangles, background, angles, stacking, visibility,
 * fades and entrance animation. The setters run a lambda on the media behind the handle, through
 * withMedia, changePlacement or changeFilters, and most check their arguments before that. They
 * differ in what follows the store: some place the media again at once, some skip that for an
 * unchanged value, some update only an open preview, and the view fades merely mark the placement
 * as changed.
 */
#include <algorithm>

#include "api/build/stacking.h"
#include "api/media/media_edit.h"
#include "core/log.h"
#include "core/numeric.h"
#include "platform/units.h"
#include "tervyn/scene.h"
#include "tervyn_base/preview.h"

using namespace tervyn;

namespace {

// Stores a value and places the media again, unless it has that value already.
template <typename Value>
int32_t changeIfDifferent(Media& media, Value& stored, Value value) {
    // The exchange stores the new value and yields the old one for the comparison, so `stored` has
    // to be a field of this same media for the placement to see it.
    return std::exchange(stored, value) == value ? kOk : updatePlacement(media);
}

int32_t updateEntrance(Media& media) {
    // Raised before the placement is updated, so that the update already finds the entrance
    // marked.
    media.entranceChanged = true;
    return updatePlacement(media);
}

// Puts the edges in order, so left 0.8 and right 0.2 become 0.2 and 0.8. A clip without width or
// height would show nothing and stands for the whole picture instead.
void normalizeClip(QZRect& clip) {
    if (clip.right < clip.left) std::swap(clip.left, clip.right);
    if (clip.bottom < clip.top) std::swap(clip.top, clip.bottom);
    if (clip.left == clip.right || clip.top == clip.bottom) clip = kWholeRect;
}

}  // namespace

int32_t QZSetMediaShowRect(QZMedia* hMedia, QZRect* rtShow) {
    if (!isRect(rtShow)) return invalidError();
    return changePlacement(hMedia, [&](Media& media) {
        // An all-zero rectangle thus becomes (0, 0, 1, 1). The correction is written into the
        // host's own struct as well.
        if (rtShow->right == 0 && rtShow->bottom == 0) rtShow->right = rtShow->bottom = 1;
        media.showRect = *rtShow;
    });
}

int32_t QZGetMediaShowRect(QZMedia* hMedia, QZRect* rtShow) {
    if (!rtShow) return invalidError();
    return withMedia(hMedia, [&](Media& media) { *rtShow = media.showRect; });
}

int32_t QZSetMediaClip(QZMedia* hMedia, QZRect* rtClip) {
    if (!isRect(rtClip)) return invalidError();
    QZLogPrint(SdkLogLevel::Debug, "%s hMedia:%p rtClip:(%.3f %.3f %.3f %.3f)\n", __func__, static_cast<void*>(hMedia),
               rtClip->left, rtClip->top, rtClip->right, rtClip->bottom);
    return withMedia(hMedia, [&](Media& media) {
        // Also reorders the host's rectangle in place; the log line above shows it as it was
        // passed.
        normalizeClip(*rtClip);
        media.clipRect = *rtClip;
        return updatePlacementInOpenPreview(media);
    });
}

int32_t QZSetMediaDisplayMode(QZMedia* hMedia, int32_t nMode) {
    QZLogPrint(SdkLogLevel::Debug, "QZSetMediaDisplayMode pMedia:%p mode:%d", static_cast<void*>(hMedia), nMode);
    return changePlacement(hMedia, [&](Media& media) {
        media.displayMode = nMode <= QZ_DISPLAY_STRETCH ? static_cast<DisplayMode>(nMode) : DisplayMode::Fit;
        // Choosing a mode resets the background: blur starts at full strength for FitOverBlur and
        // is 0 otherwise, and a colour survives only in Fit.
        media.backgroundBlur = media.displayMode == DisplayMode::FitOverBlur ? 1 : 0;
        if (media.displayMode != DisplayMode::Fit) media.backgroundColor = 0;
    });
}

int32_t QZSetMediaBkColor(QZMedia* hMedia, uint32_t nColor) {
    return withMedia(hMedia, [&](Media& media) { return changeIfDifferent(media, media.backgroundColor, nColor); });
}

int32_t QZSetMediaBackGroundGaussBlurIntensity(QZMedia* hMedia, float fIntensity) {
    // Written as a negation so that NaN, for which both comparisons are false, is refused too.
    if (!(fIntensity >= 0 && fIntensity <= 1)) return invalidError();
    return withMedia(hMedia, [&](Media& media) {
        // In other modes the intensity is dropped, not remembered for a later change of mode.
        if (media.displayMode != DisplayMode::FitOverBlur) return 0;
        media.backgroundBlur = fIntensity;
        media.backgroundColor = 0;
        return updatePlacement(media);
    });
}

int32_t QZSetMediaRotateAngle(QZMedia* hMedia, int32_t nAngle) {
    if (nAngle < 0) return invalidError();
    return changePlacement(hMedia, [&](Media& media) { media.rotation = nAngle % kFullTurn; });
}

int32_t QZSetMediaAnimationAngle(QZMedia* hMedia, int32_t nAngle) {
    // Brings -90 to kFullTurn - 90, so that both spellings of one angle compare equal and the
    // second does not place the media again.
    const int32_t angle = (nAngle < 0 ? nAngle + kFullTurn : nAngle) % kFullTurn;
    return withMedia(hMedia, [&](Media& media) { return changeIfDifferent(media, media.animationAngle, angle); });
}

int32_t QZSetMediaFlip(QZMedia* hMedia, int32_t nFlip) {
    return withMedia(hMedia, [&](Media& media) {
        media.flip = nFlip;
        const int32_t result = updatePlacementInOpenPreview(media);
        // The refresh follows the placement, so the preview is drawn with the new flip, but it
        // does not affect the returned result.
        if (const VirtualVideoObj* project = openPreviewOf(media)) apiPrewRefresh(project->slide);
        return result;
    });
}

int32_t QZSetMediaQuadRangle(QZMedia* hMedia, const QZQuadRangle* pQuad) {
    if (!pQuad) return invalidError();
    return changeFilters(hMedia, [&](Media& media) { media.quadrangle = *pQuad; });
}

int32_t QZSetMediaStatus(QZMedia* hMedia, int32_t nStatus) {
    return withMedia(hMedia, [&](Media& media) {
        media.hidden = nStatus == 0;
        // An unbuilt media only records the flag, as it has nothing in the engine to show or hide.
        if (!media.isBuilt()) return kOk;
        applyVisibility(*projectOf(media), *media.scene, media);
        return 0;
    });
}

int32_t QZSetMediaScenceBottomMost(QZProject*, QZMedia* hMedia) {
    return withMedia(hMedia, [](Media& media) {
        Scene* scene = media.scene;
        if (!scene) return invalidError();
        // Ends above its own old rank and that of every other media in the scene, so the latest
        // call wins. With an own rank of 2 and others at 0 and 5, it goes to 3 and then to 6.
        ++media.bottomMostRank;
        for (const auto& other : scene->media) {
            if (other.get() != &media) media.bottomMostRank = std::max(media.bottomMostRank, other->bottomMostRank + 1);
        }
        // Without a group there is nothing to restack yet, and the new rank is simply kept.
        return scene->group ? stackElements(*scene->project, *scene) : kOk;
    });
}

int32_t QZSetMediaViewFadeTime(QZMedia* hMedia, int64_t nFadeIn, int64_t nFadeOut) {
    if (nFadeIn < 0 || nFadeOut < 0) return invalidError();
    return withMedia(hMedia, [&](Media& media) {
        media.viewFades = {boundedTime(nFadeIn), boundedTime(nFadeOut)};
        media.markPlacementChanged();
    });
}

int32_t QZSetMediaCaptionAnimation(QZMedia* hMedia, int32_t nKind) {
    // A null handle counts as success here and in the time setter below, unlike in setters that
    // leave the handle to withMedia.
    if (!hMedia) return kOk;
    return withMedia(hMedia, [&](Media& media) {
        if (std::exchange(media.entrance.kind, nKind) == nKind) return kOk;
        // A kind chosen before any time was set gets the default length, while a length already
        // set is kept.
        if (media.entrance.length == 0) media.entrance.length = Entrance::kDefaultLength;
        return updateEntrance(media);
    });
}

int32_t QZSetMediaCaptionAnimationTime(QZMedia* hMedia, int64_t nTime) {
    if (!hMedia) return kOk;
    // Bounded before the comparison, because the stored length is bounded as well.
    return withMedia(hMedia, [time = boundedTime(nTime)](Media& media) {
        return std::exchange(media.entrance.length, time) == time ? kOk : updateEntrance(media);
    });
}
