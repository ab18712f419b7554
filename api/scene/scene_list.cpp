/*
 * Moves scenes into and out of a project and keeps its lists, level references, engine slide and
 * transitions in step. Adding enters the scene in the records first and builds it if a preview
 * exists. Removal goes the other way, engine first and list last, so a failed step leaves the
 * scene listed. Deleting from a project also lets the preview follow the project's new end. Codes
 * below 0 are failures, and success is above 0.
 */
#include "api/scene/scene_list.h"

#include "api/audio/audio_build.h"
#include "api/build/build.h"
#include "api/build/engine_calls.h"
#include "api/build/stacking.h"
#include "api/build/transitions.h"
#include "api/media/media_edit.h"
#include "core/log.h"

namespace tervyn {
namespace {

std::vector<std::shared_ptr<Scene>>& listFor(VirtualVideoObj& project, const Scene& scene) {
    return scene.kind == SceneKind::ImageCaption ? project.imageCaptions : project.scenes;
}

int32_t deleteSounds(Scene& scene) {
    for (const auto& media : scene.media) {
        if (const int32_t result = media->audio ? deleteAudioMedia(*media->audio) : kOk; result < 0) return result;
    }
    return kOk;
}

// It leaves the transitions of the other scenes paired as they were, so pairAgain() has to follow.
int32_t removeFromProject(VirtualVideoObj& project, Scene& scene) {
    if (const int32_t result = unbuildScene(project, scene); result < 0) return result;
    if (const int32_t result = deleteSounds(scene); result < 0) return result;
    // Undoes the call in addScene, with the scene's level and 0 in swapped places, so the two have
    // to stay paired.
    QZUpdateLevelRef(&project, 0, scene.level);
    releaseScene(scene);
    // Comes last because the list may hold the last reference: the scene must not be read after
    // it.
    std::erase_if(listFor(project, scene), [gone = &scene](const auto& listed) { return listed.get() == gone; });
    return kOk;
}

// A scene is gone whatever becomes of its neighbours' transitions; the next build reports on those.
void pairAgain(VirtualVideoObj& project) {
    QZBuildTransition(project);
    if (project.isPreviewing()) wireTransitions(project);
}

}  // namespace

int32_t addScene(VirtualVideoObj& project, std::shared_ptr<Scene> scene) {
    listFor(project, *scene).push_back(scene);
    scene->project = &project;
    // Layers are numbered in the order they join, so a later one gets a higher number. Main-track
    // scenes take none.
    if (scene->kind != SceneKind::Normal) scene->layerOrder = ++project.layerOrderCounter;
    QZUpdateLevelRef(&project, scene->level, 0);
    if (!project.previewBuilt) return kOk;

    pauseForEdit(project);
    return buildOneScene(project, *scene);
}

QZScene* addOwnScene(VirtualVideoObj& project, std::shared_ptr<Scene> scene) {
    const int32_t result = addScene(project, scene);
    if (result > 0) return handleOf(*scene);
    // addScene leaves a scene listed when its build fails, so it is taken out here. The caller
    // gets the code of the failed add, not that of the deletion.
    deleteScene(*scene);
    return failWithNull(result);
}

int32_t deleteScene(Scene& scene) {
    VirtualVideoObj* project = scene.project;
    if (!project) {
        releaseScene(scene);
        return kOk;
    }
    // Noted now, since the scene may no longer exist once it has been removed.
    const bool onMainTrack = scene.kind == SceneKind::Normal;
    const int32_t result = removeFromProject(*project, scene);
    if (onMainTrack) pairAgain(*project);
    return firstFailure({result, followProjectEndInPreview(*project)});
}

int32_t deleteScenes(VirtualVideoObj& project, std::optional<SceneKind> kind) {
    int32_t result = kOk;
    // Loops over a copy, because removal erases from the project's own list and would invalidate
    // the iteration. The copy also keeps the scenes alive while they are removed.
    for (const auto& scene : std::vector(project.scenes)) {
        // Without a kind, each scene is compared with its own kind and so matches. After a failure
        // the result is below 0 and the remaining scenes are left alone.
        if (result > 0 && kind.value_or(scene->kind) == scene->kind) result = removeFromProject(project, *scene);
    }
    // Once after the loop is enough, and it also runs after a failure, since some scenes may be
    // gone by then.
    pairAgain(project);
    return firstFailure({result, followProjectEndInPreview(project)});
}

int32_t changeSceneLevel(Scene& scene, int32_t level) {
    setSceneLevel(scene, level);
    if (scene.project && scene.kind == SceneKind::PictureInPicture) stackPictureInPicture(*scene.project);
    return updateSceneFilters(scene);
}

int32_t updateSceneFilters(Scene& scene) {
    for (const auto& media : scene.media) {
        if (const int32_t result = updateFilters(*media); result < 0) return result;
    }
    return kOk;
}

}  // namespace tervyn
