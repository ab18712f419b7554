/*
 * Checks how key frames and dynamic clips change a media over time, mostly by measuring coloured
 * areas in snapshots of 128 by 72 pixels. Key times count from the start of the media's scene, and
 * values between two keys are blended in proportion to the time. Outside the span of its keys a
 * media shows its own placement and adjustments, whereas its own blur is ignored for as long as it
 * has any keys. Dynamic clips hold their last rectangle instead.
 */
#include <cmath>

#include "tests/support/patterns.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

class KeyFrameTest : public testing::Test {
protected:
    TestProject project;
};

TEST_F(KeyFrameTest, PlacementMovesBetweenKeyFramesAndFollowsItsScene) {
    project.add(kBlue, 0, 10);
    const auto [scene, media] = project.addPictureInPicture(stillFile(Picture(64, 36, kRed)), {0.5f, 0, 1, 0.5f}, 2, 6);
    const auto redBox = [&](double time) { return project.snapshot(time).boundsOf(kRed); };
    // The scene starts at 2 s, so the keys at 1 and 3 s act at 3 and 5 s of the project. Halfway,
    // at 4 s, the rectangle is {0.25, 0.25, 0.5, 0.5}, which is the box 32, 18 to 64, 36.
    QZKeyFrame key{.time = seconds(1), .showRect = {0, 0, 0.25f, 0.25f}, .alpha = 1};
    ASSERT_NE(QZMediaAddKeyFrameAnimation(media, &key), nullptr);
    key = {.time = seconds(3), .showRect = {0.5f, 0.5f, 0.75f, 0.75f}, .alpha = 1};
    QZKeyFrameHandle* last = QZMediaAddKeyFrameAnimation(media, &key);

    const Box own{64, 0, 128, 36};
    // 2.5 s is before the first key and 5.5 s after the last, so the rectangle given with the
    // media applies at both times.
    EXPECT_EQ(redBox(2.5), own);
    EXPECT_EQ(redBox(3), (Box{0, 0, 32, 18}));
    EXPECT_EQ(redBox(4), (Box{32, 18, 64, 36}));
    EXPECT_EQ(redBox(5.5), own);

    project.startPreview();
    // With the scene at 5 s the keys act at 6 and 8 s, and 7 s is again the middle between them.
    ASSERT_OK(QZUpdateSceneTimeline(scene, seconds(5), seconds(9)));
    EXPECT_EQ(redBox(7), (Box{32, 18, 64, 36}));
    key.alpha = 0;
    ASSERT_OK(QZMediaUpdateKeyFrameAnimation(media, last, &key));
    // Alpha falls from 1 to 0 between the keys and is one half here, so red and blue mix evenly.
    EXPECT_THAT(project.snapshot(7).at(48, 27), IsColor({128, 0, 128}));
    // One key is left, at 6 s of the project, so 7 s is now after the last key and the media's own
    // rectangle returns.
    ASSERT_OK(QZMediaDeleteKeyFrameAnimation(media, last));
    EXPECT_EQ(redBox(7), own);
}

TEST_F(KeyFrameTest, ARectangleOfKeyFramesPlacesThePictureByItsDisplayMode) {
    // 4 : 3, with bands that cropping to the frame's 16 : 9 cuts away.
    const Picture picture = Picture(96, 72, kRed).fill({0, 0, 96, 9}, kGreen).fill({0, 63, 96, 72}, kGreen);
    project.add(kBlue, 0, 4);
    QZMedia* media = project.addPictureInPicture(stillFile(picture), {0, 0, 1, 1}, 0, 4).media;
    const QZKeyFrame keys[] = {
        {.time = 0, .showRect = {0, 0, 1, 1}, .alpha = 1},
        {.time = seconds(1), .showRect = {0, 0, 1, 1}, .alpha = 1},
        {.time = seconds(2), .showRect = {0.5f, 0.5f, 1, 1}, .alpha = 1},
        {.time = seconds(4), .showRect = {0.5f, 0.5f, 1, 1}, .alpha = 1},
    };
    const Box fitted{16, 9, 112, 63};  // of the red between the bands
    EXPECT_EQ(project.snapshot().boundsOf(kRed), fitted);
    ASSERT_OK(QZMediaSetKeyFrameAnimation(media, keys, 4));
    EXPECT_EQ(project.snapshot().boundsOf(kRed), fitted);
    // The rectangle is 64 by 36, in which a 4 : 3 picture fits as 48 by 36, from column 72 to 120.
    // Each band shrinks to 4.5 rows, so the rows that are fully red run from 41 to 67.
    EXPECT_EQ(project.snapshot(3).boundsOf(kRed), (Box{72, 41, 120, 67}));

    ASSERT_OK(QZSetMediaDisplayMode(media, QZ_DISPLAY_CROP));
    // Cropping 96 by 72 to 16 : 9 keeps 54 rows and cuts 9 at the top and bottom, exactly the
    // bands. The wide tolerance also rules out edges tinted by them.
    EXPECT_EQ(project.snapshot().count(kGreen, 60), 0);
    EXPECT_EQ(project.snapshot(3).boundsOf(kRed), (Box{64, 36, 128, 72}));

    ASSERT_OK(QZSetMediaDisplayMode(media, QZ_DISPLAY_STRETCH));
    EXPECT_THAT(project.snapshot().at(64, 2), IsColor(kGreen));
    // Stretching fills all 64 columns but keeps the bands, so the rows are those of the fitted
    // picture.
    EXPECT_EQ(project.snapshot(3).boundsOf(kRed), (Box{64, 41, 128, 67}));
}

TEST_F(KeyFrameTest, KeyFramesAddedOutOfOrderPlayInTimeOrder) {
    project.add(kBlue, 0, 4);
    QZMedia* media = project.addPictureInPicture(stillFile(Picture(64, 36, kRed)), {0.5f, 0, 1, 0.5f}, 0, 4).media;
    const QZKeyFrame late{.time = seconds(3), .showRect = {0.5f, 0.5f, 0.75f, 0.75f}, .alpha = 1};
    const QZKeyFrame early{.time = seconds(1), .showRect = {0, 0, 0.25f, 0.25f}, .alpha = 1};
    // The later key goes in first. If the keys were kept in the order of adding, the blend at 2 s
    // would not be found between them.
    ASSERT_NE(QZMediaAddKeyFrameAnimation(media, &late), nullptr);
    ASSERT_NE(QZMediaAddKeyFrameAnimation(media, &early), nullptr);
    EXPECT_EQ(project.snapshot(1).boundsOf(kRed), (Box{0, 0, 32, 18}));
    EXPECT_EQ(project.snapshot(2).boundsOf(kRed), (Box{32, 18, 64, 36}));
}

TEST_F(KeyFrameTest, TheClipAndTheAngleAreKeyFramedToo) {
    QZMedia* media = project.add(Picture::quadrants(128, 72), 0, 4).media;
    // Clip rectangles are in pixels of the picture. Halfway between the first two lies {48, 27,
    // 80, 45}, centred on the point where the quadrants meet, so all four show at 0.5 s. The last
    // two keys leave the clip empty, which means the whole picture, and their angles pass through
    // 180 at 2.5 s.
    const QZKeyFrame keys[] = {
        {.time = 0, .clipRect = {0, 0, 32, 18}, .alpha = 1},
        {.time = seconds(1), .clipRect = {96, 54, 128, 72}, .alpha = 1},
        {.time = seconds(2), .angle = 90, .alpha = 1},
        {.time = seconds(3), .angle = 270, .alpha = 1},
    };
    ASSERT_OK(QZMediaSetKeyFrameAnimation(media, keys, 4));
    EXPECT_THAT(project.snapshot(0), HasQuadrants(kRed, kRed, kRed, kRed));
    EXPECT_THAT(project.snapshot(0.5), HasQuadrants());
    EXPECT_THAT(project.snapshot(1), HasQuadrants(kYellow, kYellow, kYellow, kYellow));
    EXPECT_THAT(project.snapshot(2.5), HasQuadrants(kYellow, kBlue, kGreen, kRed));
    // An empty block is accepted and removes the keys, so the picture is whole again.
    ASSERT_OK(QZMediaSetKeyFrameAnimation(media, nullptr, 0));
    EXPECT_THAT(project.snapshot(0), HasQuadrants());
}

TEST_F(KeyFrameTest, AdjustmentsFollowKeyFramesAndOtherwiseTheMedia) {
    QZMedia* media = project.add(kGrey, 0, 3).media;
    const QZKeyFrame keys[] = {{.time = seconds(1), .alpha = 1}, {.time = seconds(2), .alpha = 1, .bright = 255}};
    ASSERT_OK(QZSetMediaBright(media, 100));
    ASSERT_OK(QZMediaSetKeyFrameAnimation(media, keys, 2));
    // Before the first key the media's own 100 applies. At 1 s the key's 0 replaces it and is not
    // added to it. At 1.5 s the key's value is about 127, yet the result is darker than with the
    // media's 100, so the two scales differ.
    EXPECT_THAT(project.snapshot(0.5).at(9, 9), IsColor({223, 223, 223}));
    EXPECT_THAT(project.snapshot(1).at(9, 9), IsColor(kGrey));
    EXPECT_THAT(project.snapshot(1.5).at(9, 9), IsColor({192, 192, 192}));
}

TEST_F(KeyFrameTest, TheBlurOfAMediaWithKeyFramesComesFromThemAlone) {
    const Picture checks = checkerboard(128, 72, 2);
    QZMedia* media = project.add(checks, 0, 3).media;
    // The first key names a type but has strength 0, which leaves the picture untouched. Halfway
    // to the second the strength is 1 with the type of the first key, enough to smear squares of
    // two pixels into grey.
    const QZKeyFrame keys[] = {{.time = 0, .alpha = 1, .blurType = QZ_BLUR_GAUSSIAN},
                               {.time = seconds(1), .alpha = 1, .blurStrength = 2}};
    ASSERT_OK(QZMediaSetKeyFrameAnimation(media, keys, 2));
    EXPECT_EQ(distance(project.snapshot(0), checks), 0);
    EXPECT_THAT(project.snapshot(0.5).at(64, 36), IsColor(kGrey, 8));

    const QZBlur own{.type = QZ_BLUR_GAUSSIAN, .strength = 1};
    ASSERT_OK(QZSetMediaBlur(media, &own));
    // 2 s is after the last key, yet the media's own blur stays off until the keys are cleared.
    EXPECT_EQ(distance(project.snapshot(2), checks), 0);
    ASSERT_OK(QZMediaClearKeyFrameAnimation(media));
    EXPECT_THAT(project.snapshot(2).at(64, 36), IsColor(kGrey, 8));
}

TEST_F(KeyFrameTest, DynamicClipsPanOverThePicture) {
    QZMedia* media = project.add(Picture::quadrants(128, 72), 0, 3).media;
    const QZRect first{0, 0, 0.25f, 0.25f}, last{0.75f, 0.75f, 1, 1};
    ASSERT_OK(QZSetMediaDynamicClip(media, 0, &first));
    ASSERT_OK(QZSetMediaDynamicClip(media, seconds(2), &last));
    EXPECT_THAT(project.snapshot(0), HasQuadrants(kRed, kRed, kRed, kRed));
    EXPECT_THAT(project.snapshot(2.5), HasQuadrants(kYellow, kYellow, kYellow, kYellow));

    // Two clips were set above, so the loop brings the calls to 1024, all accepted, including the
    // repeated time of 2 s and times beyond the scene. The next one is refused.
    for (int count = 2; count < 1024; ++count) ASSERT_OK(QZSetMediaDynamicClip(media, seconds(count), &last));
    EXPECT_ERROR(QZSetMediaDynamicClip(media, seconds(1024), &last), QZ_ERROR_INVALID);
}

TEST_F(KeyFrameTest, BadBlocksAndHandlesAreRefused) {
    QZMedia* media = project.add(Picture::quadrants(128, 72)).media;
    // The span between these two times does not fit in 64 bits. The pair is still valid and must
    // neither be refused nor spoil the picture.
    const QZKeyFrame extreme[] = {{.time = INT64_MIN, .alpha = 1}, {.time = INT64_MAX, .alpha = 1}};
    const QZKeyFrame noNumber{.angle = NAN};
    // This handle belongs to another media, so updating or deleting it through the first one has
    // to fail. Only the first key of the array is read here.
    QZKeyFrameHandle* foreign = QZMediaAddKeyFrameAnimation(project.add(kRed, 1, 2).media, extreme);
    ASSERT_OK(QZMediaSetKeyFrameAnimation(media, extreme, 2));
    for (const int32_t code :
         {QZMediaSetKeyFrameAnimation(media, &noNumber, 1), QZMediaUpdateKeyFrameAnimation(media, foreign, extreme),
          QZMediaDeleteKeyFrameAnimation(media, foreign), QZMediaClearKeyFrameAnimation(nullptr),
          QZSetMediaDynamicClip(media, 0, nullptr), QZSetMediaTransparency(media, NAN),
          QZSetMediaFlowEffectTrack(media, nullptr), QZSetMediaFlowEffectAnchorPoints(media, nullptr),
          QZSetMediaFlowEffectDuration(media, 0), QZSetMediaFlowEffectRepeatType(media, -1),
          QZSetMediaFlowEffectMasImagekFilePath(media, std::string(4096, 'a').c_str()),
          QZAddMediaDoodleExMosaic(media, nullptr)}) {
        EXPECT_ERROR(code, QZ_ERROR_INVALID);
    }
    EXPECT_EQ(QZMediaAddKeyFrameAnimation(media, nullptr), nullptr);
    // After all the refused calls the media still shows its picture unchanged.
    EXPECT_THAT(project.snapshot(), HasQuadrants());
}

}  // namespace
}  // namespace tervyn::test
