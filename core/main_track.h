// Which scenes of the main track are neighbours. All of this needs the project's edit lock.
#pragma once

#include <vector>

#include "core/project.h"

namespace tervyn {

// A project's normal scenes, indexed by their starts. It is good until one is added, moved or deleted.
class MainTrack {
public:
    explicit MainTrack(const VirtualVideoObj& project);

    // In the order they were added.
    const std::vector<Scene*>& scenes() const { return scenes_; }
    std::vector<Scene*> scenesByStart() const;

    // The scene that meets the end of this one or, where scenes overlap, starts within its transition; or null.
    Scene* QZFindNextScene(const Scene& scene) const;

    // The scene that starts within this one's transition, before its end; or null.
    Scene* overlappingScene(const Scene& scene) const;

private:
    // The first added of the scenes, other than `scene`, that start from `earliest` to `latest` and match.
    template <typename Matches>
    Scene* firstStarting(const Scene& scene, int64_t earliest, int64_t latest, Matches matches) const;

    std::vector<Scene*> scenes_;
    std::vector<size_t> byStart_;  // indexes of `scenes_`
    bool usesOverlaps_;
};

// The scene whose transition leads into this one, or null. Either argument may be null.
Scene* QZFindPrevScene(const VirtualVideoObj* project, const Scene* scene);

}  // namespace tervyn
