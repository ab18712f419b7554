/*
 * Works out what is visible at one moment of the timeline, as layers in drawing order, without
 * touching any pixels. planFrame gathers the layers of each visible group, split into pictures of
 * the group as a whole and the members that make up its content, then puts a transition's two
 * sides in order and numbers the groups. upcomingStarts looks ahead and lists the moments at which
 * something new begins. Groups and tree nodes use slide time, while elements use time counted from
 * the start of their group.
 */
#include "engine/frames/frame_plan.h"

#include <set>

namespace tervyn::engine {
namespace {

constexpr int32_t kLastGroupKey = 1999;
constexpr int64_t kOpenAhead = kSecond;
constexpr int64_t kOpenEarlyAhead = 5 * kSecond;
constexpr size_t kMaxUpcomingStarts = 2;

// One group's share of a frame.
struct GroupLayers {
    std::vector<Layer> pictures;  // its active "Group_Video" elements
    std::vector<Layer> members;
};

double opacityAt(const Placement& placement, int64_t elapsed, int64_t length) {
    const auto faded = [](int64_t distance, int64_t fade, double amount) {
        // With an amount of 1 and a fade of 1000, a distance of 250 gives 0.25; with an amount of
        // 0.5 it gives 0.625. A fade of zero never reaches the division, since the distance is not
        // negative.
        return distance < fade ? 1 - amount * (1 - static_cast<double>(distance) / fade) : 1;
    };
    // A mirrored placement starts at half strength and falls evenly to nothing at its end.
    const double reflection = placement.motion == MotionType::Mirror ? 0.5 * (length - elapsed) / length : 1;
    return placement.opacity * reflection * faded(elapsed, placement.fadeIn, placement.fadeInAmount) *
           faded(length - elapsed, placement.fadeOut, placement.fadeOutAmount);
}

Layer makeLayer(Id id, const Source& source, const Placement& placement, TimeRange range, int64_t time,
                int64_t playedBefore) {
    // Callers have already checked that the range contains the time, so this is not negative.
    const int64_t elapsed = time - range.start;
    const Media& media = *source.media;
    // Only videos have a position in their source. It counts what was played before this element:
    // 2000 played earlier and 500 elapsed asks the timing for 2500.
    const bool video = media.kind == MediaKind::Video;
    return {.id = id,
            .media = media,
            .filters = placement.effectFile ? placement.effectFile : source.filters,
            .placement = placement,
            .elapsed = elapsed,
            .length = range.length(),
            .sourceTime = video ? media.timing.sourceTime(playedBefore + elapsed) : 0,
            .sourceEnd = video ? media.timing.sourceTime(playedBefore + range.length()) : 0,
            .progress = static_cast<double>(elapsed) / range.length(),
            .opacity = opacityAt(placement, elapsed, range.length())};
}

bool showsGroup(const Source& source) {
    return source.media->kind == MediaKind::GroupPicture;
}

// The active elements of one sort: those that show the group's picture, or the others.
std::vector<Layer> activeElements(const Timeline& timeline, const Group& group, int64_t time, bool groupPictures) {
    std::vector<Layer> layers;
    for (const Element& element : group.elements) {
        // The time and this range both count from the group's start, and the group's length is
        // needed to settle the range.
        const TimeRange range = element.rangeIn(group.range.length());
        const Source* source = timeline.findSource(element.source);
        if (element.hidden || !range.contains(time) || !source || showsGroup(*source) != groupPictures) continue;
        layers.push_back(makeLayer(element.id, *source, element.placement, range, time, element.playedBefore));
    }
    return layers;
}

int64_t mediaEnd(const Timeline& timeline, const Group& group) {
    int64_t end = 0;
    for (const Element& element : group.elements) {
        const Source* source = timeline.findSource(element.source);
        // Elements that show the group's picture do not count, but hidden ones do, so hiding an
        // element leaves the loop's length as it was.
        if (source && !showsGroup(*source)) end = std::max(end, element.rangeIn(group.range.length()).end);
    }
    return end;
}

std::vector<Layer> activeMedia(const Timeline& timeline, const Group& group, int64_t time) {
    // A repeating group whose media end at 3000 shows at 7500 what it showed at 1500. A period of
    // zero, from a group without media, leaves the time alone and avoids a division by zero.
    const int64_t period = group.repeat ? mediaEnd(timeline, group) : 0;
    return activeElements(timeline, group, period > 0 ? time % period : time, false);
}

// A tree shows only while all of its leaves do.
std::optional<Layer> activeTree(const Timeline& timeline, Id id, int64_t time) {
    const auto found = timeline.nodes.find(id);
    if (found == timeline.nodes.end() || found->second.hidden) return std::nullopt;
    const Node& node = found->second;
    Layer layer{.id = id};
    if (node.isLeaf()) {
        const Source* source = timeline.findSource(node.source);
        if (!source || !node.range.contains(time)) return std::nullopt;
        layer = makeLayer(id, *source, node.placement, node.range, time, 0);
    } else {
        for (const Id child : {node.left, node.right}) {
            std::optional<Layer> childLayer = activeTree(timeline, child, time);
            // One child that is hidden, out of its range or without a source takes the whole tree
            // away.
            if (!childLayer) return std::nullopt;
            layer.children.push_back(std::move(*childLayer));
        }
    }
    layer.mix = node.mix;
    return layer;
}

bool hasNode(const Layer& layer, VideoFilterType kind) {
    return layer.filters && layer.filters->find(kind);
}

bool isIncomingSide(const Layer& layer) {
    // Either sign is enough: a transition filter, or a gray image that shapes the change.
    return hasNode(layer, VFT_ID_TRANSITION_IN) || !layer.placement.grayImagePath.empty();
}

bool isFade(const Layer& layer) {
    return layer.placement.fadeIn > 0 || layer.placement.fadeOut > 0;
}

bool isOutgoingSide(const Layer& layer) {
    // The outgoing side carries no mark of its own, so it is known by what it lacks. A plain group
    // picture qualifies.
    return !isIncomingSide(layer) && !isFade(layer);
}

// A fade-in and a fade-out that overlap would draw the group twice.
void mergeFades(std::vector<Layer>& pictures) {
    // One picture that is not a fade leaves all of them as they are. Otherwise a single picture
    // remains with the product of the opacities: 0.6 and 0.5 become 0.3.
    if (pictures.size() < 2 || !std::ranges::all_of(pictures, isFade)) return;
    for (size_t i = 1; i < pictures.size(); ++i) pictures.front().opacity *= pictures[i].opacity;
    pictures.resize(1);
}

GroupLayers activeLayers(const Timeline& timeline, const Group& group, int64_t time) {
    const int64_t groupTime = time - group.range.start;
    GroupLayers layers{.pictures = activeElements(timeline, group, groupTime, true)};
    mergeFades(layers.pictures);
    if (group.tree) {
        // Takes slide time and not groupTime, because node ranges are not relative to the group.
        if (std::optional<Layer> tree = activeTree(timeline, group.tree, time)) layers.members.push_back(*tree);
    } else if (!group.replayed) {
        layers.members = activeMedia(timeline, group, groupTime);
    } else if (const Group* replayed = timeline.findGroup(group.replayed); replayed && !replayed->hidden) {
        // A millisecond inside, because frames are matched with a tolerance.
        const int64_t lastTime = std::max<int64_t>(replayed->range.length() - kMillisecond, 0);
        // For a replayed group of four seconds the last frame is taken at 3.999 seconds. A group
        // shorter than a millisecond is held at 0.
        const int64_t heldTime = group.heldFrame == HeldFrame::First ? 0 : lastTime;
        layers.members = activeMedia(timeline, *replayed, heldTime);
    }
    return layers;
}

// Groups lie in the order in which they were built, which need not be the order in time. The
// renderer wants the outgoing side first, and the same progress on both.
void pairTransition(std::vector<GroupLayers>& groups) {
    const auto side = [](GroupLayers& group, bool (*isSide)(const Layer&)) {
        const auto found = std::ranges::find_if(group.pictures, isSide);
        return found == group.pictures.end() ? nullptr : &*found;
    };
    const auto incoming = std::ranges::find_if(groups, [&](GroupLayers& group) { return side(group, isIncomingSide); });
    if (incoming == groups.end()) return;
    // The two sides must lie in different groups; without a partner, the order and progress stay
    // unchanged.
    const auto outgoing = std::ranges::find_if(
        groups, [&](GroupLayers& group) { return &group != &*incoming && side(group, isOutgoingSide); });
    if (outgoing == groups.end()) return;
    Layer& from = *side(*outgoing, isOutgoingSide);
    const Layer& to = *side(*incoming, isIncomingSide);
    // Done before the swap, while both references still name the sides they were found for.
    from.progress = to.progress;
    from.placement.half = to.placement.half;
    // Swaps the whole groups, members included, and only if the incoming one lies first. Groups
    // between the two keep their places.
    if (outgoing > incoming) std::iter_swap(outgoing, incoming);
}

}  // namespace

FramePlan planFrame(const Timeline& timeline, int64_t time) {
    std::vector<GroupLayers> groups;
    for (const Group& group : timeline.groups) {
        if (!group.hidden && group.range.contains(time)) groups.push_back(activeLayers(timeline, group, time));
    }
    // Must come before the numbering, so that keys rise in drawing order.
    pairTransition(groups);

    FramePlan plan{.time = time, .frameSize = timeline.frameSize};
    int32_t lastKey = 0;
    for (GroupLayers& group : groups) {
        // Keys run from 1 to 1999. Once they are used up, later groups lose their pictures, and
        // their members are listed without a key.
        if (lastKey == kLastGroupKey) group.pictures.clear();
        const int32_t key = group.pictures.empty() ? kNoGroupKey : ++lastKey;
        // A group's pictures and members share one key, with the pictures placed first.
        for (std::vector<Layer>* layers : {&group.pictures, &group.members}) {
            for (Layer& layer : *layers) plan.layers.emplace_back(std::move(layer)).groupKey = key;
        }
    }
    return plan;
}

std::vector<int64_t> upcomingStarts(const Timeline& timeline, int64_t time) {
    // The set sorts the moments and drops duplicates, so elements that start together count once.
    std::set<int64_t> starts;
    for (const Group& group : timeline.groups) {
        // Uses the longer of the two spans, because a group that starts within it may hold a
        // source that opens early.
        if (group.hidden || group.range.end <= time || group.range.start > time + kOpenEarlyAhead) continue;
        if (group.range.start > time && group.range.start <= time + kOpenAhead) starts.insert(group.range.start);
        for (const Element& element : group.elements) {
            const Source* source = timeline.findSource(element.source);
            const int64_t start = group.range.start + element.range.start;
            // At 10 seconds, an element that starts at 14 is listed only if its source opens
            // early; one that starts at 11 is listed either way.
            const int64_t ahead = source && source->media->openEarly ? kOpenEarlyAhead : kOpenAhead;
            if (start > time && start <= time + ahead) starts.insert(start);
        }
    }
    // Keeps the nearest two moments, or fewer if there are not as many.
    return {starts.begin(), std::next(starts.begin(), std::min(starts.size(), kMaxUpcomingStarts))};
}

}  // namespace tervyn::engine
