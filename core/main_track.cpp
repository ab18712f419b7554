/*
 * Works out which normal scenes are neighbours. The constructor collects them in project order and
 * sorts their indexes by start; lookups then find a range of starts by binary search and return
 * the match that was added first. Whether any normal scene has an overlapping transition decides
 * if neighbours may also be judged by overlap or only by how closely their ends meet.
 * QZFindPrevScene scans the project itself and needs no index.
 */
#include "core/main_track.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace tervyn {
namespace {

constexpr int64_t kMaxNeighborGap = 100'000;

bool usesOverlaps(const VirtualVideoObj& project) {
    return std::ranges::any_of(project.scenes, [](const auto& scene) {
        return scene->kind == SceneKind::Normal && scene->transition.mode == TransitionMode::Overlap;
    });
}

bool adjoin(const Scene& earlier, const Scene& later) {
    // A gap and an overlap count alike: an end of 5'000'000 adjoins starts from 4'900'000 to
    // 5'100'000.
    return std::abs(earlier.end - later.start) <= kMaxNeighborGap;
}

bool hasTransition(const Scene& scene) {
    return scene.transition.type != TransitionType::None;
}

bool startsInTransition(const Scene& earlier, const Scene& later) {
    const int64_t overlap = earlier.end - later.start;
    // With an end of 5'000'000 and a transition of 1'000'000, starts from 4'000'000 to 4'999'999
    // qualify. A scene that starts exactly at the end does not overlap.
    return overlap > 0 && overlap <= earlier.transition.duration;
}

// A scene that overlaps by more than the transition still gets it, rather than a cut.
bool startsWhileShowing(const Scene& earlier, const Scene& later) {
    return later.start > earlier.start && later.start < earlier.end;
}

}  // namespace

MainTrack::MainTrack(const VirtualVideoObj& project) : usesOverlaps_(usesOverlaps(project)) {
    for (const auto& scene : project.scenes) {
        if (scene->kind == SceneKind::Normal) scenes_.push_back(scene.get());
    }
    byStart_.resize(scenes_.size());
    std::iota(byStart_.begin(), byStart_.end(), 0);
    // Sorting indexes leaves scenes_ in the order of adding, which firstStarting relies on to
    // choose between matches.
    std::ranges::stable_sort(byStart_, {}, [this](size_t index) { return scenes_[index]->start; });
}

std::vector<Scene*> MainTrack::scenesByStart() const {
    std::vector<Scene*> sorted;
    for (const size_t index : byStart_) sorted.push_back(scenes_[index]);
    return sorted;
}

template <typename Matches>
Scene* MainTrack::firstStarting(const Scene& scene, int64_t earliest, int64_t latest, Matches matches) const {
    const auto startOf = [this](size_t index) { return scenes_[index]->start; };
    // The size stands for no match. The whole range is visited, since the lowest index wins and
    // not the earliest start.
    size_t first = scenes_.size();
    for (auto index = std::ranges::lower_bound(byStart_, earliest, {}, startOf);
         index != byStart_.end() && startOf(*index) <= latest; ++index) {
        if (scenes_[*index] != &scene && matches(*scenes_[*index])) first = std::min(first, *index);
    }
    return first < scenes_.size() ? scenes_[first] : nullptr;
}

Scene* MainTrack::QZFindNextScene(const Scene& scene) const {
    // The range has to cover whatever the tests below accept: adjoin reaches kMaxNeighborGap to
    // either side, and an overlap reaches back by the transition's duration.
    const int64_t reach = std::max(scene.transition.duration, kMaxNeighborGap);
    return firstStarting(scene, scene.end - reach, scene.end + kMaxNeighborGap, [&](const Scene& other) {
        if (!usesOverlaps_ || !hasTransition(other)) return adjoin(scene, other);
        return other.start == scene.end || startsInTransition(scene, other);
    });
}

Scene* MainTrack::overlappingScene(const Scene& scene) const {
    // One that starts within the transition comes first, as it is the one that the transition fits.
    Scene* within = firstStarting(scene, scene.end - scene.transition.duration, scene.end,
                                  [&](const Scene& other) { return startsInTransition(scene, other); });
    // The range includes both its ends, but startsWhileShowing drops scenes that start together
    // with this one or exactly at its end.
    return within ? within : firstStarting(scene, scene.start, scene.end, [&](const Scene& other) {
        return startsWhileShowing(scene, other);
    });
}

Scene* QZFindPrevScene(const VirtualVideoObj* project, const Scene* scene) {
    if (!project || !scene) return nullptr;
    const bool overlaps = usesOverlaps(*project);
    const auto found = std::ranges::find_if(project->scenes, [&](const auto& other) {
        if (other->kind != SceneKind::Normal || other.get() == scene) return false;
        // The candidate is the earlier scene here, so it is the first argument and its own
        // transition is the one that counts.
        return overlaps && hasTransition(*other) ? startsWhileShowing(*other, *scene) : adjoin(*other, *scene);
    });
    return found == project->scenes.end() ? nullptr : found->get();
}

}  // namespace tervyn
