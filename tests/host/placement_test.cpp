// Where a media's picture lands, for stills and videos, in snapshots and in the decoded export.

#include "tests/support/clips.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

// The largest colour distance that still counts as a match. Snapshots and decoded exports share
// it, so it has to leave room for what video encoding does to flat colours.
constexpr int kCodecTolerance = 20;

// The picture of `box` in a frame of 128 x 72 has these quarters, and what lies around it has another colour.
struct Layout {
    Box box;
    Rgba topLeft = kRed, topRight = kGreen, bottomLeft = kBlue, bottomRight = kYellow;
    Rgba around = kBlack;
};

Picture paint(const Layout& layout) {
    const auto [left, top, right, bottom] = layout.box;
    // Integer halves: kFittedSideways runs from 37 to 91, so its quarters meet at 128 / 2 = 64.
    const int x = (left + right) / 2;
    const int y = (top + bottom) / 2;
    return Picture(128, 72, layout.around)
        .fill({left, top, x, y}, layout.topLeft)
        .fill({x, top, right, y}, layout.topRight)
        .fill({left, y, x, bottom}, layout.bottomLeft)
        .fill({x, y, right, bottom}, layout.bottomRight);
}

// Compares all pixels but those near an edge, which scaling and chroma subsampling soften.
testing::AssertionResult shows(const Picture& picture, const Layout& layout) {
    constexpr int kEdge = 4;
    const Picture expected = paint(layout);
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const Rgba wanted = expected.at(x, y);
            // Four diagonal neighbours are enough to find straight edges too: with an edge at x =
            // 16, pixel 12 is skipped because 12 + 4 lies across it, while pixel 11 is compared.
            // The clamps hold the lookup inside the 128 x 72 that paint() makes.
            const auto differs = [&](int dx, int dy) {
                return expected.at(std::clamp(x + dx, 0, 127), std::clamp(y + dy, 0, 71)) != wanted;
            };
            if (differs(-kEdge, -kEdge) || differs(kEdge, -kEdge) || differs(-kEdge, kEdge) || differs(kEdge, kEdge))
                continue;
            Rgba found = picture.at(x, y);
            // Overwritten so that only the colour counts.
            found.a = 255;
            if (distance(found, wanted) > kCodecTolerance) {
                return testing::AssertionFailure() << found << " instead of " << wanted << " at " << x << ", " << y;
            }
        }
    }
    return testing::AssertionSuccess();
}

// Both checks are EXPECTs, so a wrong snapshot does not hide the result of the export. Callers
// must give their media more than 0.1 s.
void expectEverywhere(TestProject& project, const Layout& layout) {
    EXPECT_TRUE(shows(project.snapshot(0.1), layout)) << "in the snapshot";
    EXPECT_TRUE(shows(project.exportFrames().at(1), layout)) << "in the export";
}

// Taking the rect by value lets the case table write it in braces although the API wants a
// pointer; the parameter lives until the call returns.
void setClip(QZMedia* media, QZRect clip) {
    QZSetMediaClip(media, &clip);
}
void setShowRect(QZMedia* media, QZRect show) {
    QZSetMediaShowRect(media, &show);
}

constexpr Box kFrame{0, 0, 128, 72};
// At 96 x 72 the source already has the frame's height, which leaves (128 - 96) / 2 = 16 on either
// side.
constexpr Box kFitted{16, 0, 112, 72};  // of the 4 : 3 source
// Turned, the source is 72 x 96. Scaled to a height of 72 it is 54 wide, and (128 - 54) / 2 = 37.
constexpr Box kFittedSideways{37, 0, 91, 72};

// The boxes in the table depend on the order of steps. ClipTurnedAndFlipped clips after the turn:
// 72 x 96 cut to 0.375 of its height is 72 x 36, which fits as 128 x 64 and leaves 4 above and
// below. FreeAngle turns after the fit: a 64 x 72 rectangle takes the picture as 64 x 48, which
// then stands as 48 x 64 around the same centre and is not fitted anew.
struct Case {
    const char* name;
    // Gets a media that is already in a project, so the same step can run before the first picture
    // or in the middle of a preview.
    std::function<void(Placed)> arrange;
    Layout layout;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of raw bytes, so
// it has to stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
const Case kCases[] = {
    {"Fit", [](Placed p) { QZSetMediaDisplayMode(p.media, QZ_DISPLAY_FIT); }, {kFitted}},
    {"Stretch", [](Placed p) { QZSetMediaDisplayMode(p.media, QZ_DISPLAY_STRETCH); }, {kFrame}},
    {"Crop", [](Placed p) { QZSetMediaDisplayMode(p.media, QZ_DISPLAY_CROP); }, {kFrame}},
    {"Turn90", [](Placed p) { QZSetMediaRotateAngle(p.media, 90); }, {kFittedSideways, kBlue, kRed, kYellow, kGreen}},
    {"Turn180", [](Placed p) { QZSetMediaRotateAngle(p.media, 180); }, {kFitted, kYellow, kBlue, kGreen, kRed}},
    {"Turn270", [](Placed p) { QZSetMediaRotateAngle(p.media, 270); }, {kFittedSideways, kGreen, kYellow, kRed, kBlue}},
    {"Turn450", [](Placed p) { QZSetMediaRotateAngle(p.media, 450); }, {kFittedSideways, kBlue, kRed, kYellow, kGreen}},
    {"Turn45", [](Placed p) { ASSERT_OK(QZSetMediaRotateAngle(p.media, 45)); }, {kFitted}},
    {"Turn90Crop", [](Placed p) { QZSetMediaRotateAngle(p.media, 90); QZSetMediaDisplayMode(p.media, QZ_DISPLAY_CROP); },
     {kFrame, kBlue, kRed, kYellow, kGreen}},
    {"FlipHorizontal", [](Placed p) { QZSetMediaFlip(p.media, QZ_FLIP_HORIZONTAL); }, {kFitted, kGreen, kRed, kYellow, kBlue}},
    {"FlipVertical", [](Placed p) { QZSetMediaFlip(p.media, QZ_FLIP_VERTICAL); }, {kFitted, kBlue, kYellow, kRed, kGreen}},
    {"ClipRightHalf", [](Placed p) { setClip(p.media, {0.5, 0, 1, 1}); }, {{40, 0, 88, 72}, kGreen, kGreen, kYellow, kYellow}},
    {"ClipTurnedAndFlipped",
     [](Placed p) { QZSetMediaRotateAngle(p.media, 90); setClip(p.media, {0, 0, 1, 0.375}); QZSetMediaFlip(p.media, QZ_FLIP_HORIZONTAL); },
     {{0, 4, 128, 68}, kRed, kBlue, kRed, kBlue}},
    {"ShowRect", [](Placed p) { setShowRect(p.media, {0.5, 0, 1, 1}); }, {{64, 12, 128, 60}}},
    {"FreeAngle", [](Placed p) { setShowRect(p.media, {0.25, 0, 0.75, 1}); QZSetMediaAnimationAngle(p.media, 90); },
     {{40, 4, 88, 68}, kBlue, kRed, kYellow, kGreen}},
    {"MediaColor", [](Placed p) { QZSetMediaBkColor(p.media, 0xFF800000); }, {.box = kFitted, .around = {255, 128, 0}}},
    {"SceneColor", [](Placed p) { const QZColor color{0, 0.5, 1, 1}; QZSetSceneBackGroundColor(p.scene, &color); },
     {.box = kFitted, .around = {0, 128, 255}}},
    {"SceneImage", [](Placed p) { QZSetSceneBackGroundImage(p.scene, stillFile(Picture(30, 40, kGrey)).c_str()); },
     {.box = kFitted, .around = kGrey}},
};
// clang-format on

class PlacementTest : public testing::TestWithParam<Case> {};

TEST_P(PlacementTest, OfAStillAndOfAVideo) {
    const Picture source = Picture::quadrants(96, 72);
    for (const std::string& path : {stillFile(source), makeClip("source.mp4", {source}, 0.3)}) {
        SCOPED_TRACE(path);
        TestProject project;
        GetParam().arrange(project.add(path, 0, 0.3));
        expectEverywhere(project, GetParam().layout);
    }
}

TEST_P(PlacementTest, ChangedWhilePreviewing) {
    TestProject project;
    const Placed placed = project.add(Picture::quadrants(96, 72));
    project.startPreview();
    // Pins the untouched picture first, so that the second snapshot has to show a change made
    // after rendering began. Fit and Turn45 expect the same layout before and after.
    ASSERT_TRUE(shows(project.snapshot(), {kFitted}));
    GetParam().arrange(placed);
    EXPECT_TRUE(shows(project.snapshot(), GetParam().layout));
}

// The case names become part of the test names, so each must be unique and consist of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, PlacementTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

TEST(DisplayModeTest, ABlurredCopyFillsTheBars) {
    for (const bool ofTheScene : {false, true}) {
        TestProject project;
        // A square of 72 spans x from 28 to 100 in this frame, so the points at x = 2 and x = 125
        // lie in the bars and the one at x = 40 in the picture.
        const Placed placed = project.add(Picture::quadrants(72, 72));
        if (ofTheScene) {
            EXPECT_OK(QZSetSceneBackGroundGaussBlur(placed.scene, 1));
        } else {
            EXPECT_OK(QZSetMediaDisplayMode(placed.media, QZ_DISPLAY_FIT_OVER_BLUR));
            EXPECT_OK(QZSetMediaBackGroundGaussBlurIntensity(placed.media, 1));
        }
        const Picture picture = project.snapshot();
        EXPECT_THAT(picture.at(2, 2), IsColor(kRed, 30));
        EXPECT_THAT(picture.at(125, 69), IsColor(kYellow, 30));
        // Two pixels above the middle the copy has mixed its halves and the picture itself has not.
        EXPECT_GT(picture.at(2, 33).b, 50);
        EXPECT_THAT(picture.at(40, 33), IsColor(kRed));
    }
}

// A JPEG file with an EXIF block that holds nothing but its orientation.
std::string jpegWithOrientation(const Picture& picture, char orientation) {
    using namespace std::string_literals;
    std::string bytes = runCommand("cat '" + picture.save(scratchPath("plain.jpg")) + "'");
    // Offset 2 is just behind the two-byte marker that starts a JPEG. The s suffixes keep the zero
    // bytes, at which a plain C string would end. A JPEG segment states its own length, so a block
    // of another size needs that field changed as well.
    bytes.insert(2,
                 "\xFF\xE1\0\x22"
                 "Exif\0\0"
                 "MM\0\x2A\0\0\0\x08"
                 "\0\x01"
                 "\x01\x12\0\x03\0\0\0\x01\0"s +
                     orientation + "\0\0\0\0\0\0"s);
    return scratchFile("turned-" + std::to_string(orientation) + ".jpg", bytes);
}

TEST(OrientationTest, AJpegStandsAsItsExifBlockSays) {
    const std::pair<char, Layout> cases[] = {{1, {kFitted}},
                                             {6, {kFittedSideways, kBlue, kRed, kYellow, kGreen}},
                                             {3, {kFitted, kYellow, kBlue, kGreen, kRed}},
                                             {8, {kFittedSideways, kGreen, kYellow, kRed, kBlue}}};
    for (const auto& [orientation, layout] : cases) {
        // As an int the orientation is traced as a number, not as a control character.
        SCOPED_TRACE(int{orientation});
        TestProject project;
        project.add(jpegWithOrientation(Picture::quadrants(192, 144), orientation), 0, 0.3);
        expectEverywhere(project, layout);
    }
}

TEST(OrientationTest, AVideoStandsAsItsMetadataSays) {
    const std::string stored = makeClip("stored.mp4", {Picture::quadrants(96, 72)}, 0.3);
    // Copying the stream leaves the stored pixels at 96 x 72, so only the metadata can turn the
    // picture.
    const std::string turned = makeWithFfmpeg("turned.mp4", "-i '" + stored + "' -c copy -metadata:s:v rotate=270");
    TestProject project;
    project.add(turned, 0, 0.3);
    const Picture asPlayersShowIt = Picture::load(makeWithFfmpeg("frame.png", "-i '" + turned + "' -frames:v 1"));
    // The reference comes from ffmpeg, which applies the rotation as it decodes. A width of 96
    // would mean that the metadata was lost, and the comparison would prove nothing.
    ASSERT_EQ(asPlayersShowIt.width, 72);
    const auto at = [&](double x, double y) { return asPlayersShowIt.atFraction(x, y); };
    expectEverywhere(project, {kFittedSideways, at(0.2, 0.2), at(0.8, 0.2), at(0.2, 0.8), at(0.8, 0.8)});
}

TEST(PictureInPictureTest, ItLiesOverTheMainTrackInItsRectangle) {
    const Picture source = Picture::quadrants(128, 72);
    for (const std::string& path : {stillFile(source), makeClip("inset.mp4", {source}, 0.3)}) {
        TestProject project;
        // The inset is added before the main track, so its place on top cannot come from the order
        // of calls. Its box is 0.375 * 128 = 48, 0.25 * 72 = 18, 0.875 * 128 = 112 and 0.75 * 72 =
        // 54.
        project.addPictureInPicture(path, {0.375, 0.25, 0.875, 0.75}, 0, 0.3);
        project.add(kGrey, 0, 0.3);
        expectEverywhere(project, {.box = {48, 18, 112, 54}, .around = kGrey});
    }
}

}  // namespace
}  // namespace tervyn::test
