/*
 * Creates, adds, deletes and styles scenes for the host. A new scene stands alone until QZAddScene
 * gives it to a project; from then on a change to it can also reach a built preview. Arguments are
 * checked here, while the work on lists, levels and filter lists is left to scene_list.cpp. The
 * background calls share setBackground and differ in the type and the one field they store.
 */
#include <cmath>
#include <utility>

#include "api/build/build.h"
#include "api/guard.h"
#include "api/media/media_info.h"
#include "api/scene/scene_list.h"
#include "core/log.h"
#include "tervyn/scene.h"

using namespace tervyn;

namespace {

template <typename Store>
int32_t setBackground(QZScene* handle, BackgroundType type, Store store) {
    return withScene(handle, [&](Scene& scene) {
        SceneBackground& background = scene.background;
        // Runs before the type changes, so the new type never stands beside the old value of its
        // field.
        store(background);
        // The exchange sets the new type and returns the old one. Colour followed by blur leaves
        // colour as the previous type; blur set twice leaves blur in both.
        background.previousType = std::exchange(background.type, type);
        // Marked before the preview is checked, so the media of a scene that is not built yet
        // carry the mark into a later build.
        for (const auto& media : scene.media) media->markPlacementChanged();
        // Without a built preview there is nothing to refresh, and the stored background is
        // enough.
        if (!scene.project || !scene.project->previewBuilt) return kOk;
        // Other kinds of scene show only a colour, which travels in their filter lists.
        if (scene.kind != SceneKind::Normal) return updateSceneFilters(scene);
        pauseForEdit(*scene.project);
        return QZBuildSceneBackground(*scene.project, scene);
    });
}

}  // namespace

QZScene* QZCreateScene(int64_t nStart, int64_t nEnd) {
    // 0 to 1 and 5 to 5 are valid; 0 to 0 is not, as the end must be above 0.
    const bool valid = nStart >= 0 && nEnd > 0 && nEnd >= nStart;
    QZLogPrint(
        SdkLogLevel::Debug,
        valid ? "%s timeline_start:%lld timeline_end:%lld\n" : "%s Failed! timeline_start:%lld timeline_end:%lld\n",
        __func__, static_cast<long long>(nStart), static_cast<long long>(nEnd));
    if (!valid) return failWithNull(invalidError());
    // The pointer from newScene ends with this statement, so the handle depends on the library's
    // own record of scenes, where findScene looks it up later.
    return guarded([&] { return handleOf(*newScene(SceneKind::Normal, nStart, nEnd)); });
}

QZScene* QZCreatePIPScene(int64_t nStart, int64_t nEnd) {
    if (nStart < 0 || nEnd < 1) return failWithNull(invalidError());
    return guarded([&] { return handleOf(*newScene(SceneKind::PictureInPicture, nStart, nEnd)); });
}

int32_t QZAddScene(QZProject* hVirtualVideo, QZScene* hScene) {
    return withProject(hVirtualVideo, [&, name = __func__](VirtualVideoObj& project) {
        // Unlike withScene, this yields a shared pointer, which the project's list needs in order
        // to share ownership.
        const auto scene = findScene(hScene);
        if (!scene) return invalidError();
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) hSlide:%p  hScene:%p IN next:%p\n", name, address(project),
                   static_cast<void*>(project.slide), address(*scene), nullptr);
        // Adding a scene twice to the same project succeeds without a second entry. A scene of
        // another project is refused, not moved.
        if (scene->project) return scene->project == &project ? kOk : invalidError();

        // After a failed build the scene is still listed in the project, so the host has to delete
        // it to take it out.
        if (const int32_t result = addScene(project, scene); result < 0) {
            QZLogPrint(SdkLogLevel::Debug, "%s(%p) QZBuild failed ret:%d\n", name, address(project), result);
            return result;
        }
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) hScene:%p OUT\n", name, address(project), address(*scene));
        return kOk;
    });
}

int32_t QZDeleteScene(QZScene* hScene) {
    return withScene(hScene, [name = __func__](Scene& scene) {
        // Read before the deletion, which can part the scene from its project. Afterwards both
        // serve just as addresses in the log.
        const void* project = scene.project.get();
        const void* slide = project ? scene.project->slide : nullptr;
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) IN hSlide:%p hScene:%p\n", name, project, slide, address(scene));
        if (const int32_t result = deleteScene(scene); result < 0) {
            QZLogPrint(SdkLogLevel::Debug, "%s(%p) OUT hSlide:%p hScene:%p ret:%d\n", name, project, slide,
                       address(scene), result);
            return result;
        }
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) OUT hScene:%p \n", name, project, address(scene));
        return kOk;
    });
}

int32_t QZClearScenes(QZProject* hVirtualVideo) {
    return withProject(hVirtualVideo, [](VirtualVideoObj& project) { return deleteScenes(project); });
}

int32_t QZSetSceneTag(QZScene* hScene, const char* szTag) {
    // An empty tag is refused, so a tag can be replaced but not cleared through this call.
    if (isEmpty(szTag) || !fits(szTag, kTextSize)) return invalidError();
    return withScene(hScene, [&, name = __func__](Scene& scene) {
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) hScene:%p(timeline: %lld - %lld) szTag:%s\n", name,
                   static_cast<void*>(scene.project.get()), address(scene), static_cast<long long>(scene.start),
                   static_cast<long long>(scene.end), szTag);
        scene.tag = szTag;
        // The tag travels in the media's filter lists, so storing it alone would not reach the
        // engine.
        return updateSceneFilters(scene);
    });
}

int32_t QZSetPIPSceneLevel(QZProject* hVirtualVideo, QZScene* hScene, int32_t nLevel) {
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) hScene:%p nLevel:%d\n", __func__, static_cast<void*>(hVirtualVideo),
               static_cast<void*>(hScene), nLevel);
    // The project handle is tested for null and printed, nothing more: the level applies in the
    // project that the scene itself belongs to.
    if (!hVirtualVideo || !hScene) return kOk;
    // A level below 0 changes nothing, but a deleted scene is refused all the same.
    return withScene(hScene, [&](Scene& scene) {
        // Setting the current level again also ends here, which spares a new stacking and new
        // filter lists.
        return nLevel < 0 || nLevel == scene.level ? kOk : changeSceneLevel(scene, nLevel);
    });
}

int32_t QZUpdatePIPSceneLevel(QZProject* hVirtualVideo, QZScene* hScene, int32_t nLevel) {
    return QZSetPIPSceneLevel(hVirtualVideo, hScene, nLevel);
}

int32_t QZSetSceneBackGroundColor(QZScene* hScene, const QZColor* pColor) {
    if (!pColor) return invalidError();
    return setBackground(hScene, BackgroundType::Color,
                         [&](SceneBackground& background) { background.color = *pColor; });
}

int32_t QZSetSceneBackGroundImage(QZScene* hScene, const char* szPath) {
    if (!hScene) return kOk;
    // A null path changes nothing, but a deleted scene is refused all the same.
    if (!szPath) return withScene(hScene, [](Scene&) {});
    if (!fits(szPath, kPathSize)) return invalidError();
    // Checked before anything is stored, so a file without a usable picture leaves the present
    // background in place.
    if (!hasPicture(szPath)) return errorCode(ErrorKind::CannotOpen);
    return setBackground(hScene, BackgroundType::Image,
                         [&](SceneBackground& background) { background.imagePath = szPath; });
}

int32_t QZSetSceneBackGroundGaussBlur(QZScene* hScene, float fStrength) {
    if (!hScene) return kOk;
    // NaN and the infinities are refused; any finite strength is stored as given.
    if (!std::isfinite(fStrength)) return invalidError();
    return setBackground(hScene, BackgroundType::Blur,
                         [&](SceneBackground& background) { background.blur = fStrength; });
}

int32_t QZClearSceneBackGround(QZScene* hScene) {
    // Nothing is stored but the type, so the colour, path and blur of earlier calls stay in the
    // record unused.
    return hScene ? setBackground(hScene, BackgroundType::None, [](SceneBackground&) {}) : kOk;
}
