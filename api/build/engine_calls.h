// The steps that all builders take with the engine.
#pragma once

#include <initializer_list>
#include <source_location>

#include "core/project.h"
#include "tervyn_base/error_code.h"
#include "tervyn_base/timeline.h"

namespace tervyn {

inline constexpr int32_t kBottomLevel = 1;

// A fade takes all of the opacity away.
inline constexpr int32_t kFullFade = 100;

// The first negative one of the results of independent steps, or 1.
int32_t firstFailure(std::initializer_list<int32_t> results);

// Why an engine call gave no handle; never a success. It also goes into the last-error slot.
int32_t engineFailure(std::source_location where = std::source_location::current());

// The same for a file that the engine could not open, whose path is kept for the error callback.
int32_t loadFailure(VirtualVideoObj& project, const std::string& path,
                    std::source_location where = std::source_location::current());

// An element that plays its source from the start.
inline ElementTimeline timelineOver(TimeSpan span) {
    return {.start = span.start, .end = span.end};
}

// A list of just the node that names the layer pass of the media's scene, for a further source that
// must be drawn in that pass; empty when the media has no such node.
FilterList layerTagOf(const Media& media);

// Adds and removes the elements of one group. Removing pauses playback, and clears the handle;
// removing what is not built does nothing.
class GroupEditor {
public:
    GroupEditor(VirtualVideoObj& project, SlideGroup* group) : project_(project), group_(group) {}

    int32_t add(SlideElement*& element, SlideSource* source, const ElementTimeline& timeline,
                const ElementMoveParam& placement) const;
    // An element that shows the picture of the whole group, with a source of its own.
    int32_t addGroupPicture(PlacedSource& placed, TimeSpan span, const ElementMoveParam& placement,
                            const FilterNode* filters) const;
    int32_t move(SlideElement* element, const ElementMoveParam& placement) const;
    int32_t retime(const PlacedSource& placed, TimeSpan span) const;

    int32_t remove(SlideElement*& element) const;
    int32_t removeWithSource(PlacedSource& placed) const;

private:
    VirtualVideoObj& project_;
    SlideGroup* group_;
};

// These remove an object if it is built, as GroupEditor does.
int32_t removeSource(VirtualVideoObj& project, SlideSource*& source);
int32_t removeGroup(VirtualVideoObj& project, SlideGroup*& group);

}  // namespace tervyn
