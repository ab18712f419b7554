/*
 * Compares distance fields with shapes whose edges are known by arithmetic: a disc given as a
 * bitmap and two overlapping bars given as a path. The last test pins down which field size is
 * chosen for a drawn size.
 */
#include "text/glyph/distance_field.h"

#include <gmock/gmock.h>

#include "text/font/font_library.h"
#include "text/glyph/glyph_sub_run.h"

namespace tervyn::test {
namespace {

TEST(DistanceFields, HoldTheDistanceToTheEdge) {
    constexpr int kPadding = 8;
    constexpr Vec2 kCentre{20.3f, 19.6f};
    constexpr float kRadius = 17;
    Raster disc(40, 44, Raster::kAlphaChannels);
    ASSERT_TRUE(fillPath(disc, Path().addOval({kCentre.x - kRadius, kCentre.y - kRadius, 2 * kRadius, 2 * kRadius})));

    const Raster field = PadAndDistanceField(disc, kPadding);
    ASSERT_EQ(std::pair(field.width, field.height), std::pair(56, 60));
    float worst = 0;
    for (int y = 1; y < field.height - 1; ++y) {
        for (int x = 1; x < field.width - 1; ++x) {
            const float outside = (Vec2{x + 0.5f - kPadding, y + 0.5f - kPadding} - kCentre).length() - kRadius;
            // A byte of 255 reads as 8 pixels inside the edge, 0 as 8 outside, and the edge lies
            // halfway between.
            const float stored = (0.5f - field.row(y)[x] / 255.0f) * 2 * kPadding;
            worst = std::max(worst, std::abs(stored - std::clamp<float>(outside, -kPadding, kPadding)));
        }
    }
    EXPECT_LT(worst, 0.5f);
}

TEST(DistanceFields, OfAPathAreFittedAndCentredWithOverlapsMerged) {
    const Path bars = Path().addRect({100, 50, 60, 20}).addRect({140, 50, 60, 20});
    Raster field(54, 34, Raster::kAlphaChannels);
    ASSERT_TRUE(GenerateMsdfFromPath(field, bars));
    // The merged bars are 100 by 20 and are halved to fit 54 less a margin of 2 on each side:
    // columns 2 to 52, rows 12 to 22. Column 27 lies in the overlap, where a leftover inner edge
    // would show.
    for (int x = 0; x < field.width; ++x) EXPECT_EQ(field.row(17)[x] > 127, x >= 2 && x < 52) << x;
    for (int y = 0; y < field.height; ++y) EXPECT_EQ(field.row(y)[27] > 127, y >= 12 && y < 22) << y;

    // Two margins of 2 use up the whole width.
    Raster onlyMargins(4, 34, Raster::kAlphaChannels);
    EXPECT_FALSE(GenerateMsdfFromPath(onlyMargins, bars));
    EXPECT_FALSE(GenerateMsdfFromPath(field, Path().addRect({0, 0, NAN, 5})));
}

TEST(DistanceFields, ComeInFourSizesChosenByTheDrawnSize) {
    const struct {
        float fontSize, drawScale, tier;
    } cases[] = {{16, 1, 16}, {16.001f, 1, 32}, {60, 1, 72}, {200, 1, 162}, {20, 4, 162}, {60, 0, 72}};
    for (const auto& each : cases) {
        const DistanceFieldFont font = ChooseDistanceFieldFont(each.fontSize, each.drawScale);
        EXPECT_EQ(font.size, each.tier);
        // The scale leaves out the draw scale: 20 drawn at 4 uses size 162 but scales by 20 / 162.
        EXPECT_FLOAT_EQ(font.strikeToSourceScale, each.fontSize / each.tier);
    }
}

}  // namespace
}  // namespace tervyn::test
