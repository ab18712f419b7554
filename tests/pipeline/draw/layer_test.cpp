/*
 * Draws small hand-built element lists and checks the resulting colours, mostly one per quadrant
 * in the order top left, top right, bottom left, bottom right. A test adds elements to `frame`,
 * sets `options`, then calls render(), which reads both afresh, so a test can change them and draw
 * again. Elements of equal level and order stack as they were added.
 */
#include <climits>

#include "effects/filter_data.h"
#include "pipeline/draw/draw_elements.h"
#include "tests/pipeline/test_frame.h"

namespace tervyn::test {
namespace {

class LayerTest : public FrameTest {
protected:
    FrameElement& addAt(Rgba color, int32_t level, int32_t order, PixelRect show = TestFrame::kWhole) {
        FrameElement& element = frame.add(color, show);
        frame.addFilter(element, VFT_ID_SCENE_LEVEL, SceneLevelData{level, order});
        return element;
    }

    void addTree(TreeNode* left, TreeNode* right) {
        // The element has no pixels of its own. The nodes go through keep() because the tree holds
        // bare pointers to them.
        frame.add(ElementKind::Bgra).trees = &frame.keep(NodeTreeList{&frame.keep(TreeNode{left, right})});
    }
};

TEST_F(LayerTest, LevelThenOrderDecidesTheStack) {
    // Added from top to bottom, so drawing in list order would end with red over everything.
    // INT_MAX leaves no room for counting one past the highest level.
    addAt(kYellow, INT_MAX, 0, {32, 24, 64, 48});
    addAt(kBlue, 0, 2, {0, 24, 64, 48});
    addAt(kGreen, 0, 1, {32, 0, 64, 48});
    frame.add(kRed);
    options.highestLevel = options.highestOrder = INT_MAX;
    EXPECT_THAT(render(), HasQuadrants());

    // Yellow falls out by its level and blue by its order, 2 > 1. At -1 red goes too, since an
    // element without a level filter has order 0.
    options.highestLevel = 0;
    options.highestOrder = 1;
    EXPECT_THAT(render(), HasQuadrants(kRed, kGreen, kRed, kGreen));
    options.highestOrder = -1;
    EXPECT_THAT(render().at(0, 0), IsColor(kClear));
}

TEST_F(LayerTest, LevelsThatNothingUsesAreSkipped) {
    addAt(kRed, 2, 0, {0, 0, 32, 24});
    addAt(kGreen, 5, 0, {32, 0, 64, 24});
    addAt(kBlue, 7, 0, {0, 24, 32, 48});
    options.highestLevel = 7;
    // Leads from below 5 to 5, then nowhere. Red at 2 is passed over though it is in the list,
    // while blue at 7 still shows because it sits on highestLevel.
    options.nextLevel = [](int32_t level) { return level < 5 ? std::optional(5) : std::nullopt; };
    EXPECT_THAT(render(), HasQuadrants(kClear, kGreen, kBlue, kClear));
}

TEST_F(LayerTest, TheLowestScenesBackgroundReplacesTheProjects) {
    options.background = {0, 0, 1, 1};
    FrameElement& lowest = frame.add(kRed, {0, 0, 32, 24});
    frame.addFilter(frame.add(kRed, {32, 24, 64, 48}), VFT_ID_SCENE_BACKGROUND, QZColor{1, 1, 1, 1});
    EXPECT_THAT(render(), HasQuadrants(kRed, kBlue, kBlue, kRed));
    frame.addFilter(lowest, VFT_ID_SCENE_BACKGROUND, QZColor{0, 1, 0, 1});
    EXPECT_THAT(render(), HasQuadrants(kRed, kGreen, kGreen, kRed));
}

TEST_F(LayerTest, AnEffectLayerChangesOnlyWhatLiesBelowIt) {
    frame.add(kGrey);
    FrameElement& layer = frame.add(ElementKind::MainPicture);
    frame.addNumberFilter(layer, VFT_ID_CONTRAST, 0);
    frame.addNumberFilter(layer, VFT_ID_BRIGHT, 50);
    frame.add(kGrey, {32, 0, 64, 48});
    const Rgba brightened{192, 192, 192};
    EXPECT_THAT(render(), HasQuadrants(brightened, kGrey, brightened, kGrey));
}

TEST_F(LayerTest, AGroupFadesAsAWholeAndKeepsItsBackgroundAndLayer) {
    FrameElement& group = frame.addGroup(3, Picture::quadrants(64, 48));
    group.transparency = 50;
    group.next->show = {0, 0, 64, 24};
    frame.addFilter(*group.next, VFT_ID_SCENE_BACKGROUND, QZColor{0, 1, 0, 1});
    // Joins the group at order 1 and lifts all of it above black, which comes last at order 0. At
    // (56, 4) white covers green before the fade, giving 128 in each channel; fading the members
    // one by one would give {128, 192, 128}.
    addAt(kWhite, 0, 1, {32, 0, 64, 24}).groupKey = 3;
    frame.add(kBlack);
    options.highestOrder = 1;
    const Picture picture = render();
    EXPECT_THAT(picture.at(8, 4), IsColor({128, 0, 0}));
    EXPECT_THAT(picture.at(56, 4), IsColor(kGrey));
    EXPECT_THAT(picture.at(8, 40), IsColor({0, 128, 0}));
}

TEST_F(LayerTest, AWipeRevealsTheDarkPartsOfItsMapFirstAcrossBothHalves) {
    Picture ramp(64, 48);
    // Red runs from 2 at x = 0 to 254 at x = 63. Progress 50 puts the edge at 127.5, between 126
    // at x = 31 and 130 at x = 32. A first half turns that into 25 percent, edge 63.75 and 16
    // columns, a second half into 75 percent, 191.25 and 48 columns.
    for (int x = 0; x < ramp.width; ++x) ramp.fill({x, 0, x + 1, 48}, {uint8_t(4 * x + 2), 0, 0});
    frame.add(kRed);
    FrameElement& group = frame.addGroup(1, Picture(4, 4, kBlue));
    group.grayImage = frame.grayImage(ramp, 0);
    group.progress = 50;
    EXPECT_EQ(render().boundsOf(kBlue), (Box{0, 0, 32, 48}));
    group.transitionHalf = &frame.keep(TransitionHalf::First);
    EXPECT_EQ(render().boundsOf(kBlue).right, 16);
    group.transitionHalf = &frame.keep(TransitionHalf::Second);
    EXPECT_EQ(render().boundsOf(kBlue).right, 48);
}

TEST_F(LayerTest, OneSideOfATransitionAloneStillShows) {
    frame.addFilter(frame.addGroup(1, Picture::quadrants(64, 48)), VFT_ID_TRANSITION_OUT);
    EXPECT_THAT(render(), HasQuadrants());
}

TEST_F(LayerTest, ATreeScreensAnOverlayOntoTheMainPicture) {
    frame.add(Picture::quadrants(64, 48));
    addTree(&frame.keep(TreeNode{.kind = ElementKind::MainPicture}),
            frame.leaf(Picture(4, 4, kBlue), {0, 0, 64, 24}, MixMode::Screen));
    EXPECT_THAT(render(), HasQuadrants({255, 0, 255}, {0, 255, 255}, kBlue, kYellow));
}

TEST_F(LayerTest, ATreeMasksItsLeftChildByTheBrightnessOfItsRight) {
    frame.add(kBlue);
    // White lets red through fully, black leaves the blue below, and grey at 128 of 255 gives 128
    // red and 127 blue.
    const Picture mask = Picture(64, 48, kBlack).fill({0, 0, 32, 24}, kWhite).fill({32, 24, 64, 48}, kGrey);
    addTree(frame.leaf(Picture(4, 4, kRed), TestFrame::kWhole), frame.leaf(mask, TestFrame::kWhole, MixMode::Mask));
    EXPECT_THAT(render(), HasQuadrants(kRed, kBlue, kBlue, {128, 0, 127}));
}

TEST_F(LayerTest, TaggedMediaBecomeDrawElements) {
    const auto tag = [&](FrameElement& element, SceneLevelData data, bool normalScene) {
        if (normalScene) frame.addFilter(element, VFT_ID_NORMAL_SCENE);
        frame.addFilter(element, VFT_ID_SCENE_LEVEL, data);
    };
    tag(frame.add(kRed), {.tag = "main"}, true);
    tag(frame.add(kRed), {.tag = "second media of the main scene"}, true);
    tag(frame.add(kRed), {.tag = ""}, false);
    FrameElement& inset = frame.add(kRed, {16, 12, 32, 48});
    // Whole turns come off and the fraction is cut toward zero: -390.7 becomes -30, sign kept.
    inset.rotation = -390.7f;
    tag(inset, {.level = 4, .tag = "inset"}, false);
    render();

    const std::vector<DrawElement> drawn = reportFrame(ctx, frame.info.elements, true).drawElements;
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_STREQ(drawn[0].tag, "main");
    EXPECT_STREQ(drawn[1].tag, "inset");
    EXPECT_EQ(drawn[1].kind, 4);
    EXPECT_EQ(drawn[1].rotation, -30);
    EXPECT_THAT((std::array{drawn[1].left, drawn[1].top, drawn[1].right, drawn[1].bottom}),
                testing::ElementsAre(0.25f, 0.25f, 0.5f, 1.0f));
}

TEST_F(LayerTest, AFrameLikeTheLastMakesNoTextureAnew) {
    FrameElement& video = frame.addNv12(Picture::quadrants(32, 32));
    frame.addFilter(video, VFT_ID_BACKGROUND_BLUR, 0.5f);
    frame.addNumberFilter(frame.add(kGreen, {4, 4, 20, 20}), VFT_ID_BLEND_MODE, 4);
    frame.add(kBlue, {24, 4, 40, 20}).rotation = 10;
    frame.addGroup(1, Picture(4, 4, kRed)).transparency = 50;
    render();

    // A texture that outlives the frame keeps this mark, which nothing here sets or reads.
    constexpr GLint kMark = 77;
    // A texture made anew under a freed name has GL's default here instead of the mark, so
    // comparing names alone would miss it. Names from 200 up are not looked at.
    const auto markTextures = [&] {
        int unmarked = 0;
        for (GLuint name = 1; name < 200; ++name) {
            if (!glIsTexture(name)) continue;
            GLint level = 0;
            glBindTexture(GL_TEXTURE_2D, name);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &level);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kMark);
            unmarked += level != kMark;
        }
        return unmarked;
    };
    // Guards the last check, which would prove nothing if no textures were found.
    EXPECT_GT(markTextures(), 10);
    render();
    EXPECT_EQ(markTextures(), 0);
}

}  // namespace
}  // namespace tervyn::test
