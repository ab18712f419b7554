/*
 * Creates a media's engine source on first use, then sends it the media's settings on each build.
 * The source is kept in media.built, and the setters reach it through that handle, so ensureSource
 * has to succeed before they run. The two senders that the header offers create nothing themselves
 * and rely on a source that exists already.
 */
#include "api/build/media_source.h"

#include "api/build/camera.h"
#include "api/build/engine_calls.h"
#include "api/build/placement.h"
#include "core/log.h"
#include "effects/media_filters.h"
#include "platform/text.h"

namespace tervyn {
namespace {

SlideSource* addSource(Slide* slide, Media& media) {
    switch (media.kind) {
        case MediaKind::Camera:
            // Set as the source is created, so it replaces an earlier flip; buildMediaSource then
            // sends it with the other settings.
            media.flip = QZ_FLIP_HORIZONTAL;
            return apiAddMediaCamera(slide, formatText("Camera:%d", media.cameraIndex).c_str(), media.width,
                                     media.height, Camera::frameCallback, media.camera.get());
        case MediaKind::Stream: return apiAddMediaLiveStream(slide, media.width, media.height, media.streamFormat);
        default: return apiAddMediaSource(slide, media.path.c_str(), media.cut.start, media.cut.end);
    }
}

int32_t ensureSource(VirtualVideoObj& project, Media& media) {
    if (media.isBuilt()) return kOk;
    if (media.kind == MediaKind::Camera) {
        QZLoadCameraModule(media);
        // The camera is opened first because it goes to the engine as the argument of the frame
        // callback; if it does not open, no source is added.
        if (!media.camera->open(media)) return errorCode(ErrorKind::CameraNotOpen);
    }
    media.built.source = addSource(project.slide, media);
    if (!media.isBuilt()) {
        QZLogPrint(SdkLogLevel::Debug, " apiAddMediaSource fail! ");
        return loadFailure(project, media.path);
    }
    return kOk;
}

int32_t sendFilters(VirtualVideoObj& project, Media& media) {
    const int32_t result = nkQZMediaBuildFilter(&media);
    return result < 0 ? result : nkQZMediaApplyFilter(&project, &media);
}

int32_t sendClipList(Slide* slide, const Media& media) {
    std::vector<ClipListEntry> entries;
    // Clips are fractions of the turned picture: a 1920x1080 source turned by a quarter counts as
    // 1080x1920, so a right edge of 0.5 becomes 540.
    for (const auto& clip : media.effects.dynamicClips) {
        entries.push_back({.clip = inPixels(clip.clip, uprightSize(media)), .time = clip.time});
    }
    if (entries.empty()) return kOk;
    return apiSetMediaClipList(slide, media.built.source, static_cast<int32_t>(entries.size()), entries.data());
}

}  // namespace

int32_t buildMediaSource(VirtualVideoObj& project, Media& media) {
    if (const int32_t result = ensureSource(project, media); result < 0) return result;
    Slide* slide = project.slide;
    SlideSource* source = media.built.source;
    // The list is evaluated in order and in full before firstFailure sees it, so a setter that
    // fails does not keep the later ones from running.
    return firstFailure({
        media.placementChanged ? apiSetMediaCutTime(slide, source, media.cut.start, media.cut.end) : kOk,
        apiSetMediaRepeat2(slide, source, media.repeat),
        apiSetMediaUserDraw(slide, source, media.userDraw, media.userDrawValue),
        sendFilters(project, media),
        sendVideoFilterText(project, media),
        apiSetMediaRotateAngle(slide, source, media.rotation),
        apiSetMediaFlip(slide, source, media.flip),
        apiSetMediaPlaySpeed(slide, source, media.speed),
        sendClipList(slide, media),
        media.speedCurve.empty() ? kOk : sendSpeedCurve(project, media),
        media.prePreview ? apiSetMediaPrePreview(slide, source) : kOk,
    });
}

int32_t sendVideoFilterText(VirtualVideoObj& project, Media& media) {
    if (media.videoFilterText == media.built.videoFilterText) return kOk;
    const int32_t result =
        apiSetMediaVideoFFmpegFilter(project.slide, media.built.source, media.videoFilterText.c_str());
    if (result < 0) return result;
    // Noted only after success, so a text that the engine refused is sent again next time.
    media.built.videoFilterText = media.videoFilterText;
    return kOk;
}

int32_t sendSpeedCurve(VirtualVideoObj& project, const Media& media) {
    return apiSetMediaCurveRate(project.slide, media.built.source, media.speedCurve.data(),
                                static_cast<int32_t>(media.speedCurve.size()));
}

}  // namespace tervyn
