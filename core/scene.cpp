#include "core/scene.h"

#include <algorithm>
#include <cstdlib>

#include "core/project.h"

namespace tervyn {
namespace {

constexpr int64_t kMaxNeighborGap = 100'000;

bool usesOverlaps(const VirtualVideoObj& project) {
    return std::ranges::any_of(project.scenes, [](const auto& scene) {
        return scene->kind == SceneKind::Normal && scene->transition.mode == TransitionMode::Overlap;
    });
}

bool adjoin(const Scene& earlier, const Scene& later) {
    return std::abs(earlier.end - later.start) <= kMaxNeighborGap;
}

template <typename Matches>
Scene* findNeighbor(const VirtualVideoObj* project, const Scene* scene, Matches matches) {
    if (!project || !scene) return nullptr;
    const bool overlaps = usesOverlaps(*project);
    for (const auto& other : project->scenes) {
        if (other->kind != SceneKind::Normal || other.get() == scene) continue;
        if (matches(*other, overlaps && other->transition.type != TransitionType::None)) return other.get();
    }
    return nullptr;
}

}  // namespace

Scene* QZFindPrevScene(const VirtualVideoObj* project, const Scene* scene) {
    return findNeighbor(project, scene, [scene](const Scene& other, bool byOverlap) {
        const int64_t overlap = other.end - scene->start;
        return byOverlap ? overlap > 0 && overlap <= other.transition.duration : adjoin(other, *scene);
    });
}

Scene* QZFindNextScene(const VirtualVideoObj* project, const Scene* scene) {
    return findNeighbor(project, scene, [scene](const Scene& other, bool byOverlap) {
        const int64_t overlap = scene->end - other.start;
        return byOverlap ? overlap >= 0 && overlap <= scene->transition.duration : adjoin(*scene, other);
    });
}

void setSceneLevel(Scene& scene, int32_t level) {
    QZUpdateLevelRef(scene.project, level, scene.level);
    scene.level = level;
}

}  // namespace tervyn
