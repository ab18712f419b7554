/*
 * Checks the effects that change a media's own pixels: haze removal, erasure under a mask, flow
 * along a track and matting of a subject. The tests paint pictures whose results are known
 * beforehand, set an effect on the media and read pixels back from a snapshot or an exported
 * frame. Several set the effect again on the same media, so that the later checks also cover how a
 * new value follows an old one. The flow tests share a fixture whose picture tells where each
 * pixel came from.
 */
#include <cmath>
#include <fstream>

#include "tests/support/clips.h"
#include "tests/support/oriented_stills.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

constexpr Rgba kSand{200, 180, 120};

// White marks what is to go. For an erasure the size has to be that of the stored picture: a 64 by
// 64 mask for a 320 by 180 picture is refused.
std::string maskFile(int width, int height, Box hole) {
    return stillFile(Picture(width, height, kBlack).fill(hole, kWhite));
}

TEST(Dehaze, FollowsTheDarkChannelAndTheStrength) {
    // The haze is 200. Below, t = 1 - 0.95 * 100 / 200, and each channel becomes (c - 200) / t + 200.
    TestProject project(200, 200);
    QZMedia* media = project.add(Picture(200, 200, {200, 200, 200}).fill({0, 100, 200, 200}, {160, 130, 100})).media;
    ASSERT_OK(QZSetMediaDehaze(media, 1));
    const Picture clear = project.snapshot();
    EXPECT_THAT(clear.at(100, 10), IsColor({200, 200, 200}, 1));
    // With t = 0.525, 160 becomes -40 / 0.525 + 200 = 123.8, 130 becomes 66.7 and 100 becomes 9.5.
    EXPECT_THAT(clear.at(100, 190), IsColor({123, 66, 9}, 1));

    // Half the strength lies midway between source and full result: (160 + 123.8) / 2 = 142 for
    // red. The quarter turn brings the lower half to the left, hence the look at (10, 100).
    ASSERT_OK(QZSetMediaDehaze(media, 0.5));
    ASSERT_OK(QZSetMediaRotateAngle(media, 90));
    EXPECT_THAT(project.snapshot().at(10, 100), IsColor({142, 98, 55}));
    EXPECT_ERROR(QZSetMediaDehaze(media, NAN), QZ_ERROR_INVALID);
}

TEST(Dehaze, LeavesATinyPictureAndHdrHasNoEffect) {
    TestProject project(30, 30);
    QZMedia* media = project.add(Picture(30, 30, kWhite).fill({0, 15, 30, 30}, kSand)).media;
    ASSERT_OK(QZSetMediaDehaze(media, 1));
    ASSERT_OK(QZSetMediaHDR(media, 1));
    ASSERT_OK(QZSetMediaFlip(media, QZ_FLIP_VERTICAL));
    EXPECT_THAT(project.snapshot().at(15, 3), IsColor(kSand, 0));
}

TEST(Erasure, RemovesASquareAtAnySizeAndSurvivesABadMask) {
    // Scale 12 makes a picture of 3840 by 2160, but the project stays 320 by 180, so the checks
    // use the same coordinates for both.
    for (const int scale : {1, 12}) {
        const int width = 320 * scale;
        const int height = 180 * scale;
        const Box square{40 * scale, 30 * scale, 80 * scale, 70 * scale};
        TestProject project(320, 180);
        QZMedia* media =
            project
                .add(Picture(width, height, kSand).fill(square, kBlack).fill({width * 3 / 4, 0, width, height}, kBlue))
                .media;
        ASSERT_OK(QZSetMediaErasure(media, maskFile(width, height, square).c_str()));
        EXPECT_ERROR(QZSetMediaErasure(media, maskFile(64, 64, {0, 0, 9, 9}).c_str()), QZ_ERROR_INVALID);
        const Picture erased = project.snapshot();
        // All but the blue right quarter must be sand. The mask refused above has therefore not
        // replaced the good one, and no blue was drawn into the hole.
        EXPECT_EQ(erased.count(kSand, 3), 240 * 180) << width;
        EXPECT_EQ(erased.boundsOf(kBlue), (Box{240, 0, 320, 180}));

        ASSERT_OK(QZSetMediaErasure(media, ""));
        EXPECT_THAT(project.snapshot().at(60, 50), IsColor(kBlack));
    }
}

// The mask is of the picture as stored; what comes out is turned and mirrored as the media is.
TEST(Erasure, OfAStillThatItsExifTurnsAndMirrorsStandsAsTheMedia) {
    // Stored red, green over blue, yellow; 5 mirrors the quarter turn, 2 the upright picture.
    const struct {
        char orientation;
        Rgba topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {2, kGreen, kRed, kYellow, kBlue}, {5, kRed, kBlue, kGreen, kYellow}, {6, kBlue, kRed, kYellow, kGreen}};
    for (const auto& c : cases) {
        // A plain char would be traced as an unprintable character, not as a number.
        SCOPED_TRACE(int{c.orientation});
        const std::string path = orientedStill(Picture::quadrants(32, 64),
                                               "oriented" + std::to_string(c.orientation) + ".png", c.orientation);
        const bool quarterTurned = c.orientation >= 5;
        TestProject project(quarterTurned ? 64 : 32, quarterTurned ? 32 : 64);
        QZMedia* media = project.add(path).media;
        // The mask stays 32 by 64 even where the media stands 64 by 32. Its hole is one pixel, so
        // the quadrants are left to compare.
        ASSERT_OK(QZSetMediaErasure(media, maskFile(32, 64, {0, 0, 1, 1}).c_str()));
        EXPECT_THAT(project.snapshot(), HasQuadrants(c.topLeft, c.topRight, c.bottomLeft, c.bottomRight, 2));
    }
}

TEST(Erasure, ContinuesAPatternAndEndsWithAnyMask) {
    Picture stripes(160, 120, kSand);
    for (int y = 0; y < 120; y += 8) stripes.fill({0, y, 160, y + 4}, kBlue);
    const Box hole{70, 50, 78, 58};
    TestProject project(160, 120);
    QZMedia* media = project.add(Picture(stripes).fill(hole, kRed)).media;
    ASSERT_OK(QZSetMediaErasure(media, maskFile(160, 120, hole).c_str()));
    const Picture erased = project.snapshot();
    EXPECT_EQ(erased.count(kRed, 100), 0);
    // Row 54 is 6 rows into its period of 8, thus sand. A mere average of blue and sand would be
    // about 100 off in red, beyond the tolerance.
    EXPECT_THAT(erased.at(70, 54), IsColor(kSand, 60));

    // The whole picture, all but a rim of 2 pixels, one half, and nothing. The first leaves no
    // pixel to fill from, and only success is asked for.
    for (const Box mask : {Box{0, 0, 160, 120}, {2, 2, 158, 118}, {0, 0, 160, 60}, {}}) {
        EXPECT_OK(QZSetMediaErasure(media, maskFile(160, 120, mask).c_str())) << mask;
    }
}

TEST(Erasure, OfALargePictureIsReducedWithoutAliasing) {
    constexpr int kWidth = 9000;
    Picture lines(kWidth, 90, kBlack);
    for (int x = 0; x < kWidth; x += 4) lines.fill({x, 0, x + 1, 90}, kWhite);
    TestProject project(1920, 20);
    QZMedia* media = project.add(lines).media;
    ASSERT_OK(QZSetMediaErasure(media, maskFile(kWidth, 90, {}).c_str()));
    const Picture frame = project.snapshot();
    // About 4.7 columns shrink into one. One in 4 is white, so the mean is 255 / 4 = 64, while
    // picking single columns would give black or white.
    for (int x = 900; x < 910; ++x) EXPECT_THAT(frame.at(x, 10), IsColor({64, 64, 64}, 8)) << x;
}

TEST(Erasure, StaysInAnExportThatHasBegun) {
    const Box square{16, 16, 48, 48};
    TestProject project;
    project.add(kBlue, 0, 5);
    QZMedia* media = project.add(Picture(128, 72, kSand).fill(square, kBlack), 5, 6).media;
    ASSERT_OK(QZSetMediaErasure(media, maskFile(128, 72, square).c_str()));
    const std::string path = scratchPath("out.mp4");
    ASSERT_OK(QZSetOutPath(project, path.c_str()));
    ASSERT_OK(QZEditMedia(project));
    ASSERT_OK(QZSetMediaErasure(media, maskFile(128, 72, {8, 8, 56, 56}).c_str()));
    ASSERT_EQ(project.waitForExport(), 100);
    // This place is black in the source and inside both masks, so sand proves that the last frame
    // was erased, whichever mask it used.
    EXPECT_THAT(decodeFrames(path).back().at(32, 32), IsColor(kSand, 12));
}

class Flow : public testing::Test {
protected:
    // Red grows to the right, so that it tells where a pixel came from.
    Flow() {
        // A red of 130 at column 140 means a shift of 10. Blue jumps between 0 and 255 from column
        // to column, so blending neighbours would show in the comparisons with the ramp.
        for (int x = 0; x < 256; ++x)
            ramp.fill({x, 0, x + 1, 128}, {static_cast<uint8_t>(x), 0, static_cast<uint8_t>(x % 2 * 255)});
        media = project.add(ramp, 0, 4).media;
        EXPECT_OK(QZSetMediaFlowEffectRepeatType(media, QZ_FLOW_LOOP));
        EXPECT_OK(QZSetMediaFlowEffectDuration(media, seconds(2)));
        EXPECT_OK(QZSetMediaFlowEffectTrack(media, &track));
    }

    // How many pixels to the right the content at a place has moved.
    int shiftAt(int x, int y, double time) { return x - project.snapshot(time).at(x, y).r; }

    const QZFlowPoint end{0.7f, 0.25f, nullptr};
    // In pixels the track runs from x = 77 to 179 at y = 32, the row read most often below.
    const QZFlowPoint start{0.3f, 0.25f, &end};
    QZFlowTrack track{0.1f, 0.3f, 0.5f, 0.1f, &start, nullptr};
    Picture ramp{256, 128};
    TestProject project{256, 128};
    QZMedia* media;
};

TEST_F(Flow, MovesAlongTheTrackAndNothingElse) {
    EXPECT_EQ(distance(project.snapshot(0), ramp), 0);
    const int atHalf = shiftAt(140, 32, 1);
    EXPECT_GT(atHalf, 4);
    // 2.5 s is 0.5 s into the second run of 2 s, so half the shift seen at 1 s.
    EXPECT_NEAR(shiftAt(140, 32, 2.5), atHalf / 2.0, 1);
    const Box around{40, 0, 220, 64};
    EXPECT_EQ(distance(project.snapshot(1.5).fill(around, kBlack), Picture(ramp).fill(around, kBlack)), 0);

    ASSERT_OK(QZSetMediaFlowEffectRepeatType(media, QZ_FLOW_BACK_AND_FORTH));
    // The way out now takes only the first second, so 1 s is the far end, twice the loop's middle,
    // and 1.5 s is halfway back.
    EXPECT_NEAR(shiftAt(140, 32, 1), 2 * atHalf, 1.5);
    EXPECT_NEAR(shiftAt(140, 32, 1.5), atHalf, 1);
    ASSERT_OK(QZSetMediaFlowEffectRepeatType(media, QZ_FLOW_CROSS_FADE));
    EXPECT_EQ(distance(project.snapshot(0), ramp), 0) << "the loop has no seam";
    ASSERT_OK(QZSetMediaFlowEffectDuration(media, 1));
    EXPECT_EQ(shiftAt(140, 32, 1), 0);
}

TEST_F(Flow, AnchorLinesAndTheMaskHoldPixels) {
    // Without this check, the 0 expected below could just mean that the track never reached this
    // row.
    ASSERT_GT(shiftAt(140, 44, 1.5), 4);
    const QZFlowPoint right{0.6f, 0.3f, nullptr};
    const QZFlowPoint left{0.4f, 0.3f, &right};
    // The line lies at y = 38 from x = 102 to 154, between the track's row 32 and row 44. Row 28,
    // on the other side, keeps moving.
    const QZFlowAnchorLine line{&left, nullptr};
    ASSERT_OK(QZSetMediaFlowEffectAnchorPoints(media, &line));
    EXPECT_EQ(shiftAt(140, 44, 1.5), 0);
    EXPECT_GT(shiftAt(140, 28, 1.5), 4);

    // White holds what it covers, here everything. Unlike an erasure's mask, this one need not
    // have the picture's size.
    ASSERT_OK(QZSetMediaFlowEffectMasImagekFilePath(media, stillFile(Picture(8, 8, kWhite)).c_str()));
    EXPECT_EQ(distance(project.snapshot(1.5), ramp), 0);
}

TEST_F(Flow, AMaskThatCannotBeReadIsRefused) {
    const int shift = shiftAt(140, 32, 1);
    ASSERT_GT(shift, 4);
    std::ifstream picture(stillFile(Picture::quadrants(64, 64)), std::ios::binary);
    std::string damaged(std::istreambuf_iterator<char>(picture), {});
    // Its header still reads, but its pixels do not.
    const size_t pixels = damaged.find("IDAT") + 4;
    for (size_t i = pixels; i < pixels + 20; ++i) damaged.at(i) ^= 0x5a;
    for (const std::string& path :
         {scratchPath("missing.png"), scratchFile("words.png", "not a picture"), scratchFile("damaged.png", damaged)}) {
        EXPECT_ERROR(QZSetMediaFlowEffectMasImagekFilePath(media, path.c_str()), QZ_ERROR_CANNOT_OPEN) << path;
    }
    EXPECT_EQ(shiftAt(140, 32, 1), shift);
}

TEST_F(Flow, AbsurdTracksEnd) {
    for (const float radius : {NAN, 0.0f, 1e30f}) {
        // The last field makes the track its own successor, so a walk that stops only at null
        // would never return.
        track = {radius, 1e30f, 1, 0, &start, &track};
        ASSERT_OK(QZSetMediaFlowEffectTrack(media, &track));
        EXPECT_EQ(project.snapshot(1).width, 256);
    }
}

TEST(Matting, ShowsTheSceneBeneathAroundTheSubject) {
    TestProject project(320, 180);
    project.add(kBlue);
    Picture subject = Picture(320, 180, kSand).fill({110, 40, 210, 180}, kRed).fill({110, 100, 210, 180}, kGreen);
    subject.fill({130, 60, 150, 76}, kSand).fill({50, 60, 62, 72}, kRed);
    QZMedia* media = project.addPictureInPicture(stillFile(subject), {0, 0, 1, 1}).media;
    ASSERT_OK(QZSetMediaAIMatting(media, 1, 0, "default"));
    const Picture frame = project.snapshot();
    EXPECT_THAT(frame.at(160, 50), IsColor(kRed));
    EXPECT_THAT(frame.at(120, 170), IsColor(kGreen));
    EXPECT_THAT(frame.at(140, 68), IsColor(kSand)) << "an eye in the background's colour stays";
    EXPECT_THAT(frame.at(56, 66), IsColor(kBlue)) << "a speck in the subject's colour goes";
    // The subject covers 100 by 140 pixels, which leaves 43600 of blue, give or take its outline.
    EXPECT_NEAR(frame.count(kBlue), 320 * 180 - 100 * 140, 1000);

    ASSERT_OK(QZSetMediaAIMatting(media, 0, 0, "default"));
    EXPECT_THAT(project.snapshot().at(5, 5), IsColor(kSand));
}

}  // namespace
}  // namespace tervyn::test
