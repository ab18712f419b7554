/*
 * Turns a glyph sub-run into the chain of points along which it is written, sampled once and then
 * served from the cache under a hash of the sub-run's key.
 */
#include "text/writing/glyph_writing_points.h"

#include "render/base/log_print.h"
#include "text/style/style_hash.h"

namespace tervyn {
namespace {

constexpr float kZigZagStep = 10;

Path zigZagOver(Size size) {
    const float shorter = std::min(size.width, size.height);
    Path path;
    path.moveTo({0, 0});
    // Only turns strictly inside the shorter side are made: a 30 by 50 box has them at 10 and 20,
    // and a box with a side of 10 or less gets just the diagonal.
    for (float at = kZigZagStep; at < shorter; at += kZigZagStep) {
        path.lineTo({0, at}).lineTo({at, 0});
    }
    for (float at = kZigZagStep; at < shorter; at += kZigZagStep) {
        path.lineTo({at, size.height}).lineTo({size.width, at});
    }
    return path.lineTo({size.width, size.height});
}

}  // namespace

AutoPtr<WritingPointsCacheObj> getWritingPoints(const GlyphSubRun& subRun, WritingPointsCache& cache) {
    const uint32_t key = StyleHash().add(subRun.key).value();
    if (AutoPtr<WritingPointsCacheObj> known = cache.find(key)) {
        return known;
    }
    const Rect& bounds = subRun.glyphBounds;
    LogPrint(Severity::Debug, kLogTag, "getWritingPoints TextBounds(%f,%f,%f,%f）", bounds.x, bounds.y, bounds.width,
             bounds.height);

    const Path outline = subRun.maskFormat == MaskFormat::SignedDistance ? subRun.outline() : Path{};
    // A signed-distance glyph whose outline is empty also falls back to the zig-zag.
    WritingPointChain chain = outline.isEmpty() ? sampleStrokes(zigZagOver(bounds.size()), false, false)
                                                : sampleStrokes(outline, true, false);
    chain.insert(chain.begin(), WritingPointsNode(1));
    return cache.put(key, bounds.size(), std::move(chain));
}

}  // namespace tervyn
