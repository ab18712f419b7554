/*
 * Turns a media's settings into filter lists and hands them to the sources on the project's slide.
 * nkQZMediaBuildFilter rewrites the main list, which has to be done before nkQZMediaApplyFilter,
 * as that submits the list as it stands. QZBuildSecondaryElementFilter derives the blurred
 * background's list from the main one, so it must run after it. A null media counts as nothing to
 * do and gives kOk.
 */
#include "effects/media_filters.h"

#include "core/project.h"
#include "effects/filter_list/node_groups.h"
#include "effects/filter_nodes.h"
#include "platform/text.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

constexpr int32_t kLastBlendMode = QZ_BLEND_COLOR_DODGE;
constexpr int32_t kLastEffectMode = 4;

void addModes(FilterListWriter& list, const MediaEffects& effects) {
    // Zero and values beyond the last known mode add no node.
    if (effects.blendMode >= 1 && effects.blendMode <= kLastBlendMode) {
        list.addNumber(VFT_ID_BLEND_MODE, effects.blendMode);
    }
    if (effects.effectMode >= 1 && effects.effectMode <= kLastEffectMode) {
        list.addNumber(VFT_ID_EFFECT_MODE, effects.effectMode);
    }
}

void addSceneLevel(FilterListWriter& list, const Scene* scene) {
    // One positive number or a tag is enough to need the node.
    if (!scene || (scene->layerOrder <= 0 && scene->level <= 0 && scene->tag.empty())) return;
    SceneLevelData data{.level = scene->level, .order = scene->layerOrder, .scene = scene};
    setFieldText(data.tag, scene->tag);
    // The node is disabled, but its data can still be found by kind, as
    // QZBuildSecondaryElementFilter does.
    list.add(VFT_ID_SCENE_LEVEL, data).enabled = 0;
}

void addSceneCaptions(FilterListWriter& list, const Scene* scene) {
    if (!scene || !scene->captionsBound) return;
    FilterNode& node = list.add(VFT_ID_SCENE_CAPTION);
    node.enabled = 0;
    node.startTime = static_cast<float>(scene->start);
    node.endTime = static_cast<float>(scene->end);
    node.extra = scene;
}

// Everything that a node names through a SharedRef.
std::vector<std::shared_ptr<const void>> sharedObjectsOf(const Media& media) {
    const Retouch& retouch = media.retouch;
    const auto flowPlan = media.effects.flow ? media.effects.flow->plan : nullptr;
    // An entry is null where the media has no such object. An object that a new kind of node names
    // through a SharedRef has to be added here, or nothing in appliedObjects keeps it alive.
    return {media.effects.lut.table, retouch.dehazed, retouch.erased, retouch.hdrPicture,
            retouch.stillFace,       retouch.matting, flowPlan};
}

}  // namespace

int32_t nkQZMediaBuildFilter(Media* media) {
    if (!media) return kOk;
    const Scene* scene = media->scene;
    // This empties the former list at once, before any group of nodes is written.
    FilterListWriter list(media->filters);

    if (scene && scene->kind == SceneKind::Normal) list.add(VFT_ID_NORMAL_SCENE);
    addAdjustments(list, *media);
    // The window stays at its defaults, start 0 and an open end, so the blur holds for the whole
    // time.
    if (media->blur.strength > 0) list.add(VFT_ID_BLUR, BlurData{.blur = media->blur, .region = kWholePicture});
    if (scene && scene->background.type == BackgroundType::Color) {
        list.add(VFT_ID_SCENE_BACKGROUND, scene->background.color);
    }
    addRetouching(list, *media);
    // A failed lookup image ends the build here. The list keeps the nodes written so far and gets
    // none of the later groups.
    if (const int32_t code = addLut(list, media->effects.lut); code < 0) return code;
    if (media->quadrangle) list.add(VFT_ID_QUAD, *media->quadrangle);
    addRegions(list, *media);
    addModes(list, media->effects);
    addMask(list, *media);
    addDoodleMosaic(list, *media);
    addAnimations(list, *media);
    addFaces(list, *media);
    addChromaKey(list, media->chromaKey);
    addKeyFrames(list, *media);
    addSceneLevel(list, scene);
    addSceneCaptions(list, scene);
    return kOk;
}

int32_t QZBuildSecondaryElementFilter(Media* media) {
    if (!media) return kOk;
    // The writer is made before the check on the main list, so that the background's old nodes are
    // gone even when there is nothing to derive new ones from.
    FilterListWriter list(media->secondFilters);
    if (!media->filters) return kOk;
    list.add(VFT_ID_BACKGROUND_BLUR, media->backgroundBlur).enabled = 0;
    // The background belongs in the same layer pass as the picture in front of it, but is no draw element of its own.
    if (const auto* level = findFilterData<SceneLevelData>(media->filters.get(), VFT_ID_SCENE_LEVEL)) {
        // The tag is not passed on: the field left out is filled with zeros.
        list.add(VFT_ID_SCENE_LEVEL, SceneLevelData{level->level, level->order, level->scene}).enabled = 0;
    }
    return kOk;
}

int32_t nkQZMediaApplyFilter(VirtualVideoObj* project, Media* media) {
    if (!project || !media) return kOk;
    const int32_t code = apiSetMediaVideoFilter(project->slide, media->built.source, media->filters.get());
    // Replaced only after the new list has been handed over, so the objects behind the former list
    // are held until then.
    media->appliedObjects = sharedObjectsOf(*media);
    SlideSource* background = media->built.blurBackground.source;
    if (!background) return code < 0 ? code : kOk;
    // With a background, a failure of the main picture is reported under its own code and the
    // background's list is left untouched.
    if (code < kOk) return errorCodeAt(23998, ErrorKind::Invalid);

    QZBuildSecondaryElementFilter(media);
    const bool accepted = apiSetMediaVideoFilter(project->slide, background, media->secondFilters.get()) >= kOk;
    return accepted ? kOk : errorCodeAt(24002, ErrorKind::Invalid);
}

}  // namespace tervyn
