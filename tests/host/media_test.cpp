/*
 * Builds small projects of stills, clips and streams and judges the media calls by the pixels of
 * snapshots, previews and exports. The probe tests check sizes, times, caching and EXIF
 * orientation. The replacement tests put another picture at a path that is already in use and
 * compare what older handles show with what a new one shows. The MediaEdit tests set up their
 * media, call enterStage and only then edit, so the same edit runs in each stage of the fixture.
 * Pictures that went through a lossy codec are compared with kCodecTolerance.
 */
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/files.h"
#include "platform/synchronized.h"
#include "tests/host/edit_stages.h"
#include "tests/support/clips.h"
#include "tests/support/oriented_stills.h"

namespace tervyn::test {
namespace {

using testing::FieldsAre;

// EXIF orientation 6 asks for a quarter turn clockwise. Stored red, green over blue, yellow
// therefore shows as blue, red over yellow, green.
std::string quarterTurnedJpeg(const Picture& picture, const std::string& name = "turned.jpg") {
    return orientedStill(picture, name, 6);
}

// Each colour lasts one second, so the whole second of a source time names the colour that a test
// should see: 1.5 is green and 3.5 yellow.
std::string colorClip() {
    return makeClip("colors.mp4", {Picture(128, 72, kRed), Picture(128, 72, kGreen), Picture(128, 72, kBlue),
                                   Picture(128, 72, kYellow)});
}

// The path is probed before the clip exists. A cached failure would make the later probe of the
// same path fail too.
TEST(MediaInfo, DescribesVideosAndCachesOnlySuccesses) {
    const std::string path = scratchPath("late.mp4");
    // Starts at 1 so that the 0 expected below proves that a failed probe writes the duration.
    int64_t duration = 1;
    QZAudioInfo audio{};
    QZVideoInfo video{};
    EXPECT_LT(QZGetMediaInfoLite(path.c_str(), &duration, &audio, &video), 0);
    EXPECT_EQ(duration, 0);
    EXPECT_EQ(QZSceneCreateMedia(path.c_str()), nullptr);
    // A name without an extension gives exactly 0, where the missing .mp4 above gives a negative
    // result. All three outputs may be null.
    EXPECT_EQ(QZGetMediaInfoLite("no-extension", nullptr, nullptr, nullptr), 0);

    // The 2 and the 10 come back as the duration in seconds and the frame rate.
    makeClip("late.mp4", {Picture(64, 48, kRed)}, 2, 10, 440);
    EXPECT_OK(QZGetMediaInfo(path.c_str(), &duration, &audio, &video));
    EXPECT_STREQ(video.codecName, "h264");
    EXPECT_EQ(std::tuple(video.width, video.height, video.frameRate), std::tuple(64, 48, 10.0));
    EXPECT_EQ(audio.sampleRate, 44100);
    char profile[QZ_VIDEO_PROFILE_SIZE] = "";
    EXPECT_OK(QZGetMediaVideoProfile(path.c_str(), profile));
    EXPECT_EQ(profile, probeStream(path, 'v', "profile"));

    EXPECT_OK(QZGetMediaInfoLite(path.c_str(), &duration, nullptr, &video));
    EXPECT_EQ(std::pair(duration, video.width), std::pair(seconds(2), 64));
    // The path is now known to the cache with a width of 64. The new clip must replace that entry,
    // and once the file is removed the entry must not answer for it either.
    makeClip("late.mp4", {Picture(96, 48, kRed)}, 3, 10);
    EXPECT_OK(QZGetMediaInfoLite(path.c_str(), &duration, nullptr, &video));
    EXPECT_EQ(std::pair(duration, video.width), std::pair(seconds(3), 96)) << "another clip in its place";
    std::filesystem::remove(path);
    EXPECT_LT(QZGetMediaInfoLite(path.c_str(), &duration, nullptr, &video), 0);
}

TEST(Media, RefusesBadValuesAndKeepsItsOwn) {
    TestProject project;
    const auto [scene, media] = project.add(Picture::quadrants(128, 72));
    QZMedia* video = project.add(colorClip(), 1, 2).media;
    const std::string tooLong(2048, 'x');
    const std::string victim = scratchFile("victim", "precious");
    // The debug_kdtree option of FFmpeg's paletteuse filter writes a file. The filter text must be
    // refused before that happens, and the end of the test reads the file again to prove it.
    const std::string overwriting =
        "split[a][b];[b]palettegen=stats_mode=single[p];[a][p]paletteuse=debug_kdtree=" + victim;
    QZRect notANumber{0, 0, NAN, 1};
    // 3e38 is still a finite float, but multiplied by a frame width of 128 it overflows. A check
    // for NaN or infinity alone would let it through.
    QZRect beyondPixels{0, 0, 3e38f, 1};
    QZBlur unterminated;
    // Filling the whole struct leaves no zero byte anywhere in it, so a text inside has no end.
    std::memset(&unterminated, 'x', sizeof(unterminated));
    // At speed 0 the clip would never get to its end.
    const QZSpeedPoint standstill{0, 0};

    int row = 0;
    // The braced list is complete before the loop body first runs, so all calls are made before
    // the first check. The row counts from 0 and identifies the call: row 2 is the speed of 2000.
    // The filter areverse does exist in FFmpeg and is refused all the same.
    for (const int32_t result : {
             QZSetMediaPlaySpeed(media, 0),
             QZSetMediaPlaySpeed(media, NAN),
             QZSetMediaPlaySpeed(video, 2000),
             QZSetMediaCurvePoint(video, &standstill, 1),
             QZSetMediaShowRect(media, &beyondPixels),
             QZSetMediaShowRect(media, nullptr),
             QZSetMediaShowRect(media, &notANumber),
             QZSetMediaClip(media, &notANumber),
             QZSetMediaRotateAngle(media, -90),
             QZSetMediaViewFadeTime(media, -1, 0),
             QZSetMediaAudioFactor(media, 5.01f),
             QZSetMediaAudioEffect(media, 13),
             QZSetMediaAudioNsLevel(media, 5),
             QZSetMediaAudioMediaEQ(media, nullptr, nullptr),
             QZSetMediaAudioFFmpegFilter(media, tooLong.c_str()),
             QZSetMediaAudioFFmpegFilter(video, "not a filter ("),
             QZSetMediaAudioFFmpegFilter(video, "areverse"),
             QZSetMediaFFmpegFilter(media, "not a filter ("),
             QZSetMediaFFmpegFilter(media, overwriting.c_str()),
             QZSetMediaHDR(media, 0.5f),
             QZSetMediaHDR(video, 1),
             QZSetMediaBlur(media, &unterminated),
             QZSetMediaFilterAdjustment(media, nullptr),
             QZSetMediaAIMatting(media, 1, 1, ""),
             QZSetMediaMaskImg(media, tooLong.c_str()),
             QZSetMediaAnimation(media, tooLong.c_str(), QZ_ANIMATION_IN, 0, 1),
             QZSetMediaAnimation(media, nullptr, 7, 0, 1),
             QZSetMediaAnimation(media, nullptr, -1, 0, 1),
             QZSetMediaSpecialEffect(media, tooLong.c_str(), 0, 0),
             QZSetMediaAnimationCycleDuration(media, 0),
             QZPushMediaStreamData(media, 2, 2, 3, nullptr, 0),
         }) {
        EXPECT_ERROR(result, QZ_ERROR_INVALID) << "row " << row;
        ++row;
    }
    const std::string missing = scratchPath("missing.png");
    const std::string notAPicture = scratchFile("text.png", "text");
    // A path of acceptable length whose file is missing or holds no picture is another kind of
    // failure than a bad value.
    for (const std::string& path : {missing, notAPicture}) {
        EXPECT_ERROR(QZSetMediaMaskImg(media, path.c_str()), QZ_ERROR_CANNOT_OPEN) << path;
        EXPECT_ERROR(QZSetMediaMaskVideo(media, path.c_str()), QZ_ERROR_CANNOT_OPEN) << path;
    }
    EXPECT_EQ(QZSetMediaBackGroundGaussBlurIntensity(media, 0.5f), 0);
    EXPECT_EQ(QZSceneAddStream(scene, 16, 16, 3), nullptr);
    EXPECT_EQ(QZSceneAddStream(scene, 100000, 16, QZ_STREAM_RGBA), nullptr);
    EXPECT_EQ(QZSceneAddMedia(scene, scratchFile("text.mp4", "text").c_str()), nullptr);
    // The plain quadrants show that none of the refused values took hold on the first media.
    EXPECT_THAT(project.snapshot(), HasQuadrants());
    std::ifstream kept(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "precious");
}

TEST(Media, EachMediaCallRecordsWhyItRefusesAPathThatIsNoFile) {
    TestProject project;
    const QZScene* scene = project.add(kRed).scene;
    using Call = std::function<const void*(const char*)>;
    // Each function returns its handle as a plain pointer, which lets calls with different handle
    // types share one table and one comparison with null.
    const std::pair<const char*, Call> calls[] = {
        {"QZSceneCreateMedia", [](const char* path) { return QZSceneCreateMedia(path); }},
        {"QZSceneAddMedia", [&](const char* path) { return QZSceneAddMedia(const_cast<QZScene*>(scene), path); }},
        {"QZAddSticker",
         [&](const char* path) {
             QZRect place{0, 0, 0.5f, 0.5f};
             return QZAddSticker(project, path, 0, QZ_SECOND, &place);
         }},
        {"QZCreateImageCaption",
         [&](const char* path) {
             const QZRect place{0, 0, 0.5f, 0.5f};
             return QZCreateImageCaption(project, path, 0, QZ_SECOND, &place);
         }},
        {"QZAddOverlay", [&](const char* path) { return QZAddOverlay(project, path, 0, QZ_SECOND); }},
        {"PESceneAddImage", [&](const char* path) { return PESceneAddImage(const_cast<QZScene*>(scene), path); }},
        {"QZMediaSnapshotOpen", [](const char* path) { return QZMediaSnapshotOpen(path); }},
    };
    for (const char* name : {"plain", "clips.d/clip.mp4", "clips.d/still.png"}) {
        std::filesystem::create_directories(scratchPath(name));
    }
    // The longest path that the engine keeps is 2047 bytes.
    const auto pathOfLength = [](size_t bytes) { return "/" + std::string(bytes - 5, 'x') + ".mp4"; };
    // Folders named as none, as a clip and as a still, files that are not there, a device, and a path too long to keep.
    const std::pair<std::string, int32_t> refusals[] = {
        {scratchPath("plain"), QZ_ERROR_CANNOT_OPEN},
        {scratchPath("clips.d/clip.mp4"), QZ_ERROR_CANNOT_OPEN},
        {scratchPath("clips.d/still.png"), QZ_ERROR_CANNOT_OPEN},
        {scratchPath("missing.mp4"), QZ_ERROR_CANNOT_OPEN},
        {pathOfLength(2047), QZ_ERROR_CANNOT_OPEN},
        {"/dev/null", QZ_ERROR_CANNOT_OPEN},
        {pathOfLength(2048), QZ_ERROR_INVALID},
    };
    // The two long paths fix the limit between them: 2047 bytes are accepted as a path and fail
    // for want of a file, while 2048 fail for their length.
    for (const auto& [path, kind] : refusals) {
        // Keeps the failure messages short for the paths of some 2000 characters.
        const std::string shown = path.substr(0, 80);
        EXPECT_ERROR(QZGetMediaInfoLite(path.c_str(), nullptr, nullptr, nullptr), kind) << shown;
        for (const auto& [call, add] : calls) {
            // The engine's last error stays until the next one, so each refusal starts from another kind.
            ASSERT_EQ(QZMediaSnapshotOpen(kind == QZ_ERROR_INVALID ? "/dev/null" : ""), nullptr);
            // Without this difference a call that recorded nothing would pass on the error left by
            // the one before it.
            ASSERT_NE(lastErrorKind(), kind);
            EXPECT_EQ(add(path.c_str()), nullptr) << call << " " << shown;
            EXPECT_EQ(lastErrorKind(), kind) << call << " " << shown;
        }
    }
    // Music is read only when it plays, so only a path that cannot be kept is refused at once.
    ASSERT_EQ(QZMediaSnapshotOpen("/dev/null"), nullptr);
    EXPECT_EQ(QZAddAudioMedia(project, pathOfLength(2048).c_str(), 1, 0, 0, 0, QZ_SECOND), nullptr);
    EXPECT_EQ(lastErrorKind(), QZ_ERROR_INVALID);
    // A frame that is red throughout shows that no refused sticker, overlay, caption or image was
    // added after all.
    const Picture frame = project.snapshot();
    EXPECT_EQ(frame.count(kRed), frame.width * frame.height);
}

TEST(Media, WritesNormalizedRectanglesBack) {
    TestProject project;
    QZMedia* media = project.add(kRed).media;
    // A right and bottom of 0 stand for the far edges and come back as 1.
    QZRect rect{0.25f, 0.25f, 0, 0};
    QZSetMediaShowRect(media, &rect);
    EXPECT_THAT(rect, FieldsAre(0.25f, 0.25f, 1, 1));
    // Left is greater than right here. The two are swapped instead of being refused.
    rect = {0.8f, 0.1f, 0.2f, 0.9f};
    QZSetMediaClip(media, &rect);
    EXPECT_THAT(rect, FieldsAre(0.2f, 0.1f, 0.8f, 0.9f));
    // A clip without any width means no clip, so the full rectangle comes back.
    rect = {0.5f, 0.5f, 0.5f, 0.9f};
    QZSetMediaClip(media, &rect);
    EXPECT_THAT(rect, FieldsAre(0, 0, 1, 1));
}

TEST(Media, StandsUprightByItsExifAngle) {
    TestProject project(72, 72);
    project.add(quarterTurnedJpeg(Picture::quadrants(144, 72)));
    const Picture frame = project.snapshot();
    EXPECT_THAT(frame.at(26, 18), IsColor(kBlue, kCodecTolerance));
    EXPECT_THAT(frame.at(46, 18), IsColor(kRed, kCodecTolerance));
    // Turned upright, 144 x 72 becomes 72 x 144, which fits the square at half size: 36 pixels
    // wide, from 18 to 54. The samples at 26 and 46 lie on either side of the middle column, 36.
    EXPECT_EQ(frame.boundsWhere([](Rgba pixel) { return pixel.r + pixel.g + pixel.b > 100; }), (Box{18, 0, 54, 72}));
}

TEST(MediaInfo, DescribesAndReadsAStillUprightByItsExifAngle) {
    const std::string path = quarterTurnedJpeg(Picture::quadrants(32, 64), "probed.jpg");
    // The stored 32 x 64 is reported as already turned, 64 x 32, together with the angle. A caller
    // must not swap the sides again.
    const auto isUpright = [](const QZVideoInfo& video) {
        return std::tuple(video.width, video.height, video.rotation) == std::tuple(64, 32, 90);
    };
    QZVideoInfo video{};
    ASSERT_GT(QZGetMediaInfo(path.c_str(), nullptr, nullptr, &video), 0);
    EXPECT_TRUE(isUpright(video)) << video.width << "x" << video.height << " " << video.rotation;
    for (int time = 0; time < 2; ++time) {  // probed, then cached
        // Cleared in each round, so the cached answer has to fill in the size and the angle
        // itself.
        video = {};
        ASSERT_OK(QZGetMediaInfoLite(path.c_str(), nullptr, nullptr, &video));
        EXPECT_TRUE(isUpright(video)) << video.width << "x" << video.height << " " << video.rotation;
    }

    QZMediaReader* reader = QZMediaSnapshotOpen(path.c_str());
    ASSERT_TRUE(reader);
    video = {};
    EXPECT_OK(QZMediaSnapshotGetInfo(reader, nullptr, &video));
    EXPECT_TRUE(isUpright(video)) << video.width << "x" << video.height << " " << video.rotation;
    // The buffer has the upright size. The reader turns the picture before scaling, so asking for
    // 64 x 32 gives quadrants that are not squeezed.
    std::vector<uint8_t> bytes(64 * 32 * sizeof(Rgba));
    ASSERT_GT(QZMediaSnapshotBGRA(reader, QZ_SNAPSHOT_EXACT, 0, 64, 32, bytes.data()), 0);
    EXPECT_THAT(Picture::fromBgra(bytes.data(), 64, 32), HasQuadrants(kBlue, kRed, kYellow, kGreen, kCodecTolerance));
    ASSERT_OK(QZMediaSnapshot(reader, QZ_SNAPSHOT_EXACT, 0, 64, 32, scratchPath("upright.bmp").c_str()));
    EXPECT_THAT(Picture::load(scratchPath("upright.bmp")), HasQuadrants(kBlue, kRed, kYellow, kGreen, kCodecTolerance));
    EXPECT_OK(QZMediaSnapshotClose(reader));
    EXPECT_LE(QZMediaSnapshotBGRA(reader, QZ_SNAPSHOT_EXACT, 0, 64, 32, bytes.data()), 0) << "closed";
}

TEST(MediaInfo, AReaderAndAProjectShowAStillOfEachFormatAsItsExifOrientationAsks) {
    // Stored red, green over blue, yellow; the even orientations up to 4 and the odd ones from 5 are mirrored.
    const struct {
        char orientation;
        // The angle reported by the probe. It does not tell a mirrored orientation from a plain
        // one: 5 and 6 both give 90, and only the colours below separate them.
        int rotation;
        Rgba topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {1, 0, kRed, kGreen, kBlue, kYellow},   {2, 0, kGreen, kRed, kYellow, kBlue},
        {3, 180, kYellow, kBlue, kGreen, kRed}, {4, 180, kBlue, kYellow, kRed, kGreen},
        {5, 90, kRed, kBlue, kGreen, kYellow},  {6, 90, kBlue, kRed, kYellow, kGreen},
        {7, 270, kYellow, kGreen, kBlue, kRed}, {8, 270, kGreen, kYellow, kRed, kBlue},
    };
    for (const char* format : {".jpg", ".png", ".webp"}) {
        for (const auto& c : cases) {
            // As a char the orientation would be printed as a control character.
            SCOPED_TRACE(testing::Message() << format << " orientation " << int{c.orientation});
            const std::string path = orientedStill(Picture::quadrants(32, 64),
                                                   "oriented" + std::to_string(c.orientation) + format, c.orientation);
            // Turns by 90 and 270 swap the sides, so 32 x 64 becomes 64 x 32. At 0 and 180 they
            // stay.
            const bool quarterTurned = c.rotation % 180 != 0;
            const int width = quarterTurned ? 64 : 32;
            const int height = quarterTurned ? 32 : 64;
            const auto upright = std::tuple(width, height, c.rotation);
            QZVideoInfo video{};
            ASSERT_GT(QZGetMediaInfo(path.c_str(), nullptr, nullptr, &video), 0);
            EXPECT_EQ(std::tuple(video.width, video.height, video.rotation), upright);
            video = {};
            ASSERT_OK(QZGetMediaInfoLite(path.c_str(), nullptr, nullptr, &video));
            EXPECT_EQ(std::tuple(video.width, video.height, video.rotation), upright);

            QZMediaReader* reader = QZMediaSnapshotOpen(path.c_str());
            ASSERT_TRUE(reader);
            std::vector<uint8_t> bytes(sizeof(Rgba) * width * height);
            ASSERT_GT(QZMediaSnapshotBGRA(reader, QZ_SNAPSHOT_EXACT, 0, width, height, bytes.data()), 0);
            EXPECT_OK(QZMediaSnapshotClose(reader));
            const auto shown = HasQuadrants(c.topLeft, c.topRight, c.bottomLeft, c.bottomRight, kCodecTolerance);
            EXPECT_THAT(Picture::fromBgra(bytes.data(), width, height), shown);

            // The frame has exactly the upright size, so there are no bars and the picture's
            // quadrants are the frame's.
            TestProject project(width, height);
            project.add(path);
            EXPECT_THAT(project.snapshot(), shown);
        }
    }
}

TEST(MediaInfo, AStillWithADamagedExifChunkStandsAsStoredOrIsRefused) {
    const Picture stored = Picture::quadrants(32, 64);
    const std::string png = *readFile(stored.save(scratchPath("plain.png")));
    const std::string webp =
        *readFile(makeWithFfmpeg("plain.webp", "-i '" + scratchPath("plain.png") + "' -c:v libwebp -lossless 1"));
    std::string overlong = withExifInPng(png, exifOrientation(6));
    // Offset 33 follows the 8 bytes of PNG signature and the 25 of the IHDR chunk, so this
    // overwrites the length of the next chunk. It now claims far more bytes than the file has.
    overlong.replace(33, 4, "\xFF\xFF\xFF\xF0");
    const struct {
        const char* name;
        std::string bytes;
        // True where just the content of the EXIF block is bad: the picture then stands as stored.
        // False where the file's own structure is broken, by a length beyond its end or by being
        // cut short.
        bool readable;
    } cases[] = {
        {"not-tiff.png", withExifInPng(png, "not a TIFF structure at all"), true},
        {"empty.webp", withExifInWebp(webp, "", stored), true},
        {"overlong.png", overlong, false},
        {"cut.webp", withExifInWebp(webp, exifOrientation(6), stored).substr(0, webp.size() + 30), false},
    };
    for (const auto& [name, bytes, readable] : cases) {
        SCOPED_TRACE(name);
        const std::string path = scratchFile(name, bytes);
        QZVideoInfo video{};
        const int32_t probed = QZGetMediaInfo(path.c_str(), nullptr, nullptr, &video);
        if (!readable) {
            EXPECT_LE(probed, 0);
            continue;
        }
        ASSERT_GT(probed, 0);
        // The stored size and an angle of 0. A block that cannot be read must not leave a guessed
        // turn behind.
        EXPECT_EQ(std::tuple(video.width, video.height, video.rotation), std::tuple(32, 64, 0));
        TestProject project(32, 64);
        project.add(path);
        EXPECT_THAT(project.snapshot(), HasQuadrants(kRed, kGreen, kBlue, kYellow, kCodecTolerance));
    }
}

// What a new project and the probe show of a path once another picture has been written there.
struct ShownAfterRewrite {
    Rgba color;
    int width;
};

// The path must hold a red picture of 64 x 64 on entry. It is first shown and probed, so that
// whatever the engine remembers of a file is filled before the rewrite; only then can the second
// half tell whether the old picture is still being served.
ShownAfterRewrite showAfterRewrite(const std::string& path, const std::function<void()>& rewrite) {
    {
        // This project is gone before the rewrite, so what the second one shows cannot come from a
        // project that is still open.
        TestProject before(64, 64);
        before.add(path);
        EXPECT_THAT(before.snapshot().at(32, 32), IsColor(kRed, kCodecTolerance));
    }
    QZVideoInfo video{};
    EXPECT_OK(QZGetMediaInfoLite(path.c_str(), nullptr, nullptr, &video));
    EXPECT_EQ(video.width, 64);
    rewrite();
    TestProject after(64, 64);
    after.add(path);
    video = {};
    EXPECT_OK(QZGetMediaInfoLite(path.c_str(), nullptr, nullptr, &video));
    return {after.snapshot().at(32, 32), video.width};
}

TEST(Media, AStillWrittenAgainAtItsPathIsReadAgain) {
    const struct {
        const char* name;
        Picture second;
    } cases[] = {
        {"same-size.png", Picture(64, 64, kBlue)},
        {"larger.png", Picture(96, 96, kGreen)},
        {"photo.jpg", Picture(64, 64, kBlue)},
    };
    for (const auto& [name, second] : cases) {
        SCOPED_TRACE(name);
        const std::string path = Picture(64, 64, kRed).save(scratchPath(name));
        const ShownAfterRewrite shown = showAfterRewrite(path, [&] { second.save(path); });
        EXPECT_THAT(shown.color, IsColor(second.at(0, 0), kCodecTolerance));
        EXPECT_EQ(shown.width, second.width);
    }
}

TEST(Media, AStillWrittenOverInPlaceWithinTheSameSecondIsReadAgain) {
    // Same inode, same size and the same second: only the nanoseconds of its time tell the files apart.
    const std::string path = Picture(64, 64, kRed).save(scratchPath("in-place.bmp"));
    // BMP pixels are not compressed, so the red and the blue file have the same number of bytes.
    const auto second = *readFile(Picture(64, 64, kBlue).save(scratchPath("blue.bmp")));
    const auto sameSecond = std::chrono::floor<std::chrono::seconds>(std::filesystem::last_write_time(path));
    // Puts the first file at the very start of a second, so the later time, half a second on,
    // still falls within it.
    std::filesystem::last_write_time(path, sameSecond);
    const ShownAfterRewrite shown = showAfterRewrite(path, [&] {
        // Opening for both reading and writing keeps the file and its length and writes over its
        // bytes. The stream is temporary and closes at the end of this statement; if it closed
        // later, its last write could change the time set on the next line.
        std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out).write(second.data(), second.size());
        std::filesystem::last_write_time(path, sameSecond + std::chrono::milliseconds(500));
    });
    EXPECT_THAT(shown.color, IsColor(kBlue));
}

TEST(Media, AStillThatAProjectSavedOverIsShownAsSaved) {
    const std::string path = Picture(64, 64, kRed).save(scratchPath("own.png"));
    TestProject project(128, 72);
    project.add(path);
    // The square picture is 72 wide in this frame, from 28 to 100, so column 4 is in the clear
    // bar. The bar is part of what gets saved next.
    ASSERT_THAT(project.snapshot().at(4, 36), IsColor(kClear));
    ASSERT_EQ(QZGetSnapShot2(project, 0, 128, 72, path.c_str()), QZ_OK);

    QZVideoInfo video{};
    ASSERT_OK(QZGetMediaInfoLite(path.c_str(), nullptr, nullptr, &video));
    EXPECT_EQ(std::pair(video.width, video.height), std::pair(128, 72));
    // The saved frame, with the bars beside the picture, fitted into a square between bars of its own.
    TestProject square(64, 64);
    square.add(path);
    const Picture frame = square.snapshot();
    // Fitted into 64 x 64, the saved frame takes rows 14 to 50, so row 4 is a new bar. Its own
    // left bar shrinks from 28 to 14 columns, which covers column 4. A red pixel there would mean
    // that the old square picture was shown.
    EXPECT_THAT(frame.at(32, 4), IsColor(kClear));
    EXPECT_THAT(frame.at(4, 32), IsColor(kClear));
    EXPECT_THAT(frame.at(32, 32), IsColor(kRed));
}

// The ways in which a host puts another picture at a still's path: written over, turned by its EXIF block alone as
// a viewer's "rotate" does, and renamed over it.
struct Replacement {
    const char* name;
    // Writes the first picture, which fills the frame, and returns its path. It can be called
    // again to put that picture back.
    std::function<std::string()> first;
    // Gets the path that the first function returned. The turned variant ignores it and writes to
    // the same name again.
    std::function<void(const std::string&)> replace;
    Box shown;  // in a 128 x 72 frame, afterwards
};

// The functions capture by value because they are called after the local pictures are gone. The
// narrow picture is 36 wide and centred, from 46 to 82. The turned one becomes 72 x 128 and fits
// the height at 72 / 128 x 72 = 40.5 columns, about 44 to 84.
std::vector<Replacement> replacements() {
    const Picture wide = Picture(128, 72, kGrey).fill({64, 0, 128, 72}, kRed);
    const Picture narrow = Picture(36, 72, kGreen).fill({0, 36, 36, 72}, kBlue);
    return {
        {"another shape written over",
         [=] { return wide.save(scratchPath("reshaped.png")); },
         [=](const std::string& path) { narrow.save(path); },
         {46, 0, 82, 72}},
        {"turned in place",
         [=] { return orientedStill(Picture::quadrants(128, 72), "turned-in-place.jpg", 1); },
         [](const std::string&) { orientedStill(Picture::quadrants(128, 72), "turned-in-place.jpg", 6); },
         {44, 0, 84, 72}},
        {"another shape renamed over",
         [=] { return wide.save(scratchPath("renamed.png")); },
         [=](const std::string& path) { std::filesystem::rename(narrow.save(scratchPath("renamed-new.png")), path); },
         {46, 0, 82, 72}},
    };
}

// A picture-editing handle of the frame's shape that shows one still.
class EditedPicture {
public:
    explicit EditedPicture(const std::string& path) {
        EXPECT_OK(PESetDisplayRatio(picture_, 16.0f / 9));
        QZScene* scene = PECreateScene();
        EXPECT_TRUE(PESceneAddImage(scene, path.c_str()));
        EXPECT_OK(PEAddScene(picture_, scene));
    }
    // The destructor destroys the handle, so a copy would destroy it a second time.
    EditedPicture(const EditedPicture&) = delete;
    EditedPicture& operator=(const EditedPicture&) = delete;
    ~EditedPicture() { EXPECT_OK(PEVirtualImageDestory(picture_)); }

    // The size is fixed at 128 x 72, the 16:9 shape set in the constructor, and the pixels arrive
    // as BGRA.
    Picture snapshot() const {
        std::vector<uint8_t> pixels(sizeof(Rgba) * 128 * 72);
        EXPECT_OK(PEGetSnapShot(picture_, 128, 72, pixels.data()));
        return Picture::fromBgra(pixels.data(), 128, 72);
    }

private:
    PEPicture* picture_ = PEVirtualImageCreate();
};

// Neither the clear bars of a project nor the black of a picture-editing backdrop or of a file's bars.
bool isLit(Rgba pixel) {
    // Compared with the sum of three channels, so noise of up to 20 in each still counts as dark.
    constexpr int kDarkest = 60;
    return pixel.r + pixel.g + pixel.b > kDarkest;
}

TEST(Media, AProjectShowsAStillReplacedByAnotherShapeAsANewProjectWould) {
    for (const Replacement& replacement : replacements()) {
        SCOPED_TRACE(replacement.name);
        const std::string path = replacement.first();
        TestProject old;
        old.add(path);
        // This snapshot makes the project read the first picture. Without it the replaced file
        // would be the first that the project ever sees, and nothing old could be left over.
        ASSERT_EQ(old.snapshot().boundsWhere(isLit), (Box{0, 0, 128, 72}));
        TestProject previewed;
        previewed.add(path);
        previewed.startPreview();
        ASSERT_EQ(previewed.snapshot().boundsWhere(isLit), (Box{0, 0, 128, 72}));
        const EditedPicture edited(path);
        ASSERT_EQ(edited.snapshot().boundsWhere(isLit), (Box{0, 0, 128, 72}));
        replacement.replace(path);

        TestProject fresh;
        fresh.add(path);
        const Picture expected = fresh.snapshot();
        // Checks the yardstick itself first, because the comparisons below would also hold if old
        // and new projects were wrong in the same way.
        ASSERT_EQ(expected.boundsWhere(isLit), replacement.shown);
        // Drawn three times, so neither a first frame that is late nor a later one that falls back
        // to the old box goes unnoticed.
        for (int time = 0; time < 3; ++time) EXPECT_LE(distance(old.snapshot(), expected), kCodecTolerance);
        EXPECT_LE(distance(previewed.snapshot(), expected), kCodecTolerance) << "previewed";
        // Compared with a new editing handle and not with the project, whose bars are clear where
        // the backdrop here is black.
        EXPECT_LE(distance(edited.snapshot(), EditedPicture(path).snapshot()), kCodecTolerance) << "edited";
        // The export has to find the new box too, from its first frame on.
        const std::vector<Picture> frames = old.exportFrames();
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.front().boundsWhere(isLit), replacement.shown);
    }
}

// What a host's off-screen preview shows: its newest frame, and the frame that each seek asking for notice delivered.
struct PreviewFrames {
    // The callbacks write while the test waits and reads, so the members shared between them are
    // locked or atomic.
    Synchronized<Picture> newest;
    std::atomic<int> count = 0;
    Synchronized<std::vector<Picture>> seeks;

    static int32_t onFrame(int32_t, int32_t width, int32_t height, uint8_t* pixels, void* user) {
        auto& self = *static_cast<PreviewFrames*>(user);
        // The frame is stored before the count goes up. Whoever sees the higher count therefore
        // gets this frame or a newer one.
        self.newest.exchange(Picture::fromRgba(pixels, width, height));
        return ++self.count;
    }
    static void onMessage(int32_t type, int32_t, void* user) {
        auto& self = *static_cast<PreviewFrames*>(user);
        // The message carries no pixels, so the newest frame at that moment is kept as the result
        // of the seek. This relies on the frame arriving before the message.
        if (type == QZ_MESSAGE_SEEK_DONE) self.seeks.with([&](auto& seeks) { seeks.push_back(self.newest.get()); });
    }

    // Counts the finished seeks beforehand and waits for one more, so that the result of an
    // earlier seek is not taken for this one.
    Picture afterSeek(QZProject* project) {
        const size_t before = seeks.get().size();
        EXPECT_OK(QZPreviewSeek2(project, seconds(0.5), 1));
        EXPECT_TRUE(eventually([&] { return seeks.get().size() > before; }));
        return seeks.get().back();
    }
    Picture after(const std::function<int32_t()>& call) {
        // Must be read before the call. A frame delivered during the call would otherwise be
        // counted already, and the wait would look for another that may not come.
        const int before = count;
        EXPECT_OK(call());
        EXPECT_TRUE(eventually([&] { return count > before; }));
        return newest.get();
    }
};

// The engine reads a replaced still's pixels by itself, but the box they fill is the project's to give; each frame
// that the host asks of a preview, by a seek, a refresh or playing on, has it.
TEST(Media, APreviewShowsAReplacedStillInItsNewBoxAtTheNextFrameThatTheHostAsksFor) {
    constexpr Box kWhole{0, 0, 128, 72};
    for (const Replacement& replacement : replacements()) {
        SCOPED_TRACE(replacement.name);
        const std::string path = replacement.first();
        // Declared before the project and so destroyed after it, because the project's callbacks
        // hold a pointer to it.
        PreviewFrames frames;
        TestProject project;
        project.add(path);
        ASSERT_OK(QZSetMessageNotifyCB(project, PreviewFrames::onMessage, &frames));
        ASSERT_OK(QZSetDrawVideoFrameCallback2(project, PreviewFrames::onFrame, &frames));
        project.startPreview();
        ASSERT_EQ(frames.afterSeek(project).boundsWhere(isLit), kWhole);

        replacement.replace(path);
        TestProject fresh;
        fresh.add(path);
        const Picture refreshed = frames.after([&] { return QZPreviewRefresh(project); });
        EXPECT_EQ(refreshed.boundsWhere(isLit), replacement.shown) << "refresh";
        EXPECT_LE(distance(refreshed, fresh.snapshot()), kCodecTolerance) << "refresh";

        // Writes the first picture again. The seek is thus tested in the other direction, from the
        // narrow box back to the whole frame.
        replacement.first();
        EXPECT_EQ(frames.afterSeek(project).boundsWhere(isLit), kWhole) << "seek";

        // The still changes while the preview is paused, so the new box has to come with playing
        // on.
        ASSERT_OK(QZPreview(project));
        ASSERT_OK(QZPreviewPause(project));
        replacement.replace(path);
        ASSERT_OK(QZPreviewConintue(project));
        // Waits for the box and not for one more frame, as frames drawn earlier may still be on
        // their way while it plays.
        EXPECT_TRUE(eventually([&] { return frames.newest.get().boundsWhere(isLit) == replacement.shown; }))
            << "playing on";
    }
}

TEST(Media, ClipsAnOversizedPictureAtItsOwnSize) {
    TestProject project;
    QZMedia* media = project.add(Picture::quadrants(3840, 2160)).media;
    // The clip starts at 0.55, inside the yellow quadrant that begins at 0.5. If the fractions
    // were applied to some other size than the picture's own, another colour would come into view.
    QZRect lowerRight{0.55f, 0.55f, 1, 1};
    QZSetMediaClip(media, &lowerRight);
    EXPECT_THAT(project.snapshot(), HasQuadrants(kYellow, kYellow, kYellow, kYellow));
}

TEST(Media, ShowsPushedPicturesOfEachType) {
    const Picture picture = Picture::quadrants(128, 72);
    // NV12 needs one and a half bytes a pixel: a full plane of brightness and half as much colour.
    // 128 throughout is a mid grey without colour.
    std::vector<uint8_t> greyNv12(128 * 72 * 3 / 2, 128);
    const auto* rgba = reinterpret_cast<const uint8_t*>(picture.pixels.data());
    const std::vector<uint8_t> bgra = picture.bgra();
    for (const auto& [type, data] :
         {std::pair{QZ_STREAM_RGBA, rgba}, {QZ_STREAM_BGRA, bgra.data()}, {QZ_STREAM_NV12, greyNv12.data()}}) {
        TestProject project;
        QZScene* scene = project.add(kBlack).scene;
        project.startPreview();
        QZMedia* stream = QZSceneAddStream(scene, 128, 72, type);
        const auto size = static_cast<int32_t>(type == QZ_STREAM_NV12 ? greyNv12.size() : bgra.size());
        // One byte short must be refused, before anything is read past the end of the data. The
        // exact size is accepted right after on the same stream.
        EXPECT_LT(QZPushMediaStreamData(stream, 128, 72, type, data, size - 1), 0);
        EXPECT_OK(QZPushMediaStreamData(stream, 128, 72, type, data, size));
        EXPECT_THAT(project.snapshot(),
                    type == QZ_STREAM_NV12 ? HasQuadrants(kGrey, kGrey, kGrey, kGrey, 4) : HasQuadrants());
    }
}

TEST(Media, SpeedCurveDurations) {
    TestProject project;
    QZMedia* media = project.add(colorClip()).media;
    // Each call hands over a whole curve that replaces the last one. The clip is four seconds long
    // at speed 1.
    const auto durationOf = [&](std::vector<QZSpeedPoint> points) {
        EXPECT_OK(QZSetMediaCurvePoint(media, points.data(), static_cast<int32_t>(points.size())));
        return QZGetMediaCurveDuration(media);
    };
    EXPECT_EQ(durationOf({{0, 1}, {0.5, 1}, {1, 1}}), seconds(4));
    // A single point sets the speed for the whole clip, and 4 / 2 gives two seconds.
    EXPECT_EQ(durationOf({{0.5, 2}}), seconds(2));
    // The second point is too close to the first, and the third too close to the end.
    EXPECT_EQ(durationOf({{0, 0.5}, {0.02, 4}, {0.99, 0.5}}), seconds(8));
    // Speeding up from 1 to 2 gives about 4 / 1.5 = 2.67 seconds if the speed is even over time,
    // or 4 ln 2 = 2.77 if it is even over the clip. The bounds admit both.
    EXPECT_THAT(durationOf({{0, 1}, {1, 2}}), testing::AllOf(testing::Gt(seconds(2.4)), testing::Lt(seconds(2.8))));
    // Without a curve there is no curve duration.
    EXPECT_EQ(durationOf({}), 0);
}

class MediaEdit : public StagedEditTest {
protected:
    // Samples the middle of the frame, with room for the codec, and names the time when a colour
    // is wrong.
    void expectColors(std::initializer_list<std::pair<double, Rgba>> expected) {
        for (const auto& [time, color] : expected) {
            EXPECT_THAT(project.snapshot(time).at(64, 36), IsColor(color, kCodecTolerance)) << "at " << time << " s";
        }
    }

    // A picture-in-picture that covers a white frame.
    QZMedia* addOverWhite(const std::string& path, double end = 1) {
        // The white scene goes in first and lies below, so white at some time means that the media
        // is not showing then.
        project.add(kWhite, 0, end);
        return project.addPictureInPicture(path, {0, 0, 1, 1}, 0, end).media;
    }
};
INSTANTIATE_FOR_EACH_STAGE(MediaEdit);

TEST_P(MediaEdit, CutSpeedTimelineAndRepeat) {
    QZMedia* media = addOverWhite(colorClip(), 10);
    enterStage();
    EXPECT_OK(QZSetMediaCutTime(media, seconds(1), seconds(3)));
    // The cut leaves green and blue, two seconds in all, and repeats: 2.5 is half a second into
    // the second round.
    expectColors({{0.5, kGreen}, {1.5, kBlue}, {2.5, kGreen}});
    EXPECT_OK(QZSetMediaTimeLine(media, seconds(1), 0));
    EXPECT_OK(QZSetMediaPlaySpeed(media, 0.5));
    // At half speed a round lasts four seconds, and it now starts at second 1: green to 3, blue to
    // 5, then green again.
    expectColors({{0.5, kWhite}, {2.5, kGreen}, {3.5, kBlue}, {5.5, kGreen}});
    EXPECT_OK(QZSetMediaRepeat(media, 0));
    // Without repeating, the single round ends at second 5 and the white below shows.
    expectColors({{4.5, kBlue}, {5.5, kWhite}});
}

// Ten seconds at 10 fps, one grey level a second.
std::string countingClip() {
    std::vector<Picture> seconds;
    // Ten levels, 20 to 227 in steps of 23. The loop ends at 250, before an eight-bit level could
    // wrap round.
    for (uint8_t level = 20; level < 250; level += 23) seconds.emplace_back(128, 72, Rgba{level, level, level});
    return makeClip("counting.mp4", seconds);
}

// Has to follow the levels of countingClip: second 6 is 20 + 23 x 6 = 158. Meaningful for seconds
// 0 to 9.
Rgba secondOfTheCount(int second) {
    const auto level = static_cast<uint8_t>(20 + 23 * second);
    return {level, level, level};
}

TEST_P(MediaEdit, SpeedCutAndSpanOfAMainTrackVideoShowTheSameWhenEverTheyAreMade) {
    const auto [scene, media] = project.add(countingClip(), 0, 8);
    enterStage();
    const auto expectSecondsAt = [&](std::initializer_list<std::pair<double, int>> expected) {
        for (const auto& [time, second] : expected) {
            EXPECT_THAT(project.snapshot(time).at(64, 36), IsColor(secondOfTheCount(second), kCodecTolerance))
                << "at " << time << " s";
        }
    };
    const auto expectExportedSecondsAt = [&](size_t frameCount,
                                             std::initializer_list<std::pair<size_t, int>> expected) {
        // Stops the preview before exporting, so a later edit that is meant for the stage has to
        // enter it again.
        QZPreviewStop(project);
        const std::vector<Picture> frames = project.exportFrames();
        ASSERT_EQ(frames.size(), frameCount);
        for (const auto& [index, second] : expected) {
            EXPECT_THAT(frames[index].at(64, 36), IsColor(secondOfTheCount(second), kCodecTolerance)) << index;
        }
    };
    EXPECT_OK(QZSetMediaPlaySpeed(media, 2));
    // At double speed, second 3 shows second 6 of the clip. Second 6 would be 12, which runs past
    // the ten seconds and starts over at 2. Export frame 60 is that same moment at ten frames a
    // second.
    expectSecondsAt({{3, 6}, {6, 2}});
    expectExportedSecondsAt(80, {{60, 2}});

    // The export ended the preview; the cut and the span are edited in the stage again.
    enterStage();
    EXPECT_OK(QZSetMediaCutTime(media, seconds(2), seconds(8)));
    // The cut of six seconds plays in three. Second 1 is 2 + 2 = 4, and second 4 is one second
    // into the next round, so 4 again.
    expectSecondsAt({{1, 4}, {4, 4}});
    EXPECT_OK(QZUpdateSceneTimeline(scene, seconds(1), seconds(7)));
    // The scene now starts at 1, so second 2 is one second in and shows 4. Second 6.5 is 5.5 in,
    // or 2.5 into the second round, which gives 2 + 5 = 7. The end at 7 makes 70 frames.
    expectSecondsAt({{2, 4}, {6.5, 7}});
    expectExportedSecondsAt(70, {{20, 4}, {65, 7}});
}

TEST_P(MediaEdit, SpeedCurveComesAndGoes) {
    QZMedia* media = addOverWhite(colorClip(), 4);
    enterStage();
    // The same speed at both ends, so source time is simply doubled: 0.75 shows 1.5, green, and
    // 1.75 shows 3.5, yellow.
    const QZSpeedPoint twice[] = {{0, 2}, {1, 2}};
    EXPECT_OK(QZSetMediaCurvePoint(media, twice, 2));
    expectColors({{0.75, kGreen}, {1.75, kYellow}});
    EXPECT_OK(QZSetMediaCurvePoint(media, nullptr, 0));
    expectColors({{0.75, kRed}});
}

TEST_P(MediaEdit, Placement) {
    QZMedia* media = project.add(Picture::quadrants(72, 72)).media;
    enterStage();
    // The colour has red in its highest byte, then green and blue: FF, 80, 00. Its lowest byte is
    // 0, yet the bars are solid. They are 28 columns on each side, 56 together.
    EXPECT_OK(QZSetMediaBkColor(media, 0xFF800000));
    EXPECT_EQ(project.snapshot().count({255, 128, 0}), 56 * 72);
    EXPECT_OK(QZSetMediaDisplayMode(media, QZ_DISPLAY_STRETCH));
    EXPECT_OK(QZSetMediaRotateAngle(media, 90));
    EXPECT_THAT(project.snapshot(), HasQuadrants(kBlue, kRed, kYellow, kGreen));
    // The flip acts on the picture as it stands after the turn. Flipping first and turning then
    // would put yellow at the upper left.
    EXPECT_OK(QZSetMediaFlip(media, QZ_FLIP_HORIZONTAL));
    EXPECT_THAT(project.snapshot(), HasQuadrants(kRed, kBlue, kGreen, kYellow));
    // This angle adds to the 90 degrees and the flip already set; it does not replace them.
    EXPECT_OK(QZSetMediaAnimationAngle(media, -180));
    EXPECT_THAT(project.snapshot(), HasQuadrants(kYellow, kGreen, kBlue, kRed));
}

TEST_P(MediaEdit, CroppingATurnedPictureKeepsItsShape) {
    QZMedia* media = project.add(Picture(256, 128, kWhite).fill({112, 48, 144, 80}, kRed)).media;
    enterStage();
    QZSetMediaRotateAngle(media, 270);
    QZSetMediaDisplayMode(media, QZ_DISPLAY_CROP);
    // Turned, the picture is 128 x 256 and covers the frame at its own scale, so the red square
    // stays 32 x 32 around the centre. Scaling by the unturned sides would stretch it.
    EXPECT_EQ(project.snapshot().boundsOf(kRed, 100), (Box{48, 20, 80, 52}));
}

TEST_P(MediaEdit, KeepsItsPlaceInTheStackUntilSentToTheBottom) {
    const auto [scene, lower] = project.add(kRed, 0, 3);
    QZMedia* upper = QZSceneAddMedia(scene, stillFile(Picture(128, 72, kBlue)).c_str());
    enterStage();
    // Giving the lower media an entrance must not lift it above the blue one. Second 2 is after
    // the entrance has ended.
    EXPECT_OK(QZSetMediaCaptionAnimation(lower, QZ_ENTER_GROW));
    expectColors({{2, kBlue}});
    EXPECT_OK(QZSetMediaScenceBottomMost(project, upper));
    expectColors({{2, kRed}});
    // Hiding the red one uncovers the blue, which was moved to the bottom but is still in the
    // scene.
    EXPECT_EQ(QZSetMediaStatus(lower, 0), 0);
    expectColors({{0.5, kBlue}, {2, kBlue}});
}

TEST(Media, AMediaRefusedTheBottomOutsideAScenesGoesOnTop) {
    TestProject project;
    QZScene* scene = project.add(kRed).scene;
    QZMedia* loose = QZSceneCreateMedia(stillFile(Picture(128, 72, kBlue)).c_str());
    // The media belongs to no scene yet. The refused request must not be remembered, so once added
    // it takes the usual place on top.
    EXPECT_ERROR(QZSetMediaScenceBottomMost(project, loose), QZ_ERROR_INVALID);
    ASSERT_OK(QZSceneAddMediaHandle(scene, loose));
    EXPECT_THAT(project.snapshot().at(64, 36), IsColor(kBlue));
}

TEST_P(MediaEdit, HidesAndShows) {
    QZMedia* media = addOverWhite(stillFile(Picture(128, 72, kRed)), 1);
    enterStage();
    EXPECT_GE(QZSetMediaStatus(media, 0), 0);
    expectColors({{0.5, kWhite}});
    EXPECT_GE(QZSetMediaStatus(media, 1), 0);
    expectColors({{0.5, kRed}});
}

TEST_P(MediaEdit, FadesAndFilterText) {
    QZMedia* media = addOverWhite(makeClip("red.mp4", {Picture(128, 72, kRed)}), 4);
    enterStage();
    EXPECT_OK(QZSetMediaViewFadeTime(media, seconds(1), seconds(2)));
    // An unrelated edit after the fade, which must leave the fade as it is.
    EXPECT_OK(QZSetMediaFlip(media, QZ_FLIP_NONE));
    // The fade in is half done at 0.5 and the fade out, from 2 to 4, at 3. Half red over white is
    // 255, 128, 128 both times.
    expectColors({{0.5, {255, 128, 128}}, {1.5, kRed}, {3, {255, 128, 128}}});
    EXPECT_OK(QZSetMediaFFmpegFilter(media, "negate"));
    EXPECT_LT(project.snapshot(1.5).at(64, 36).r, 40);
    EXPECT_OK(QZSetMediaFFmpegFilter(media, nullptr));
    expectColors({{1.5, kRed}});
    // A chain that parses but does not fit this picture is left out, and fails no frame.
    EXPECT_OK(QZSetMediaFFmpegFilter(media, "crop=1000:1000"));
    expectColors({{1.5, kRed}});
    // Four seconds at ten frames a second: the unusable filter costs the export no frame.
    EXPECT_EQ(project.exportFrames().size(), 40U);
}

TEST_P(MediaEdit, MaskImagesAndVideos) {
    QZMedia* media = addOverWhite(stillFile(Picture::quadrants(128, 72)));
    enterStage();
    // White keeps and black removes. The small square is stretched over the whole picture, so its
    // upper half keeps the upper two quadrants.
    EXPECT_OK(QZSetMediaMaskImg(media, stillFile(Picture(32, 32, kBlack).fill({0, 0, 32, 16}, kWhite)).c_str()));
    EXPECT_THAT(project.snapshot(), HasQuadrants(kRed, kGreen, kWhite, kWhite));

    const std::string mask = makeClip("mask.mp4", {Picture(256, 144, kBlack).fill({128, 0, 256, 144}, kWhite)});
    EXPECT_OK(QZSetMediaMaskVideo(media, mask.c_str()));
    // The lower right shows yellow, which the mask image had removed, so the video has taken the
    // image's place.
    EXPECT_THAT(project.snapshot(), HasQuadrants(kWhite, kGreen, kWhite, kYellow, kCodecTolerance));

    QZSetMediaMaskImg(media, nullptr);
    EXPECT_OK(QZSetMediaMaskVideo(media, nullptr));
    EXPECT_THAT(project.snapshot(), HasQuadrants());
    // Sets a mask video again and draws with it, so that the media is deleted while the mask is in
    // use.
    QZSetMediaMaskVideo(media, mask.c_str());
    project.snapshot();
    EXPECT_OK(QZSceneDeleteMedia(media));
    EXPECT_THAT(project.snapshot(), HasQuadrants(kWhite, kWhite, kWhite, kWhite));
}

TEST_P(MediaEdit, AdjustmentBlockIsCopied) {
    QZMedia* media = project.add(kGrey).media;
    enterStage();
    {
        // The second point of the curve lives on the heap and is freed with the block at the end
        // of this scope. The call therefore has to copy the linked points as well as the block
        // itself.
        const auto last = std::make_unique<QZCurvePoint>(QZCurvePoint{1, 1, nullptr});
        const QZCurvePoint first{0, 0, last.get()};
        const QZRgbCurve identity{.red = &first};
        // The curve runs straight from 0 to 1 and changes nothing, and a contrast that is no
        // number must have no effect. What remains is the brightness, which lifts 128 to 192.
        const QZFilterAdjustment block{.bright = 50.9f, .contrast = NAN, .curve = &identity};
        EXPECT_OK(QZSetMediaFilterAdjustment(media, &block));
    }
    // Another edit after the block is gone. A pointer kept into it would be read now or in the
    // snapshot.
    EXPECT_OK(QZSetMediaSharp(media, 0));
    expectColors({{0.5, {192, 192, 192}}});
}

TEST_P(MediaEdit, RegionsShowInTheirTimeAndBelongToTheirList) {
    QZMedia* media = project.add(Picture(128, 72, kBlue).fill({24, 12, 40, 24}, kRed), 1, 7).media;
    enterStage();
    // Covers columns 13 to 51 and rows 7 to 29, and so the whole red patch of 16 x 12 pixels.
    const QZRect upperLeft{0.1f, 0.1f, 0.4f, 0.4f};
    QZDeLogo* deLogo = QZMediaAddDeLogo(media, &upperLeft);
    // The times count from the scene, which starts at 1, so the patch is hidden from 2 to 3 on the
    // project's timeline.
    EXPECT_OK(QZMediaUpdateDeLogoTime(media, deLogo, seconds(1), seconds(2)));
    EXPECT_EQ(project.snapshot(1.5).count(kRed), 16 * 12);
    EXPECT_EQ(project.snapshot(2.5).count(kRed), 0);
    // The handle is real but belongs to the other list, and each kind is looked up in its own. The
    // next lines expect the same refusal for a handle already deleted.
    EXPECT_ERROR(QZMediaDeleteMosaic(media, reinterpret_cast<QZMosaic*>(deLogo)), QZ_ERROR_INVALID);
    EXPECT_OK(QZMediaDeleteDeLogo(media, deLogo));
    EXPECT_ERROR(QZMediaUpdateDeLogo(media, deLogo, &upperLeft), QZ_ERROR_INVALID);

    QZMediaAddDeLogo(media, &upperLeft);
    EXPECT_OK(QZMediaClearDeLogo(media));

    QZZoom* zoom = QZMediaAddZoom(media, seconds(3), 0, &upperLeft);
    EXPECT_EQ(project.snapshot(2.5).count(kRed), 16 * 12);
    // From second 4 on, the rectangle of 0.3 x 0.3 fills the frame, which enlarges the patch about
    // 11 times. Eight times leaves room for blurred edges.
    EXPECT_GT(project.snapshot(5).count(kRed), 8 * 16 * 12);
    // The last value is a length and not an end: the zoom runs from 2 to 3.5 on the timeline, so
    // 2.75 is inside. As an end, 1.5 would have stopped it at 2.5.
    EXPECT_OK(QZMediaUpdateZoom(media, zoom, &upperLeft, seconds(1), seconds(1.5)));
    EXPECT_GT(project.snapshot(2.75).count(kRed), 8 * 16 * 12);
    EXPECT_EQ(project.snapshot(5).count(kRed), 16 * 12);

    QZMediaAddZoom(media, seconds(3), 0, &upperLeft);
    // The zoom added just before starts at second 4, so 2.75 is plain once the first one is gone.
    EXPECT_OK(QZMediaDeleteZoom(media, zoom));
    EXPECT_EQ(project.snapshot(2.75).count(kRed), 16 * 12);
    EXPECT_OK(QZMediaClearZoom(media));
    EXPECT_EQ(project.snapshot(5).count(kRed), 16 * 12);
}

TEST_P(MediaEdit, AMosaicPixelatesItsRectangleInItsTime) {
    Picture ramp(128, 72);
    // The level is twice the column, 254 at most, so neighbouring columns differ everywhere unless
    // something evens them out.
    for (int x = 0; x < ramp.width; ++x) ramp.fill({x, 0, x + 1, ramp.height}, {static_cast<uint8_t>(2 * x), 0, 0});
    QZMedia* media = project.add(ramp, 1, 4).media;
    enterStage();
    // Within one block of 40 pixels the ramp's colour stays the same.
    const auto isFlatAt = [&](double time, int y) {
        const Picture frame = project.snapshot(time);
        // Both columns lie in the block from 40 to 80. Without the mosaic they are 30 levels
        // apart.
        return distance(frame.at(45, y), frame.at(60, y)) <= 2;
    };
    const QZRect top{0, 0, 1, 0.5f};
    QZMosaic* mosaic = QZMediaAddMosaic(media, &top);
    EXPECT_TRUE(isFlatAt(1.5, 10));
    EXPECT_FALSE(isFlatAt(1.5, 60));

    const QZRect bottom{0, 0.5f, 1, 1};
    EXPECT_OK(QZMediaUpdateMosaic(media, mosaic, &bottom));
    // From 2 to 3 on the timeline, as the scene starts at 1. At 1.5 the lower half is therefore a
    // plain ramp again.
    EXPECT_OK(QZMediaUpdateMosaicTime(media, mosaic, seconds(1), seconds(2)));
    EXPECT_FALSE(isFlatAt(1.5, 60));
    EXPECT_TRUE(isFlatAt(2.5, 60));
    EXPECT_FALSE(isFlatAt(2.5, 10));
    EXPECT_OK(QZMediaClearMosaic(media));
    EXPECT_FALSE(isFlatAt(2.5, 60));
}

TEST(Media, EachEntranceIsHalfWayAtHalfItsTime) {
    constexpr Box kTarget{32, 16, 96, 48};
    // Half way, each edge is the mean of start and end. From the right the left edge goes from 128
    // to 32 and stands at 80, cut off at the frame. Shrinking starts at twice the size and is at
    // one and a half. A spin is at 180 degrees, which covers the target itself.
    const std::pair<int32_t, Box> cases[] = {
        {QZ_ENTER_FROM_RIGHT, {80, 16, 128, 48}},
        {QZ_ENTER_FROM_LEFT, {0, 16, 48, 48}},
        {QZ_ENTER_FROM_BOTTOM, {32, 40, 96, 64}},
        {QZ_ENTER_FROM_TOP, {32, 0, 96, 24}},
        {QZ_ENTER_WIPE_FROM_LEFT, {32, 16, 64, 48}},
        {QZ_ENTER_GROW, {47, 23, 81, 41}},
        {QZ_ENTER_SHRINK, {16, 8, 112, 56}},
        {QZ_ENTER_SPIN, kTarget},
        {QZ_ENTER_SPIN_BACK, kTarget},
        {QZ_ENTER_WIPE_FROM_TOP, {32, 16, 96, 32}},
        {QZ_ENTER_WIPE_FROM_RIGHT, {64, 16, 96, 48}},
        {QZ_ENTER_WIPE_FROM_BOTTOM, {32, 32, 96, 48}},
        {QZ_ENTER_WIPE_FROM_CENTER_COLUMN, {48, 16, 80, 48}},
        {QZ_ENTER_WIPE_FROM_CENTER_ROW, {32, 24, 96, 40}},
        {QZ_ENTER_SLIDE_OUT_OF_LEFT, {32, 16, 64, 48}},
        {QZ_ENTER_SLIDE_OUT_OF_RIGHT, {64, 16, 96, 48}},
        {QZ_ENTER_SLIDE_OUT_OF_TOP, {32, 16, 96, 32}},
        {QZ_ENTER_RISE_MIRRORED, {32, 16, 96, 56}},
    };
    TestProject project(128, 64);
    project.add(kWhite, 0, 4);
    QZMedia* media =
        project.addPictureInPicture(stillFile(Picture::quadrants(64, 32)), {0.25f, 0.25f, 0.75f, 0.75f}, 0, 4).media;
    // The media starts at second 1, so the three probes below fall before it, in the middle of its
    // one-second entrance, and after it.
    QZSetMediaTimeLine(media, seconds(1), 0);
    const auto covered = [&](double time) {
        // None of the picture's four colours is near white, so whatever is not white belongs to
        // the media.
        return project.snapshot(time).boundsWhere([](Rgba pixel) { return distance(pixel, kWhite) > 30; });
    };
    // Allows a pixel either way for edges that fall between pixels.
    const auto near = [](Box box) {
        const auto edge = [](int value) { return testing::AllOf(testing::Ge(value - 1), testing::Le(value + 1)); };
        return FieldsAre(edge(box.left), edge(box.top), edge(box.right), edge(box.bottom));
    };
    for (const auto& [kind, halfWay] : cases) {
        SCOPED_TRACE(kind);
        ASSERT_OK(QZSetMediaCaptionAnimation(media, kind));
        EXPECT_TRUE(covered(0.5).empty());
        EXPECT_THAT(covered(1.5), near(halfWay));
        EXPECT_EQ(covered(2.5), kTarget);
    }

    // With two seconds, 1.5 is a quarter of the way. At half way both spins are upside down and
    // look the same; at 90 degrees the direction shows. The turned picture covers columns 48 to
    // 80, and 56, 16 is in its upper left.
    QZSetMediaCaptionAnimationTime(media, seconds(2));
    for (const auto& [kind, upperLeft] : {std::pair{QZ_ENTER_SPIN, kBlue}, {QZ_ENTER_SPIN_BACK, kGreen}}) {
        QZSetMediaCaptionAnimation(media, kind);
        EXPECT_THAT(project.snapshot(1.5).at(56, 16), IsColor(upperLeft));
    }
}

TEST(Media, HostDrawsOnItsPixelsAndReadsThemBack) {
    TestProject project;
    QZMedia* media = project.add(makeClip("clip.mp4", {Picture::quadrants(128, 72)})).media;
    std::vector<uint8_t> pixels(32 * 18 * 4);
    // No frame has been drawn yet, so the media has no pixels to hand out.
    EXPECT_ERROR(QZGetMediaSnapshot(media, 32, 18, pixels.data()), QZ_ERROR_INVALID);

    const auto whitenTop = [](void*, int32_t width, int32_t height, int32_t, uint8_t* bgra, int64_t) {
        // Two bytes a pixel over the whole size is half of the four-byte pixels, the upper rows.
        // White is the same in any channel order.
        std::memset(bgra, 0xFF, static_cast<size_t>(width) * height * 2);
    };
    EXPECT_OK(QZSetMediaUserDraw(media, whitenTop, nullptr));
    EXPECT_THAT(project.snapshot(), HasQuadrants(kWhite, kWhite, kBlue, kYellow, kCodecTolerance));
    EXPECT_OK(QZGetMediaSnapshot(media, 32, 18, pixels.data()));
    // The media's own snapshot shows the video as it was before the host drew on it, although the
    // frame above has the white.
    EXPECT_THAT(Picture::fromBgra(pixels.data(), 32, 18), HasQuadrants(kRed, kGreen, kBlue, kYellow, kCodecTolerance));
}

}  // namespace
}  // namespace tervyn::test
