/*
 * Changes how a media looks, from blur, keying and beauty to matting, effects and animations. The
 * setters check the host's values, store them in the media under the edit lock and usually have
 * the filter list rebuilt. Two take another way: the FFmpeg filter text is sent to an open preview
 * by itself, and the user draw callback is only stored.
 */
#include "api/build/media_source.h"
#include "api/effects/checks.h"
#include "api/media/media_edit.h"
#include "core/log.h"
#include "core/numeric.h"
#include "tervyn_base/timeline.h"

using namespace tervyn;

namespace {

// Counts the terminating zero, so a config may have at most 4095 characters.
constexpr size_t kMattingConfigSize = 4096;
constexpr int32_t kMostSkinIntensity = 100;

// exchange() stores the new value and returns the old one. Setting 40 over 40 returns kOk without
// a rebuild; setting 50 over 40 goes on to updateFilters().
int32_t changeBeauty(Media& media, int32_t Beauty::*intensity, int32_t value) {
    return std::exchange(media.beauty.*intensity, value) == value ? kOk : updateFilters(media);
}

// The three skin intensities share one number in the filter list, a byte each, so each must keep to its range.
int32_t changeSkin(QZMedia* handle, int32_t Beauty::*intensity, int32_t value) {
    if (value < 0 || value > kMostSkinIntensity) return invalidError();
    return withMedia(handle, [&](Media& media) { return changeBeauty(media, intensity, value); });
}

// Null for an unknown type, which the caller must refuse. The pointer leads into the media's own
// animations, so it is used only while the edit holds the media.
Animation* animationSlot(Animations& animations, int32_t type) {
    switch (type) {
        case QZ_ANIMATION_IN: return &animations.in;
        case QZ_ANIMATION_OUT: return &animations.out;
        case QZ_ANIMATION_COMBINED: return &animations.combined;
        default: return nullptr;
    }
}

}  // namespace

int32_t QZSetMediaBlur(QZMedia* hMedia, const QZBlur* pBlur) {
    // maskPath is an array inside the host's block, so its own size is the limit and a terminating
    // zero must stand within it.
    if (!pBlur || !fits(pBlur->maskPath, sizeof(pBlur->maskPath))) return invalidError();
    return changeFilters(hMedia, [&](Media& media) { media.blur = *pBlur; });
}

int32_t QZSetMediaChromaKey(QZMedia* hMedia, int32_t nEnable, uint8_t nRed, uint8_t nGreen, uint8_t nBlue,
                            int32_t nSetting1, int32_t nSetting2, int32_t nSetting3, int32_t nMode) {
    return changeFilters(hMedia, [&](Media& media) {
        // The key is replaced as a whole, and any nonzero nEnable switches it on.
        media.chromaKey = {nEnable != 0, nRed, nGreen, nBlue, {nSetting1, nSetting2, nSetting3}, nMode};
    });
}

int32_t QZSetMediaBeautyBlurIntensity(QZMedia* hMedia, int32_t nIntensity) {
    return changeSkin(hMedia, &Beauty::blur, nIntensity);
}

int32_t QZSetMediaBeautyBrightIntensity(QZMedia* hMedia, int32_t nIntensity) {
    return changeSkin(hMedia, &Beauty::bright, nIntensity);
}

int32_t QZSetMediaBeautyToneIntensity(QZMedia* hMedia, int32_t nIntensity) {
    return changeSkin(hMedia, &Beauty::tone, nIntensity);
}

int32_t QZSetMediaBigEyeIntensity(QZMedia* hMedia, int32_t nIntensity) {
    // The name is captured here because __func__ inside the lambda would name its call operator.
    return withMedia(hMedia, [&, name = __func__](Media& media) {
        const void* project = projectOf(media);
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) hMedia:%p nBigEye:%d\n", name, project, address(media), nIntensity);
        // Tested after the log line, so a refused intensity is logged as well.
        return isReshapeIntensity(nIntensity) ? changeBeauty(media, &Beauty::bigEye, nIntensity) : invalidError();
    });
}

int32_t QZSetMediaThinFaceIntensity(QZMedia* hMedia, int32_t nIntensity) {
    return withMedia(hMedia, [&, name = __func__](Media& media) {
        const void* project = projectOf(media);
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) hMedia:%p nThinFace:%d\n", name, project, address(media), nIntensity);
        return isReshapeIntensity(nIntensity) ? changeBeauty(media, &Beauty::thinFace, nIntensity) : invalidError();
    });
}

int32_t QZSetMediaFaceBeautyParam(QZMedia* hMedia, const QZFaceBeauty* pParam) {
    if (!pParam) return invalidError();
    return changeFilters(hMedia, [&](Media& media) { media.beauty.faceShape = *pParam; });
}

int32_t QZSetMediaAIMatting(QZMedia* hMedia, int32_t nEnable, int32_t nMode, const char* szConfig) {
    // A config is required whatever nEnable says.
    if (isEmpty(szConfig) || !fits(szConfig, kMattingConfigSize)) return invalidError();
    return changeFilters(hMedia, [&](Media& media) { media.matting = {nEnable, nMode, szConfig}; });
}

int32_t QZSetMediaHDR(QZMedia* hMedia, float fValue) {
    return changeFilters(hMedia, [&](Media& media) {
        // Only the value 1 is taken, and only for a still. The failure returned here also keeps
        // changeMedia() from rebuilding the filters.
        if (fValue != 1 || !media.isStill()) return invalidError();
        media.hdr = fValue;
        return kOk;
    });
}

int32_t QZSetMediaSpecialEffect(QZMedia* hMedia, const char* szConfig, int64_t nStart, int64_t nEnd) {
    if (!fits(szConfig, kTextSize)) return invalidError();
    return changeFilters(hMedia, [&](Media& media) {
        // A null config is stored as an empty text.
        media.specialEffect.config = orEmpty(szConfig);
        media.specialEffect.start = boundedTime(nStart);
        media.specialEffect.end = boundedTime(nEnd);
    });
}

int32_t QZSetMediaAnimation(QZMedia* hMedia, const char* szConfig, int32_t nType, int64_t nStartTime,
                            int64_t nDuration) {
    if (!fits(szConfig, kTextSize)) return invalidError();
    // The casts make the times match %lld where int64_t is a plain long. The handle is printed
    // before it is checked.
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) szConfig:%s type:%d nStartTime:%lld nDuration:%lld\n", __func__,
               static_cast<void*>(hMedia), orEmpty(szConfig), nType, static_cast<long long>(nStartTime),
               static_cast<long long>(nDuration));
    return withMedia(hMedia, [&](Media& media) {
        Animation* slot = animationSlot(media.animations, nType);
        if (!slot) return invalidError();
        // Clearing a slot that is already empty would change nothing, so the rebuild is saved and
        // the given times are ignored.
        if (isEmpty(szConfig) && slot->config.empty()) return kOk;
        *slot = {orEmpty(szConfig), boundedTime(nStartTime), boundedTime(nDuration)};
        const int32_t result = updateFilters(media);
        if (result > 0) QZLogPrint(SdkLogLevel::Debug, "QZSetMediaAnimation OUT");
        return result;
    });
}

int32_t QZDeleteMediaAnimation(QZMedia* hMedia) {
    // A null config empties the slot, and one that is empty already costs no rebuild.
    return QZSetMediaAnimation(hMedia, nullptr, QZ_ANIMATION_IN, 0, 0);
}

int32_t QZSetMediaAnimationCycleDuration(QZMedia* hMedia, int64_t nDuration) {
    if (nDuration <= 0) return invalidError();
    // The duration belongs to the media's animations together, not to a single slot.
    return changeFilters(hMedia, [&](Media& media) { media.animations.cycleDuration = boundedTime(nDuration); });
}

int32_t QZSetMediaFFmpegFilter(QZMedia* hMedia, const char* szFilter) {
    // Outside a preview the chain reaches the engine only at the next build, which must not fail on it.
    if (const int32_t checked = apiCheckVideoFFmpegFilter(szFilter); checked < 0) return checked;
    return withMedia(hMedia, [&](Media& media) {
        media.videoFilterText = orEmpty(szFilter);
        // The filter list is not rebuilt for this text. It goes to the engine at once if a preview
        // is open, and otherwise stays in the media with kOk as the result.
        VirtualVideoObj* project = openPreviewOf(media);
        return project ? sendVideoFilterText(*project, media) : kOk;
    });
}

int32_t QZSetMediaUserDraw(QZMedia* hMedia, QZUserDrawCallback cbUserDraw, void* pUser) {
    return withMedia(hMedia, [&, name = __func__](Media& media) {
        const void* callback = reinterpret_cast<void*>(cbUserDraw);
        QZLogPrint(SdkLogLevel::Debug, "%s IN hMedia:%p cbUserDraw:%p pUser:%p\n", name, address(media), callback,
                   pUser);
        // The callback and its value are set under one lock, so they change as a pair. The body
        // returns nothing, which the guard reports as success.
        media.userDraw = cbUserDraw;
        media.userDrawValue = pUser;
        QZLogPrint(SdkLogLevel::Debug, "%s OUT hMedia:%p cbUserDraw:%p pUser:%p\n", name, address(media), callback,
                   pUser);
    });
}
