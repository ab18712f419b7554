/*
 * Checks how glyph images are packed into atlas pages, kept there and dropped. The packer is tried
 * alone against a picture of the area it hands out. Two drawing tests then swap the renderer's
 * atlas manager for one with small pages and check that pictures stay the same while pages fill up
 * or go away. The last test runs its own atlas manager against an upload target that only counts
 * requests.
 */
#include <random>

#include "tests/text/label_fixture.h"
#include "text/renderer/renderer_resources.h"

namespace tervyn::test {
namespace {

using GlyphAtlas = LabelDrawing;

// Distinct ideographs, `perLine` to a line.
std::string ideographs(int first, int count, int perLine) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const int code = 0x4E00 + first + i;
        // The three bytes are the UTF-8 form used from U+0800 to U+FFFF: the first ideograph,
        // 0x4E00, becomes E4 B8 80.
        text += {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
                 static_cast<char>(0x80 | (code & 0x3F))};
        if (i % perLine == perLine - 1) text += '\n';
    }
    return text;
}

TEST(Skyline, PacksTightlyWithoutOverlap) {
    constexpr int kSide = 128;
    skgpu::RectanizerSkyline skyline(kSide, kSide);
    EXPECT_FALSE(skyline.addRect(kSide + 1, 1));
    Picture taken(kSide, kSide);
    std::mt19937 random(1);
    int area = 0;
    // Sides run from 4 to 19, so 300 rectangles ask for about 39,700 pixels on average where
    // 16,384 exist. Some must be refused, and those are skipped.
    for (int i = 0; i < 300; ++i) {
        const int width = 4 + static_cast<int>(random() % 16);
        const int height = 4 + static_cast<int>(random() % 16);
        if (const auto at = skyline.addRect(width, height)) {
            ASSERT_TRUE(at->x + width <= kSide && at->y + height <= kSide);
            taken.fill({at->x, at->y, at->x + width, at->y + height}, kWhite);
            area += width * height;
        }
    }
    // A pixel handed out twice is counted once in the picture but twice in the area, so the two
    // agree only without overlap.
    EXPECT_EQ(taken.count(kWhite), area);
    EXPECT_GT(skyline.percentFull(), 0.75f);
}

TEST_F(GlyphAtlas, ThousandsOfGlyphsOverflowItAndStillDrawRight) {
    const auto label = makeLabel(ideographs(0, 3000, 60), 20);
    const auto other = makeLabel(ideographs(5000, 60, 60), 20);
    const Picture expected = draw(*label, 1200, 1000);
    const Picture expectedOther = draw(*other, 1200, 20);

    // Ten pages of this size hold about 350 of these glyphs.
    skgpu::AtlasManager& atlases = renderer_->resources().atlasManager;
    atlases = skgpu::AtlasManager(256);
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_LE(distance(draw(*label, 1200, 1000), expected), 4);
        EXPECT_LE(distance(draw(*other, 1200, 20), expectedOther), 4);
    }
    EXPECT_EQ(atlases.CreateTextAtlas(MaskFormat::SignedDistance)->activePages(), 10u);
    // Two frames ask for 2 * 3060 = 6120 glyphs, 3060 of them distinct. More than 5000 means that
    // most had to be rasterised again after losing their place.
    EXPECT_GT(atlases.rasterizedGlyphs(), 5000u);
}

TEST_F(GlyphAtlas, UnusedPagesAreGivenBack) {
    skgpu::AtlasManager& atlases = renderer_->resources().atlasManager;
    atlases = skgpu::AtlasManager(512);
    const auto pages = [&] { return atlases.CreateTextAtlas(MaskFormat::SignedDistance)->activePages(); };
    draw(*makeLabel(ideographs(0, 300, 20), 20));
    const auto steady = makeLabel("L", 20);
    const Picture expected = draw(*steady, 30, 30);
    EXPECT_GE(pages(), 3u);
    // The letter in use has to survive every frame in which a page is given back.
    for (int frame = 0; frame < 120; ++frame) ASSERT_LE(distance(draw(*steady, 30, 30), expected), 4) << frame;
    EXPECT_EQ(pages(), 1u);
}

TEST_F(GlyphAtlas, AGlyphWiderThanAPlotIsScaledIntoOne) {
    const auto label = makeLabel("\uFDFD", 80, "Noto Naskh Arabic");
    const float width = label->getContentSize().width;
    // Fields for a drawn size of 80 are made at 162, so a label wider than about 253 needs more
    // than 512. With a narrower glyph the rest would prove nothing.
    ASSERT_GT(width * 162 / 80, 512);
    label->setPosition(40, 40);
    const Box ink = inkOf(draw(*label, 1200, 200));
    EXPECT_NEAR(ink.width(), width, width / 10);

    label->setOutline(true, kRedInk, 0.5f);
    EXPECT_THAT(inkOf(draw(*label, 1200, 200)), IsNear({ink.left - 8, ink.top - 8, ink.right + 8, ink.bottom + 8}, 2));
}

// Counts what an atlas asks to have uploaded.
class UploadCounter final : public skgpu::GrDeferredUploadTarget {
public:
    const skgpu::TokenTracker& tokenTracker() const override { return tokens; }
    skgpu::DrawToken addInlineUpload(skgpu::DeferredUpload) override { return ++uploads, tokens.nextDrawToken(); }
    skgpu::DrawToken addAsapUpload(skgpu::DeferredUpload) override { return ++uploads, tokens.nextFlushToken(); }

    skgpu::TokenTracker tokens;
    int uploads = 0;
};

TEST_F(GlyphAtlas, APlotIsUploadedOnceForAllItsNewGlyphsAndNotForOldOnes) {
    const auto fonts = EnsureFontCollection();
    const ShapedText shaped = shapeText({"abc", {{3, fonts->typefaceFor(kMonoFont)}}}, *fonts);
    skgpu::AtlasManager atlases(2048);
    atlases.CreateTextAtlas(MaskFormat::SignedDistance);
    UploadCounter target;
    for (int frame = 0; frame < 2; ++frame) {
        for (const ShapedCluster& cluster : shaped.clusters) {
            GlyphSubRun subRun = MakeGlyphSubRun(cluster, 40, {}, 1).value();
            EXPECT_EQ(atlases.updateGlyphAtlas(subRun, target), skgpu::AtlasResult::Succeeded);
        }
        target.tokens.issueDrawToken();
        target.tokens.issueFlushToken();
        // The count is not reset between frames: the second one must add nothing to the single
        // upload that "a", "b" and "c" shared.
        EXPECT_EQ(target.uploads, 1);
    }
}

}  // namespace
}  // namespace tervyn::test
