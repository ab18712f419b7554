#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/media.h"
#include "core/owner_link.h"

namespace tervyn {

enum class SceneKind : int32_t {
    Normal = 0,
    PictureInPicture = 1,
    Effect = 2,
    Overlay = 3,
    Sticker = 4,
    ImageCaption = 5,
};

enum class TransitionMode : int32_t { None = 0, Overlap = 1, BeforeCut = 2, Centered = 3, AfterCut = 4 };
enum class TransitionType : int32_t { None = 0, GrayImage = 6, Shader = 7 };

struct Transition {
    TransitionMode mode = TransitionMode::None;
    TransitionType type = TransitionType::None;
    int64_t duration = 0;
    std::string path;  // of the gray image or the shader
    int64_t lead = 0;  // of an overlap: how long before the outgoing scene ends the incoming one starts

    bool operator==(const Transition&) const = default;
};

// What one side of a transition has put into the engine's timeline.
struct TransitionSide {
    Transition transition;         // as built; its type is None while nothing is
    TimeSpan sceneSpan;            // as built
    SlideGroup* replay = nullptr;  // holds the scene's first or last frame beyond the cut
    PlacedSource inReplay;
    PlacedSource inScene;
};

enum class BackgroundType : int32_t { None = 0, Color = 1, Image = 2, Blur = 3 };

struct SceneBackground {
    BackgroundType type = BackgroundType::None;
    BackgroundType previousType = BackgroundType::None;
    QZColor color{};
    std::string imagePath;
    float blur = 0;
    std::unique_ptr<Media> imageMedia;
};

// A span of the timeline that holds media. The project's edit lock guards it; engine and render
// threads never read it.
struct Scene {
    OwnerLink<VirtualVideoObj> project;
    std::vector<std::shared_ptr<Media>> media;  // bottom first

    SceneKind kind = SceneKind::Normal;
    int64_t start = 0;
    int64_t end = 0;
    std::string tag;
    int32_t repeat = 0;
    bool hidden = false;
    SceneBackground background;

    // The layer pass that draws the scene: the level that a host set, then the order of adding.
    int32_t level = 0;
    int32_t layerOrder = 0;
    bool captionsBound = false;

    Transition transition;               // to the next scene, as the host set it
    Transition incoming;                 // from the previous scene, as QZBuildTransition paired them
    Scene* transitionPartner = nullptr;  // the scene whose `incoming` comes from our `transition`

    SlideGroup* group = nullptr;
    TransitionSide incomingSide;
    TransitionSide outgoingSide;

    TimeSpan span() const { return {start, end}; }
    Transition outgoing() const { return transitionPartner ? transitionPartner->incoming : Transition{}; }
    int64_t length() const { return end - start; }
    Media* firstMedia() const { return media.empty() ? nullptr : media.front().get(); }
};

// Puts the scene on a level and keeps its project's level registry in step. The filter lists of its
// media are then out of date.
void setSceneLevel(Scene& scene, int32_t level);

// Null while the media or its scene is free-standing.
inline VirtualVideoObj* projectOf(const Media& media) {
    return media.scene ? media.scene->project.get() : nullptr;
}

}  // namespace tervyn
