/*
 * Copies frame lists and checks that a copy stands without its source, shares the pixels of stills
 * with the copy before it, and trims packed video. To draw a copy, a test assigns its info to
 * `frame.info`, which takes over pointers only, so the copy has to outlive the render.
 */
#include "pipeline/threads/frame_list_copy.h"

#include "tests/pipeline/test_frame.h"

namespace tervyn::test {
namespace {

using FrameListTest = FrameTest;

TEST_F(FrameListTest, ACopyDrawsTheSameAfterItsSourceIsGone) {
    FrameList copy;
    Picture expected;
    {
        // Dies with its pixels, filter data and tree nodes before the copy is drawn, so the copy
        // must own them all.
        TestFrame source;
        source.addNv12(Picture::quadrants(64, 48));
        source.addNv12(Picture::quadrants(16, 8), false).show = {0, 0, 16, 8};
        FrameElement& masked = source.add(kGrey, {40, 0, 64, 24});
        masked.kind = ElementKind::FourByte;
        masked.grayImage = source.grayImage(Picture(2, 2, {0, 0, 0, 128}), kMaskImageMarker);
        source.addNumberFilter(masked, VFT_ID_BRIGHT, 50);
        TreeNode root{source.leaf(Picture(2, 2, kWhite), {0, 30, 20, 48}),
                      source.leaf(Picture(2, 2, kGrey), {0, 30, 20, 48}, MixMode::Mask)};
        source.add(ElementKind::Bgra).trees = &source.keep(NodeTreeList{&source.keep(root)});
        expected = render(source);
        ASSERT_EQ(QZGLCopyFrameList(copy, source.info, nullptr), 1);
    }
    frame.info = copy.info;
    EXPECT_EQ(distance(render(), expected), 0);
}

TEST_F(FrameListTest, StillsAreSharedWithTheLastCopyUnlessTheHostDrawsOnThem) {
    FrameElement& still = frame.add(kRed);
    still.cacheKey = 5;
    FrameList first, second, third;
    QZGLCopyFrameList(first, frame.info, nullptr);
    QZGLCopyFrameList(second, frame.info, &first);
    EXPECT_NE(first.info.elements->pixels, still.pixels);
    EXPECT_EQ(second.info.elements->pixels, first.info.elements->pixels);

    // The host writes into these pixels, so a shared block would change under the earlier copy
    // too.
    still.userDraw = [](void*, int32_t, int32_t, int32_t, uint8_t*, int64_t) {};
    QZGLCopyFrameList(third, frame.info, &second);
    EXPECT_NE(third.info.elements->pixels, first.info.elements->pixels);
}

TEST_F(FrameListTest, APackedVideoFrameIsCutToAMultipleOfEight) {
    frame.addNv12(Picture::quadrants(1926, 1080), false).clip = {0, 0, 1926, 1080};
    ASSERT_TRUE(needsRepacking(frame.info));
    FrameList copy;
    ASSERT_EQ(QZGLCopyFrameList(copy, frame.info, nullptr), 1);
    const FrameElement& element = *copy.info.elements;
    // The width drops to 240 * 8 = 1920. The height keeps the proportions, 1080 * 1920 / 1926
    // being about 1076.6, and the clip shrinks with the picture.
    EXPECT_EQ((PixelSize{element.width, element.height}), (PixelSize{1920, 1076}));
    EXPECT_FLOAT_EQ(element.clip.right, 1920);
    EXPECT_FLOAT_EQ(element.clip.bottom, 1076);
    frame.info = copy.info;
    EXPECT_THAT(render(), HasQuadrants(kRed, kGreen, kBlue, kYellow, 3));
}

}  // namespace
}  // namespace tervyn::test
