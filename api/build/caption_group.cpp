/*
 * Builds image captions, each as an engine group that holds a picture per media, fades over the
 * whole group and, where asked for, an entrance. buildImageCaptions settles the ends of open-ended
 * captions through followProjectEnd, clears scenes whose media changed place, and has
 * QZBuildCaptionGroup add what is absent. The handles in media.built are the shared state: an
 * element with a handle is left as it is, so a new placement shows only after
 * QZClearSceneGroupElements.
 */
#include <algorithm>

#include "api/audio/audio_build.h"
#include "api/build/build.h"
#include "api/build/engine_calls.h"
#include "api/build/entrance.h"
#include "api/build/stacking.h"
#include "api/media/media_info.h"
#include "api/project/playback_state.h"
#include "captions/caption_list.h"
#include "core/log.h"
#include "core/numeric.h"
#include "effects/media_filters.h"
#include "tervyn_base/slide.h"

namespace tervyn {
namespace {

// A caption that the host gave an end of 0 lasts as long as the project does.
bool isOpenEnded(const Scene& scene) {
    const Media* media = scene.firstMedia();
    return media && media->captionSpan.end == 0;
}

// Where the project ends without its open-ended captions, which would otherwise hold it at their own ends.
int64_t endOfTheRest(VirtualVideoObj& project) {
    int64_t end = 0;
    for (const auto& scene : project.scenes) end = std::max(end, scene->end);
    for (const auto& scene : project.imageCaptions) {
        if (!isOpenEnded(*scene)) end = std::max(end, scene->end);
    }
    for (const auto& audio : project.music) end = std::max(end, endOnTimeline(*audio));
    if (const auto& captions = playbackOf(project).captions) {
        captions->forEach([&](const auto& caption) { end = std::max(end, caption->param.nEndTime); });
    }
    return end;
}

// The file is opened once, but speed and filters are set again on each call, so changes to them
// reach a source that already exists. A speed of 0 or less plays as 1.
int32_t buildSource(VirtualVideoObj& project, Media& media) {
    if (!media.isBuilt()) {
        QZLogPrint(SdkLogLevel::Debug, "%s szPath:%s\n", "QZBuildCaptionGroup", media.path.c_str());
        media.built.source = apiAddMediaSource(project.slide, media.path.c_str(), 0, 0);
        if (!media.isBuilt()) return loadFailure(project, media.path);
    }
    return firstFailure({apiSetMediaPlaySpeed(project.slide, media.built.source, media.speed > 0 ? media.speed : 1),
                         nkQZMediaBuildFilter(&media), nkQZMediaApplyFilter(&project, &media)});
}

// Fades act on the picture of the whole group, so that they cover the entrance too.
int32_t addFades(const GroupEditor& group, Media& media, int64_t length) {
    // Both fades are cut to the caption's length. With a length of 3000, a fade-out that plays for
    // 500 covers 2500 to 3000, and one that would play for 4000 covers 0 to 3000.
    const int64_t in = std::min(playedLength(media.viewFades.in, media.speed), length);
    const int64_t out = std::min(playedLength(media.viewFades.out, media.speed), length);
    const FilterList tag = layerTagOf(media);
    MediaHandles& built = media.built;
    return firstFailure({
        in > 0 && !built.fadeIn.element
            ? group.addGroupPicture(built.fadeIn, {0, in}, {.fadeIn = in, .fadeInAmount = kFullFade}, tag.get())
            : kOk,
        out > 0 && !built.fadeOut.element
            ? group.addGroupPicture(built.fadeOut, {length - out, length}, {.fadeOut = out, .fadeOutAmount = kFullFade},
                                    tag.get())
            : kOk,
    });
}

// What sticks out of the frame at the sides is cut off.
MediaPlacement restingPlacement(const Media& media, PixelSize frame) {
    const QZRect& show = media.showRect;
    // Source pixels per frame width. A media 1500 wide that is shown from -0.25 to 1.25 has 1000
    // of them, so the clip runs from 250 to 1250 and the display fills the frame from side to
    // side.
    const float sourcePerFrame = static_cast<float>(media.width) / (show.right - show.left);
    MediaPlacement placement{.display = inPixels(show, frame)};
    // A picture that lies wholly beside the frame has no visible part to cut to, so it keeps its
    // full placement and an unset clip.
    if (show.right <= 0 || show.left >= 1) return placement;
    if (show.left < 0) {
        placement.display.left = 0;
        placement.clip.left = -show.left * sourcePerFrame;
    }
    if (show.right > 1) {
        placement.display.right = static_cast<float>(frame.width);
        placement.clip.right = (1 - show.left) * sourcePerFrame;
        placement.clip.bottom = static_cast<float>(media.height);
    }
    return placement;
}

int32_t addPicture(VirtualVideoObj& project, Scene& scene, Media& media) {
    const int64_t length = scene.length();
    if (media.entrance.kind == QZ_ENTER_NONE) {
        const auto [display, clip] = restingPlacement(media, project.renderSize());
        apiSetMediaTryBigImage(project.slide, media.built.source, clip.isZero());
        return GroupEditor(project, scene.group)
            .add(media.built.element, media.built.source, {.sourceEnd = length, .end = length},
                 {.clipStart = clip, .displayStart = display, .alphaMode = kAlphaModeTransparent});
    }

    apiSetMediaTryBigImage(project.slide, media.built.source, 1);
    // The entrance cannot outlast the caption, and a negative length counts as 0. In a caption of
    // 5000, an entrance that plays for 800 covers 0 to 800 and the main element 800 to 5000.
    const int64_t entrance = std::max<int64_t>(std::min(playedLength(media.entrance.length, media.speed), length), 0);
    // The plan's fades stay unset, because addFades already puts them on the whole group.
    return addEntranceElements(
        project, scene, media,
        {.target = {inPixels(media.showRect, project.renderSize()), inPixels(kWholeRect, {media.width, media.height})},
         .mirrorDrop = static_cast<float>(media.height / 2),
         .entranceTimeline = timelineOver({0, entrance}),
         .mainTimeline = timelineOver({entrance, length}),
         .alphaMode = kAlphaModeTransparent});
}

}  // namespace

int32_t QZBuildCaptionGroup(VirtualVideoObj& project, Scene& scene) {
    // The end is worked out here only while there is no group; afterwards followProjectEnd changes
    // it together with the group's timeline. It must be settled first, since the steps below use
    // scene.length().
    if (isOpenEnded(scene) && !scene.group) scene.end = std::max(endOfTheRest(project), scene.start);
    if (const int32_t result = ensureSceneGroup(project, scene); result < 0) return result;

    for (const auto& media : scene.media) {
        if (const int32_t result = buildSource(project, *media); result < 0) return result;
        const int32_t result = firstFailure({addFades(GroupEditor(project, scene.group), *media, scene.length()),
                                             media->built.element ? kOk : addPicture(project, scene, *media)});
        if (result < 0) return result;
        media->placementChanged = false;
        media->entranceChanged = false;
    }
    return kOk;
}

int32_t QZClearSceneGroupElements(VirtualVideoObj& project, Scene& scene) {
    for (const auto& media : scene.media) removePictureElements(project, scene, *media);
    return kOk;
}

int32_t followProjectEnd(VirtualVideoObj& project) {
    // One value serves the whole loop, because the ends changed in it belong to open-ended
    // captions, which endOfTheRest leaves out.
    const int64_t end = endOfTheRest(project);
    for (const auto& scene : project.imageCaptions) {
        if (!isOpenEnded(*scene) || scene->end == std::max(end, scene->start)) continue;
        // A caption that starts after the rest has ended gets a length of 0, not a negative one: a
        // start of 8000 with the rest ending at 5000 gives an end of 8000.
        scene->end = std::max(end, scene->start);
        if (!scene->group) continue;
        // The fade-out and the picture end with the caption, so they are placed again.
        QZClearSceneGroupElements(project, *scene);
        // The group is retimed before the rebuild, so that the new elements go into a group that
        // already has the new end.
        const int32_t result =
            firstFailure({apiUpdateGroupTimeline(project.slide, scene->group, scene->start, scene->end),
                          QZBuildCaptionGroup(project, *scene)});
        if (result < 0) return result;
    }
    return kOk;
}

// An open-ended caption ends with the rest, or spans nothing where it starts later, so it adds nothing.
int64_t recordedEnd(VirtualVideoObj& project) {
    return endOfTheRest(project);
}

int32_t followProjectEndInPreview(VirtualVideoObj& project) {
    return project.previewBuilt ? followProjectEnd(project) : kOk;
}

int32_t buildImageCaptions(VirtualVideoObj& project) {
    if (const int32_t result = followProjectEnd(project); result < 0) return result;
    for (const auto& scene : project.imageCaptions) {
        for (const auto& media : scene->media) followReplacedStill(*media);
        // One changed media clears the elements of its whole scene, because QZBuildCaptionGroup
        // skips those that still have a handle.
        if (std::ranges::any_of(scene->media, &Media::placementChanged)) QZClearSceneGroupElements(project, *scene);
        if (const int32_t result = QZBuildCaptionGroup(project, *scene); result < 0) return result;
    }
    return kOk;
}

}  // namespace tervyn
