/*
 * Keeps a media's cut, timeline span, speed, repeat flag and speed curve, and passes each change
 * on to picture and sound. A setter stores its value in the Media record first and then has
 * placement and sound timing worked out from that record. A cut also sets the duration, which the
 * speed curve is built from, so a cut belongs before the curve.
 */
#include <algorithm>

#include "api/build/engine_calls.h"
#include "api/build/media_source.h"
#include "api/build/sound_track.h"
#include "api/media/media_edit.h"
#include "api/media/speed_curve.h"
#include "core/log.h"
#include "core/numeric.h"
#include "tervyn_base/speed.h"

using namespace tervyn;

namespace {

// Both updates run, in this order, before firstFailure looks at their results, so the sound is
// brought up to date even when the placement fails.
int32_t updateTiming(Media& media) {
    return firstFailure({updatePlacement(media), updateSoundTiming(media)});
}

bool isControlPoint(const QZSpeedPoint& point) {
    return std::isfinite(point.position) && isValidSpeed(point.speed);
}

}  // namespace

int32_t QZSetMediaCutTime(QZMedia* hMedia, int64_t nStart, int64_t nEnd) {
    QZLogPrint(SdkLogLevel::Debug, "%s IN hMedia:%p timeline_start:%lld timeline_end:%lld\n", __func__,
               static_cast<void*>(hMedia), static_cast<long long>(nStart), static_cast<long long>(nEnd));
    return withMedia(hMedia, [&](Media& media) {
        // An end of 0 stands for the whole length of the scene, if the media has one. A cut that
        // still ends at 0 leaves the duration as it was.
        media.cut = boundedSpan(nStart, nEnd == 0 && media.scene ? media.scene->length() : nEnd);
        if (media.cut.end > 0) media.duration = media.cut.length();

        if (const int32_t result = updatePlacementInOpenPreview(media); result < 0) {
            QZLogPrint(SdkLogLevel::Debug, "%s QZBuildGroupElement Failed:%d\n", "QZSetMediaCutTime", result);
            return result;
        }
        const int32_t result = updateSoundTiming(media);
        if (result < 0) {
            QZLogPrint(SdkLogLevel::Debug, "%s QZSetAudioMediaCutTime Failed:%d\n", "QZSetMediaCutTime", result);
        }
        return result;
    });
}

int32_t QZSetMediaTimeLine(QZMedia* hMedia, int64_t nStart, int64_t nEnd) {
    return withMedia(hMedia, [&](Media& media) {
        media.timeline = boundedSpan(nStart, nEnd);
        return updateTiming(media);
    });
}

int32_t QZSetMediaPlaySpeed(QZMedia* hMedia, double fSpeed) {
    QZLogPrint(SdkLogLevel::Debug, "%s IN hMedia:%p fSpeed:%.3f\n", __func__, static_cast<void*>(hMedia), fSpeed);
    if (!isValidSpeed(fSpeed)) return invalidError();
    // The name is captured because __func__ inside the lambda would give the lambda's own name.
    return withMedia(hMedia, [&, name = __func__](Media& media) {
        const void* project = projectOf(media);
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) hMedia:%p fSpeed:%.3f\n", name, project, address(media), fSpeed);
        // Stored before the update, so the new speed stays in the record even when updateTiming
        // fails.
        media.speed = fSpeed;
        if (const int32_t result = updateTiming(media); result < 0) return result;
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) OUT hMedia:%p\n", name, project, address(media));
        return kOk;
    });
}

int32_t QZSetMediaRepeat(QZMedia* hMedia, int32_t nRepeat) {
    return withMedia(hMedia, [&](Media& media) {
        media.repeat = nRepeat != 0;
        return updateTiming(media);
    });
}

int32_t QZSetMediaCurvePoint(QZMedia* hMedia, const QZSpeedPoint* pCurvePointList, int32_t nCount) {
    QZLogPrint(SdkLogLevel::Debug, "QZSetMediaCurvePoint pMedia:%p pCurvePointList:%p nCount:%d",
               static_cast<void*>(hMedia), static_cast<const void*>(pCurvePointList), nCount);
    return withMedia(hMedia, [&](Media& media) {
        // A null list or a count of 0 or less gives an empty span, which removes the curve.
        const std::span controls(pCurvePointList, pCurvePointList && nCount > 0 ? static_cast<size_t>(nCount) : 0);
        if (controls.empty()) {
            media.speedCurve.clear();
            media.curveDuration = 0;
        } else {
            // With a step every 10 ms, the longest allowed duration of a day already makes about
            // 8.6 million points. The check comes before any change, so a refused list leaves the
            // old curve in place.
            const bool measurable = media.duration >= 0 && media.duration <= kMaxCurveSourceDuration;
            if (!measurable || !std::ranges::all_of(controls, isControlPoint)) return invalidError();
            SpeedCurve curve = QZBuildSpeedCurve(controls, media.duration);
            media.speedCurve = std::move(curve.points);
            media.curveDuration = curve.duration;
        }
        // A cleared curve is sent as well, so a built media does not go on playing along the old
        // one.
        if (media.isBuilt()) sendSpeedCurve(*projectOf(media), media);
        return updateTiming(media);
    });
}

int64_t QZGetMediaCurveDuration(QZMedia* hMedia) {
    return withMedia(hMedia, [](Media& media) { return media.curveDuration; });
}

int32_t QZSetMediaPrePreview(QZMedia* hMedia) {
    return changePlacement(hMedia, [](Media& media) { media.prePreview = true; });
}
