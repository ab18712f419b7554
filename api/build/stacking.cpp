/*
 * Decides what lies over what: groups by the kind of their scene, and elements by their place
 * within a scene. A new group is created right below the lowest group of a higher kind, and
 * picture-in-picture groups are then sorted among themselves by level. Hidden states are sent from
 * here too, since a group needs them as soon as it exists.
 */
#include "api/build/stacking.h"

#include <algorithm>
#include <utility>

#include "api/build/engine_calls.h"

namespace tervyn {
namespace {

// These order the engine's groups only; the renderer goes by the levels that hosts set.
int32_t defaultLevel(SceneKind kind) {
    switch (kind) {
        case SceneKind::Normal: return 0;
        case SceneKind::PictureInPicture: return 1;
        case SceneKind::Overlay: return 2;
        case SceneKind::Sticker: return 3;
        case SceneKind::ImageCaption: return 4;
        case SceneKind::Effect: return 5;
    }
    return 0;
}

// Pairs compare by their first value, so the level only decides within a kind: a
// picture-in-picture scene of level 9 is {1, 9} and still lies under an overlay at {2, 0}.
std::pair<int32_t, int32_t> height(const Scene& scene) {
    return {defaultLevel(scene.kind), scene.kind == SceneKind::PictureInPicture ? scene.level : 0};
}

SlideGroup* lowestGroupAbove(const VirtualVideoObj& project, SceneKind kind) {
    const Scene* lowest = nullptr;
    for (const auto* list : {&project.scenes, &project.imageCaptions}) {
        for (const auto& scene : *list) {
            // Scenes of the same kind are passed over too, so a new group goes above those already
            // there.
            if (!scene->group || defaultLevel(scene->kind) <= defaultLevel(kind)) continue;
            if (!lowest || height(*scene) < height(*lowest)) lowest = scene.get();
        }
    }
    return lowest ? lowest->group : nullptr;
}

std::vector<SlideElement*> elementsBottomFirst(const Scene& scene) {
    std::vector<const Media*> media;
    for (const auto& one : scene.media) media.push_back(one.get());
    // The highest rank comes first and so lies lowest; the stable sort keeps media of equal rank
    // in the order they were added.
    std::ranges::stable_sort(media, std::ranges::greater(), &Media::bottomMostRank);

    std::vector<SlideElement*> elements;
    if (const auto& image = scene.background.imageMedia) elements.push_back(image->built.element);
    // Backgrounds go in reverse, all of them below the pictures: for media sorted as B, A, C the
    // order is the backgrounds of C, A, B, then the pictures of B, A, C.
    for (auto one = media.rbegin(); one != media.rend(); ++one) {
        elements.insert(elements.end(), {(*one)->built.blurBackground.element, (*one)->built.colorBackground.element});
    }
    for (const Media* one : media) {
        elements.insert(elements.end(), {one->built.entrance, one->built.mirror.element, one->built.element});
    }
    // A media need not have every kind of element, and the empty places must not use up levels in
    // stackElements.
    std::erase(elements, nullptr);
    return elements;
}

}  // namespace

int32_t ensureSceneGroup(VirtualVideoObj& project, Scene& scene) {
    if (scene.group) return kOk;
    const ElementMoveParam placement{.alphaMode = scene.kind <= SceneKind::Effect ? kAlphaModeOpaque : 0};
    SlideGroup* anchor = lowestGroupAbove(project, scene.kind);
    scene.group = anchor ? apiCreateSlideBeforeGroup(project.slide, anchor, scene.start, scene.end, &placement)
                         : apiCreateSlideGroup(project.slide, scene.start, scene.end, &placement);
    if (!scene.group) return engineFailure();

    apiSlideGroupRepeatPlay2(project.slide, scene.group, scene.repeat);
    // Comes after the group is stored, because applyVisibility does nothing for a scene without
    // one.
    applyVisibility(project, scene);
    if (scene.kind == SceneKind::PictureInPicture) stackPictureInPicture(project);
    return kOk;
}

void stackPictureInPicture(VirtualVideoObj& project) {
    std::vector<const Scene*> scenes;
    for (const auto& scene : project.scenes) {
        if (scene->kind == SceneKind::PictureInPicture && scene->group) scenes.push_back(scene.get());
    }
    // With no levels set, or no groups at all, the order of creation stands.
    if (std::ranges::all_of(scenes, [](const Scene* scene) { return scene->level == 0; })) return;

    std::ranges::stable_sort(scenes, {}, &Scene::level);
    // Each group is moved right after the one sorted before it, so levels 2, 0, 1 end up as 0, 1,
    // 2 from the bottom.
    for (size_t i = 1; i < scenes.size(); ++i) {
        apiChangeGroupOrderAfterGroup(project.slide, scenes[i]->group, scenes[i - 1]->group);
    }
}

int32_t stackElements(VirtualVideoObj& project, const Scene& scene) {
    int32_t level = kBottomLevel;
    for (SlideElement* element : elementsBottomFirst(scene)) {
        if (const int32_t result = apiUpdateElementLevel(project.slide, scene.group, element, level++); result < 0) {
            return result;
        }
    }
    return kOk;
}

void applyVisibility(VirtualVideoObj& project, const Scene& scene, const Media& media) {
    const MediaHandles& built = media.built;
    for (SlideElement* element : {built.element, built.entrance, built.mirror.element, built.blurBackground.element,
                                  built.colorBackground.element}) {
        if (element) apiSetSlideEelementShowStatus(project.slide, scene.group, element, media.hidden);
    }
    // The tree lies in a group of its own, which the status of the scene's group does not cover,
    // so either flag has to hide it.
    if (built.tree) apiSetNodeFlags(project.slide, built.tree, media.hidden || scene.hidden);
}

void applyVisibility(VirtualVideoObj& project, const Scene& scene) {
    if (!scene.group) return;
    apiSetSlideGroupShowStatus(project.slide, scene.group, scene.hidden);
    for (const auto& media : scene.media) applyVisibility(project, scene, *media);
}

}  // namespace tervyn
