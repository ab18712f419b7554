// An image caption is a media alone in a scene of the project's image-caption list.

#include "api/build/build.h"
#include "api/build/stacking.h"
#include "api/captions/caption_edit.h"
#include "api/media/media_edit.h"
#include "api/media/media_list.h"
#include "api/project/engine_callbacks.h"
#include "api/scene/scene_list.h"
#include "core/log.h"
#include "core/numeric.h"
#include "tervyn/image_caption.h"
#include "tervyn_base/slide.h"
#include "tervyn_base/speed.h"

using namespace tervyn;

namespace {

// An end of 0 stands for the project's.
bool isSceneSpan(TimeSpan span) {
    // 5 to 0 is accepted, as are 5 to 5 and 5 to 9; 5 to 3 and anything with a negative start are
    // refused.
    return span.start >= 0 && (span.end == 0 || span.end >= span.start);
}

// The project is compared first, and the scene is read only if it matches. QZDeleteImageCaption
// passes media that may have no scene, so projectOf must not name this project for those.
bool isImageCaptionOf(const Media& media, const VirtualVideoObj& project) {
    return projectOf(media) == &project && media.scene->kind == SceneKind::ImageCaption;
}

// Runs `change` on an image caption of the project, or on a media that is not added yet. Any other media, such as one
// of the main track or another project's image caption, is refused as a missing one is. The sites are those of a
// missing project and a missing media.
template <typename Change>
int32_t withImageCaption(QZProject* hVirtualVideo, QZMedia* hMedia, int32_t projectSite, int32_t mediaSite,
                         Change&& change) {
    const auto body = [&](VirtualVideoObj& project) {
        // This pointer holds the media for the whole change, even if the change lets go of other
        // references to it.
        const std::shared_ptr<Media> media = findMedia(hMedia);
        if (!media || (media->scene && !isImageCaptionOf(*media, project))) return invalidAt(mediaSite);
        return guard_detail::resultOf(change, project, *media);
    };
    return withProject(hVirtualVideo, body, invalidAt(projectSite));
}

// The preview is redrawn only if the placement succeeded, the media is already in a scene and the
// project is not playing. Setters that find their value unchanged return before they get here,
// which spares the work.
int32_t rebuild(VirtualVideoObj& project, Media& media) {
    const int32_t result = updatePlacement(media);
    if (result > 0 && media.scene && !project.playing) refreshPreview(project);
    return result;
}

// The scene's times are written first because both later steps depend on them. The engine is told
// directly only about a span with its own end and a scene that has a group; a span of 2000 to 0 is
// left to followProjectEnd.
int32_t moveOnTimeline(VirtualVideoObj& project, Scene& scene, TimeSpan span) {
    scene.start = span.start;
    scene.end = span.end;
    const int32_t result =
        span.end != 0 && scene.group ? apiUpdateGroupTimeline(project.slide, scene.group, scene.start, scene.end) : kOk;
    // Those without an end follow this one's.
    return result < 0 ? result : followProjectEnd(project);
}

}  // namespace

// Makes the media without putting it on the timeline: its times wait in captionSpan until
// QZAddImageCaption builds a scene from them. Path and rectangle are checked before the media is
// created, so a refusal leaves none behind.
QZMedia* QZCreateImageCaption(QZProject* hVirtualVideo, const char* szPath, int64_t nStart, int64_t nEnd,
                              const QZRect* pShowRect) {
    const auto create = [&](VirtualVideoObj&) -> QZMedia* {
        if (isEmpty(szPath)) return failWithNull(invalidAt(4436));
        QZLogPrint(SdkLogLevel::Debug, "QZCreateCaption %s\n", szPath);
        if (!isRect(pShowRect)) return failWithNull(invalidAt(4471));
        const std::shared_ptr<Media> media = createFileMedia(szPath);
        if (!media) return nullptr;
        // The order of start and end is not tested here; isSceneSpan does that when the caption is
        // added.
        media->captionSpan = boundedSpan(nStart, nEnd);
        // A copy is passed on, so the host's const rectangle cannot be changed.
        QZRect rect = *pShowRect;
        QZSetMediaShowRect(handleOf(*media), &rect);
        return handleOf(*media);
    };
    return withProject(hVirtualVideo, create, invalidAt(4430));
}

int32_t QZAddImageCaption(QZProject* hVirtualVideo, QZMedia* hMedia) {
    const auto add = [&](VirtualVideoObj& project) {
        const std::shared_ptr<Media> media = findMedia(hMedia);
        // A media that already has a scene is refused, so one media cannot be added twice or be an
        // image caption and a clip at once.
        if (!media || media->scene || !isSceneSpan(media->captionSpan)) return invalidError();
        const auto scene = newScene(SceneKind::ImageCaption, media->captionSpan.start, media->captionSpan.end);
        // The media goes in first, so addOwnScene receives a scene that already has its content.
        attachMedia(*scene, media);
        return addOwnScene(project, scene) ? kOk : lastError();
    };
    return withProject(hVirtualVideo, add, invalidAt(4491));
}

int32_t QZDeleteImageCaption(QZProject* hVirtualVideo, QZMedia* hMedia) {
    const auto remove = [&](VirtualVideoObj& project) {
        const std::shared_ptr<Media> media = findMedia(hMedia);
        if (!media) return invalidAt(4836);
        if (project.imageCaptions.empty()) return invalidAt(4838);
        // The media is alone in its scene, so deleting the scene removes the whole caption. A
        // media that is no image caption of this project gives 4856 if the project has some, and
        // 4838 if it has none.
        return isImageCaptionOf(*media, project) ? deleteScene(*media->scene) : invalidAt(4856);
    };
    return withProject(hVirtualVideo, remove, invalidAt(4834));
}

int32_t QZClearImageCaptions(QZProject* hVirtualVideo) {
    const auto clear = [](VirtualVideoObj& project) {
        // Loops over a copy of the list, so that deleteScene can take scenes out of the project's
        // own list without upsetting the loop. The first failure ends it: the scenes before it
        // stay deleted and the rest remain.
        for (const auto& scene : std::vector(project.imageCaptions)) {
            if (const int32_t result = deleteScene(*scene); result < 0) return result;
        }
        return kOk;
    };
    return withProject(hVirtualVideo, clear, invalidAt(5021));
}

int32_t QZSetImageCaptionTimeLine(QZProject* hVirtualVideo, QZMedia* hMedia, int64_t nStart, int64_t nEnd) {
    return withImageCaption(hVirtualVideo, hMedia, 4556, 4558, [&](VirtualVideoObj& project, Media& media) {
        // Kept on the media in either case: one that is not added yet has no scene to move, and
        // QZAddImageCaption takes its times from here.
        media.captionSpan = boundedSpan(nStart, nEnd);
        const int32_t result = media.scene ? moveOnTimeline(project, *media.scene, media.captionSpan) : kOk;
        return result < 0 ? result : rebuild(project, media);
    });
}

int32_t QZSetImageCaptionShowRect(QZProject* hVirtualVideo, QZMedia* hMedia, const QZRect* pShowRect) {
    return withImageCaption(hVirtualVideo, hMedia, 4626, 4628, [&](VirtualVideoObj& project, Media& media) {
        if (!isRect(pShowRect)) return invalidError();
        media.showRect = *pShowRect;
        return rebuild(project, media);
    });
}

int32_t QZSetImageCaptionFadeTime(QZProject* hVirtualVideo, QZMedia* hMedia, int64_t nFadeIn, int64_t nFadeOut) {
    return withImageCaption(hVirtualVideo, hMedia, 4701, 4703, [&](VirtualVideoObj& project, Media& media) {
        // Bounded before the comparison, because the stored fades were bounded too; comparing the
        // raw values could report a change where there is none.
        const Fades fades{boundedTime(nFadeIn), boundedTime(nFadeOut)};
        if (fades.in == media.viewFades.in && fades.out == media.viewFades.out) return kOk;
        media.viewFades = fades;
        return rebuild(project, media);
    });
}

int32_t QZSetImageCaptionAnimation(QZProject* hVirtualVideo, QZMedia* hMedia, int32_t nKind) {
    return withImageCaption(hVirtualVideo, hMedia, 4744, 4746, [&](VirtualVideoObj& project, Media& media) {
        if (nKind < QZ_ENTER_NONE || nKind > QZ_ENTER_RISE_MIRRORED) return invalidAt(4748);
        // Stores the new kind and compares the old one in a single step; setting the same kind
        // again ends here without a rebuild.
        if (std::exchange(media.entrance.kind, nKind) == nKind) return kOk;
        // A kind chosen before any time was set would have no length, so it gets the default. A
        // length of 500000 set earlier is kept.
        if (media.entrance.length <= 0) media.entrance.length = Entrance::kDefaultLength;
        return rebuild(project, media);
    });
}

int32_t QZSetImageCaptionAnimationTime(QZProject* hVirtualVideo, QZMedia* hMedia, int64_t nTime) {
    const int64_t time = boundedTime(nTime);
    return withImageCaption(hVirtualVideo, hMedia, 4789, 4791, [&](VirtualVideoObj& project, Media& media) {
        return std::exchange(media.entrance.length, time) == time ? kOk : rebuild(project, media);
    });
}

// A status of 1 hides the caption and any other shows it. Without a group the flag is only stored
// on the scene, and applyVisibility is left out.
int32_t QZSetImageCaptionStatus(QZProject* hVirtualVideo, QZMedia* hMedia, int32_t nStatus) {
    return withImageCaption(hVirtualVideo, hMedia, 4914, 4916, [&](VirtualVideoObj& project, Media& media) {
        if (!media.scene) return;
        media.scene->hidden = nStatus == 1;
        if (media.scene->group) applyVisibility(project, *media.scene);
    });
}

int32_t QZSetImageCaptionBigSizePath(QZProject* hVirtualVideo, QZMedia* hMedia, const char* szPath) {
    return withImageCaption(hVirtualVideo, hMedia, 4952, 4954, [&](VirtualVideoObj& project, Media& media) {
        if (!fits(szPath, kPathSize)) return invalidError();
        // The path goes to a media that has a scene. For one not added yet it is not kept, and the
        // call still gives kOk.
        if (media.scene) setBigImagePath(project, media, orEmpty(szPath));
        return kOk;
    });
}

int32_t QZSetImageCaptionSpeed(QZProject* hVirtualVideo, QZMedia* hMedia, float fSpeed) {
    return withImageCaption(hVirtualVideo, hMedia, 4990, 4992, [&](VirtualVideoObj&, Media& media) {
        // Zero and negative speeds pass without the validity test. A NaN is not <= 0, so in this
        // form, unlike with `fSpeed > 0`, it does reach isValidSpeed.
        if (!(fSpeed <= 0) && !isValidSpeed(fSpeed)) return invalidError();
        if (!media.scene) return kOk;
        media.speed = fSpeed;
        // The placement is only marked as changed; unlike the setters that call rebuild, this one
        // neither updates it nor redraws the preview.
        media.markPlacementChanged();
        return kOk;
    });
}
