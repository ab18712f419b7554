#include "api/build/transitions.h"

#include <algorithm>
#include <set>

#include "api/build/build.h"
#include "api/build/engine_calls.h"
#include "api/build/sound_track.h"
#include "api/guard.h"
#include "api/project/playback.h"
#include "core/log.h"
#include "core/main_track.h"
#include "platform/text.h"

namespace tervyn {
namespace {

// The elements of a centred transition tell the renderer which half they are.
constexpr int32_t kFirstHalf = 1;
constexpr int32_t kSecondHalf = 2;

bool isSet(const Transition& transition) {
    return transition.type != TransitionType::None && transition.duration > 0 &&
           transition.mode >= TransitionMode::Overlap && transition.mode <= TransitionMode::AfterCut;
}

// One side without the other would not be drawn at all.
bool hasPicture(const Scene* scene) {
    return scene && !scene->media.empty() && !scene->hidden;
}

// The first scene with a mode decides whether scenes adjoin or overlap.
bool scenesAdjoin(const std::vector<Scene*>& scenes) {
    const auto first = std::ranges::find_if(
        scenes, [](const Scene* scene) { return scene->transition.mode >= TransitionMode::Overlap; });
    return first != scenes.end() && (*first)->transition.mode != TransitionMode::Overlap;
}

// While a host drags scenes about, two of them may share an edge for a moment.
bool scenesCoincide(const std::vector<Scene*>& scenes) {
    std::set<int64_t> starts;
    std::set<int64_t> ends;
    return std::ranges::any_of(scenes, [&](const Scene* scene) {
        return !starts.insert(scene->start).second || !ends.insert(scene->end).second;
    });
}

// How much of a transition lies on either side of the cut between two adjoining scenes.
struct Split {
    int64_t beforeCut;
    int64_t afterCut;
};

Split splitOf(const Transition& transition) {
    switch (transition.mode) {
        case TransitionMode::BeforeCut: return {transition.duration, 0};
        case TransitionMode::AfterCut: return {0, transition.duration};
        default: return {transition.duration / 2, transition.duration / 2};
    }
}

// A transition that reached beyond its two scenes would cover others, or lengthen the timeline; one longer than the
// overlap of two scenes would end with the outgoing scene before it is complete.
Transition fittedBetween(const Scene& outgoing, const Scene& incoming) {
    Transition fitted = outgoing.transition;
    const auto limit = [&](int64_t room) { fitted.duration = std::min(fitted.duration, room); };
    if (fitted.mode == TransitionMode::BeforeCut) limit(outgoing.length());
    if (fitted.mode == TransitionMode::Centered) limit(2 * std::min(outgoing.length(), incoming.length()));
    if (fitted.mode == TransitionMode::AfterCut) limit(incoming.length());
    if (fitted.mode == TransitionMode::Overlap) {
        limit(std::min(outgoing.end, incoming.end) - incoming.start);
        fitted.lead = outgoing.end - incoming.start;
    }
    return fitted;
}

// Builds one side of one transition: an element over the scene's own edge, and one in a group that
// holds the scene's first or last frame where the transition reaches beyond it.
class SideBuilder {
public:
    SideBuilder(VirtualVideoObj& project, Scene& scene, Side side, const Transition& transition)
        : project_(project),
          scene_(scene),
          incoming_(side == Side::Incoming),
          built_(incoming_ ? scene.incomingSide : scene.outgoingSide),
          transition_(transition) {}

    int32_t build() {
        const int32_t result = incoming_ ? buildIncoming() : buildOutgoing();
        if (result < 0) return result;
        built_.transition = transition_;
        built_.sceneSpan = scene_.span();
        return kOk;
    }

private:
    bool overlaps() const { return transition_.mode == TransitionMode::Overlap; }

    int32_t buildIncoming() {
        const auto [before, after] = overlaps() ? Split{0, transition_.duration} : splitOf(transition_);
        return firstFailure({addReplay({scene_.start - before, scene_.start}, HeldFrame::First, kFirstHalf),
                             addElement(scene_.group, built_.inScene, {0, after}, kSecondHalf)});
    }

    int32_t buildOutgoing() {
        if (overlaps()) {
            // Both sides start where the incoming scene does, however long the scenes overlap.
            const int64_t start = scene_.length() - transition_.lead;
            return addElement(scene_.group, built_.inScene, {start, start + transition_.duration}, kFirstHalf);
        }
        const auto [before, after] = splitOf(transition_);
        return firstFailure(
            {addElement(scene_.group, built_.inScene, {scene_.length() - before, scene_.length()}, kFirstHalf),
             addReplay({scene_.end, scene_.end + after}, HeldFrame::Last, kSecondHalf)});
    }

    int32_t addReplay(TimeSpan span, HeldFrame frame, const int32_t& half) {
        if (span.length() <= 0) return kOk;
        Slide* slide = project_.slide;
        SlideGroup* next = incoming_ ? nullptr : scene_.transitionPartner->group;
        built_.replay = next ? apiCreateSlideBeforeGroup(slide, next, span.start, span.end, nullptr)
                             : apiCreateSlideGroup2(slide, scene_.group, span.start, span.end, nullptr);
        if (!built_.replay) return engineFailure();
        return firstFailure({apiSetGroupSource(slide, built_.replay, scene_.group, frame),
                             addElement(built_.replay, built_.inReplay, {0, span.length()}, half)});
    }

    int32_t addElement(SlideGroup* group, PlacedSource& placed, TimeSpan span, const int32_t& half) {
        if (span.length() <= 0) return kOk;
        ElementMoveParam placement{};
        GrayImageParam grayImage{};
        if (incoming_ && transition_.type == TransitionType::GrayImage) {
            setFieldText(grayImage.path, transition_.path);
            placement.grayImage = &grayImage;
        }
        // Either side may be the one that completes the pair for the renderer, so both carry the half.
        if (transition_.mode == TransitionMode::Centered) placement.extra = &half;
        return GroupEditor(project_, group).addGroupPicture(placed, span, placement, shaderFilter().get());
    }

    FilterList shaderFilter() const {
        if (transition_.type != TransitionType::Shader) return nullptr;
        if (!incoming_) return makeFilterNode(VFT_ID_TRANSITION_OUT);
        char path[kPathSize];
        setFieldText(path, transition_.path);
        return makeFilterNode(VFT_ID_TRANSITION_IN, path, sizeof(path));
    }

    VirtualVideoObj& project_;
    Scene& scene_;
    bool incoming_;
    TransitionSide& built_;
    const Transition& transition_;
};

Transition wantedOn(const Scene& scene, Side side, bool overlapsOnly) {
    Transition wanted = side == Side::Incoming ? scene.incoming : scene.outgoing();
    return overlapsOnly && wanted.mode != TransitionMode::Overlap ? Transition{} : wanted;
}

bool isWired(const Scene& scene, Side side, const Transition& wanted) {
    const TransitionSide& built = side == Side::Incoming ? scene.incomingSide : scene.outgoingSide;
    return built.transition == wanted && (!isSet(wanted) || built.sceneSpan == scene.span());
}

int32_t wireSide(VirtualVideoObj& project, Scene& scene, Side side, const Transition& wanted) {
    int32_t result = QZClearSceneTransition(project, scene, side);
    if (result > 0 && isSet(wanted)) result = SideBuilder(project, scene, side, wanted).build();
    if (result < 0) QZClearSceneTransition(project, scene, side);
    return result;
}

// A gray image uncovers the incoming picture, which therefore has to lie over the outgoing one. Moving an
// overlapping scene's group may lift it over the next one's, so from there on the whole chain is stacked again.
void stackIncomingOnTop(VirtualVideoObj& project, const MainTrack& track, std::set<const Scene*> changed) {
    for (const Scene* scene : track.scenesByStart()) {
        const Scene* next = scene->transitionPartner;
        if (!next || !scene->group || !(changed.contains(scene) || changed.contains(next))) continue;
        const bool overlaps = scene->transition.mode == TransitionMode::Overlap;
        SlideGroup* over = overlaps ? next->group : next->incomingSide.replay;
        if (over) apiChangeGroupOrderAfterGroup(project.slide, over, scene->group);
        if (overlaps) changed.insert(next);
    }
}

}  // namespace

int32_t QZBuildTransition(VirtualVideoObj& project) {
    if (project.scenes.empty()) return kOk;
    QZLogPrint(SdkLogLevel::Info, "%s(%p)\n", __func__, address(project));

    const MainTrack track(project);
    for (Scene* scene : track.scenes()) {
        scene->incoming = {};
        scene->transitionPartner = nullptr;
    }
    const bool adjoin = scenesAdjoin(track.scenes());
    for (Scene* scene : track.scenes()) {
        if (!isSet(scene->transition) || !hasPicture(scene)) continue;
        Scene* next = adjoin ? track.QZFindNextScene(*scene) : track.overlappingScene(*scene);
        if (!hasPicture(next) || isSet(next->incoming)) continue;
        const Transition fitted = fittedBetween(*scene, *next);
        if (!isSet(fitted)) continue;
        scene->transitionPartner = next;
        next->incoming = fitted;
    }
    return kOk;
}

int32_t wireTransitions(VirtualVideoObj& project) {
    const MainTrack track(project);
    const bool overlapsOnly = !hasExportRenderThread(project) && scenesCoincide(track.scenes());
    std::set<const Scene*> changed;
    int32_t result = kOk;
    for (Scene* scene : track.scenes()) {
        for (const Side side : {Side::Incoming, Side::Outgoing}) {
            const Transition wanted = wantedOn(*scene, side, overlapsOnly);
            if (!scene->group || isWired(*scene, side, wanted)) continue;
            result = firstFailure({result, wireSide(project, *scene, side, wanted)});
            changed.insert(scene);
        }
    }
    // A scene's sound ends with its picture, which may be covered by a later one that moved, however it was wired.
    for (Scene* scene : track.scenes()) result = firstFailure({result, updateSoundEdges(*scene)});
    stackIncomingOnTop(project, track, std::move(changed));
    return result;
}

int32_t updateTransitions(VirtualVideoObj& project) {
    QZBuildTransition(project);
    return wireTransitions(project);
}

int32_t QZClearSceneTransition(VirtualVideoObj& project, Scene& scene, Side side) {
    TransitionSide& built = side == Side::Incoming ? scene.incomingSide : scene.outgoingSide;
    built.transition = {};
    return firstFailure({GroupEditor(project, scene.group).removeWithSource(built.inScene),
                         GroupEditor(project, built.replay).removeWithSource(built.inReplay),
                         removeGroup(project, built.replay)});
}

}  // namespace tervyn
