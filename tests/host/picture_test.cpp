/*
 * Tests the picture editing calls end to end, mostly by rendering a picture and comparing pixels
 * with a known source or colour. The fixture owns one picture, and open() wraps a source image in
 * a scene, adds it to that picture and records its size, which snapshot() later renders at. Tests
 * therefore open first, edit through the returned image handle, then take a snapshot. The rest
 * covers showing a picture in an X window, doodles at several sizes, layer order, matching image
 * and media setters, and refused arguments.
 */
#include <filesystem>
#include <limits>

#include "tests/support/doodle_builder.h"
#include "tests/support/patterns.h"
#include "tests/support/portrait.h"
#include "tests/support/test_project.h"
#include "tests/support/x_window.h"

namespace tervyn::test {
namespace {

// In a .cube table red varies fastest, so the second row is the output for pure red. That row is 0
// 0 1, blue, and the fifth row turns blue into red, while black, green, magenta and white map to
// themselves.
std::string swapRedAndBlueCube() {
    return scratchFile("swap.cube", "LUT_3D_SIZE 2\n0 0 0\n0 0 1\n0 1 0\n0 1 1\n1 0 0\n1 0 1\n1 1 0\n1 1 1\n");
}

std::string ellipseMask() {
    return sourcePath("examples/packages/masks/ellipse/config.json");
}

// GoogleTest builds a new fixture for each test, so edits to one picture can't leak into another
// test. Until open() runs, snapshots are 128 by 72.
class PictureEditing : public testing::Test {
protected:
    ~PictureEditing() override { EXPECT_OK(PEVirtualImageDestory(picture)); }

    // Gives the picture the shape of the image that fills it.
    QZMedia* open(const Picture& source) {
        // Recorded for snapshot(), so that its result can be compared with the source pixel for
        // pixel. Opening again overwrites scene without deleting the earlier one, which stays in
        // the picture unless the test removes it.
        width = source.width;
        height = source.height;
        EXPECT_OK(PESetDisplayRatio(picture, static_cast<float>(width) / static_cast<float>(height)));
        scene = PECreateScene();
        QZMedia* image = PESceneAddImage(scene, stillFile(source).c_str());
        EXPECT_OK(PEAddScene(picture, scene));
        return image;
    }

    Picture snapshot() const {
        // The cast comes first so that the whole product is computed in size_t rather than int.
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * sizeof(Rgba));
        EXPECT_OK(PEGetSnapShot(picture, width, height, pixels.data()));
        return Picture::fromBgra(pixels.data(), width, height);
    }

    PEPicture* picture = PEVirtualImageCreate();
    QZScene* scene = nullptr;
    int width = 128;
    int height = 72;
};

TEST_F(PictureEditing, StartsBlackAndGivesAnImageOfAnyShapeBackUnchanged) {
    EXPECT_EQ(snapshot().count(kBlack), width * height);
    for (const Picture& source : {colorSweep(90, 160), colorSweep(1500, 1000), colorSweep(64, 64)}) {
        open(source);
        EXPECT_LE(distance(snapshot(), source), 1) << source;
        // Without this the next, differently shaped image would be stacked on this one. The black
        // check that follows shows that nothing of it remains.
        ASSERT_OK(PEDeleteScene(scene));
        EXPECT_EQ(snapshot().count(kBlack), width * height);
    }
}

TEST_F(PictureEditing, SavesAdjustmentsALutAMaskADoodleAndRetouching) {
    constexpr Box kBlemish{290, 70, 310, 90};
    QZMedia* image = open(Picture(640, 360, kGrey).fill({320, 0, 640, 360}, kRed).fill(kBlemish, kGreen));
    // White marks the area to retouch. It reaches 4 pixels beyond the blemish on every side, 286
    // to 314 around 290 to 310, so no green edge is left over.
    const Picture hole = Picture(640, 360, kBlack).fill({286, 66, 314, 94}, kWhite);
    ASSERT_OK(PESetImageErasure(image, stillFile(hole).c_str()));
    ASSERT_OK(PESetImageBright(image, 50));
    ASSERT_OK(PESetImageLUT(image, swapRedAndBlueCube().c_str(), 1));
    const QZMaskParam oval{.size = {0.9f, 0.9f}, .center = {0.5f, 0.5f}};
    ASSERT_OK(PEUpdateImageMaskParam(image, PEAddImageMaskFromConfig(image, ellipseMask().c_str()), &oval));
    DoodleBuilder doodle(width, height);
    doodle.stroke(kYellow, {{100, 250}, {500, 250}});
    // The doodle belongs to the picture, not the image, so the image's LUT must not touch it:
    // yellow sent through the swapped table would come out cyan, yet (400, 250) is expected to be
    // yellow.
    ASSERT_OK(PEAddDoodle(picture, &doodle.block));

    const std::string path = scratchPath("edited.png");
    ASSERT_OK(PEGetSnapShot2(picture, width, height, path.c_str()));
    const Picture saved = Picture::load(path);
    EXPECT_THAT(saved.at(200, 180), IsColor(kWhite, 6)) << "grey, brightened to where the two-point LUT is white";
    EXPECT_THAT(saved.at(450, 180), IsColor(kBlue));
    EXPECT_EQ(saved.count(kGreen, 100), 0);
    // This point is near the corner, outside the oval, so the mask hides the image there. The
    // other sampled points lie inside it.
    EXPECT_THAT(saved.at(40, 30), IsColor(kBlack));
    EXPECT_THAT(saved.at(400, 250), IsColor(kYellow));

    ASSERT_OK(PEClearDoodle(picture, &doodle.block));
    ASSERT_OK(PEClearImageMask(image));
    ASSERT_OK(PEClearImageLUT(image));
    ASSERT_OK(PESetImageErasure(image, ""));
    // The brightness of 50 is deliberately still in force, which is why grey reads 192 below.
    // Green back at its exact bounds shows that retouching left the source pixels intact.
    const Picture undone = snapshot();
    EXPECT_THAT(undone.at(40, 30), IsColor({192, 192, 192}));
    EXPECT_THAT(undone.at(400, 250), IsColor(kRed));
    EXPECT_EQ(undone.boundsOf(kGreen), kBlemish);
}

TEST_F(PictureEditing, AWindowShowsThePictureAndItsEdits) {
    const XWindow window(160, 160);
    QZMedia* image = open(Picture::quadrants(400, 400));
    ASSERT_OK(PESetPreviewWindowsHwnd(picture, window));
    ASSERT_OK(PEPreviewInit(picture));
    ASSERT_OK(PEPreview(picture));
    // The window is polled until it matches, since its contents need not be there as soon as the
    // call returns.
    EXPECT_TRUE(eventually([&] { return testing::Value(window.pixels(), HasQuadrants()); }));

    // Colours run top left, top right, bottom left, bottom right. A clockwise quarter turn brings
    // the bottom left blue to the top left and the top left red to the top right.
    const auto turned = HasQuadrants(kBlue, kRed, kYellow, kGreen);
    ASSERT_OK(PESetImageRotateAngle(image, 90));
    ASSERT_OK(PEPreviewRefresh(picture));
    EXPECT_TRUE(eventually([&] { return testing::Value(window.pixels(), turned); }));
    EXPECT_THAT(snapshot(), turned);

    QZRect shown{};
    ASSERT_OK(PEGetValidShowRect(picture, &shown));
    EXPECT_THAT(shown, testing::FieldsAre(0, 0, 1, 1));
    // The window is a local, so it goes at the end of this body, before the fixture's destructor
    // runs.
    ASSERT_OK(PEVirtualImageDestory(picture));  // before its window
}

TEST_F(PictureEditing, ASmallWindowCostsTheSnapshotNothing) {
    const XWindow window(160, 160);
    // Across a window 160 pixels wide, more than five source pixels would share each window pixel.
    // A snapshot taken from the window's image would lose the fine pattern, so a distance of 0
    // proves that it is rendered at full size.
    const Picture source = checkerboard(900, 600, 3);
    open(source);
    ASSERT_OK(PESetPreviewWindowsHwnd(picture, window));
    EXPECT_EQ(distance(snapshot(), source), 0);

    ASSERT_OK(PEPreviewInit(picture));
    ASSERT_OK(PEPreview(picture));
    // Rendering a 900 by 600 snapshot must not disturb where the preview places the picture in its
    // window, so the rectangle is read on both sides of it.
    QZRect before{};
    QZRect after{};
    ASSERT_OK(PEGetValidShowRect(picture, &before));
    EXPECT_EQ(distance(snapshot(), source), 0);
    ASSERT_OK(PEGetValidShowRect(picture, &after));
    EXPECT_THAT(after, testing::FieldsAre(before.left, before.top, before.right, before.bottom));
}

TEST_F(PictureEditing, APreviewWithoutAWindowDoesNoHarm) {
    QZMedia* image = open(Picture::quadrants(72, 128));
    // No stroke is added, so adding and clearing an empty doodle has to succeed as well. The
    // second pass also repeats the preview calls on a picture that already had them.
    DoodleBuilder doodle(width, height);
    for (const int32_t flip : {QZ_FLIP_NONE, QZ_FLIP_HORIZONTAL}) {
        ASSERT_OK(PEPreviewInit(picture));
        ASSERT_OK(PEPreview(picture));
        ASSERT_OK(PESetImageFlip(image, flip));
        ASSERT_OK(PEAddDoodle(picture, &doodle.block));
        EXPECT_THAT(snapshot(), flip ? HasQuadrants(kGreen, kRed, kYellow, kBlue) : HasQuadrants());
        ASSERT_OK(PEClearDoodle(picture, &doodle.block));
    }
}

// A line that is a pixel wide at the small size and nine at the large one, whichever is asked for first.
TEST_F(PictureEditing, ADoodleShowsInSnapshotsOfEverySize) {
    open(Picture(1080, 1080, kBlack));
    DoodleBuilder doodle(width, height);
    doodle.stroke(kRed, {{100, 540}, {980, 540}}, 9);
    // Changes the fixture's own size, so later snapshots keep it too. The doodle was built for
    // 1080 and is not rebuilt.
    const auto at = [&](int side) {
        width = height = side;
        return snapshot();
    };
    // Adds up red as fractions, so a half-covered edge pixel counts as half and the sum
    // approximates the line's area.
    const auto ink = [](const Picture& shot) {
        double red = 0;
        for (const Rgba& color : shot.pixels) red += color.r / 255.0;
        return red;
    };
    ASSERT_OK(PEAddDoodle(picture, &doodle.block));
    const Picture smallFirst = at(120);
    // At 120 the scale is 1/9, so the 880 by 9 line becomes about 98 pixels long and one wide, an
    // area near 98.
    EXPECT_NEAR(ink(smallFirst), 880.0 / 9, 5);
    const Picture largeAfter = at(1080);
    // Clearing and adding again lets the doodle meet the large size first, where before it had met
    // the small one.
    ASSERT_OK(PEClearDoodle(picture, &doodle.block));
    ASSERT_OK(PEAddDoodle(picture, &doodle.block));
    const Picture largeFirst = at(1080);
    // Wider strokes keep a crisp edge, which may add a row.
    EXPECT_NEAR(ink(largeFirst) / 880, 9, 1.5);
    EXPECT_LE(distance(largeAfter, largeFirst), 1);
    EXPECT_LE(distance(at(120), smallFirst), 1);
}

TEST_F(PictureEditing, PlacesAndStacksImages) {
    open(Picture(128, 72, kGrey));
    QZMedia* inset = PESceneCreateImage(stillFile(Picture::quadrants(128, 72)).c_str());
    ASSERT_OK(PESceneAddImageHandle(scene, inset));
    // Left is greater than right on purpose: the clip must still select x from 0.5 to 1, the green
    // quarter.
    const QZRect crossedTopRightQuarter{1, 0, 0.5f, 0.5f};
    const QZRect bottomLeftQuarter{0, 0.5f, 0.5f, 1};
    ASSERT_OK(PESetImageClip(inset, &crossedTopRightQuarter));
    ASSERT_OK(PESetImageShowRect(inset, &bottomLeftQuarter));
    // The call has to sort the edges in its own copy and leave the caller's rectangle alone.
    EXPECT_EQ(crossedTopRightQuarter.left, 1);
    EXPECT_THAT(snapshot(), HasQuadrants(kGrey, kGrey, kGreen, kGrey));

    // The grey image fills the frame, so an inset below it disappears entirely.
    ASSERT_OK(PESetImageScenceBottomMost(picture, inset));
    EXPECT_THAT(snapshot(), HasQuadrants(kGrey, kGrey, kGrey, kGrey));
}

TEST_F(PictureEditing, AnUpdateGoesToTheNewestAdjustmentLayer) {
    open(Picture(128, 72, kGrey));
    const QZFilterAdjustment neutral{};
    const QZFilterAdjustment brighter{.bright = 50};
    EXPECT_ERROR(PEUpdateFilterAdjustmentParams(picture, &brighter), QZ_ERROR_INVALID);

    QZScene* older = PEAddFilterAdjustment(picture, &neutral);
    QZScene* newer = PEAddFilterAdjustment(picture, &neutral);
    QZScene* lut = PEAddLUT(picture, swapRedAndBlueCube().c_str(), 1);
    // At intensity 0 the LUT changes no colour, but it is still the newest layer. Updates have to
    // pass over it to reach an adjustment.
    ASSERT_OK(PEUpdateLUTIntensity(picture, lut, 0));
    // Grey must return once the updated layer is deleted. Had the update gone to the older layer,
    // or to both, the picture would stay bright after the first pass.
    for (QZScene* newest : {newer, older}) {
        ASSERT_OK(PEUpdateFilterAdjustmentParams(picture, &brighter));
        EXPECT_THAT(snapshot().at(9, 9), IsColor({192, 192, 192}));
        ASSERT_OK(PEDeleteScene(newest));
        EXPECT_THAT(snapshot().at(9, 9), IsColor(kGrey));
    }
    EXPECT_ERROR(PEUpdateFilterAdjustmentParams(picture, &brighter), QZ_ERROR_INVALID);
}

TEST_F(PictureEditing, AnIntensityReachesEveryFaceAndKeepsTheOther) {
    EXPECT_EQ(PESetImageBigEyeIntensity(open(portrait({})), 100), 0);

    QZMedia* image = open(portrait({160, 480}));
    const Picture plain = snapshot();
    ASSERT_OK(PESetImageBigEyeIntensity(image, 100));
    ASSERT_OK(PESetImageThinFaceIntensity(image, 60));
    const Picture reshaped = snapshot();
    EXPECT_GT(changedBox(plain, reshaped).width(), kPortraitWidth / 2);

    // Faces count from 1. Setting both values face by face must equal the two calls for the whole
    // image, which shows that the thin face call kept the big eye value and that both faces were
    // reached.
    for (const int32_t face : {1, 2}) ASSERT_OK(PESetImageBigEyeThinFaceBeautyParam(image, face, 100, 60));
    EXPECT_EQ(distance(snapshot(), reshaped), 0);
}

// One edit through a picture function, and the same through its video twin.
struct Twins {
    const char* name;
    std::function<int32_t(QZMedia*)> ofImage;
    std::function<int32_t(QZMedia*)> ofMedia;
};
// TWINS(Bright, 60) yields the name "Bright" and calls to PESetImageBright and QZSetMediaBright
// with 60. The lambdas capture by reference, so whatever the arguments point to must outlive the
// table.
#define TWINS(suffix, ...)                                                         \
    Twins {                                                                        \
#suffix, [&](QZMedia* image) { return PESetImage##suffix(image, __VA_ARGS__); }, \
          [&](QZMedia* media) { return QZSetMedia##suffix(media, __VA_ARGS__); } \
    }

TEST_F(PictureEditing, EachSetterChangesThePictureAsItsTwinDoes) {
    const QZHsl hsl{.green = {.hue = 0.5f}};
    // The points form a linked list through their last member, ending in nullptr. The curve keeps
    // only a pointer to the first, so the array must stay alive while the table is used.
    const QZCurvePoint dim[] = {{0, 0, &dim[1]}, {0.3f, 0.1f, &dim[2]}, {0.7f, 0.3f, &dim[3]}, {1, 0.5f, nullptr}};
    const QZRgbCurve curve{.luma = dim};
    const QZHighLightShadow toning{1, 1, 4, 1};
    const QZBlur blur{.type = QZ_BLUR_GAUSSIAN, .strength = 1};
    const Twins table[] = {
        TWINS(Bright, 60),
        TWINS(Contrast, 60),
        TWINS(Saturation, 60),
        TWINS(WhiteBalance, 60),
        TWINS(Sharp, 60),
        TWINS(Tint, 60),
        TWINS(Shadow, 60),
        TWINS(Graininess, 60),
        TWINS(Highlight, 60),
        TWINS(LightSensation, 60),
        TWINS(Fade, 60),
        TWINS(HSL, &hsl),
        TWINS(RGBCurve, &curve),
        TWINS(HighLightShadow, &toning),
        TWINS(Blur, &blur),
        TWINS(Transparency, 0.25),
        TWINS(Status, 0),
        TWINS(Dehaze, 1),
        TWINS(ChromaKey, 1, 20, 220, 60, 10, 30, 60, 3),
        TWINS(AIMatting, 1, 0, "default"),
        TWINS(BeautyBlurIntensity, 100),
        TWINS(BeautyBrightIntensity, 100),
        TWINS(BeautyToneIntensity, 100),
    };
    Picture source = colorSweep(128, 72).fill({40, 20, 88, 52}, kSkin);
    source.fill({60, 30, 62, 40}, {204, 152, 120});
    for (const Twins& twins : table) {
        // Each edit gets a freshly opened source, and its scene is deleted afterwards, so the twin
        // starts from the same state.
        const auto edited = [&](const auto& edit) {
            EXPECT_GE(edit(open(source)), 0) << twins.name;
            const Picture result = snapshot();
            EXPECT_OK(PEDeleteScene(scene));
            return result;
        };
        const Picture result = edited(twins.ofImage);
        // An unedited image comes back within 1 of its source, so a distance above 2 means the
        // setter really had an effect. Without this, two setters that did nothing would pass as
        // equal.
        EXPECT_GT(distance(result, source), 2) << twins.name;
        EXPECT_EQ(distance(result, edited(twins.ofMedia)), 0) << twins.name;
    }
}

TEST_F(PictureEditing, TakesOutAnImageAllOfASceneOrEverything) {
    open(Picture(128, 72, kRed));
    ASSERT_OK(PESceneDeleteImage(PESceneAddImage(scene, stillFile(Picture(128, 72, kBlue)).c_str())));
    EXPECT_THAT(snapshot().at(9, 9), IsColor(kRed));
    ASSERT_OK(PESceneClearImage(scene));
    EXPECT_THAT(snapshot().at(9, 9), IsColor(kBlack));

    open(Picture(128, 72, kRed));
    // Clears the black backdrop along with the scenes: uncovered areas are transparent below,
    // whereas emptying a scene above left them black.
    ASSERT_OK(PEClearScenes(picture));
    open(Picture(128, 72, kClear).fill({0, 0, 64, 72}, kGreen));
    const Picture withoutBackdrop = snapshot();
    EXPECT_THAT(withoutBackdrop.at(9, 9), IsColor(kGreen));
    EXPECT_THAT(withoutBackdrop.at(100, 9), IsColor(kClear));
}

TEST_F(PictureEditing, RefusesBadArgumentsAndChangesNothing) {
    QZMedia* image = open(Picture::quadrants(128, 72));
    PEPicture* destroyed = PEVirtualImageCreate();
    ASSERT_OK(PEVirtualImageDestory(destroyed));
    const std::string path = scratchPath("out.png");
    // The calls run in order, and results are checked only afterwards. NaN needs its own case
    // because it compares false with everything, so a plain test for a ratio of zero or less lets
    // it through. A side of 1 << 30 is positive, but the pixel count, 2 to the power 60, overflows
    // 32 bits.
    const int32_t results[] = {
        PEVirtualImageDestory(nullptr),
        PESetDisplayRatio(picture, 0),
        PESetDisplayRatio(picture, std::numeric_limits<float>::quiet_NaN()),
        PESetPreviewWindowsHwnd(picture, 0),
        PEPreview(destroyed),
        PEAddScene(picture, nullptr),
        PEAddDoodle(picture, nullptr),
        PEClearDoodle(picture, nullptr),
        PEGetSnapShot(picture, 8, 8, nullptr),
        PEGetSnapShot2(picture, 8, 0, path.c_str()),
        PEGetSnapShot2(picture, 1 << 30, 1 << 30, path.c_str()),
        PEGetSnapShot2(picture, 8, 8, ""),
        PEGetSnapShot2(destroyed, 8, 8, path.c_str()),
        PESetImageScenceBottomMost(nullptr, image),
        PESetImageClip(image, nullptr),
        PESetImageLUT(image, "", 1),
        PESetImageLUT(image, swapRedAndBlueCube().c_str(), -1),
        PEUpdateImageLUTIntensity(image, -1),
        PESetImageBeautyToneIntensity(image, -1),
        PEGetImageFaceCount(nullptr, nullptr),
    };
    // Iterating by reference makes the address difference the index of the failing call, counted
    // from 0.
    for (const int32_t& result : results) EXPECT_ERROR(result, QZ_ERROR_INVALID) << "call " << &result - results;
    EXPECT_EQ(PEAddLUT(picture, nullptr, 1), nullptr);
    EXPECT_EQ(PESceneAddImage(scene, ""), nullptr);
    EXPECT_ERROR(PEGetSnapShot2(picture, 8, 8, (path + "/no folder/out.png").c_str()), QZ_ERROR_CANNOT_CREATE_OUTPUT);
    EXPECT_ERROR(PEGetSnapShot2(picture, 8, 8, scratchPath("out.webp").c_str()), QZ_ERROR_UNKNOWN_CONTAINER);

    // No refused save may leave a file behind, and the picture must look as it did before the
    // calls.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_LE(distance(snapshot(), Picture::quadrants(128, 72)), 1);
}

}  // namespace
}  // namespace tervyn::test
