// The renders that no export reaches directly, and what the frame would hide of the others.
#include "effects/filter_renders.h"

#include <set>

#include "tervyn_base/error_code.h"
#include "tests/effects/render_fixture.h"
#include "tests/support/patterns.h"

namespace tervyn::test {
namespace {

using FilterRendersTest = FilterRenderTest;

// Alpha is left out, so pixels that differ in nothing else count as one colour.
size_t countColors(const Picture& picture) {
    std::set<std::array<uint8_t, 3>> colors;
    for (const Rgba pixel : picture.pixels) colors.insert({pixel.r, pixel.g, pixel.b});
    return colors.size();
}

TEST_F(FilterRendersTest, AWholeBlurKeepsItsWorkingSizeAndARegionTheInputSize) {
    const std::pair<PixelSize, PixelSize> cases[] = {
        {{960, 540}, {480, 270}}, {{540, 960}, {270, 480}}, {{100, 75}, {480, 360}}, {{2000, 1}, {480, 2}}};
    // The longer side becomes 480, also for a smaller input: 100 x 75 grows to 480 x 360. For 2000
    // x 1 the short side would be 0.24 and is raised to 2.
    for (const auto& [size, working] : cases) {
        const GLuint input = upload(Picture(size.width, size.height, kRed));
        int32_t code = 0;
        EXPECT_EQ(QZGaussBlurFilterRender(ctx, input, size.width, size.height, 1, kWholePicture, "", code)->size(),
                  working);
        EXPECT_EQ(QZGaussBlurFilterRender(ctx, input, size.width, size.height, 1, {0, 0, 0.5f, 1}, "", code)->size(),
                  size);
        EXPECT_EQ(code, kOk);
    }
}

TEST_F(FilterRendersTest, MosaicStylesTileThePicture) {
    const GLuint input = upload(colorSweep(200, 200));
    // 400 squares on 200 x 200 pixels are 20 by 20 tiles of 10 pixels each. The other two styles
    // get a range of counts instead of one number.
    const std::tuple<MosaicStyle, size_t, size_t> cases[] = {
        {MosaicStyle::Squares, 400, 400}, {MosaicStyle::Triangles, 780, 820}, {MosaicStyle::Hexagons, 2800, 3100}};
    for (const auto& [style, fewest, most] : cases) {
        const FrameBufferNode& target = newTarget(200, 200);
        ASSERT_EQ(apiOpenGLRenderMosaic(ctx, input, 200, 200, style), kOk);
        const Picture tiled = read(target);
        EXPECT_THAT(countColors(tiled), testing::AllOf(testing::Ge(fewest), testing::Le(most)));
        // The sweep gives 150 / 200 * 255 = 191 in red and 50 / 200 * 255 = 64 in green. A tile of
        // 10 pixels spans about 13 levels, so its single colour may be off by that much.
        EXPECT_NEAR(tiled.at(150, 50).r, 191, 15);
        EXPECT_NEAR(tiled.at(150, 50).g, 64, 15);
    }
    EXPECT_EQ(apiOpenGLRenderMosaic(ctx, 0, 200, 200, MosaicStyle::Squares), -229);
}

TEST_F(FilterRendersTest, TheDirectionalBlurSpreadsSidewaysOnly) {
    const GLuint input = upload(Picture(40, 16, kBlack).fill({20, 8, 21, 9}, kWhite));
    const FrameBufferNode& target = newTarget(40, 16);
    ASSERT_EQ(apiOpenGLRenderDirectionalBlur(ctx, input, 40, 16), kOk);
    const Picture blurred = read(target);
    // One white pixel at x = 20 spreads four pixels to each side, 16 up to but not including 25,
    // and its row stays one pixel high. The centre keeps a weight of 0.18.
    EXPECT_EQ(changedBox(Picture(40, 16, kBlack), blurred), (Box{16, 8, 25, 9}));
    EXPECT_NEAR(blurred.at(20, 8).r, 0.18 * 255, 1);
}

TEST_F(FilterRendersTest, KuwaharaRemovesSpecksAndKeepsEdges) {
    const Picture clean = Picture::quadrants(32, 32);
    // The speck lies well inside the top left quadrant, so removing it and keeping the edges
    // between quadrants are tested apart.
    const GLuint input = upload(Picture(clean).fill({6, 6, 7, 7}, kWhite));
    const FrameBufferNode& target = newTarget(32, 32);
    ASSERT_EQ(QZKuwaharaRender(ctx, input, 32, 32), kOk);
    // The division is between integers, so the limit is 15 + 1 = 16 levels.
    EXPECT_LE(distance(read(target), clean), 255 / 16 + 1);
    EXPECT_EQ(QZKuwaharaRender(ctx, 0, 32, 32), -27);
}

TEST_F(FilterRendersTest, NineSliceKeepsTheCornersAtTheirSize) {
    const GLuint input = upload(Picture(12, 12, kGreen).fill({0, 0, 3, 2}, kRed).fill({10, 9, 12, 12}, kBlue));
    const FrameBufferNode& target = newTarget(60, 40);
    const ProgramInUse program = useBuiltinProgram(ctx, VFT_ID_NINE_SLICE);
    ASSERT_TRUE(program);
    program->setMatrix("matViewProjection", kPassProjection);
    program->setTexture("inputImageTexture", 0, input);
    program->set("inputSize", 12, 12);
    program->set("outputSize", 60, 40);
    // The borders lie 4 pixels in from each side of the 12. Both patches fit inside their corners,
    // so neither may be stretched.
    program->setVectors("borderArea", 4, std::array{4.0f, 4.0f, 8.0f, 8.0f});
    ctx.quad.draw();
    EXPECT_EQ(read(target).boundsOf(kRed), (Box{0, 0, 3, 2}));
    // The blue patch is 2 x 3 and sticks to the far corner: 60 - 2 = 58 and 40 - 3 = 37.
    EXPECT_EQ(read(target).boundsOf(kBlue), (Box{58, 37, 60, 40}));
}

TEST_F(FilterRendersTest, TwoKeyColorsRemoveWhatLiesBetweenThem) {
    const ChromaKeyData key{{0, 255, 0}, {0, 100, 0}, {0, 0.05, 0.1}, 0};
    writer.add(VFT_ID_CHROMA_KEY, key);
    const GLuint input = upload(Picture(2, 1, {0, 180, 0}).fill({1, 0, 2, 1}, {0, 40, 0}));
    const FrameBufferNode& target = newTarget(2, 1);
    ASSERT_EQ(RenderTwoColorFilterPass(ctx, input, 2, 1, list(), target), kOk);
    // Green 180 lies between the keys 100 and 255 and is removed. Green 40 lies below both and
    // stays as it was.
    EXPECT_THAT(read(target).pixels, testing::ElementsAre(IsColor(kClear), IsColor({0, 40, 0})));
}

TEST_F(FilterRendersTest, TheShortcutsOfEdgeKeyingChangeNoPixel) {
    writer.add(VFT_ID_CHROMA_KEY, ChromaKeyData{{0, 255, 0}, {0, 255, 0}, {0, 0.6, 0}, 4});
    // A smaller picture after a larger one, and then one that is larger on one side only.
    for (const auto [width, height] : {PixelSize{120, 80}, PixelSize{70, 50}, PixelSize{60, 130}}) {
        // Green is the key colour, and the red block beside it gives the keying a hard edge to
        // work on.
        const GLuint input = upload(colorSweep(width, height).fill({0, 0, 30, 20}, kGreen).fill({30, 0, 50, 20}, kRed));
        const auto keyed = [&](bool shortcuts) {
            ctx.fusesPasses = shortcuts;
            const FrameBufferNode& target = newTarget(width, height);
            // The target starts opaque white, so a pixel that a shortcut leaves undrawn shows up
            // as a difference instead of passing for a keyed one.
            target.clear(1, 1, 1, 1);
            EXPECT_EQ(RenderTwoColorFilterPass(ctx, input, width, height, list(), target), kOk);
            return read(target);
        };
        // The order in which the two arguments are evaluated is open, which is why each call sets
        // the switch itself.
        EXPECT_EQ(distance(keyed(true), keyed(false)), 0) << width;
    }
}

TEST_F(FilterRendersTest, NeutralValuesDrawNothingAndMissingNodesFail) {
    writer.addNumber(VFT_ID_SATURATION, 0);
    const FrameBufferNode& target = newTarget(2, 2);
    const GLuint input = upload(Picture(2, 2, kRed));
    EXPECT_EQ(QZSaturationFilterRender(ctx, input, 2, 2, list(), target), 0);
    // The size is checked even though the value is neutral, so a width of 0 still fails.
    EXPECT_EQ(errorKind(QZSaturationFilterRender(ctx, input, 0, 2, list(), target)), ErrorKind::Invalid);
    for (FilterRender* render :
         {QZBrightnessFilterRender, &QZSharpFilterRender, &RenderTwoColorFilterPass, &apiOpenGLRenderMediaMask}) {
        // The list has a saturation node and no other, so each of these renders lacks the node it
        // reads.
        EXPECT_EQ(errorKind(render(ctx, input, 2, 2, list(), target)), ErrorKind::Invalid);
    }
    // The target is shared by the calls above, and its four pixels prove that neither the neutral
    // value nor a failure drew anything.
    EXPECT_EQ(read(target).count(kClear), 4);
}

}  // namespace
}  // namespace tervyn::test
