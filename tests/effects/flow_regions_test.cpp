/*
 * Checks how drawn lines divide a grid into regions, and which map size the stroke mask engine
 * picks for a picture.
 */
#include <gmock/gmock.h>

#include "effects/flow/regions.h"
#include "effects/flow/stroke_mask_engine.h"

namespace tervyn::test {
namespace {

TEST(FlowRegions, LinesRunOnToTheBorderOrToTheFirstLineInTheirWay) {
    const struct {
        const char* name;
        std::vector<Polyline> lines;
        int regions;
    } kCases[] = {
        {"none", {}, 1},
        {"a short slanted line", {{{18, 12}, {24, 16}}}, 2},
        {"a line from outside to inside", {{{-50, -20}, {20, 15}}}, 2},
        {"a line that stays outside", {{{-5, -5}, {60, -5}}}, 1},
        {"a single cell", {{{7, 7}, {7, 7}}}, 1},
        {"a line that ends at another", {{{0, 10}, {39, 10}}, {{20, 18}, {20, 24}}}, 3},
        {"two lines that cross", {{{10, 15}, {30, 15}}, {{14, 5}, {14, 27}}}, 4},
        {"two lines that form a corner", {{{5, 10}, {15, 10}}, {{20, 16}, {20, 24}}}, 2},
    };
    // A line's free ends are extended until they meet something. In the corner case both
    // extensions reach (20, 10) and stop there, which leaves two regions; if either ran on there
    // would be three.
    for (const auto& [name, lines, regions] : kCases) EXPECT_EQ(segmentGrid(40, 30, lines).count, regions) << name;
}

TEST(StrokeMaskEngine, SizesItsMapInSinglePrecision) {
    for (const auto& [source, map] : {std::pair<GridPoint, GridPoint>{{101, 56}, {101, 56}},
                                      {{3000, 1500}, {1024, 512}},
                                      {{4000, 3000}, {1024, 769}}}) {
        StrokeMaskEngine engine;
        // The longer side is limited to 1024. For 4000 x 3000 the scale 0.256 is slightly too
        // large as a float, so 3000 times it lands just above 768 and is rounded up to 769.
        ASSERT_TRUE(engine.setup(source.x, source.y));
        EXPECT_EQ(engine.mapWidth(), map.x);
        EXPECT_EQ(engine.mapHeight(), map.y);
        // A second setup with the same size returns false.
        EXPECT_FALSE(engine.setup(source.x, source.y));
    }
}

}  // namespace
}  // namespace tervyn::test
