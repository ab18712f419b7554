// What lies over what, and when: picture-in-picture, overlays, stickers, masks, and scenes that move or hide.

#include "tests/support/clips.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

constexpr int kVideoTolerance = 5;

class StackingTest : public testing::Test {
protected:
    std::string still(Rgba color) const { return stillFile(Picture(128, 72, color)); }
    Rgba centreAt(double time) { return project.snapshot(time).at(64, 36); }

    TestProject project;
};

TEST_F(StackingTest, ScenesStackInTheOrderAddedUntilALevelIsSet) {
    project.add(kBlack);
    QZRect whole{0, 0, 1, 1};
    QZScene* sticker = QZAddSticker(project, still(kRed).c_str(), 0, seconds(1), &whole);
    const Placed inset = project.addPictureInPicture(still(kGreen), whole);
    project.startPreview();
    EXPECT_THAT(centreAt(0.5), IsColor(kGreen));

    QZScene* overlay = QZAddOverlay(project, still(kBlue).c_str(), 0, seconds(1));
    EXPECT_THAT(centreAt(0.5), IsColor(kBlue));
    EXPECT_OK(QZSetPIPSceneLevel(project, inset.scene, 1'000'000));
    EXPECT_THAT(centreAt(0.5), IsColor(kGreen));
    EXPECT_OK(QZDeleteScene(inset.scene));
    EXPECT_OK(QZDeleteScene(overlay));
    EXPECT_THAT(centreAt(0.5), IsColor(kRed));
    EXPECT_OK(QZDeleteScene(sticker));
    EXPECT_THAT(centreAt(0.5), IsColor(kBlack));
}

TEST_F(StackingTest, TransparencyAndFadesMixWithWhatLiesBelow) {
    project.add(kBlue, 0, 3);
    project.addPictureInPicture(still({255, 0, 0, 128}), {0, 0, 0.5, 0.5}, 0, 3);
    EXPECT_OK(QZSetMediaTransparency(project.addPictureInPicture(still(kGreen), {0.5, 0, 1, 0.5}, 0, 3).media, 0.25));
    EXPECT_OK(QZSetMediaViewFadeTime(project.addPictureInPicture(still(kWhite), {0, 0.5, 0.5, 1}, 0, 3).media,
                                     seconds(1), seconds(1)));
    const auto expected = [](uint8_t faded) {
        return HasQuadrants({128, 0, 127}, {0, 64, 191}, {faded, faded, 255}, kBlue, 4);
    };
    EXPECT_THAT(project.snapshot(0.5), expected(128));
    EXPECT_THAT(project.snapshot(1.5), expected(255));
    EXPECT_THAT(project.snapshot(2.8), expected(51));
}

TEST_F(StackingTest, AnImageStickerShowsInItsRectangleAndSpanOnly) {
    project.add(kGrey, 0, 3);
    QZRect place{0.5, 0.25, 0.75, 1};
    ASSERT_NE(QZAddSticker(project, stillFile(Picture(20, 20, kRed)).c_str(), seconds(1), seconds(2), &place), nullptr);
    EXPECT_EQ(project.snapshot(0.9).count(kRed), 0);
    EXPECT_EQ(project.snapshot(1.9).boundsOf(kRed), (Box{64, 18, 96, 72}));
    EXPECT_EQ(project.snapshot(2.0).count(kRed), 0);
}

TEST_F(StackingTest, VideoOverlaysAndStickersAreScreenedOverThePictureAndRepeat) {
    const Picture first = Picture(128, 72, kBlack).fill({0, 0, 64, 36}, kRed);
    const Picture second = Picture(128, 72, kBlack).fill({64, 0, 128, 36}, kGreen);
    project.add(kBlue, 0, 4);
    ASSERT_NE(QZAddOverlay(project, makeClip("sparks.mp4", {first, second}, 0.5).c_str(), seconds(1), seconds(3)),
              nullptr);
    QZRect corner{0, 0.5, 0.5, 1};
    ASSERT_NE(QZAddSticker(project, makeClip("glow.mp4", {Picture(32, 32, kYellow)}).c_str(), 0, seconds(2), &corner),
              nullptr);

    const Rgba magenta{255, 0, 255}, cyan{0, 255, 255};
    EXPECT_THAT(project.snapshot(0.5), HasQuadrants(kBlue, kBlue, kWhite, kBlue, kVideoTolerance));
    EXPECT_THAT(project.snapshot(1.7), HasQuadrants(kBlue, cyan, kWhite, kBlue, kVideoTolerance));
    EXPECT_THAT(project.snapshot(2.2), HasQuadrants(magenta, kBlue, kBlue, kBlue, kVideoTolerance));
    EXPECT_THAT(project.snapshot(3.5), HasQuadrants(kBlue, kBlue, kBlue, kBlue));
}

TEST_F(StackingTest, AMaskImageOrVideoLetsTheMediaShowInPart) {
    project.add(kGrey, 0, 3);
    const std::string source = stillFile(Picture::quadrants(128, 72));
    const Picture leftHalf = Picture(64, 36, kClear).fill({0, 0, 32, 36}, kWhite);
    const Picture topHalf = Picture(64, 36, kBlack).fill({0, 0, 64, 18}, kWhite);
    EXPECT_OK(
        QZSetMediaMaskImg(project.addPictureInPicture(source, {0, 0, 1, 1}, 0, 1).media, stillFile(leftHalf).c_str()));
    EXPECT_OK(QZSetMediaMaskVideo(project.addPictureInPicture(source, {0, 0, 1, 1}, 1, 2).media,
                                  makeClip("mask.mp4", {topHalf}).c_str()));
    EXPECT_THAT(project.snapshot(0.5), HasQuadrants(kRed, kGrey, kBlue, kGrey));
    EXPECT_THAT(project.snapshot(1.5), HasQuadrants(kRed, kGreen, kGrey, kGrey, kVideoTolerance));
    EXPECT_THAT(project.snapshot(2.5), HasQuadrants(kGrey, kGrey, kGrey, kGrey));
}

TEST_F(StackingTest, ASceneCanBeHiddenAndMovedWhilePreviewing) {
    project.add(kBlue, 0, 4);
    const Picture red(128, 72, kRed), green(128, 72, kGreen);
    QZScene* inset = project.addPictureInPicture(makeClip("inset.mp4", {red, green}, 0.5), {0, 0, 1, 1}, 0, 1).scene;
    project.startPreview();
    EXPECT_GE(QZSetSceneStatus(inset, 0), 0);
    EXPECT_THAT(centreAt(0.2), IsColor(kBlue));
    EXPECT_GE(QZSetSceneStatus(inset, 1), 0);
    EXPECT_THAT(centreAt(0.2), IsColor(kRed, kVideoTolerance));

    EXPECT_OK(QZUpdateSceneTimeline(inset, seconds(2), seconds(3)));
    EXPECT_THAT(centreAt(0.2), IsColor(kBlue));
    EXPECT_THAT(centreAt(2.2), IsColor(kRed, kVideoTolerance));
    EXPECT_THAT(centreAt(2.7), IsColor(kGreen, kVideoTolerance));
}

TEST_F(StackingTest, ARepeatingSceneStartsItsContentAgain) {
    const Picture red(128, 72, kRed), green(128, 72, kGreen);
    const Placed placed = project.add(makeClip("clip.mp4", {red, green}, 0.5), 0, 3);
    EXPECT_OK(QZSetMediaTimeLine(placed.media, 0, seconds(1)));
    EXPECT_OK(QZSetSceneRepeat(placed.scene, 1));
    EXPECT_THAT(centreAt(1.2), IsColor(kRed, kVideoTolerance));
    EXPECT_THAT(centreAt(2.7), IsColor(kGreen, kVideoTolerance));
}

// Half-way through its entrance, a picture that comes to rest in the middle half of the frame.
TEST(EntranceTest, EachKindIsOnItsWayAtHalfTimeAndAtRestAfterwards) {
    const Box atRest{32, 18, 96, 54};
    const struct {
        int32_t kind;
        double time;
        Box box;
        Rgba topLeft;
    } cases[] = {
        {QZ_ENTER_FROM_RIGHT, 0.5, {80, 18, 128, 54}, kRed},
        {QZ_ENTER_FROM_LEFT, 0.5, {0, 18, 48, 54}, kRed},
        {QZ_ENTER_FROM_BOTTOM, 0.5, {32, 45, 96, 72}, kRed},
        {QZ_ENTER_FROM_TOP, 0.5, {32, 0, 96, 27}, kRed},
        {QZ_ENTER_WIPE_FROM_LEFT, 0.5, {32, 18, 64, 54}, kRed},
        {QZ_ENTER_GROW, 0.5, {47, 26, 81, 46}, kRed},
        {QZ_ENTER_SHRINK, 0.5, {16, 9, 112, 63}, kRed},
        {QZ_ENTER_SPIN, 0.25, {46, 4, 82, 68}, kBlue},
        {QZ_ENTER_SPIN_BACK, 0.25, {46, 4, 82, 68}, kGreen},
        {QZ_ENTER_WIPE_FROM_TOP, 0.5, {32, 18, 96, 36}, kRed},
        {QZ_ENTER_WIPE_FROM_RIGHT, 0.5, {64, 18, 96, 54}, kGreen},
        {QZ_ENTER_WIPE_FROM_BOTTOM, 0.5, {32, 36, 96, 54}, kBlue},
        {QZ_ENTER_WIPE_FROM_CENTER_COLUMN, 0.5, {48, 18, 80, 54}, kRed},
        {QZ_ENTER_WIPE_FROM_CENTER_ROW, 0.5, {32, 27, 96, 45}, kRed},
        {QZ_ENTER_SLIDE_OUT_OF_LEFT, 0.5, {32, 18, 64, 54}, kGreen},
        {QZ_ENTER_SLIDE_OUT_OF_RIGHT, 0.5, {64, 18, 96, 54}, kRed},
        {QZ_ENTER_SLIDE_OUT_OF_TOP, 0.5, {32, 18, 96, 36}, kBlue},
        {QZ_ENTER_RISE_MIRRORED, 0.5, {32, 18, 96, 63}, {64, 64, 0, 64}},  // the fading reflection
    };
    const auto isDrawn = [](Rgba pixel) { return pixel.a > 0; };
    TestProject project(128, 72, 20);
    const std::string source = stillFile(Picture::quadrants(128, 72));
    double start = 0;
    for (const auto& c : cases) {
        EXPECT_OK(QZSetMediaCaptionAnimation(
            project.addPictureInPicture(source, {0.25, 0.25, 0.75, 0.75}, start, start + 2).media, c.kind));
        SCOPED_TRACE(c.kind);
        const Picture moving = project.snapshot(start + c.time);
        const Box box = moving.boundsWhere(isDrawn);
        EXPECT_LE(std::max({std::abs(box.left - c.box.left), std::abs(box.top - c.box.top),
                            std::abs(box.right - c.box.right), std::abs(box.bottom - c.box.bottom)}),
                  1)
            << box;
        EXPECT_THAT(moving.at(c.box.left + 4, c.box.top + 3), IsColor(c.topLeft));

        const Picture resting = project.snapshot(start + 1.5);
        EXPECT_EQ(resting.boundsWhere(isDrawn), atRest);
        EXPECT_THAT(resting.at(36, 22), IsColor(kRed));
        start += 2;
    }
}

}  // namespace
}  // namespace tervyn::test
