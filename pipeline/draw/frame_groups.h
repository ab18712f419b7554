#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "pipeline/draw/canvas.h"
#include "tervyn_base/frame.h"

namespace tervyn {

// The groups of one frame. A group is a scene whose media are first drawn into a target of its own, which its group
// element then shows: faded, wiped, or as one side of a transition. GL thread only.
class FrameGroups {
public:
    FrameGroups(OpenglCtx& ctx, const FrameElement* elements);

    bool isMember(const FrameElement& element) const;
    // The members of the group that a group element shows, bottom first.
    const std::vector<const FrameElement*>& membersOf(const FrameElement& groupElement) const;
    // Whether the captions bound to the holder's scene were drawn into its group.
    bool holdsCaptionsOf(const FilterNode& holder) const;

    // Draws every group's members, and the captions bound to its scene, into its target. 1 or an error code.
    int32_t RenderToFBOTexture();

    // Draws what a group element stands for. Of the two sides of a transition, the later one draws both.
    int32_t draw(const FrameElement& groupElement, Canvas& canvas) const;

private:
    struct Group {
        std::vector<const FrameElement*> members;
        const FilterNode* captionHolder = nullptr;
        const FrameBufferNode* target = nullptr;
    };
    struct Transition {
        const FrameElement* outgoing;
        const FrameElement* incoming;
        const FrameElement* drawnAt;
    };

    void pairTransitions(const FrameElement* elements);
    int32_t renderGroup(const Group& group) const;
    int32_t drawTransitionOf(const Transition& transition, Canvas& canvas) const;
    int32_t drawAlone(const FrameElement& groupElement, Canvas& canvas) const;

    OpenglCtx& ctx_;
    std::map<int32_t, Group> groups_;
    std::vector<Transition> transitions_;
};

}  // namespace tervyn
