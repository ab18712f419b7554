/*
 * Moves scenes along the timeline and sets their repeat count and visibility. A move stores the
 * new span first, then passes it to the sounds, the engine's group, a running preview and the
 * filter lists. The group shows whether the engine knows the scene: without one, the calls that
 * act on a group are skipped and the values wait in the record.
 */
#include "api/build/build.h"
#include "api/build/engine_calls.h"
#include "api/build/sound_track.h"
#include "api/build/stacking.h"
#include "api/build/transitions.h"
#include "api/guard.h"
#include "api/scene/scene_list.h"
#include "core/log.h"
#include "core/numeric.h"
#include "tervyn/scene.h"

using namespace tervyn;

namespace {

int32_t logged(int32_t result, const char* failureLine) {
    if (result < 0) QZLogWrite(SdkLogLevel::Debug, failureLine);
    return result;
}

// Carries a scene's new span into its group, its media and the transitions on both sides.
int32_t followSpan(VirtualVideoObj& project, Scene& scene) {
    if (!scene.group) return kOk;
    if (const int32_t result = apiUpdateGroupTimeline(project.slide, scene.group, scene.start, scene.end); result < 0) {
        return result;
    }
    // The times of a tree are those of the timeline, not of its scene.
    for (const auto& media : scene.media) media->placementChanged |= media->built.tree != nullptr;
    // If no preview is running, the marks set above remain for a later build.
    return project.isPreviewing() ? buildOneScene(project, scene) : kOk;
}

// The region of an effect layer lasts as long as the layer again once the layer has a new range.
void forgetRegionTimes(Media& layer) {
    // 0 to 0 stands for the full length of the layer, so a region's own time range is lost with
    // the move.
    for (BlurItem& blur : layer.effects.blurs) blur.start = blur.end = 0;
    for (DeLogoRegion& deLogo : layer.regions.deLogos) deLogo.start = deLogo.end = 0;
}

int32_t moveScene(Scene& scene, TimeSpan span) {
    // Stored before anything else, because the steps below take the new times from the scene.
    scene.start = span.start;
    scene.end = span.end;
    int32_t result = kOk;
    for (const auto& media : scene.media) {
        if (scene.kind == SceneKind::Effect) forgetRegionTimes(*media);
        // The timing call is made for every media, even after one has failed; the first failure is
        // what remains.
        result = firstFailure({result, updateSoundTiming(*media)});
    }
    if (!scene.project) return kOk;
    // A braced list is evaluated from left to right, so the group and the preview get the span
    // before the filter lists are rebuilt. Both calls run even if the first fails, and its code
    // then wins over those of the filters and the sounds.
    return firstFailure({logged(followSpan(*scene.project, scene), "QZUpdateSceneTimeline QZBuildScene out\n"),
                         logged(updateSceneFilters(scene), "QZUpdateSceneTimeline QZMediaBuildFilter out\n"), result});
}

}  // namespace

int32_t QZUpdateSceneTimeline(QZScene* hScene, int64_t nStart, int64_t nEnd) {
    return withScene(hScene, [&](Scene& scene) {
        const bool valid = nStart >= 0 && nEnd >= nStart;
        QZLogPrint(SdkLogLevel::Debug, "QZUpdateSceneTimeline %s timeline_start:%lld timeline_end:%lld\n",
                   valid ? "in" : "Failed!", static_cast<long long>(nStart), static_cast<long long>(nEnd));
        if (!valid) return invalidError();

        const TimeSpan span = boundedSpan(nStart, nEnd);
        // The same span again is normally a no-op, but a scene with an overlapping transition is
        // moved all the same.
        if (span == scene.span() && scene.transition.mode != TransitionMode::Overlap) return kOk;
        const int32_t result = moveScene(scene, span);
        if (result > 0) QZLogWrite(SdkLogLevel::Debug, "QZUpdateSceneTimeline out\n");
        return result;
    });
}

int32_t QZSetSceneRepeat(QZScene* hScene, int32_t nRepeat) {
    if (!hScene) return kOk;
    return withScene(hScene, [&](Scene& scene) {
        scene.repeat = nRepeat;
        // Relies on a scene with a group also having a project, so the project is not tested
        // separately.
        if (scene.group) apiSlideGroupRepeatPlay2(scene.project->slide, scene.group, nRepeat);
    });
}

int32_t QZSetSceneStatus(QZScene* hScene, int32_t nStatus) {
    if (!hScene) return kOk;
    return withScene(hScene, [&](Scene& scene) {
        // 0 hides the scene; any other value, negative ones included, shows it.
        scene.hidden = nStatus == 0;
        if (!scene.group) return;
        applyVisibility(*scene.project, scene);
        // Main-track scenes are joined by transitions, so showing or hiding one also affects those
        // in a running preview.
        if (scene.kind == SceneKind::Normal && scene.project->isPreviewing()) updateTransitions(*scene.project);
    });
}
