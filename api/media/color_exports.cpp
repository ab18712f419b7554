/*
 * Stores colour adjustments in a media and has its filter list rebuilt. The setters end in
 * changeFilters(), which checks the handle, takes the edit lock, runs the small change and then
 * calls updateFilters(); that also hands the list to a preview that shows the media. Numbers are
 * stored without a range check here, and they stay in the media even when the rebuild fails.
 */
#include "api/media/media_edit.h"
#include "core/log.h"

using namespace tervyn;

namespace {

// Runs before the handle is checked, so it prints the media's address and never reads through it.
void logAdjustment(const QZMedia* handle, const QZFilterAdjustment& block) {
    constexpr char kName[] = "QZSetMediaFilterAdjustment";
    const void* media = handle;
    QZLogPrint(SdkLogLevel::Debug, "%s obj:%p exposure:%.3f pHSL:%p pRGBCurve:%p lightMode:%d\n", kName, media,
               block.exposure, static_cast<const void*>(block.hsl), static_cast<const void*>(block.curve),
               block.highLightShadow.lightMode);
    // The block may come without HSL values; of those given, only the blue band is logged.
    if (block.hsl) {
        const QZHslBand blue = block.hsl->blue;
        QZLogPrint(SdkLogLevel::Debug, "%s obj:%p pHSL blue(%.3f %.3f %.3f) \n", kName, media, blue.hue,
                   blue.saturation, blue.lightness);
    }
}

}  // namespace

// The change returns nothing, which counts as success, so the filters are rebuilt even when the
// value is the same as before.
int32_t QZSetMediaBright(QZMedia* hMedia, int32_t nValue) {
    return changeFilters(hMedia, [&](Media& media) { media.adjustments.bright = nValue; });
}

int32_t QZSetMediaContrast(QZMedia* hMedia, int32_t nValue) {
    return changeFilters(hMedia, [&](Media& media) { media.adjustments.contrast = nValue; });
}

int32_t QZSetMediaSaturation(QZMedia* hMedia, int32_t nValue) {
    return changeFilters(hMedia, [&](Media& media) { media.adjustments.saturation = nValue; });
}

int32_t QZSetMediaVignette(QZMedia* hMedia, int32_t nValue) {
    return changeFilters(hMedia, [&](Media& media) { media.adjustments.vignette = nValue; });
}

int32_t QZSetMediaExposure(QZMedia* hMedia, int32_t nValue) {
    return changeFilters(hMedia, [&](Media& media) { media.adjustments.exposure = nValue; });
}

int32_t QZSetMediaTint(QZMedia* hMedia, int32_t nValue) {
    return changeFilters(hMedia, [&](Media& media) { media.adjustments.tint = nValue; });
}

int32_t QZSetMediaShadow(QZMedia* hMedia, int32_t nValue) {
    return changeFilters(hMedia, [&](Media& media) { media.adjustments.shadow = nValue; });
}

int32_t QZSetMediaGraininess(QZMedia* hMedia, int32_t nValue) {
    return changeFilters(hMedia, [&](Media& media) { media.adjustments.graininess = nValue; });
}

int32_t QZSetMediaHighlight(QZMedia* hMedia, int32_t nValue) {
    return changeFilters(hMedia, [&](Media& media) { media.adjustments.highlight = nValue; });
}

int32_t QZSetMediaLightSensation(QZMedia* hMedia, int32_t nValue) {
    return changeFilters(hMedia, [&](Media& media) { media.adjustments.lightSensation = nValue; });
}

int32_t QZSetMediaFade(QZMedia* hMedia, int32_t nValue) {
    return changeFilters(hMedia, [&](Media& media) { media.adjustments.fade = nValue; });
}

int32_t QZSetMediaSharp(QZMedia* hMedia, int32_t nValue) {
    return changeFilters(hMedia, [&](Media& media) { media.adjustments.sharpness = nValue; });
}

int32_t QZSetMediaWhiteBalance(QZMedia* hMedia, int32_t nValue) {
    return changeFilters(hMedia, [&](Media& media) { media.adjustments.whiteBalance = nValue; });
}

int32_t QZSetMediaFilterAdjustment(QZMedia* hMedia, const QZFilterAdjustment* pParam) {
    // Tested first because the log call reads the block before the handle is checked.
    if (!pParam) return invalidError();
    logAdjustment(hMedia, *pParam);
    // The whole set of adjustments is assigned, so what the single setters stored before is
    // overwritten. The parts change in one edit, and the filter list is rebuilt once for them
    // together.
    return changeFilters(hMedia, [&](Media& media) {
        media.adjustments = adjustmentsFrom(*pParam);
        // The block's pointer goes on even when it is null, and through copy(), where
        // QZSetMediaHSL() and QZSetMediaRGBCurve() use refer().
        media.hsl.copy(pParam->hsl);
        media.curves.copy(pParam->curve);
        media.highLightShadow = pParam->highLightShadow;
    });
}

int32_t QZSetMediaHSL(QZMedia* hMedia, const QZHsl* pHSL) {
    return changeFilters(hMedia, [&](Media& media) { media.hsl.refer(pHSL); });
}

int32_t QZSetMediaRGBCurve(QZMedia* hMedia, const QZRgbCurve* pRGBCurve) {
    return changeFilters(hMedia, [&](Media& media) { media.curves.refer(pRGBCurve); });
}

int32_t QZSetMediaHighLightShadow(QZMedia* hMedia, const QZHighLightShadow* pParam) {
    // The change reads through this pointer, so null is refused; the HSL and curve setters pass
    // null on instead.
    if (!pParam) return invalidError();
    return changeFilters(hMedia, [&](Media& media) { media.highLightShadow = *pParam; });
}
