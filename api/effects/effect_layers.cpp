// An effect layer is a scene of its own kind whose one media stands for the picture composed below it.
#include "api/effects/checks.h"
#include "api/scene/scene_list.h"
#include "core/log.h"
#include "core/numeric.h"
#include "effects/media_filters.h"
#include "tervyn/effect_layer.h"
#include "tervyn/scene.h"

using namespace tervyn;

namespace {

// The sites of an update's three checks.
struct UpdateSites {
    // Also the site reported when the project handle itself is refused.
    int32_t badArgument;
    int32_t noScenes;
    // Covers an unknown scene, a scene of another project, one without media, and a layer that has
    // nothing of the wanted kind.
    int32_t noSuchLayer;
};

// The caller works out argumentsValid beforehand, and `fill` runs only when it is true, so `fill`
// may dereference the host's pointers without checking them again.
template <typename Fill>
QZScene* addLayer(QZProject* handle, bool argumentsValid, int64_t start, int64_t end, Fill fill) {
    return withProject(handle, [&](VirtualVideoObj& project) -> QZScene* {
        // The end may equal the start but must be above 0: 1000 to 1000 passes, while 0 to 0 and
        // 2000 to 1000 are refused.
        if (!argumentsValid || start < 0 || end <= 0 || end < start) return failWithNull(invalidError());
        const auto scene = newScene(SceneKind::Effect, boundedTime(start), boundedTime(end));
        const auto media = newMedia(MediaKind::MainPicture, kMainPictureSource);
        attachMedia(*scene, media);
        fill(*media);
        // The filter is built after `fill`, so it can take in the effect's settings. On failure
        // the scene is released before the project has received it, so the project's list needs no
        // repair.
        if (const int32_t code = nkQZMediaBuildFilter(media.get()); code < 0) {
            releaseScene(*scene);
            return failWithNull(code);
        }
        return addOwnScene(project, scene);
    });
}

// `change` returns false when the layer has nothing of that kind.
template <typename Change>
int32_t updateLayer(QZProject* projectHandle, QZScene* handle, bool argumentsValid, UpdateSites sites, Change change) {
    const auto body = [&](VirtualVideoObj& project) {
        if (!handle || !argumentsValid) return invalidAt(sites.badArgument);
        if (project.scenes.empty()) return invalidAt(sites.noScenes);
        const auto scene = findScene(handle);
        // findScene is not limited to one project, so the owner is compared here; a layer can be
        // changed only through its own project's handle.
        Media* media = scene && scene->project == &project ? scene->firstMedia() : nullptr;
        // The order matters: `change` runs only with a media, and the filters are updated only
        // when it found something to change. Setting a pixel size on a blur layer finds no mosaic
        // and gives noSuchLayer.
        return media && change(*media) ? updateFilters(*media) : invalidAt(sites.noSuchLayer);
    };
    return withProject(projectHandle, body, invalidAt(sites.badArgument));
}

// The exports that add a mosaic, blur or logo region put one entry into a new layer, so the first
// entry is the layer's own. The result tells whether there was one.
template <typename Item, typename Change>
bool changeFirst(std::list<Item>& items, Change change) {
    if (!items.empty()) change(items.front());
    return !items.empty();
}

template <typename Item>
bool setFirstRect(std::list<Item>& items, const QZRect& rect) {
    return changeFirst(items, [&](Item& item) { item.rect = rect; });
}

// Both times pass through boundedTime, as they do for a new layer in addLayer.
template <typename Item>
bool setFirstTimes(std::list<Item>& items, int64_t start, int64_t end) {
    return changeFirst(items, [&](Item& item) {
        item.start = boundedTime(start);
        item.end = boundedTime(end);
    });
}

}  // namespace

QZScene* QZAddLUT(QZProject* hVirtualVideo, const char* szPath, float fIntensity, int64_t nStart, int64_t nEnd) {
    // A strength of 0 is accepted, while a negative, infinite or NaN value is refused. There is no
    // upper limit here.
    return addLayer(hVirtualVideo, fits(szPath, kPathSize) && isIntensity(fIntensity), nStart, nEnd, [&](Media& media) {
        media.effects.lut = {orEmpty(szPath), fIntensity};
    });
}

int32_t QZUpdateLUTIntensity(QZProject* hVirtualVideo, QZScene* hEffect, float fIntensity) {
    return updateLayer(hVirtualVideo, hEffect, isIntensity(fIntensity), {10215, 10218, 10243}, [&](Media& media) {
        media.effects.lut.intensity = fIntensity;
        // The table's settings are one value in the media, not a list, so there is no missing
        // entry to report.
        return true;
    });
}

QZScene* QZAddFilterAdjustment(QZProject* hVirtualVideo, const QZFilterAdjustment* pParam, int64_t nStart,
                               int64_t nEnd) {
    return addLayer(hVirtualVideo, pParam != nullptr, nStart, nEnd, [&](Media& media) {
        media.adjustments = adjustmentsFrom(*pParam);
        media.hsl.refer(pParam->hsl);
        media.curves.refer(pParam->curve);
        media.highLightShadow = pParam->highLightShadow;
    });
}

int32_t QZUpdateFilterAdjustmentParams(QZProject* hVirtualVideo, QZScene* hEffect, const QZFilterAdjustment* pParam) {
    return updateLayer(hVirtualVideo, hEffect, pParam != nullptr, {10325, 10328, 10365}, [&](Media& media) {
        // Replaces the plain adjustments alone. The HSL, curve and highLightShadow settings stay
        // as QZAddFilterAdjustment left them.
        media.adjustments = adjustmentsFrom(*pParam);
        return true;
    });
}

// The unnamed parameter is ignored. Unlike QZAddLUT, a null path is refused, and the length limit
// is kTextSize instead of kPathSize.
QZScene* QZAddSpecialEffect(QZProject* hVirtualVideo, const char* szPath, int64_t, int64_t nStart, int64_t nEnd) {
    return addLayer(hVirtualVideo, szPath && fits(szPath, kTextSize), nStart, nEnd,
                    [&](Media& media) { media.specialEffect = {.config = szPath}; });
}

// The region of a new layer has no times of its own, so it lasts as long as the layer, wherever that is moved.

QZScene* QZAddMosaic(QZProject* hVirtualVideo, const QZRect* pRect, float fPixelSize, int64_t nStart, int64_t nEnd) {
    // isRect also has to turn away a null pRect, because the lambda dereferences it.
    return addLayer(hVirtualVideo, isRect(pRect) && std::isfinite(fPixelSize), nStart, nEnd, [&](Media& media) {
        media.showRect = *pRect;
        media.regions.mosaics.push_back({.strength = fPixelSize, .rect = *pRect});
    });
}

int32_t QZUpdateMosaicRect(QZProject* hVirtualVideo, QZScene* hEffect, const QZRect* pRect) {
    return updateLayer(hVirtualVideo, hEffect, isRect(pRect), {10510, 10513, 10538},
                       [&](Media& media) { return setFirstRect(media.regions.mosaics, *pRect); });
}

int32_t QZUpdateMosaicPixelSize(QZProject* hVirtualVideo, QZScene* hEffect, float fPixelSize) {
    // NaN and infinite sizes are stopped here as they are in QZAddMosaic, so they do not reach the
    // stored region.
    return updateLayer(hVirtualVideo, hEffect, std::isfinite(fPixelSize), {10548, 10551, 10576}, [&](Media& media) {
        return changeFirst(media.regions.mosaics, [&](MosaicRegion& mosaic) { mosaic.strength = fPixelSize; });
    });
}

QZScene* QZAddGaussBlur(QZProject* hVirtualVideo, const QZRect* pRect, float fIntensity, int64_t nStart, int64_t nEnd) {
    return addLayer(hVirtualVideo, isRect(pRect) && std::isfinite(fIntensity), nStart, nEnd, [&](Media& media) {
        media.showRect = *pRect;
        // The rectangle is stored twice, as the media's showRect and as the blur's own;
        // QZUpdateGaussBlurRect changes the second.
        media.effects.blurs.push_back({.rect = *pRect, .intensity = fIntensity});
    });
}

int32_t QZUpdateGaussBlurRect(QZProject* hVirtualVideo, QZScene* hEffect, const QZRect* pRect) {
    return updateLayer(hVirtualVideo, hEffect, isRect(pRect), {10667, 10670, 10695},
                       [&](Media& media) { return setFirstRect(media.effects.blurs, *pRect); });
}

int32_t QZUpdateGaussBlurIntensity(QZProject* hVirtualVideo, QZScene* hEffect, float fIntensity) {
    return updateLayer(hVirtualVideo, hEffect, std::isfinite(fIntensity), {10707, 10710, 10735}, [&](Media& media) {
        return changeFirst(media.effects.blurs, [&](BlurItem& blur) { blur.intensity = fIntensity; });
    });
}

int32_t QZUpdateGaussBlurTime(QZProject* hVirtualVideo, QZScene* hEffect, int64_t nStart, int64_t nEnd) {
    // No argument is tested beforehand, hence `true`; a null hEffect still reports the first site.
    // The call gives the blur times of its own, which a new layer's blur does not have.
    return updateLayer(hVirtualVideo, hEffect, true, {10747, 10750, 10776},
                       [&](Media& media) { return setFirstTimes(media.effects.blurs, nStart, nEnd); });
}

QZScene* QZAddDeLogo(QZProject* hVirtualVideo, const QZRect* pRect, int64_t nStart, int64_t nEnd) {
    return addLayer(hVirtualVideo, isRect(pRect), nStart, nEnd, [&](Media& media) {
        media.showRect = *pRect;
        // Start and end are left at their defaults, so the region lasts as long as its layer until
        // QZUpdateDeLogoTime sets them.
        media.regions.deLogos.push_back({.rect = *pRect});
    });
}

int32_t QZUpdateDeLogoRect(QZProject* hVirtualVideo, QZScene* hEffect, const QZRect* pRect) {
    return updateLayer(hVirtualVideo, hEffect, isRect(pRect), {10864, 10867, 10892},
                       [&](Media& media) { return setFirstRect(media.regions.deLogos, *pRect); });
}

int32_t QZUpdateDeLogoTime(QZProject* hVirtualVideo, QZScene* hEffect, int64_t nStart, int64_t nEnd) {
    return updateLayer(hVirtualVideo, hEffect, true, {10905, 10908, 10934},
                       [&](Media& media) { return setFirstTimes(media.regions.deLogos, nStart, nEnd); });
}

int32_t QZUpdateEffectTimeline(QZScene* hEffect, int64_t nStart, int64_t nEnd) {
    // An effect's handle is a scene handle, so the scene export does the work; tags and deletion
    // below are forwarded in the same way.
    return QZUpdateSceneTimeline(hEffect, nStart, nEnd);
}

int32_t QZUpdateEffectLevel(QZScene* hEffect, int32_t nLevel) {
    QZLogPrint(SdkLogLevel::Debug, "%s hEffect:%p %d\n", __func__, static_cast<void*>(hEffect), nLevel);
    // A null handle counts as success here, unlike in the updates above, which report a bad
    // argument.
    if (!hEffect) return kOk;
    // Setting the level that the scene already has returns at once, without calling
    // changeSceneLevel.
    return withScene(hEffect,
                     [&](Scene& scene) { return scene.level == nLevel ? kOk : changeSceneLevel(scene, nLevel); });
}

int32_t QZSetEffectSceneTag(QZScene* hEffect, const char* szTag) {
    return QZSetSceneTag(hEffect, szTag);
}

int32_t QZSetPIPSceneTag(QZScene* hScene, const char* szTag) {
    return QZSetSceneTag(hScene, szTag);
}

int32_t QZDeleteEffect(QZScene* hEffect) {
    return QZDeleteScene(hEffect);
}
