/*
 * Builds and edits trees of nodes, in which leaves name sources and inner nodes mix two children.
 * Leaves are made first, then joined in pairs by apiCreateFatherNode, and the topmost node is
 * handed to apiAddRootNode, which gives it a group of its own; without that step no group refers
 * to the tree and it is not drawn. Later edits walk the subtree below a node, and changes of time
 * are copied to the group whose tree is that very node.
 */
#include "engine/exports/slide_handle.h"
#include "tervyn_base/timeline.h"

namespace tervyn {

using namespace engine;

namespace {

Node makeLeaf(MixMode mix, int64_t start, int64_t end, const PixelRect* display, const PixelRect* clip) {
    // A missing rectangle becomes an empty one, and the placement is worked out as for a video
    // whatever the source turns out to be.
    const ElementMoveParam param{.clipStart = clip ? *clip : PixelRect{},
                                 .displayStart = display ? *display : PixelRect{}};
    return {.mix = mix, .range = TimeRange::clamped(start, end), .placement = Placement::from(param, MediaKind::Video)};
}

SlideNode* add(Timeline& timeline, Node node) {
    return handleOf<SlideNode>(timeline.nodes.emplace(newId(), std::move(node)).first->first);
}

// Calls change for the node and all below it.
template <class Change>
void changeSubtree(Timeline& timeline, SlideNode* root, Change&& change) {
    const std::vector<Id> ids = timeline.subtree(idOf(root));
    // An unknown handle gives no ids and fails here, before anything has changed.
    require(!ids.empty());
    for (const Id id : ids) change(timeline.node(id));
}

void setTreeRange(Timeline& timeline, SlideNode* root, TimeRange range) {
    for (Group& group : timeline.groups) {
        // Only the root's id matches a group, so for a node inside a tree this changes nothing.
        if (group.tree == idOf(root)) group.range = range;
    }
}

}  // namespace

SlideNode* apiAddLeftNode(Slide* slide, const char* path, MixMode mix, int64_t start, int64_t end,
                          const PixelRect* display, const PixelRect* clip) {
    return withSlide(slide, [&](Slide& owner) {
        Node leaf = makeLeaf(mix, start, end, display, clip);
        // Has to come before the lock below, because it asks the slide's owner about the file.
        Media media = describeMedia(owner, checkedPath(path));
        require(media.kind != MediaKind::GroupPicture);
        const auto timeline = owner.state->timeline.lock();
        leaf.source = timeline->addSource(std::move(media));
        // The source was made for this leaf alone, so apiDeleteNode removes it along with the
        // leaf.
        leaf.ownsSource = true;
        return add(*timeline, std::move(leaf));
    });
}

SlideNode* apiAddNode3(Slide* slide, SlideSource* source, MixMode mix, int64_t start, int64_t end,
                       const PixelRect* display, const PixelRect* clip) {
    return withTimeline(slide, [&](Timeline& timeline) {
        require(timeline.source(idOf(source)).media->kind != MediaKind::GroupPicture);
        Node leaf = makeLeaf(mix, start, end, display, clip);
        // With twins on, the leaf gets a source of its own that goes when the leaf is deleted.
        // Otherwise it shares the caller's source, which then stays unless the deletion asks for
        // sources too.
        leaf.ownsSource = timeline.treesUseTwins;
        leaf.source = leaf.ownsSource ? timeline.addTwin(idOf(source)) : idOf(source);
        return add(timeline, std::move(leaf));
    });
}

SlideNode* apiCreateFatherNode(Slide* slide, SlideNode* left, SlideNode* right, MixMode mix) {
    return withTimeline(slide, [&](Timeline& timeline) {
        Node& first = timeline.node(idOf(left));
        Node& second = timeline.node(idOf(right));
        // A node may have one parent at most and may not be both children, which keeps the
        // structure free of loops and shared branches. The check comes before either flag is set.
        require(left != right && !first.hasParent && !second.hasParent);
        first.hasParent = second.hasParent = true;
        // The range spans both children: 0 to 4000 and 3000 to 9000 give 0 to 9000. The picture
        // still shows only from 3000 to 4000, since activeTree needs both leaves.
        const TimeRange range{std::min(first.range.start, second.range.start),
                              std::max(first.range.end, second.range.end)};
        return add(timeline, {.left = idOf(left), .right = idOf(right), .mix = mix, .range = range});
    });
}

int32_t apiAddRootNode(Slide* slide, SlideNode* root) {
    return withTimeline(slide, [&](Timeline& timeline) {
        const TimeRange range = timeline.node(idOf(root)).range;
        // The exchange makes the anchor serve for one tree only. With no anchor set, or one whose
        // group is gone, the search gives the end of the list.
        const auto before = std::ranges::find(timeline.groups, std::exchange(timeline.nextTreeAnchor, 0), &Group::id);
        timeline.group(timeline.addGroup(before, range)).tree = idOf(root);
    });
}

int32_t apiSetNodeBeforeGroup(Slide* slide, SlideGroup* anchor) {
    return withTimeline(slide, [&](Timeline& timeline) { timeline.nextTreeAnchor = idOf(anchor); });
}

int32_t apiSetNodeMediaDumpStatus(Slide* slide, int32_t enabled) {
    return withTimeline(slide, [&](Timeline& timeline) { timeline.treesUseTwins = enabled != 0; });
}

SlideGroup* apiGetPreAddedSlideGroup(Slide* slide) {
    return withTimeline(
        slide, [](Timeline& timeline) { return handleOf<SlideGroup>(timeline.group(timeline.lastAddedGroup).id); });
}

SlideSource* apiGetBlendNodeMedia(Slide* slide, SlideNode* leaf) {
    return withTimeline(slide,
                        [&](Timeline& timeline) { return handleOf<SlideSource>(timeline.node(idOf(leaf)).source); });
}

int32_t apiSetNodeRepeat(Slide* slide, SlideNode* node) {
    return withTimeline(slide, [&](Timeline& timeline) {
        changeSubtree(timeline, node, [&](Node& record) {
            // Inner nodes find no source and are passed over. Where leaves share a source with
            // other elements, those repeat as well.
            if (const Source* source = timeline.findSource(record.source)) source->media->timing.repeat = true;
        });
    });
}

int32_t apiSetNodeFlags(Slide* slide, SlideNode* node, int32_t hidden) {
    return withTimeline(slide, [&](Timeline& timeline) {
        changeSubtree(timeline, node, [&](Node& record) { record.hidden = hidden != 0; });
    });
}

int32_t apiUpdateNodeTimeline(Slide* slide, SlideNode* node, int64_t start, int64_t end) {
    return withTimeline(slide, [&](Timeline& timeline) {
        const TimeRange range = TimeRange::clamped(start, end);
        // Leaves and inner nodes all get the same range, so differences between the leaves'
        // earlier times are lost.
        changeSubtree(timeline, node, [&](Node& record) { record.range = range; });
        setTreeRange(timeline, node, range);
    });
}

int32_t apiDeleteNode(Slide* slide, SlideNode* node, int32_t withSources) {
    return removing(slide, [&](Timeline& timeline) {
        // Sources go first, while the nodes that name them still exist.
        changeSubtree(timeline, node, [&](Node& record) {
            if (record.ownsSource || withSources) timeline.removeSource(record.source);
        });
        for (const Id id : timeline.subtree(idOf(node))) timeline.nodes.erase(id);
        // The group itself stays in the timeline with a default range, and its tree id no longer
        // finds a node.
        setTreeRange(timeline, node, {});
    });
}

}  // namespace tervyn
