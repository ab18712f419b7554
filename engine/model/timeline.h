#pragma once

#include <list>
#include <map>
#include <unordered_map>

#include "engine/model/records.h"

namespace tervyn::engine {

// Everything a slide shows and plays. The look-ups throw for an id that names nothing.
struct Timeline {
    PixelSize frameSize{1280, 720};
    std::list<Group> groups;  // bottom first
    std::unordered_map<Id, Source> sources;
    std::unordered_map<Id, Node> nodes;
    std::map<Id, Sound> sounds;
    int64_t captionEnd = 0;

    Id lastAddedGroup = 0;
    Id nextTreeAnchor = 0;
    bool treesUseTwins = false;
    // Cameras of removed sources. They are disconnected after the lock is released, since that waits for a callback.
    std::vector<std::shared_ptr<PictureFeed>> droppedFeeds;

    int64_t duration() const;
    bool hasSound() const;
    // The files without which an export cannot be made. A mask that has gone is left out of the frames.
    std::vector<std::string> files() const;
    // Every file that the slide names, shown or not.
    std::vector<std::string> inputs() const;

    std::list<Group>::iterator position(Id group);
    Group& group(Id id) { return *position(id); }
    std::vector<Element>::iterator position(Id group, Id element);
    Element& element(Id group, Id id) { return *position(group, id); }
    Source& source(Id id);
    Node& node(Id id);
    Sound& sound(Id id);

    // Null for what is gone.
    const Group* findGroup(Id id) const;
    const Source* findSource(Id id) const;

    Id addSource(Media media);
    Id addTwin(Id source);
    void removeSource(Id id);
    Id addGroup(std::list<Group>::iterator before, TimeRange range);
    // The node and all below it.
    std::vector<Id> subtree(Id node) const;
};

}  // namespace tervyn::engine
