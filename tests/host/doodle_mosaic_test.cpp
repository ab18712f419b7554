// The doodle of a single media.
#include "tests/support/clips.h"
#include "tests/support/doodle_builder.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 120;

// Quadrants with fine black lines, which every mask effect disturbs.
Picture ruledQuadrants(int width = kWidth, int height = kHeight) {
    Picture picture = Picture::quadrants(width, height);
    // Lines stand at x 3, 10, 17 and so on, close enough that an effect of a few pixels meets one
    // wherever it is applied.
    for (int x = 3; x < width; x += 7) picture.fill({x, 0, x + 1, height}, kBlack);
    return picture;
}

// The box around the pixels that differ by more than 8, and an empty one when none does. Both
// pictures must have the same size, because they are compared index by index.
Box difference(const Picture& a, const Picture& b) {
    Picture marks(a.width, a.height);
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        if (distance(a.pixels[i], b.pixels[i]) > 8) marks.pixels[i] = kWhite;
    }
    return marks.boundsOf(kWhite);
}

// Nothing is added here: each test picks its media and attaches the block to that media, not to
// the project.
class DoodleMosaic : public testing::Test {
protected:
    DoodleBuilder doodle_{kWidth, kHeight};
    TestProject project_{kWidth, kHeight};
};

// The stroke reaches 15 pixels around the line from (30, 30) to (80, 30), so only x 15 to 95 and y
// 15 to 45 may change.
TEST_F(DoodleMosaic, EachMaskTypeFiltersTheMediaUnderTheStrokeOnly) {
    QZMedia* media = project_.add(ruledQuadrants()).media;
    const Picture plain = project_.snapshot();
    DoodleOperation& stroke = doodle_.stroke(kWhite, {{30, 30}, {80, 30}}, 30);
    ASSERT_OK(QZAddMediaDoodleExMosaic(media, &doodle_.block));

    std::vector<Picture> seen;
    // Runs through the values between the two names, so a type added between them is tested as
    // well.
    for (int32_t type = DOODLE_MASK_SQUARES; type <= DOODLE_MASK_OIL_PAINT; ++type) {
        stroke.nStrokeMaskType = type;
        const Picture picture = project_.snapshot();
        const Box changed = difference(picture, plain);
        EXPECT_TRUE(changed.left >= 15 && changed.top >= 15 && changed.right <= 95 && changed.bottom <= 45) << changed;
        EXPECT_GT(changed.width() * changed.height(), 60 * 25) << type;
        // The white paint only marks where the effect goes and must not show itself.
        EXPECT_EQ(picture.count(kWhite, 60), 0) << type;
        // This spot lies in the red quarter, so the effect has to keep the colour of what it
        // covers.
        EXPECT_GT(picture.at(56, 30).r, picture.at(56, 30).b) << type;
        for (const Picture& other : seen) EXPECT_GT(distance(picture, other), 8) << type;
        seen.push_back(picture);
    }
    // The first type makes flat squares. In the plain picture a black line stands at x 45, so ten
    // equal pixels show that it was averaged away.
    for (int x = 40; x < 50; ++x) EXPECT_EQ(seen.front().at(x, 25), seen.front().at(40, 25));

    ASSERT_OK(QZClearMediaDoodleExMosaic(media));
    EXPECT_EQ(distance(project_.snapshot(), plain), 0);
}

TEST_F(DoodleMosaic, TheBlurBrushWorksOnAMediaOfTheBlursOwnSize) {
    QZMedia* media = project_.add(ruledQuadrants(480, 240)).media;
    doodle_.stroke(kWhite, {{30, 30}, {80, 30}}, 30).nStrokeMaskType = DOODLE_MASK_BLUR;
    // Puts the lower right quarter of the media onto its own place, which should change nothing.
    // The difference must therefore end with the stroke, around y 45, and not reach down into this
    // region.
    doodle_.pictureFill("", {120, 60, 240, 120}, {0.5f, 0.5f, 1, 1});
    const Picture plain = project_.snapshot();
    ASSERT_OK(QZAddMediaDoodleExMosaic(media, &doodle_.block));
    EXPECT_THAT(difference(project_.snapshot(), plain).bottom, testing::AllOf(testing::Gt(40), testing::Le(46)));
}

TEST_F(DoodleMosaic, FollowsTheFramesOfAVideoInPreviewAndExport) {
    const Picture first = Picture::quadrants(kWidth, kHeight);
    const Picture second = Picture(kWidth, kHeight, kGrey).fill({0, 0, 120, 60}, kBlue);
    QZMedia* media = project_.add(makeClip("clip.mp4", {first, second}), 0, 2).media;
    doodle_.stroke(kWhite, {{30, 30}, {80, 30}}, 30).nStrokeMaskType = DOODLE_MASK_SQUARES;
    doodle_.pictureFill("", {180, 80, 220, 110}, {0.1f, 0.1f, 0.3f, 0.3f});
    ASSERT_OK(QZAddMediaDoodleExMosaic(media, &doodle_.block));

    // The first probe lies under the mosaic and the second in the fill, whose clip covers x 24 to
    // 72 and y 12 to 36. Both sources are flat there, so each must show the colour at (50, 30).
    // The third probe is touched by neither.
    const auto expectFrom = [](const Picture& picture, const Picture& source) {
        EXPECT_THAT(picture.at(50, 30), IsColor(source.at(50, 30), 14));
        EXPECT_THAT(picture.at(200, 95), IsColor(source.at(50, 30), 14));
        EXPECT_THAT(picture.at(150, 95), IsColor(source.at(150, 95), 14));
    };
    const std::vector<Picture> frames = project_.exportFrames();
    // Two pictures share 20 frames, so frames 5 and 15 each lie in the middle of one and away from
    // the change.
    ASSERT_EQ(frames.size(), 20u);
    expectFrom(frames[5], first);
    expectFrom(frames[15], second);
    project_.startPreview();
    expectFrom(project_.snapshot(0.5), first);
    expectFrom(project_.snapshot(1.5), second);
}

// The media lies at x 120 to 200 and y 30 to 90. The stroke is placed by the frame and clipped by
// the media: it ends at 150 plus its radius of 6, and at x 110 it stays hidden even though its
// path runs there.
TEST_F(DoodleMosaic, PointsAreFractionsOfTheFrameWhereverTheMediaLies) {
    project_.add(kBlack);
    QZMedia* media =
        project_.addPictureInPicture(stillFile(Picture(200, 150, kGrey)), {0.5f, 0.25f, 5 / 6.0f, 0.75f}).media;
    doodle_.stroke(kRed, {{20, 40}, {150, 40}}, 12);
    ASSERT_OK(QZAddMediaDoodleExMosaic(media, &doodle_.block));
    // Turning the media must not turn the stroke with it, so the same three probes hold at every
    // angle.
    for (const int32_t angle : {0, 90, 30}) {
        ASSERT_OK(QZSetMediaAnimationAngle(media, angle));
        const Picture picture = project_.snapshot();
        EXPECT_THAT(picture.at(146, 40), IsColor(kRed)) << angle;
        EXPECT_THAT(picture.at(156, 40), IsColor(kGrey)) << angle;
        EXPECT_THAT(picture.at(110, 40), IsColor(kBlack)) << angle;
    }
}

TEST_F(DoodleMosaic, LiveStrokesLastOnceTheBatchHoldsThem) {
    QZMedia* media = project_.add(kGrey).media;
    doodle_.pictureFill("", {});
    ASSERT_OK(QZAddMediaDoodleExMosaic(media, &doodle_.block));
    project_.startPreview();
    project_.snapshot();
    // The stroke is made outside the batch, so at first only the live pointer can show it.
    DoodleOperation& stroke = doodle_.trace(doodle_.make(kRed), {{30, 30}, {80, 30}});
    const auto shownAfter = [&](DoodleOperation* live) {
        doodle_.block.pLiveOps = live;
        EXPECT_OK(QZUpdateMediaDoodleExMosaicParam(media, &doodle_.block));
        return project_.snapshot().at(50, 30);
    };
    EXPECT_THAT(shownAfter(&stroke), IsColor(kRed));
    EXPECT_THAT(shownAfter(nullptr), IsColor(kGrey)) << "cancelled";
    EXPECT_THAT(shownAfter(&stroke), IsColor(kRed));
    // After this, dropping the live pointer no longer removes the stroke, while the same call
    // above brought back the grey.
    doodle_.append(stroke);
    EXPECT_THAT(shownAfter(nullptr), IsColor(kRed));
}

}  // namespace
}  // namespace tervyn::test
