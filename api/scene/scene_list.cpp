#include "api/scene/scene_list.h"

#include "api/audio/audio_build.h"
#include "api/build/build.h"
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

int32_t removeFromProject(VirtualVideoObj& project, Scene& scene) {
    if (const int32_t result = unbuildScene(project, scene); result < 0) return result;
    if (const int32_t result = deleteSounds(scene); result < 0) return result;
    QZUpdateLevelRef(&project, 0, scene.level);
    std::erase_if(listFor(project, scene), [&](const auto& listed) { return listed.get() == &scene; });

    // The scene is gone whatever becomes of its neighbours' transitions; the next build reports on those.
    if (scene.kind == SceneKind::Normal) QZBuildTransition(project);
    if (scene.kind == SceneKind::Normal && project.isPreviewing()) wireTransitions(project);
    return kOk;
}

}  // namespace

int32_t addScene(VirtualVideoObj& project, std::shared_ptr<Scene> scene) {
    listFor(project, *scene).push_back(scene);
    scene->project = &project;
    if (scene->kind != SceneKind::Normal) scene->layerOrder = ++project.layerOrderCounter;
    QZUpdateLevelRef(&project, scene->level, 0);
    if (!project.previewBuilt) return kOk;

    pauseForEdit(project);
    return buildOneScene(project, *scene);
}

QZScene* addOwnScene(VirtualVideoObj& project, std::shared_ptr<Scene> scene) {
    const int32_t result = addScene(project, scene);
    if (result > 0) return handleOf(*scene);
    deleteScene(*scene);
    return failWithNull(result);
}

int32_t deleteScene(Scene& scene) {
    const auto keptAlive = findScene(&scene);
    if (const int32_t result = scene.project ? removeFromProject(*scene.project, scene) : kOk; result < 0)
        return result;
    releaseScene(scene);
    return kOk;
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
