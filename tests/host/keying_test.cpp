// Chroma keys and masks.
#include <cmath>

#include "tests/support/clips.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

// The name is a folder under examples/packages/masks. The result is the path of its config.json,
// which is what QZAddMediaMaskFromConfig takes, not the folder itself.
std::string maskPackage(const std::string& name) {
    return sourcePath("examples/packages/masks/" + name + "/config.json");
}

// Red media over a blue picture.
class KeyingTest : public testing::Test {
protected:
    // The blue lasts ten seconds and lies below, so wherever an overlay is keyed or masked away a
    // test finds blue instead of an empty frame.
    KeyingTest() { project.add(kBlue, 0, 10); }

    // The place is given in fractions of the frame and the times in seconds. The defaults cover
    // the frame for as long as the blue picture lasts.
    QZMedia* overlay(const Picture& picture, QZRect place = {0, 0, 1, 1}, double start = 0, double end = 10) {
        return project.addPictureInPicture(stillFile(picture), place, start, end).media;
    }
    QZMedia* redOverlay(double start = 0, double end = 10) {
        return overlay(Picture(128, 72, kRed), {0, 0, 1, 1}, start, end);
    }
    // The default time suits overlays that start at 0. The key frame tests put theirs at 5 to 9
    // seconds and must pass a time in that span, or they would measure plain blue.
    Box redBox(double time = 0.5) { return project.snapshot(time).boundsOf(kRed, 100); }

    TestProject project;
    const Box whole{0, 0, 128, 72};
    // The backdrop is deliberately a little off the pure green 0, 255, 0 that the tests key, so
    // the key has to catch near colours too.
    const Picture greenScreen = Picture(128, 72, {10, 240, 20}).fill({16, 8, 64, 40}, kRed);
    // What should be left of greenScreen over the blue: a red subject of 48 x 32 pixels, and 9216
    // - 1536 = 7680 blue ones.
    const Picture keyed = Picture(128, 72, kBlue).fill({16, 8, 64, 40}, kRed);
};

TEST_F(KeyingTest, EveryModeRemovesTheKeyColorAndKeepsTheSubject) {
    QZMedia* media = overlay(greenScreen);
    for (const int32_t mode : {0, 1, 2, 3, 4}) {
        // The same media is keyed again for each mode, so a call must replace the earlier key
        // completely. A matte left eroded by mode 3 would show in mode 4.
        ASSERT_OK(QZSetMediaChromaKey(media, 1, 0, 255, 0, 10, 20, 30, mode));
        const Picture frame = project.snapshot();
        // Mode 3 erodes the matte by a pixel, and the edge modes round the corners.
        EXPECT_EQ(frame.boundsOf(kRed), mode == 3 ? (Box{17, 9, 63, 39}) : (Box{16, 8, 64, 40})) << "mode " << mode;
        // A mode may take away more than the backdrop but never less, hence a lower bound for
        // blue. The bound for red is the subject after losing a pixel on each side, (48 - 2) x (32
        // - 2).
        EXPECT_GE(frame.count(kBlue), keyed.count(kBlue)) << "mode " << mode;
        EXPECT_GE(frame.count(kRed), 46 * 30) << "mode " << mode;
    }
    // With 0 in the second argument the key is off whatever the other values say, and the stored
    // picture comes back exactly, green included.
    ASSERT_OK(QZSetMediaChromaKey(media, 0, 0, 255, 0, 10, 20, 30, 0));
    EXPECT_EQ(distance(project.snapshot(), greenScreen), 0);
}

TEST_F(KeyingTest, APartlyKeyedPixelLosesItsShareOfTheKey) {
    // Half white and half green: 0.5 from the key, in the middle of the ramp.
    ASSERT_OK(QZSetMediaChromaKey(overlay(Picture(128, 72, {128, 255, 128})), 1, 0, 255, 0, 0, 25, 75, 0));
    // The pixel becomes half transparent and its green share is taken out, which leaves white at
    // one half. Over blue that gives 128, 128, 255; with the green left in, the result would be
    // tinted.
    EXPECT_THAT(project.snapshot().at(9, 9), IsColor({128, 128, 255}));
}

TEST_F(KeyingTest, EdgeKeyingUnmixesAnEdgePixel) {
    const Picture softEdge =
        Picture(128, 72, kGreen).fill({65, 0, 128, 72}, kWhite).fill({64, 0, 65, 72}, {128, 255, 128});
    // Column 64 is the mixed one between green and white. The other two samples stand two columns
    // away from it, so they show that the edge treatment leaves plain backdrop and plain subject
    // as they were.
    ASSERT_OK(QZSetMediaChromaKey(overlay(softEdge), 1, 0, 255, 0, 0, 20, 0, 1));
    const Picture frame = project.snapshot();
    EXPECT_THAT(frame.at(62, 30), IsColor(kBlue));
    EXPECT_THAT(frame.at(64, 30), IsColor({128, 128, 255}, 8));
    EXPECT_THAT(frame.at(66, 30), IsColor(kWhite));
}

TEST_F(KeyingTest, ALutDoesNotBringBackWhatAKeyOrMaskRemovedFromAVideo) {
    QZMedia* media = project.addPictureInPicture(makeClip("screen.mp4", {greenScreen}), {0, 0, 1, 1}).media;
    std::string allWhite = "LUT_3D_SIZE 2\n";
    // A table of size 2 has 2 x 2 x 2 = 8 entries. All are white, so any pixel that the table
    // brought back would stand out as white against the blue.
    for (int entry = 0; entry < 8; ++entry) allWhite += "1 1 1\n";
    ASSERT_OK(QZSetMediaLUT(media, scratchFile("white.cube", allWhite).c_str(), 1));
    ASSERT_OK(QZSetMediaChromaKey(media, 1, 0, 255, 0, 0, 20, 30, 0));
    ASSERT_NE(QZAddMediaMaskFromConfig(media, maskPackage("linear").c_str()), nullptr);
    const Picture frame = project.snapshot();
    // The three points separate the causes. 40, 20 is subject above the mask's line at row 36 and
    // turns white; 100, 20 is removed by the key; 40, 38 is subject that the mask alone removes.
    EXPECT_THAT(frame.at(40, 20), IsColor(kWhite));
    EXPECT_THAT(frame.at(100, 20), IsColor(kBlue));
    EXPECT_THAT(frame.at(40, 38), IsColor(kBlue));
}

TEST_F(KeyingTest, TwoMediaInAFrameEachGetTheirOwnKeyModeAndMask) {
    const Picture small = Picture(64, 36, kGreen).fill({8, 4, 56, 32}, kRed);
    // Each overlay fills a quarter of the frame, 64 x 36 pixels, so the small picture is shown one
    // to one and the expected edges fall on whole pixels.
    QZMedia* first = overlay(small, {0, 0, 0.5f, 0.5f});
    QZMedia* second = overlay(small, {0.5f, 0.5f, 1, 1});
    ASSERT_OK(QZSetMediaChromaKey(first, 1, 0, 255, 0, 10, 20, 30, 0));
    ASSERT_OK(QZSetMediaChromaKey(second, 1, 0, 255, 0, 10, 20, 30, 3));
    ASSERT_NE(QZAddMediaMaskFromConfig(first, maskPackage("linear").c_str()), nullptr);
    QZMask* band = QZAddMediaMaskFromConfig(second, maskPackage("band").c_str());
    const QZMaskParam middleThird{.distance = 1 / 3.0f, .center = {0.5f, 0.5f}};
    ASSERT_OK(QZUpdateMediaMaskParam(second, band, &middleThird));
    // The linear mask cuts the first box at half its height, row 18. The second subject starts as
    // 72, 40 to 120, 68, loses a pixel per side to mode 3, and keeps the middle third of its 36
    // rows, 48 to 60.
    const Picture expected = Picture(128, 72, kBlue).fill({8, 4, 56, 18}, kRed).fill({73, 48, 119, 60}, kRed);
    EXPECT_LE(distance(project.snapshot(), expected), 2);
}

TEST_F(KeyingTest, EveryExampleMaskCutsItsShape) {
    // Shares of the frame that stay red. The ellipse fills pi / 4 of a rectangle around it, and
    // 0.36 x 0.785 gives its 0.283.
    const std::pair<const char*, double> areas[] = {
        {"rectangle", 0.36}, {"ellipse", 0.283}, {"linear", 0.5},      {"band", 0.4},
        {"star", 0.151},     {"heart", 0.22},    {"quadrilateral", 1}, {"image", 0.245},
    };
    QZMedia* media = redOverlay();
    for (const auto& [name, area] : areas) {
        // Adding a mask replaces the one before. If they piled up, the linear mask could not show
        // half the frame after the ellipse had left 0.283 of it.
        ASSERT_NE(QZAddMediaMaskFromConfig(media, maskPackage(name).c_str()), nullptr) << name;
        const Picture frame = project.snapshot();
        EXPECT_NEAR(frame.count(kRed, 127) / (128.0 * 72), area, 0.015) << name;
        // Row 30 is above the middle because the linear mask keeps the upper half; the point lies
        // inside all eight shapes.
        EXPECT_THAT(frame.at(64, 30), IsColor(kRed)) << name;
    }
    ASSERT_NE(QZAddMediaMaskFromConfig(media, maskPackage("star").c_str()), nullptr);
    const Box star = redBox();
    // The gap above the star is smaller than the one below, which would be the other way round if
    // the shape were drawn upside down.
    EXPECT_LT(star.top, 72 - star.bottom) << "one point is up";
    ASSERT_OK(QZMediaClearMask(media));
    EXPECT_EQ(redBox(), whole);
}

TEST_F(KeyingTest, MaskParametersMoveTurnOutlineAndInvertTheShape) {
    QZMedia* media = redOverlay();
    QZMask* mask = QZAddMediaMaskFromConfig(media, maskPackage("rectangle").c_str());
    project.startPreview();
    QZMaskParam param{.size = {0.25f, 1 / 6.0f}, .center = {0.25f, 0.25f}};
    ASSERT_OK(QZUpdateMediaMaskParam(media, mask, &param));
    // A quarter of 128 is 32 pixels and a sixth of 72 is 12, around the centre 32, 18: columns 16
    // to 48, rows 12 to 24.
    EXPECT_EQ(redBox(), (Box{16, 12, 48, 24}));

    param = {.size = {0.25f, 1 / 6.0f},
             .degrees = 90,
             .edgeSize = 2 / 72.0f,
             .edgeColor = {1, 1, 0, 1},
             .center = {0.25f, 0.25f}};
    ASSERT_OK(QZUpdateMediaMaskParam(media, mask, &param));
    // The turn is made in pixels, so 32 x 12 becomes 12 x 32 around the same centre. The outline
    // measures against the height, 2 / 72 x 72 = 2 pixels, and grows inwards, which leaves red 8 x
    // 28.
    EXPECT_EQ(project.snapshot().boundsOf(kYellow), (Box{26, 2, 38, 34}));
    EXPECT_EQ(redBox(), (Box{28, 4, 36, 32}));

    param.invert = 1;
    ASSERT_OK(QZUpdateMediaMaskParam(media, mask, &param));
    // Inverted, the hole takes the whole turned rectangle, including the two pixels where the
    // outline was before.
    EXPECT_EQ(project.snapshot().boundsOf(kBlue), (Box{26, 2, 38, 34}));
}

TEST_F(KeyingTest, MaskKeyFramesCountFromTheSceneAndEndWithTheLastOne) {
    QZMedia* media = redOverlay(5, 9);
    QZMask* mask = QZAddMediaMaskFromConfig(media, maskPackage("rectangle").c_str());
    QZMaskKeyFrame key{0, {.size = {0.25f, 0.5f}, .center = {0.125f, 0.25f}}};
    ASSERT_NE(QZMediaAddMaskKeyFrameAnimation(media, mask, &key), nullptr);
    // Time 0 of a key frame is the scene's start, second 5 here. The package's rectangle is 76
    // pixels wide, so the 32 of the lone key frame must not show yet.
    EXPECT_EQ(redBox(5).width(), 76) << "with one key frame the package's own parameters hold";

    // The variable is used again for the next key frame, so the first one must have been copied
    // when it was added.
    key = {seconds(2), {.size = {0.25f, 0.5f}, .center = {0.875f, 0.75f}}};
    QZMaskKeyFrameHandle* last = QZMediaAddMaskKeyFrameAnimation(media, mask, &key);
    EXPECT_EQ(redBox(5), (Box{0, 0, 32, 36}));
    // Half way between the two, the centre is 0.5, 0.5, which puts the 32 x 36 box at 48, 18. At
    // second 8 the last key frame, at second 7, has passed and the mask stops cutting.
    EXPECT_EQ(redBox(6), (Box{48, 18, 80, 54}));
    EXPECT_EQ(redBox(8), whole);

    key.time = seconds(3);
    ASSERT_OK(QZMediaUpdateMaskKeyFrameAnimation(media, mask, last, &key));
    // With the last key frame at 3 seconds, second 8 is exactly its time, so the end still belongs
    // to the animation.
    EXPECT_EQ(redBox(8), (Box{96, 36, 128, 72}));
    ASSERT_OK(QZMediaDeleteMaskKeyFrameAnimation(media, mask, last));
    EXPECT_EQ(redBox(8).width(), 76);
    EXPECT_ERROR(QZMediaDeleteMaskKeyFrameAnimation(media, mask, last), QZ_ERROR_INVALID);
    ASSERT_OK(QZMediaClearMaskKeyFrameAnimation(media));
    EXPECT_TRUE(redBox(8).empty()) << "the base parameters went too";
}

TEST_F(KeyingTest, MaskKeyFramesAddedOutOfOrderPlayInTimeOrder) {
    QZMedia* media = redOverlay(5, 9);
    QZMask* mask = QZAddMediaMaskFromConfig(media, maskPackage("rectangle").c_str());
    const QZMaskKeyFrame late{seconds(2), {.size = {0.25f, 0.5f}, .center = {0.875f, 0.75f}}};
    const QZMaskKeyFrame early{0, {.size = {0.25f, 0.5f}, .center = {0.125f, 0.25f}}};
    ASSERT_NE(QZMediaAddMaskKeyFrameAnimation(media, mask, &late), nullptr);
    // The later key frame was added first. If they were kept in order of adding, the centre at
    // second 5 would already be that of the later one.
    ASSERT_NE(QZMediaAddMaskKeyFrameAnimation(media, mask, &early), nullptr);
    EXPECT_EQ(redBox(5), (Box{0, 0, 32, 36}));
    EXPECT_EQ(redBox(6), (Box{48, 18, 80, 54}));
    EXPECT_EQ(redBox(7), (Box{96, 36, 128, 72}));
}

TEST_F(KeyingTest, AMaskFromFilesMayLowerNothingButAlpha) {
    QZMedia* media = redOverlay();
    const std::string vertex = sourcePath("examples/packages/masks/quadrilateral/mask.vert");
    // step gives 1 where the column is at most size.x, so a size of 0.5 keeps the left half. In
    // OpenGL, setting a uniform with a component count other than the declared one is an error,
    // and the odd vec3 tests that.
    const std::string fragment = scratchFile("left.frag", R"(
        uniform sampler2D inputImageTexture;
        uniform vec3 size;  // not the type that is documented, which must be no GL error
        varying vec2 textureCoordinate;
        void main() {
            gl_FragColor = vec4(texture2D(inputImageTexture, textureCoordinate).rgb, step(textureCoordinate.x, size.x));
        })");
    QZMask* mask = QZAddMediaMask(media, "left", vertex.c_str(), fragment.c_str(), nullptr);
    const QZMaskParam half{.size = {0.5f, 0}};
    ASSERT_OK(QZUpdateMediaMaskParam(media, mask, &half));
    EXPECT_THAT(project.snapshot(), HasQuadrants(kRed, kBlue, kRed, kBlue));

    // The missing file is not refused when the mask is added; it shows only when drawing. The
    // handle stays the same for the new mask, so the update below still accepts it.
    EXPECT_EQ(QZAddMediaMask(media, "gone", vertex.c_str(), scratchPath("missing.frag").c_str(), ""), mask);
    ASSERT_OK(QZUpdateMediaMaskParam(media, mask, &half));
    EXPECT_EQ(redBox(), whole) << "a shader that cannot be built leaves the picture unmasked";
}

// Chiefly for the sanitizers: the frames in flight must need none of what is freed here.
TEST_F(KeyingTest, MasksLutsAndMediaComeAndGoWhilePlaying) {
    const std::string red = stillFile(Picture(128, 72, kRed));
    project.startPreview();
    ASSERT_OK(QZPreview(project));
    for (int round = 0; round < 40; ++round) {
        const auto [scene, media] = project.addPictureInPicture(red, {0, 0, 1, 1}, 0, 10);
        QZMask* mask = QZAddMediaMaskFromConfig(media, maskPackage(round % 2 == 0 ? "image" : "star").c_str());
        for (const int64_t time : {seconds(0), seconds(10)}) {
            const QZMaskKeyFrame key{time, {.size = {1, 1}, .center = {0.5f, 0.5f}}};
            ASSERT_NE(QZMediaAddMaskKeyFrameAnimation(media, mask, &key), nullptr);
        }
        // The header promises 9 x 9 x 9 entries and none follow. The call still accepts the file,
        // and the snapshot below expects red unchanged.
        ASSERT_OK(QZSetMediaLUT(media, scratchFile(std::to_string(round) + ".cube", "LUT_3D_SIZE 9").c_str(), 1));
        ASSERT_OK(QZPreviewRefresh(project));
        // Only every fourth round waits for a frame and clears its mask. The others delete the
        // scene while mask, key frames and table are still set, just after a refresh was asked
        // for.
        if (round % 4 == 0) {
            EXPECT_THAT(project.snapshot().at(64, 36), IsColor(kRed));
            ASSERT_OK(QZMediaClearMask(media));
        }
        ASSERT_OK(QZDeleteScene(scene));
    }
    EXPECT_EQ(project.snapshot().count(kBlue), 128 * 72);
}

TEST_F(KeyingTest, BadMasksAreRefusedAndTheOldOneStays) {
    QZMedia* media = redOverlay();
    QZMask* mask = QZAddMediaMaskFromConfig(media, maskPackage("linear").c_str());
    const std::string shaders = R"("fragShader": "a", "vertShader": "b")";
    // In order: empty, cut off, no name, a name that is no string, a name too long, a shader path
    // that leaves the package, a shader given as a list, and a texture from an absolute path.
    for (const std::string& config : {
             std::string(),
             std::string("[1"),
             "{" + shaders + "}",
             R"({"name": 5, )" + shaders + "}",
             R"({"name": ")" + std::string(2048, 'n') + R"(", )" + shaders + "}",
             std::string(R"({"name": "n", "fragShader": "../a", "vertShader": "b"})"),
             std::string(R"({"name": "n", "fragShader": "a", "vertShader": ["b"]})"),
             R"({"name": "n", "textureParams": [{"source": "/etc/hosts"}], )" + shaders + "}",
         }) {
        EXPECT_EQ(QZAddMediaMaskFromConfig(media, scratchFile("bad/config.json", config).c_str()), nullptr) << config;
    }
    EXPECT_EQ(QZAddMediaMaskFromConfig(media, scratchPath("missing.json").c_str()), nullptr);
    EXPECT_EQ(QZAddMediaMask(media, "n", "a", std::string(2048, 'b').c_str(), nullptr), nullptr);

    const QZMaskParam noNumber{.degrees = NAN};
    // Its time before 0 is what makes the key frame bad. Its parameters are ordinary ones, so the
    // call with a null mask below can fail only because of the mask.
    const QZMaskKeyFrame timeless{-1};
    EXPECT_ERROR(QZUpdateMediaMaskParam(media, mask, nullptr), QZ_ERROR_INVALID);
    EXPECT_ERROR(QZUpdateMediaMaskParam(media, mask, &noNumber), QZ_ERROR_INVALID);
    EXPECT_ERROR(QZUpdateMediaMaskParam(media, nullptr, &timeless.param), QZ_ERROR_INVALID);
    EXPECT_EQ(QZMediaAddMaskKeyFrameAnimation(media, mask, &timeless), nullptr);
    EXPECT_EQ(QZMediaAddMaskKeyFrameAnimation(media, mask, nullptr), nullptr);
    // The upper half is what the linear mask from the start of the test keeps, so none of the
    // refused calls replaced or changed it.
    EXPECT_EQ(redBox(), (Box{0, 0, 128, 36}));
}

}  // namespace
}  // namespace tervyn::test
