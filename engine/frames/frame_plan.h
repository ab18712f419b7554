// What a timeline shows at a time, worked out under its lock and before anything is decoded.
#pragma once

#include <vector>

#include "engine/model/timeline.h"

namespace tervyn::engine {

// An element or a tree node at one time. It holds copies, so the timeline may change meanwhile.
struct Layer {
    Id id = 0;
    Media media;
    FilterListPtr filters;
    Placement placement;
    int64_t elapsed = 0;  // since the element's start
    int64_t length = 0;
    int64_t sourceTime = 0;
    int64_t sourceEnd = 0;  // the time in the file at the element's end
    double progress = 0;    // 0 to 1; that of the incoming side for both sides of a transition
    double opacity = 1;     // fades included
    int32_t groupKey = kNoGroupKey;
    MixMode mix = MixMode::None;
    std::vector<Layer> children;  // two for an inner node of a tree, else none
};

struct FramePlan {
    int64_t time = 0;
    PixelSize frameSize;
    std::vector<Layer> layers;  // bottom first
};

FramePlan planFrame(const Timeline& timeline, int64_t time);

// The next few times after the given one at which a source comes into view, soonest first.
std::vector<int64_t> upcomingStarts(const Timeline& timeline, int64_t time);

// Calls visit for every layer that is not an inner node.
template <class Visit>
void forEachLeaf(const std::vector<Layer>& layers, Visit&& visit) {
    for (const Layer& layer : layers) {
        if (layer.children.empty()) {
            visit(layer);
        } else {
            forEachLeaf(layer.children, visit);
        }
    }
}

}  // namespace tervyn::engine
