/*
 * Checks the frames that a project or a media file hands out, and the reversed copies of clips.
 * The project tests draw flat colours, coloured quarters or frames of known grey, take a frame
 * into memory or into an image file, and compare pixels at known places, so a wrong alpha, scale,
 * time or stale file shows as a wrong colour. Raw frames arrive as BGRA in a buffer that the
 * caller sizes at four bytes a pixel. The media tests start a reversing job, wait until its
 * progress reads 1000, and only then open its output.
 */
#include <filesystem>
#include <functional>

#include "tests/support/clips.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

// The ordinary snapshot holds colours multiplied by alpha: 200 * 128 / 255 gives 100, and likewise
// 100 becomes 50 and 50 becomes 25. The Lite form must give the straight colour back.
TEST(Snapshot, EachFormHasItsKindOfAlpha) {
    constexpr Rgba kStraight{200, 100, 50, 128};
    TestProject project;
    project.add(kStraight);
    EXPECT_THAT(project.snapshot().at(5, 5), IsColor({100, 50, 25, 128}));

    std::vector<uint8_t> bytes(32 * 18 * 4);
    ASSERT_OK(QZGetSnapShotLite(project, 0, 32, 18, bytes.data()));
    EXPECT_THAT(Picture::fromBgra(bytes.data(), 32, 18).at(5, 5), IsColor(kStraight));
    EXPECT_OK(QZStopSnapShot(project));

    // PNG keeps the straight colour beside its alpha. JPEG has no alpha, so it must hold the
    // multiplied 100, 50, 25. The tolerance of 3 leaves room for JPEG's lossy coding.
    for (const auto& [name, color] : {std::pair{"a.png", kStraight}, {"a.jpg", {100, 50, 25}}}) {
        ASSERT_OK(QZGetSnapShot2(project, 0, 32, 18, scratchPath(name).c_str()));
        EXPECT_THAT(Picture::load(scratchPath(name)).at(5, 5), IsColor(color, 3)) << name;
    }
}

TEST(Snapshot, AtAnotherSizeAFlatPictureStaysFlatAndTheQuartersStayInPlace) {
    TestProject white(1280, 720);
    white.add(kWhite);
    TestProject quarters(1280, 720);
    quarters.add(Picture::quadrants(1280, 720));
    // The sizes go both ways from 1280x720: 1920x1080 enlarges and 640x360 halves. 200x112 and
    // 854x480 are not exactly 16:9, as 200 * 9 / 16 is 112.5, so a rounding error would show as a
    // bar or a blended edge.
    for (const auto& [width, height] : {std::pair{200, 112}, {854, 480}, {1920, 1080}, {640, 360}}) {
        std::vector<uint8_t> bytes(sizeof(Rgba) * width * height);
        ASSERT_OK(QZGetSnapShot(white, 0, width, height, bytes.data()));
        // A distance of 0 allows no deviation, so even one darkened row at the border fails.
        EXPECT_EQ(distance(Picture::fromBgra(bytes.data(), width, height), Picture(width, height, kWhite)), 0)
            << width << "x" << height;
        ASSERT_OK(QZGetSnapShot(quarters, 0, width, height, bytes.data()));
        EXPECT_THAT(Picture::fromBgra(bytes.data(), width, height), HasQuadrants()) << width << "x" << height;
    }
}

constexpr int kCodecTolerance = 8;

// One path serves both as the picture and as a sticker on it. If only one of the two were read
// again after the replacement, the frame would show two versions of the file at once, and
// comparing a pixel of each reveals that.
TEST(Snapshot, AFileReplacedAfterALiteSnapshotIsReadAgainByTheNextOrdinaryOneAndShowsAsOneWholeFrame) {
    constexpr int kWidth = 64;
    constexpr int kHeight = 36;
    const auto renameOver = [](const std::string& path, const std::string& made) {
        // A rename puts another file under the same name. A reader that still holds the old file
        // open goes on reading the old content.
        std::filesystem::rename(made, path);
    };
    const struct {
        const char* name;
        std::function<std::string(Rgba)> make;
        std::function<void(const std::string&, const std::string&)> replace;
        bool liteFollows;  // a Lite snapshot keeps its videos open, and so shows the file that it opened
    } cases[] = {
        {"a still written over", [](Rgba color) { return stillFile(Picture(kWidth, kHeight, color)); },
         [](const std::string& path, const std::string& made) {
             // Copying over keeps the name and changes the content beneath it, so this case and
             // the rename cover two ways for a file to change.
             std::filesystem::copy_file(made, path, std::filesystem::copy_options::overwrite_existing);
         },
         true},
        {"a still renamed over", [](Rgba color) { return stillFile(Picture(kWidth, kHeight, color)); }, renameOver,
         true},
        {"a clip renamed over",
         [](Rgba color) { return makeClip(color == kRed ? "red.mp4" : "blue.mp4", {Picture(kWidth, kHeight, color)}); },
         renameOver, false},
    };
    for (const auto& [name, make, replace, liteFollows] : cases) {
        SCOPED_TRACE(name);
        const std::string path = make(kRed);
        TestProject project(kWidth, kHeight);
        project.add(path);
        // In a 64x36 frame this covers x from 48 to 64 and y from 0 to 9. The probe at (56, 4)
        // lies inside it and the one at (20, 20) outside.
        QZRect corner{0.75f, 0, 1, 0.25f};
        ASSERT_TRUE(QZAddSticker(project, path.c_str(), 0, seconds(1), &corner));
        // The picture below, and the sticker in the corner.
        const auto colorsOf = [](const Picture& frame) { return std::pair(frame.at(20, 20), frame.at(56, 4)); };
        const auto shows = [&](const Picture& frame, Rgba color) {
            EXPECT_THAT(frame.at(20, 20), IsColor(color, kCodecTolerance));
            EXPECT_THAT(frame.at(56, 4), IsColor(color, kCodecTolerance));
        };
        std::vector<uint8_t> bytes(sizeof(Rgba) * kWidth * kHeight);
        const auto lite = [&] {
            EXPECT_OK(QZGetSnapShotLite(project, seconds(0.5), kWidth, kHeight, bytes.data()));
            return Picture::fromBgra(bytes.data(), kWidth, kHeight);
        };
        shows(lite(), kRed);

        // The new file is made before the old one is replaced. The clip case names its files by
        // colour, so making the blue clip leaves the red one at the path untouched until the
        // rename.
        replace(path, make(kBlue));
        const Picture kept = lite();
        // The sticker is compared with the colour found in the picture below it. For the clip, all
        // red or all blue passes here, and a mixture of the two fails.
        shows(kept, colorsOf(kept).first);
        if (liteFollows) shows(kept, kBlue);
        // The second round checks that the new content stays once it has been read.
        for (int time = 0; time < 2; ++time) shows(project.snapshot(), kBlue);
        EXPECT_OK(QZStopSnapShot(project));
    }
}

TEST(Snapshot, RefusesWhatItCannotDo) {
    TestProject project;
    // Four bytes are exactly one BGRA pixel, enough for the 1x1 requests below.
    uint8_t pixel[4];
    EXPECT_ERROR(QZGetSnapShot(project, 0, 1, 1, pixel), QZ_ERROR_INVALID) << "no scenes";
    project.add(kRed);
    EXPECT_ERROR(QZGetSnapShot(project, 0, 1, 1, nullptr), QZ_ERROR_INVALID);
    EXPECT_ERROR(QZGetSnapShot(project, 0, 0, 1, pixel), QZ_ERROR_INVALID);
    // 65536 * 65536 is 2^32 pixels, which wraps to 0 in 32 bits, so the size has to be judged in
    // wider arithmetic or by its sides.
    EXPECT_ERROR(QZGetSnapShot2(project, 0, 1 << 16, 1 << 16, scratchPath("a.png").c_str()), QZ_ERROR_INVALID);
    // Two things are wrong here, the null project and the .tif name. The expected code shows that
    // the null project is reported first.
    EXPECT_ERROR(QZGetSnapShot2(nullptr, 0, 8, 8, scratchPath("a.tif").c_str()), QZ_ERROR_INVALID);
    // The directory has an accepted extension, so the refusal comes from creating the file and not
    // from its name.
    const std::string folder = scratchPath("folder.png");
    std::filesystem::create_directory(folder);
    const std::pair<std::string, int32_t> targets[] = {
        {scratchPath("a.tif"), QZ_ERROR_UNKNOWN_CONTAINER},
        {scratchPath("a.webp"), QZ_ERROR_UNKNOWN_CONTAINER},
        {scratchPath() + "/missing/a.png", QZ_ERROR_CANNOT_CREATE_OUTPUT},
        {folder, QZ_ERROR_CANNOT_CREATE_OUTPUT},
    };
    for (const auto& [path, kind] : targets) {
        EXPECT_ERROR(QZGetSnapShot2(project, 0, 8, 8, path.c_str()), kind) << path;
        // A refusal must leave no file behind. The check asks for a regular file because the
        // directory itself does exist.
        EXPECT_FALSE(std::filesystem::is_regular_file(path)) << path;
    }
}

// The inner project ends with its block, while the outer one is still in use. The outer one must
// then draw its quarters again, which would fail if the two shared drawing state that went with
// the first to end.
TEST(Snapshot, EndingOneProjectLeavesAnotherDrawing) {
    TestProject kept;
    kept.add(Picture::quadrants(128, 72));
    EXPECT_THAT(kept.snapshot(), HasQuadrants());
    {
        TestProject ended;
        ended.add(kRed);
        EXPECT_THAT(ended.snapshot().at(0, 0), IsColor(kRed));
    }
    EXPECT_THAT(kept.snapshot(), HasQuadrants());

    char version[QZ_GL_VERSION_SIZE];
    ASSERT_OK(QZGetOpenGLVersion(version));
    EXPECT_THAT(version, testing::StartsWith("OpenGL ES 3"));
}

// 50 frames at 25 fps whose grey level is five times their number, in groups of pictures that refer to each other.
std::string openGopClip() {
    // Frame 49 is the last and has level 245, so the grey never reaches the limit of 255 and each
    // frame keeps a level of its own. In an open group, some frames shown before a key frame are
    // decoded after it and also refer to the group before.
    return makeWithFfmpeg(
        "open-gop.mp4",
        "-f lavfi -i 'color=c=black:s=128x72:r=25:d=2,format=gray,geq=lum=5*N' -c:v libx264 "
        "-preset veryfast -qp 4 -x264-params keyint=12:open-gop=1:bframes=3:b-adapt=0:b-pyramid=normal:scenecut=0 "
        "-pix_fmt yuv420p");
}

TEST(Snapshot, ShowsTheLastFramesOfAClipWithOpenGroupsOfPictures) {
    TestProject project(128, 72, 25);
    project.add(openGopClip(), 0, 2);
    for (const double time : {0.2, 1.0, 1.9, 1.96, 1.99}) {
        // The small addend keeps a product that falls a hair short of a whole number from rounding
        // down to the frame before. For 1.9 this gives 47.5, so frame 47 and grey 235; 1.99 gives
        // frame 49.
        const int frame = std::min(static_cast<int>(time * 25 + 1e-6), 49);
        EXPECT_NEAR(project.snapshot(time).at(64, 36).r, 5 * frame, 2) << time;
    }
}

// The quarters fill the first of two seconds and white the second. Reversal puts the quarters
// last, so 0.5 in the clip and 1.5 in the copy show the same picture.
TEST(MediaSnapshot, TakesFramesOfAFileAndOfItsReversedCopy) {
    const std::string clip = makeClip("clip.mp4", {Picture::quadrants(128, 72), Picture(128, 72, kWhite)}, 1, 10, 440);
    const std::string reversed = scratchPath("reversed.mp4");
    QZMediaReverse* job = QZMediaReverseCreate();
    ASSERT_OK(QZMediaReverseSetInputFile(job, clip.c_str()));
    ASSERT_OK(QZMediaReverseSetOutputPath(job, reversed.c_str()));
    ASSERT_OK(QZMediaReverseEncode(job));
    ASSERT_TRUE(eventually([&] { return QZMediaReverseGetProgress(job) == 1000; }));
    EXPECT_OK(QZMediaReverseClose(job));

    for (const auto& [path, time] : {std::pair{clip, 0.5}, {reversed, 1.5}}) {
        QZMediaReader* reader = QZMediaSnapshotOpen(path.c_str());
        QZAudioInfo audio{};
        QZVideoInfo video{};
        EXPECT_OK(QZMediaSnapshotGetInfo(reader, &audio, &video));
        EXPECT_EQ(std::pair(audio.sampleRate, video.width), std::pair(44100, 128));
        EXPECT_EQ(QZMediaSnapshotGetDuration(reader), seconds(2));
        ASSERT_OK(QZMediaSnapshot(reader, QZ_SNAPSHOT_EXACT, seconds(time), 64, 36, scratchPath("a.bmp").c_str()));
        EXPECT_THAT(Picture::load(scratchPath("a.bmp")), HasQuadrants(kRed, kGreen, kBlue, kYellow, 6));
        // For a .tif name this call returns 0, where QZGetSnapShot2 reports an unknown container.
        EXPECT_EQ(QZMediaSnapshot(reader, QZ_SNAPSHOT_EXACT, 0, 64, 36, scratchPath("a.tif").c_str()), 0);
        EXPECT_OK(QZMediaSnapshotClose(reader));
    }
    EXPECT_FALSE(QZMediaSnapshotOpen(scratchFile("empty.mp4", "").c_str()));
}

// The cut from 1 to 3 seconds drops red and keeps green, then blue. Reversed, blue fills the first
// second and green the next.
TEST(MediaReverse, TakesItsCutSizeAndRate) {
    const std::string clip =
        makeClip("clip.mp4", {Picture(128, 72, kRed), Picture(128, 72, kGreen), Picture(128, 72, kBlue)});
    const std::string reversed = scratchPath("reversed.mp4");
    QZMediaReverse* job = QZMediaReverseCreate();
    ASSERT_OK(QZMediaReverseSetInputFile(job, clip.c_str()));
    ASSERT_OK(QZMediaReverseSetOutputPath(job, reversed.c_str()));
    ASSERT_OK(QZMediaReverseSetCutTime(job, seconds(1), seconds(3)));
    ASSERT_OK(QZMediaReverseSetOutputSize(job, 64, 32));
    ASSERT_OK(QZMediaReverseSetFps(job, 5));
    ASSERT_OK(QZMediaReverseSetVideoBitrate(job, 500'000));
    ASSERT_OK(QZMediaReverseSetMaxCacheSize(job, 10'000));
    ASSERT_OK(QZMediaReverseSetEnocdeThreads(job, 1));
    ASSERT_OK(QZMediaReverseEncode(job));
    ASSERT_TRUE(eventually([&] { return QZMediaReverseGetProgress(job) == 1000; }));
    EXPECT_OK(QZMediaReverseStop(job));
    EXPECT_OK(QZMediaReverseClose(job));
    // Two seconds at 5 fps make 10 frames. The size of 64x32 has another shape than the 128x72
    // source, so the output follows the setting and not the source's proportions.
    EXPECT_EQ(probeStream(reversed, 'v', "width,height,nb_frames"), "64\n32\n10");

    QZMediaReader* reader = QZMediaSnapshotOpen(reversed.c_str());
    for (const auto& [time, color] : {std::pair{0.5, kBlue}, {1.5, kGreen}}) {
        uint8_t pixels[4 * 2 * sizeof(Rgba)];
        EXPECT_OK(QZMediaSnapshotBGRA(reader, QZ_SNAPSHOT_EXACT, seconds(time), 4, 2, pixels));
        EXPECT_THAT(Picture::fromBgra(pixels, 4, 2).at(3, 1), IsColor(color, 8));
    }
    EXPECT_OK(QZMediaSnapshotClose(reader));
}

}  // namespace
}  // namespace tervyn::test
