// How the pictures of a frame combine: transparency, fades, video overlays, masks and entrances.

#include "tests/support/clips.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

// Allows for the loss of video coding. Expectations that involve only stills do without it.
constexpr int kVideoTolerance = 5;

// GoogleTest builds a new fixture for every test, so each one starts with an empty project.
class StackingTest : public testing::Test {
protected:
    std::string still(Rgba color) const { return stillFile(Picture(128, 72, color)); }

    TestProject project;
};

// Each overlay covers one quarter and leaves the last one blue. Red at alpha 128 over blue gives
// 128, 0, 127. Green at 0.25 gives 0, 64, 191, as a quarter of 255 is 64 and the rest of the blue
// is 191.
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
    // The fade-out takes the last second, so at 2.8 a fifth of the white is left: 255 / 5 is 51.
    // At 0.5 the fade-in stands at half, hence 128.
    EXPECT_THAT(project.snapshot(2.8), expected(51));
}

// Screening leaves the picture as it is under black and adds light elsewhere, so red over blue
// gives magenta, green over blue cyan and yellow over blue white.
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
    // The overlay begins at 1 and its clip lasts one second, half for each picture. At 1.7 it is
    // 0.7 in and shows green; at 2.2 it has started again, is 0.2 in and shows red, and the
    // sticker has ended at 2.
    EXPECT_THAT(project.snapshot(1.7), HasQuadrants(kBlue, cyan, kWhite, kBlue, kVideoTolerance));
    EXPECT_THAT(project.snapshot(2.2), HasQuadrants(magenta, kBlue, kBlue, kBlue, kVideoTolerance));
    EXPECT_THAT(project.snapshot(3.5), HasQuadrants(kBlue, kBlue, kBlue, kBlue));
}

TEST_F(StackingTest, AMaskImageOrVideoLetsTheMediaShowInPart) {
    project.add(kGrey, 0, 3);
    const std::string source = stillFile(Picture::quadrants(128, 72));
    // The image hides with clear pixels and the video with black ones, as this kind of clip
    // carries no alpha. Both masks are half the size of the media and must be stretched over it.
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

// Half-way in, these cover the same half of the frame. A wipe uncovers the picture where it rests; a slide moves it.
TEST_F(StackingTest, WipesAndSlidesShowDifferentHalvesOfAnEnteringPicture) {
    // The picture has red and green above, blue and yellow below. A wipe from the left shows its
    // left half in place, red over blue. A slide out of the left has brought in only its right
    // half, so green over yellow stands there.
    const struct {
        int32_t kind;
        Rgba topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {QZ_ENTER_WIPE_FROM_LEFT, kRed, kClear, kBlue, kClear},
        {QZ_ENTER_SLIDE_OUT_OF_LEFT, kGreen, kClear, kYellow, kClear},
        {QZ_ENTER_WIPE_FROM_RIGHT, kClear, kGreen, kClear, kYellow},
        {QZ_ENTER_SLIDE_OUT_OF_RIGHT, kClear, kRed, kClear, kBlue},
        {QZ_ENTER_WIPE_FROM_TOP, kRed, kGreen, kClear, kClear},
        {QZ_ENTER_SLIDE_OUT_OF_TOP, kBlue, kYellow, kClear, kClear},
    };
    QZMedia* media = project.add(Picture::quadrants(128, 72), 0, 2).media;
    for (const auto& c : cases) {
        // The same media takes each kind in turn, so a new entrance must replace the last one.
        EXPECT_OK(QZSetMediaCaptionAnimation(media, c.kind));
        EXPECT_THAT(project.snapshot(0.5), HasQuadrants(c.topLeft, c.topRight, c.bottomLeft, c.bottomRight)) << c.kind;
    }
}

TEST_F(StackingTest, AKeyFramesClipCountsInPixelsOfTheFileEvenWhenThatIsScaledDown) {
    QZMedia* media = project.add(Picture::quadrants(3200, 1800)).media;
    // The green quarter spans x from 1600 to 3200 and y from 0 to 900. This rectangle stays 100
    // pixels clear of its neighbours, so scaling cannot blend their colours in.
    const QZRect greenQuarter{1700, 0, 3200, 800};
    const QZKeyFrame frames[] = {{.time = 0, .clipRect = greenQuarter, .alpha = 1},
                                 {.time = seconds(1), .clipRect = greenQuarter, .alpha = 1}};
    EXPECT_OK(QZMediaSetKeyFrameAnimation(media, frames, 2));
    // All 9216 pixels must be exactly green, so a rectangle read in any other unit that let
    // another quarter in would fail.
    EXPECT_EQ(project.snapshot().count(kGreen), 128 * 72);
}

}  // namespace
}  // namespace tervyn::test
