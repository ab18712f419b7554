#pragma once

#include <optional>
#include <span>
#include <vector>

#include "render/base/geometry.h"
#include "render/base/lru_cache.h"
#include "render/base/path.h"
#include "render/base/ref_counted.h"
#include "render/node/draw_node.h"

namespace tervyn {

// One stroke of the pen, a point for each unit of its length.
using WritingPointsNode = std::vector<Vec2>;
using WritingPointChain = std::vector<WritingPointsNode>;

// A stroke for each contour. With `reachEnd`, each gets one more point, at the very end of its contour.
WritingPointChain sampleStrokes(const Path& path, bool closed, bool reachEnd);

// How far the pen has come.
struct WritingProgress {
    std::vector<std::span<const Vec2>> strokes;  // What is written: whole strokes, then the start of one.
    std::optional<Vec2> pen;                     // Nothing for a chain without points.
};

// `progress` is the share of all points, clamped to 0 to 1.
WritingProgress writeUpTo(const WritingPointChain& chain, float progress);

// The width, in pixels of the target, of a stroke with this width factor.
float writingLineWidth(float widthFactor);

// Scales a point, turns it about the pivot and then moves it.
struct WritingPointsTransform {
    Vec2 translate;
    Vec2 scale{1, 1};
    float rotation = 0;  // Degrees, from the x axis towards the y axis.
    Vec2 pivot;

    Vec2 transformPoint(Vec2 point) const;
    DrawNode::VertexCallback asVertexCallback() const;
};

struct WritingPointsCacheObj : RefCountedObject {
    WritingPointChain chain;
    Size size;  // Of the area that the points lie in.
};

// The 100 chains that were used last. One thread at a time.
class WritingPointsCache {
public:
    // Empty for an unknown key.
    AutoPtr<WritingPointsCacheObj> find(uint32_t key) { return entries_.get(key); }
    // The entry of the key, which keeps the chain it already has.
    AutoPtr<WritingPointsCacheObj> put(uint32_t key, Size size, WritingPointChain chain);

private:
    static constexpr uint32_t kCapacity = 100;

    fiterfw_base::LruCache<uint32_t, AutoPtr<WritingPointsCacheObj>> entries_{kCapacity};
};

}  // namespace tervyn
