/*
 * Looks up, adds and removes the objects of a timeline, and gathers facts from all of them, such
 * as the duration and the files in use. Objects refer to each other by id, and an id may outlive
 * its object. Therefore the find methods return null for an unknown id, while position, source,
 * node and sound throw and suit callers that need the object to exist.
 */
#include "engine/model/timeline.h"

#include "engine/base/failure.h"

namespace tervyn::engine {
namespace {

// The default argument is evaluated at the call, so a failure names the accessor that asked and
// not this helper.
template <class Map>
auto& entry(Map& map, Id id, std::source_location where = std::source_location::current()) {
    const auto found = map.find(id);
    require(found != map.end(), where);
    return found->second;
}

}  // namespace

int64_t Timeline::duration() const {
    int64_t end = std::max<int64_t>(captionEnd, 0);
    // A group without length shows nothing, so it does not lengthen the slide.
    for (const Group& group : groups) {
        if (group.range.end > group.range.start) end = std::max(end, group.range.end);
    }
    // A sound with no end of its own counts with one pass, even if it repeats: from 3 s with a
    // pass of 10 s, it ends at 13 s.
    for (const auto& [id, sound] : sounds) {
        // A sound without an end plays along, but does not keep the slide going for ever.
        if (sound.range.end > 0 || sound.chain.timing.duration < kEndless) end = std::max(end, sound.end());
    }
    return end;
}

bool Timeline::hasSound() const {
    return std::ranges::any_of(sounds, [](const auto& entry) { return !entry.second.silent; });
}

// Lists the video files of elements and nodes, and the files of sounds that are not silent. Hidden
// groups and elements are left out, and a path appears once for each use. Compare inputs, which
// ignores these states.
std::vector<std::string> Timeline::files() const {
    std::vector<std::string> paths;
    const auto addSource = [&](Id id) {
        // Ids of removed sources, and the 0 of a node without one, find nothing and are skipped.
        const Source* source = findSource(id);
        if (source && source->media->kind == MediaKind::Video) paths.push_back(source->media->path);
    };
    for (const Group& group : groups) {
        if (group.hidden) continue;
        for (const Element& element : group.elements) {
            if (!element.hidden) addSource(element.source);
        }
        // A group without a tree has 0 here, which gives an empty list. A mask node is passed
        // over, but its children are still visited.
        for (const Id id : subtree(group.tree)) {
            if (const Node& node = nodes.at(id); node.mix != MixMode::Mask) addSource(node.source);
        }
    }
    for (const auto& [id, sound] : sounds) {
        if (!sound.silent && !sound.chain.feed) paths.push_back(sound.chain.path);
    }
    return paths;
}

// Every path that the timeline names, whether or not it is shown or heard: sources of all kinds,
// gray images and sounds. Paths can repeat here too.
std::vector<std::string> Timeline::inputs() const {
    std::vector<std::string> paths;
    const auto add = [&](const std::string& path) {
        if (!path.empty()) paths.push_back(path);
    };
    for (const auto& [id, source] : sources) add(source.media->path);
    for (const Group& group : groups) {
        for (const Element& element : group.elements) add(element.placement.grayImagePath);
    }
    for (const auto& [id, node] : nodes) add(node.placement.grayImagePath);
    for (const auto& [id, sound] : sounds) add(sound.chain.path);
    return paths;
}

std::list<Group>::iterator Timeline::position(Id group) {
    const auto found = std::ranges::find(groups, group, &Group::id);
    require(found != groups.end());
    return found;
}

// Searches the given group only; an element that belongs to another group is refused.
std::vector<Element>::iterator Timeline::position(Id groupId, Id element) {
    std::vector<Element>& elements = group(groupId).elements;
    const auto found = std::ranges::find(elements, element, &Element::id);
    require(found != elements.end());
    return found;
}

Source& Timeline::source(Id id) {
    return entry(sources, id);
}

Node& Timeline::node(Id id) {
    return entry(nodes, id);
}

Sound& Timeline::sound(Id id) {
    return entry(sounds, id);
}

const Group* Timeline::findGroup(Id id) const {
    const auto found = std::ranges::find(groups, id, &Group::id);
    return found == groups.end() ? nullptr : &*found;
}

const Source* Timeline::findSource(Id id) const {
    const auto found = sources.find(id);
    return found == sources.end() ? nullptr : &found->second;
}

Id Timeline::addSource(Media media) {
    // emplace returns an iterator and a flag; the key behind the iterator is the new id.
    return sources.emplace(newId(), Source{.media = std::make_shared<Media>(std::move(media))}).first->first;
}

// The twin points to the same Media, so a change there shows in both. Its filters start out the
// same, but the pointer is its own and can be replaced separately.
Id Timeline::addTwin(Id id) {
    Source twin = source(id);
    twin.isTwin = true;
    return sources.emplace(newId(), std::move(twin)).first->first;
}

void Timeline::removeSource(Id id) {
    const Source* source = findSource(id);
    if (!source) return;
    // Done before the erase, which ends the life of what source points to. The camera's feed goes
    // on living in droppedFeeds. Removing a twin leaves the feed alone, since it belongs to the
    // original.
    if (!source->isTwin && source->media->kind == MediaKind::Camera) droppedFeeds.push_back(source->media->feed);
    sources.erase(id);
}

Id Timeline::addGroup(std::list<Group>::iterator before, TimeRange range) {
    // Inserting into a list leaves iterators to the other groups valid; passing the end appends.
    return lastAddedGroup = groups.insert(before, Group{.range = range})->id;
}

// The result doubles as the queue of nodes still to visit, so parents come before their children:
// if 1 has 2 and 3, and 2 has 4 and 5, the order is 1, 2, 3, 4, 5. Children that no longer exist
// are skipped. Needs a tree without cycles, or it would not end.
std::vector<Id> Timeline::subtree(Id root) const {
    std::vector<Id> ids;
    if (nodes.contains(root)) ids.push_back(root);
    // Goes by index, because push_back may move the ids and would invalidate an iterator.
    for (size_t i = 0; i < ids.size(); ++i) {
        const Node& node = nodes.at(ids[i]);
        for (const Id child : {node.left, node.right}) {
            if (nodes.contains(child)) ids.push_back(child);
        }
    }
    return ids;
}

}  // namespace tervyn::engine
