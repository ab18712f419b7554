/*
 * Gathers the group elements of a frame and the media that share their keys, pairs the two sides
 * of transitions and draws the results. The calls have an order: the constructor sorts the element
 * list, RenderToFBOTexture then gives each group a target and fills it, and draw reads those
 * targets, so it must not run before RenderToFBOTexture has succeeded. Groups and transitions keep
 * pointers into the element list, which therefore has to outlive the object.
 */
#include "pipeline/draw/frame_groups.h"

#include <algorithm>

#include "effects/configured_effect_render.h"
#include "effects/filter_nodes.h"
#include "pipeline/draw/caption_layers.h"
#include "pipeline/draw/element_renderer.h"
#include "pipeline/draw/source_textures.h"
#include "pipeline/draw/target_draw.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

constexpr float kHalfWay = 50;

bool isGroup(const FrameElement& element) {
    return element.kind == ElementKind::Group;
}
bool isOutgoing(const FrameElement& element) {
    return findFilterNode(element.filters, VFT_ID_TRANSITION_OUT);
}
bool isIncoming(const FrameElement& element) {
    return findFilterNode(element.filters, VFT_ID_TRANSITION_IN);
}
bool isWipe(const FrameElement& element) {
    return element.grayImage;
}

// Where two elements of one group play the same role, the last one decides.
bool isRepeatedLater(const FrameElement& element, bool (*playsRole)(const FrameElement&)) {
    for (const FrameElement* later = element.next; later; later = later->next) {
        // The kind is checked as well, because members carry the same key as their group and must
        // not count as a repeat.
        if (later->groupKey == element.groupKey && isGroup(*later) && playsRole(*later)) return true;
    }
    return false;
}

// In percent of the whole transition, of which an element may be one half.
float progressOf(const FrameElement& element) {
    const auto progress = static_cast<float>(element.progress);
    if (!element.transitionHalf) return progress;
    // At a progress of 40, a first half stands at 20 in the whole transition and a second half at
    // 70.
    switch (*element.transitionHalf) {
        case TransitionHalf::First: return progress / 2;
        case TransitionHalf::Second: return progress / 2 + kHalfWay;
    }
    return progress;
}

int32_t layOver(OpenglCtx& ctx, const FrameBufferNode& source, Canvas& canvas, const TargetLook& look = {}) {
    // A copy is enough when nothing lies below and the look changes nothing. Any fade, wipe or
    // darkening needs the shader, even on a blank canvas.
    if (!canvas.isBlank() || !look.isPlain()) return apiOpenGLDrawTarget(ctx, source, canvas.touch(), look);
    apiOpenGLCopyToTarget(source, canvas.overwrite());
    return kOk;
}

// The target that holds the transition's picture; null when its effect does not work.
const FrameBufferNode* renderTransition(OpenglCtx& ctx, const FilterNode* filters, const FrameBufferNode& from,
                                        const FrameBufferNode& to, float progress) {
    if (IsMultiPassTransition(ctx, filters)) {
        return apiOpenGLRenderMultipleShader(ctx, from, &to, filters, progress);
    }
    // Uses the same key as the blending of single elements, so the result has to be laid over the
    // canvas before another element is drawn.
    const FrameBufferNode* target = apiOpenGLEnsureFrameBuffer(ctx, target_key::kSecond, from.width, from.height);
    return target && drawTransition(ctx, filters, from, to, progress, *target) > 0 ? target : nullptr;
}

}  // namespace

FrameGroups::FrameGroups(OpenglCtx& ctx, const FrameElement* elements) : ctx_(ctx) {
    // Needs a pass of its own: a member may stand in the list before its group element, and
    // isMember recognises it by the keys collected here. Several group elements with one key share
    // one entry.
    for (const FrameElement* element = elements; element; element = element->next) {
        if (isGroup(*element)) groups_.try_emplace(element->groupKey);
    }
    for (const FrameElement* element = elements; element; element = element->next) {
        if (!isMember(*element)) continue;
        Group& group = groups_.at(element->groupKey);
        group.members.push_back(element);
        // If several members hold captions, the last holder in the list is kept.
        if (const FilterNode* holder = captionHolderOf(*element)) group.captionHolder = holder;
    }
    pairTransitions(elements);
}

void FrameGroups::pairTransitions(const FrameElement* elements) {
    // Collects one side at a time, in whichever order the two come. With an outgoing element
    // followed by an incoming one, the pair closes at the incoming one, which becomes drawnAt.
    Transition open{};
    for (const FrameElement* element = elements; element; element = element->next) {
        if (!isGroup(*element)) continue;
        if (isOutgoing(*element)) open.outgoing = element;
        // An incoming element is passed over while a later one of its group has the same role, so
        // the pair waits for the last.
        if (isIncoming(*element) && !isRepeatedLater(*element, isIncoming)) open.incoming = element;
        if (!open.outgoing || !open.incoming) continue;
        open.drawnAt = element;
        // Empties the open pair, so the next transition in the list starts without a side left
        // over from this one. A side that finds no partner gives no transition and is drawn alone.
        transitions_.push_back(std::exchange(open, {}));
    }
}

bool FrameGroups::isMember(const FrameElement& element) const {
    return !isGroup(element) && groups_.contains(element.groupKey);
}

const std::vector<const FrameElement*>& FrameGroups::membersOf(const FrameElement& groupElement) const {
    // Throws for an element whose key belongs to no group, so callers pass group elements of the
    // same list.
    return groups_.at(groupElement.groupKey).members;
}

bool FrameGroups::holdsCaptionsOf(const FilterNode& holder) const {
    return std::ranges::any_of(groups_, [&](const auto& entry) {
        // Compares the extra values and not the node addresses, so a holder on another element
        // matches when it carries the same value.
        return entry.second.captionHolder && entry.second.captionHolder->extra == holder.extra;
    });
}

int32_t FrameGroups::RenderToFBOTexture() {
    // Counting the groups, not using their keys, lets every transition of a project share the same two targets.
    int64_t key = target_key::kFirstGroup;
    for (auto& [groupKey, group] : groups_) {
        // Groups with the keys 12 and 40 take the first and second target key; in a later frame,
        // 40 and 55 take the same two. The target is set before renderGroup, which dereferences
        // it.
        group.target = apiOpenGLEnsureFrameBuffer(ctx_, key++, ctx_.outputSize.width, ctx_.outputSize.height);
        if (!group.target) return invalidError();
        if (const int32_t result = renderGroup(group); result < 0) return result;
    }
    return kOk;
}

int32_t FrameGroups::renderGroup(const Group& group) const {
    // The first member decides the background. An empty group, or a scene without a colour, falls
    // back to fully transparent.
    Canvas canvas(*group.target, sceneBackgroundOf(group.members.empty() ? nullptr : group.members.front(), {}));
    for (const FrameElement* member : group.members) {
        if (const int32_t result = drawElement(ctx_, *member, canvas); result < 0) return result;
    }
    // Touched even when no member drew anything, so the target shows its background and not an
    // earlier picture, and captions land on top of that.
    const FrameBufferNode& picture = canvas.touch();
    if (group.captionHolder) drawBoundCaptions(ctx_, group.captionHolder, picture);
    return kOk;
}

int32_t FrameGroups::draw(const FrameElement& groupElement, Canvas& canvas) const {
    // Matches by address, so the element must be the very one that the constructor saw.
    const auto drawnHere = std::ranges::find(transitions_, &groupElement, &Transition::drawnAt);
    if (drawnHere != transitions_.end()) return drawTransitionOf(*drawnHere, canvas);

    const bool showsInTransition = std::ranges::any_of(transitions_, [&](const Transition& transition) {
        return transition.outgoing->groupKey == groupElement.groupKey ||
               transition.incoming->groupKey == groupElement.groupKey;
    });
    // The other side of a pair draws nothing here, as drawnAt shows both. An element of the same
    // group without a transition role is still drawn by itself.
    if (showsInTransition && (isOutgoing(groupElement) || isIncoming(groupElement))) return kOk;
    if (isWipe(groupElement) && isRepeatedLater(groupElement, isWipe)) return kOk;
    return drawAlone(groupElement, canvas);
}

int32_t FrameGroups::drawTransitionOf(const Transition& transition, Canvas& canvas) const {
    const FrameBufferNode& from = *groups_.at(transition.outgoing->groupKey).target;
    const FrameBufferNode& to = *groups_.at(transition.incoming->groupKey).target;
    // Progress comes from the element that closed the pair, while the effect comes from the
    // incoming side. If that effect fails, 49 shows the outgoing picture and 50 the incoming one.
    const float progress = progressOf(*transition.drawnAt);
    const FrameBufferNode* result = renderTransition(ctx_, transition.incoming->filters, from, to, progress);
    // A transition that does not work becomes a cut at its middle, not a hole in the movie.
    if (!result) result = progress < kHalfWay ? &from : &to;
    return layOver(ctx_, *result, canvas);
}

int32_t FrameGroups::drawAlone(const FrameElement& groupElement, Canvas& canvas) const {
    // The look carries fade, darkening and wipe together, so one draw applies them all; without a
    // gray image the wipe texture is 0.
    const TargetLook look{.opacity = opacityOf(groupElement.transparency),
                          .dark = findFilterNode(groupElement.filters, VFT_ID_DARK) != nullptr,
                          .wipe = isWipe(groupElement) ? grayImageTexture(ctx_, *groupElement.grayImage) : 0,
                          .progress = progressOf(groupElement)};
    return layOver(ctx_, *groups_.at(groupElement.groupKey).target, canvas, look);
}

}  // namespace tervyn
