/*
 * Edits the ordered list of groups on a slide's timeline, and the ordered elements inside a group.
 * The exports reach the timeline through withTimeline or removing, and turn handles into ids that
 * are looked up again inside the call, so no iterator or reference outlives it. New records leave
 * as handles made by handleOf. An element refers to its source by id, which is why the removing
 * functions can drop an element and keep its source.
 */
#include "engine/exports/slide_handle.h"
#include "tervyn_base/timeline.h"

namespace tervyn {

using namespace engine;

namespace {

// The position comes as a callable because an iterator into the group list can only be taken once
// withTimeline has handed over the timeline it belongs to.
template <class Position>
SlideGroup* createGroup(Slide* slide, int64_t start, int64_t end, Position&& position) {
    return withTimeline(slide, [&](Timeline& timeline) {
        return handleOf<SlideGroup>(timeline.addGroup(position(timeline), TimeRange::clamped(start, end)));
    });
}

// The lambda returns nothing, so a value returned by change is dropped and the result is
// withTimeline's own.
template <class Change>
int32_t changeGroup(Slide* slide, SlideGroup* group, Change&& change) {
    return withTimeline(slide, [&](Timeline& timeline) { change(timeline.group(idOf(group))); });
}

// The placement depends on the kind of media as well as on param. A null source counts as
// MediaKind::Blank, while a null param is refused.
Placement placementOf(const ElementMoveParam* param, const Source* source) {
    require(param);
    return Placement::from(*param, source ? source->media->kind : MediaKind::Blank);
}

}  // namespace

// The group goes to the end of the list. The move parameter is accepted but ignored, as in the two
// functions below.
SlideGroup* apiCreateSlideGroup(Slide* slide, int64_t start, int64_t end, const ElementMoveParam*) {
    return createGroup(slide, start, end, [](Timeline& timeline) { return timeline.groups.end(); });
}

// With groups A, B, C and anchor A, addGroup receives the position of B. With anchor C it receives
// end(), just as apiCreateSlideGroup passes it.
SlideGroup* apiCreateSlideGroup2(Slide* slide, SlideGroup* anchor, int64_t start, int64_t end,
                                 const ElementMoveParam*) {
    return createGroup(slide, start, end,
                       [&](Timeline& timeline) { return std::next(timeline.position(idOf(anchor))); });
}

SlideGroup* apiCreateSlideBeforeGroup(Slide* slide, SlideGroup* anchor, int64_t start, int64_t end,
                                      const ElementMoveParam*) {
    return createGroup(slide, start, end, [&](Timeline& timeline) { return timeline.position(idOf(anchor)); });
}

// The sources have to go first: their ids are read from the group's elements, which are destroyed
// when the group is erased.
int32_t apiClearSlideGroup(Slide* slide, SlideGroup* group, int32_t withSources) {
    return removing(slide, [&](Timeline& timeline) {
        const auto position = timeline.position(idOf(group));
        if (withSources) {
            for (const Element& element : position->elements) timeline.removeSource(element.source);
        }
        timeline.groups.erase(position);
    });
}

// Changes the time range alone; the group keeps its place in the list whatever its new start is.
int32_t apiUpdateGroupTimeline(Slide* slide, SlideGroup* group, int64_t start, int64_t end) {
    return changeGroup(slide, group, [&](Group& record) { record.range = TimeRange::clamped(start, end); });
}

// Relinks the group's list node, so the record is neither copied nor moved in memory. With A, B,
// C, moving C after A takes B as the insertion point and gives A, C, B. A null anchor moves the
// group to the front. Naming the group as its own anchor changes nothing, since splicing a node
// before its successor leaves the list as it is.
int32_t apiChangeGroupOrderAfterGroup(Slide* slide, SlideGroup* group, SlideGroup* anchor) {
    return withTimeline(slide, [&](Timeline& timeline) {
        const auto before = anchor ? std::next(timeline.position(idOf(anchor))) : timeline.groups.begin();
        timeline.groups.splice(before, timeline.groups, timeline.position(idOf(group)));
    });
}

int32_t apiSlideGroupRepeatPlay2(Slide* slide, SlideGroup* group, int32_t repeat) {
    return changeGroup(slide, group, [&](Group& record) { record.repeat = repeat != 0; });
}

// Nonzero hides the group and zero shows it, the reverse of what the function name suggests.
int32_t apiSetSlideGroupShowStatus(Slide* slide, SlideGroup* group, int32_t hidden) {
    return changeGroup(slide, group, [&](Group& record) { record.hidden = hidden != 0; });
}

int32_t apiSetGroupSource(Slide* slide, SlideGroup* group, SlideGroup* replayed, HeldFrame frame) {
    return withTimeline(slide, [&](Timeline& timeline) {
        // An enum argument can hold a number outside its named values, so the two accepted ones
        // are checked before the record is touched.
        require(frame == HeldFrame::First || frame == HeldFrame::Last);
        Group& record = timeline.group(idOf(group));
        record.replayed = timeline.group(idOf(replayed)).id;
        record.heldFrame = frame;
    });
}

// The element is complete before it joins the group, so a refused argument leaves the group's
// elements as they were. The source's media kind decides the placement.
int32_t apiAddSlideGroupElement(Slide* slide, SlideGroup* group, SlideSource* source, const ElementTimeline* times,
                                const ElementMoveParam* placement) {
    return withTimeline(slide, [&](Timeline& timeline) {
        require(times);
        Element element{.source = idOf(source), .placement = placementOf(placement, &timeline.source(idOf(source)))};
        element.setTimeline(*times);
        Group& record = timeline.group(idOf(group));
        // The id is remembered for apiGetGroupPreAddElementHandle, as this function returns only a
        // status. Growing the vector can move its elements, so references to them must not be kept
        // across this line.
        record.lastAdded = record.elements.emplace_back(std::move(element)).id;
    });
}

// Looks the remembered id up among the group's elements instead of turning it straight into a
// handle.
SlideElement* apiGetGroupPreAddElementHandle(Slide* slide, SlideGroup* group) {
    return withTimeline(slide, [&](Timeline& timeline) {
        return handleOf<SlideElement>(timeline.element(idOf(group), timeline.group(idOf(group)).lastAdded).id);
    });
}

int32_t apiDeleteGroupElement(Slide* slide, SlideGroup* group, SlideElement* element, int32_t withSource) {
    return removing(slide, [&](Timeline& timeline) {
        const auto position = timeline.position(idOf(group), idOf(element));
        // Reads the source id through the iterator, so this must come before the erase that
        // invalidates it.
        if (withSource) timeline.removeSource(position->source);
        timeline.group(idOf(group)).elements.erase(position);
    });
}

// Swaps the source and times of an existing element, which keeps its id, level and placement. Both
// arguments are checked before the first write.
int32_t apiUpdateElementMedia(Slide* slide, SlideGroup* group, SlideElement* element, SlideSource* source,
                              const ElementTimeline* times) {
    return withTimeline(slide, [&](Timeline& timeline) {
        require(times && timeline.findSource(idOf(source)));
        Element& record = timeline.element(idOf(group), idOf(element));
        record.source = idOf(source);
        record.setTimeline(*times);
    });
}

int32_t apiUpdateElementMoveParam(Slide* slide, SlideGroup* group, SlideElement* element,
                                  const ElementMoveParam* placement) {
    return withTimeline(slide, [&](Timeline& timeline) {
        Element& record = timeline.element(idOf(group), idOf(element));
        // findSource can yield null, and placementOf then falls back to the blank kind.
        record.placement = placementOf(placement, timeline.findSource(record.source));
    });
}

// Levels count from 1 at the start of the vector, and a level past the end means last. With A, B,
// C, moving A to level 3 leaves B, C after the erase, then inserts at min(2, 2), giving B, C, A;
// level 9 gives the same.
int32_t apiUpdateElementLevel(Slide* slide, SlideGroup* group, SlideElement* element, int32_t level) {
    return withTimeline(slide, [&](Timeline& timeline) {
        require(level >= 1);
        std::vector<Element>& elements = timeline.group(idOf(group)).elements;
        const auto position = timeline.position(idOf(group), idOf(element));
        // Moved out before the erase destroys the slot. The insertion point is computed
        // afterwards, because erasing invalidates iterators and makes the vector one shorter.
        Element moved = std::move(*position);
        elements.erase(position);
        elements.insert(elements.begin() + std::min<size_t>(level - 1, elements.size()), std::move(moved));
    });
}

int32_t apiSetSlideEelementShowStatus(Slide* slide, SlideGroup* group, SlideElement* element, int32_t hidden) {
    return withTimeline(slide,
                        [&](Timeline& timeline) { timeline.element(idOf(group), idOf(element)).hidden = hidden != 0; });
}

}  // namespace tervyn
