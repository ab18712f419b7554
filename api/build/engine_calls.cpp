/*
 * Wraps the engine calls that the builders share, turning failures into negative codes and keeping
 * the callers' handles in step with the engine. GroupEditor works on the elements of one group;
 * its removals, like removeSource and removeGroup, run through removeIfBuilt. Handles are passed
 * by reference, since a set handle is how callers know that an object exists.
 */
#include "api/build/engine_calls.h"

#include <algorithm>

#include "api/guard.h"

namespace tervyn {
namespace {

template <typename Handle, typename Remove>
int32_t removeIfBuilt(VirtualVideoObj& project, Handle*& handle, Remove remove) {
    if (!handle) return kOk;
    pauseForEdit(project);
    // The handle is cleared only after a successful removal, so a failed one can be tried again.
    if (const int32_t result = remove(); result < 0) return result;
    handle = nullptr;
    return kOk;
}

}  // namespace

// The steps in the list have all run, from left to right, before their results are looked at here,
// so an early failure does not stop the later ones. {1, -5, -7} gives -5.
int32_t firstFailure(std::initializer_list<int32_t> results) {
    const auto failure = std::ranges::find_if(results, [](int32_t result) { return result < 0; });
    return failure == results.end() ? kOk : *failure;
}

int32_t engineFailure(std::source_location where) {
    // The engine's last error wins if it is negative; otherwise the code made for the caller's
    // position is used, so a missing handle cannot pass as a success.
    const int32_t code = firstFailure({apiSlideGetLastError(), invalidError(where)});
    setLastError(code);
    return code;
}

int32_t loadFailure(VirtualVideoObj& project, const std::string& path, std::source_location where) {
    project.loadFailedPath = path;
    return engineFailure(where);
}

FilterList layerTagOf(const Media& media) {
    for (const FilterNode* node = media.filters.get(); node; node = node->next) {
        if (node->kind == VFT_ID_SCENE_LEVEL) return makeFilterNode(node->kind, node->data, node->dataSize);
    }
    return nullptr;
}

int32_t GroupEditor::add(SlideElement*& element, SlideSource* source, const ElementTimeline& timeline,
                         const ElementMoveParam& placement) const {
    const int32_t result = apiAddSlideGroupElement(project_.slide, group_, source, &timeline, &placement);
    if (result < 0) return result;
    // The add call returns just a status, so the handle is fetched here, before another element
    // joins the group.
    element = apiGetGroupPreAddElementHandle(project_.slide, group_);
    return element ? kOk : engineFailure();
}

int32_t GroupEditor::addGroupPicture(PlacedSource& placed, TimeSpan span, const ElementMoveParam& placement,
                                     const FilterNode* filters) const {
    // The source is kept when a later step fails, and the next call uses it again.
    if (!placed.source) placed.source = apiAddMediaSource(project_.slide, kGroupVideoSource, 0, 0);
    if (!placed.source) return engineFailure();
    if (const int32_t result = apiSetMediaVideoFilter(project_.slide, placed.source, filters); result < 0) {
        return result;
    }
    return add(placed.element, placed.source, {.groupSource = 1, .start = span.start, .end = span.end}, placement);
}

int32_t GroupEditor::move(SlideElement* element, const ElementMoveParam& placement) const {
    return apiUpdateElementMoveParam(project_.slide, group_, element, &placement);
}

int32_t GroupEditor::retime(const PlacedSource& placed, TimeSpan span) const {
    if (!placed.element) return kOk;
    const ElementTimeline timeline = timelineOver(span);
    return apiUpdateElementMedia(project_.slide, group_, placed.element, placed.source, &timeline);
}

int32_t GroupEditor::remove(SlideElement*& element) const {
    return removeIfBuilt(project_, element, [&] { return apiDeleteGroupElement(project_.slide, group_, element, 0); });
}

int32_t GroupEditor::removeWithSource(PlacedSource& placed) const {
    // The element goes before the source that it plays.
    return firstFailure({remove(placed.element), removeSource(project_, placed.source)});
}

int32_t removeSource(VirtualVideoObj& project, SlideSource*& source) {
    return removeIfBuilt(project, source, [&] { return apiClearMedia(project.slide, source, 0); });
}

int32_t removeGroup(VirtualVideoObj& project, SlideGroup*& group) {
    return removeIfBuilt(project, group, [&] { return apiClearSlideGroup(project.slide, group, 0); });
}

}  // namespace tervyn
