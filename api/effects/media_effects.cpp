// A media's LUT, opacity, blending, doodle mosaic and dynamic clips.
#include "tervyn/media_effects.h"

#include "api/effects/checks.h"
#include "core/numeric.h"
#include "doodle/doodle_mosaic.h"
#include "effects/color/lut_table.h"

using namespace tervyn;

namespace {

constexpr size_t kMaxDynamicClips = 1024;

// The member pointer picks the mode to set, so both setters share this. The exchange returns the
// old value: going from 0 to 3 updates the filters, and setting 3 again returns kOk at once.
int32_t setMode(QZMedia* handle, int32_t MediaEffects::*field, int32_t mode, int32_t site) {
    const auto body = [&](Media& media) {
        return std::exchange(media.effects.*field, mode) == mode ? kOk : updateFilters(media);
    };
    return withMedia(handle, body, invalidAt(site));
}

int32_t setDoodleMosaic(QZMedia* handle, const DoodleParam* param, int32_t mediaSite, int32_t paramSite) {
    const auto change = [&](Media& media) {
        if (!param) return invalidAt(paramSite);
        // The media keeps the caller's pointer, not a copy of the block, so the block must stay
        // valid at least until it is replaced or cleared. Each accepted call makes a new
        // DoodleMosaicUse, even for the same pointer.
        media.effects.doodleMosaicUse = std::make_shared<DoodleMosaicUse>(param);
        media.effects.doodleMosaic = param;
        return kOk;
    };
    return changeFilters(handle, change, invalidAt(mediaSite));
}

}  // namespace

int32_t QZSetMediaLUT(QZMedia* hMedia, const char* szPath, float fIntensity) {
    if (!isIntensity(fIntensity) || !fits(szPath, kPathSize)) return invalidAt(11004);
    const auto change = [&](Media& media) {
        // An empty path means the current one, so a host can change the intensity alone through
        // this call.
        Lut lut{isEmpty(szPath) ? media.effects.lut.path : szPath, fIntensity};
        // Tried before it is stored: an unusable image would fail every later change of the media.
        const int32_t code = loadLut(lut);
        if (code == kOk) media.effects.lut = std::move(lut);
        return code;
    };
    return changeFilters(hMedia, change, invalidAt(11004));
}

int32_t QZUpdateMediaLUTIntensity(QZMedia* hMedia, float fIntensity) {
    if (!isIntensity(fIntensity)) return invalidError();
    return changeFilters(
        hMedia, [&](Media& media) { media.effects.lut.intensity = fIntensity; }, invalidAt(11059));
}

int32_t QZClearMediaLUT(QZMedia* hMedia) {
    return changeFilters(
        hMedia, [](Media& media) { media.effects.lut = {}; }, invalidAt(11099));
}

int32_t QZSetMediaTransparency(QZMedia* hMedia, double fOpacity) {
    if (!std::isfinite(fOpacity)) return invalidError();
    // Despite the function's name the value is stored as opacity, not inverted, and it goes with a
    // placement update rather than a filter update.
    const auto store = [&](Media& media) { media.opacity = fOpacity; };
    return changeMedia(hMedia, store, updatePlacementInOpenPreview, invalidAt(11148));
}

int32_t QZSetMediaBlendMode(QZMedia* hMedia, int32_t nMode) {
    return setMode(hMedia, &MediaEffects::blendMode, nMode, 11186);
}

int32_t QZSetMediaEffectMode(QZMedia* hMedia, int32_t nMode) {
    return setMode(hMedia, &MediaEffects::effectMode, nMode, 11228);
}

int32_t QZAddMediaDoodleExMosaic(QZMedia* hMedia, const DoodleParam* pParam) {
    return setDoodleMosaic(hMedia, pParam, 12427, 12429);
}

// Does the same as the add and differs only in its error sites, so it also works when no mosaic
// was set before.
int32_t QZUpdateMediaDoodleExMosaicParam(QZMedia* hMedia, const DoodleParam* pParam) {
    return setDoodleMosaic(hMedia, pParam, 12471, 12474);
}

int32_t QZClearMediaDoodleExMosaic(QZMedia* hMedia) {
    const auto body = [](Media& media) {
        media.effects.doodleMosaicUse.reset();
        // Only a media that had a mosaic gets its filters updated.
        return std::exchange(media.effects.doodleMosaic, nullptr) ? updateFilters(media) : kOk;
    };
    return withMedia(hMedia, body, invalidAt(12515));
}

int32_t QZSetMediaDynamicClip(QZMedia* hMedia, int64_t nTime, const QZRect* pClip) {
    const auto body = [&](Media& media) {
        auto& clips = media.effects.dynamicClips;
        // The limit counts the clips already stored: the 1024th is accepted and the next one
        // refused.
        if (!isRect(pClip) || clips.size() >= kMaxDynamicClips) return invalidError();
        // Clips are appended in call order, with no sorting by time and no merging of equal times.
        clips.push_back({*pClip, boundedTime(nTime)});
        media.markPlacementChanged();
        return kOk;
    };
    return withMedia(hMedia, body, invalidAt(12561));
}
