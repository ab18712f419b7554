// The right frame for every time, in the right colours, from every kind of file.
#include <filesystem>
#include <random>

#include "platform/files.h"
#include "tests/engine/test_slide.h"

namespace tervyn::test {
namespace {

// Each clip is asked for its frames in three orders: forwards at the exact start of each frame,
// backwards in steps of three at the last millisecond, and at random. An ASSERT that fails in a
// loop leaves the whole test, so the formats further down the list go unchecked until the first
// bad one is right.
TEST(Decoding, GivesTheFrameOfTheTimeInAnyOrder) {
    const std::string withBFrames = kWithBFrames;
    const std::pair<std::string, std::string> files[] = {
        {"b-frames.mp4", withBFrames},
        {"open-gop.mp4", "-c:v libx264 -bf 3 -g 30 -x264-params open-gop=1:b-adapt=0:scenecut=0"},
        {"late-start.mp4", withBFrames + " -output_ts_offset 3.7"},
        {"late-start.mkv", withBFrames + " -output_ts_offset 3.7"},
        {"late-start.ts", withBFrames},
        {"hevc.mp4", "-c:v libx265 -x265-params log-level=none:keyint=30"},
        {"vp9.webm", "-c:v libvpx-vp9 -cpu-used 8 -g 30"},
        {"hevc.ts", "-c:v libx265 -x265-params log-level=none:keyint=30"},
        {"mpeg4.avi", "-c:v mpeg4 -q:v 2"},
        {"mpeg4-b-frames.avi", "-c:v mpeg4 -q:v 2 -bf 2"},
        {"h264-b-frames.avi", withBFrames},
        {"bare.m2v", "-q:v 2 -bf 2"},
        {"program.mpg", "-c:v mpeg2video -q:v 2 -f mpeg"},
        {"program-b-frames.vob", "-c:v mpeg2video -q:v 2 -bf 2 -f vob"},
        {"bare.h264", withBFrames},
        {"animated.gif", ""},
        {"animated.apng", ""},
        {"animated.webp", "-c:v libwebp_anim -lossless 1 -compression_level 0"},
    };
    // With a key frame at least every 30 frames, as several entries ask, 130 frames make four full
    // groups and a short one, so the walks below cross group borders and reach a group that ends
    // early.
    constexpr int kFrames = 130;
    for (const auto& [name, arguments] : files) {
        SCOPED_TRACE(name);
        const std::string path = makeNumberedClip(name, kFrames, arguments);
        int64_t duration = 0;
        ASSERT_EQ(apiGetMediaInfo(path.c_str(), &duration, nullptr, nullptr), kOk);
        // The length counts from the first frame, not from time zero. The clips offset by 3.7 s
        // must therefore still report 130 * 40 ms = 5.2 s and not 8.9 s.
        EXPECT_NEAR(duration, kFrames * kFrame, kMs);

        TestSlide slide;
        slide.addClip(path, 0, kFrames * kFrame);
        for (int i = 0; i < kFrames; ++i) ASSERT_EQ(slide.numberAt(i * kFrame), i);
        // One millisecond before the next frame, frame i is still due. A reader that rounds to the
        // nearest frame passes the forward walk above but gives i + 1 here. Going back by three
        // also makes each request a step against the decoding order, down to frame 0.
        for (int i = kFrames - 1; i >= 0; i -= 3) ASSERT_EQ(slide.numberAt(i * kFrame + kFrame - kMs), i);
        // The fixed seed gives the same jumps on each run, so a failure can be repeated.
        std::mt19937 random(1);
        for (int round = 0; round < 40; ++round) {
            const int i = static_cast<int>(random() % kFrames);
            // Even rounds ask for the exact start of a frame, odd rounds for 20 ms later, its
            // middle.
            ASSERT_EQ(slide.numberAt(i * kFrame + kFrame / 2 * (round % 2)), i);
        }
    }
}

// The filter keeps frames 0 to 9 and then those from 60 on that divide by 7: 63, 70, 77, 84, 91
// and 98. The gaps must be filled by the last kept frame, so times 40 and 62 both show 9, and 76
// shows 70 although 77 is nearer.
TEST(Decoding, HoldsEachFrameOfAVariableRateUntilTheNext) {
    const std::string kept = " -vf \"select='lt(n,10)+gte(n,60)*not(mod(n,7))'\" -vsync vfr";
    TestSlide slide;
    slide.addClip(makeNumberedClip("variable.mp4", 100, kWithBFrames + kept), 0, 4 * kSec);
    // The pairs are out of order on purpose of the lookup: after 76 comes 9, so the reader has to
    // go back over the long gap as well as hold a frame across it.
    for (const auto& [frame, shown] : {std::pair{40, 9}, {5, 5}, {62, 9}, {63, 63}, {76, 70}, {9, 9}, {99, 98}}) {
        EXPECT_EQ(slide.numberAt(frame * kFrame), shown);
    }
}

// A transport stream can be joined byte by byte, which gives one file whose picture size changes
// midway. The second part carries later time stamps so that it follows the first second rather
// than overlapping it.
TEST(Decoding, ClipKeepsItsPlaceWhenTheFramesChangeSize) {
    const std::string small = makeNumberedClip("small.ts", 25, "-c:v libx264");
    const std::string large = makeNumberedClip("large.ts", 25, "-c:v libx264 -s 192x96 -output_ts_offset 1.08");
    TestSlide slide;
    slide.addClip(scratchFile("both.ts", *readFile(small) + *readFile(large)), 0, 2 * kSec,
                  {.clipStart = {0, 0, 48, 48}});
    EXPECT_THAT(slide.at(kSec / 2).at(0).clip, IsRect(0, 0, 48, 48));
    // The clip was set in pixels of the first, smaller size. At 1.5 s the frames are twice as
    // large each way, so the same part of the picture is now 96 by 96. An unscaled rectangle would
    // cover a quarter of that.
    EXPECT_THAT(slide.at(3 * kSec / 2).at(0).clip, IsRect(0, 0, 96, 96));
}

// The clip has 50 frames and its place on the slide 80, so each case has to say what fills the
// rest: the last frame held, or the cut started again. The slide is exported rather than sampled,
// which checks consecutive frames as a real run asks for them.
TEST(Decoding, FollowsCutSpeedAndRepeat) {
    struct Case {
        int64_t cutStart, cutEnd;
        double speed;
        bool repeat;
        std::function<int(int)> shown;
    };
    // A cutEnd of 0 means up to the end of the file. At speed 2 frame 24 shows 48, and from frame
    // 25 on the last frame, 49, is held. The cut from 10 to 30 at speed 2 with repeat lasts ten
    // frames: 10, 12 and so on to 28, then 10 again. The last case starts its cut at 9 s in a 2 s
    // file and must show the last frame even though it repeats.
    const Case cases[] = {
        {0, 0, 2, false, [](int i) { return std::min(2 * i, 49); }},
        {0, 0, 0.5, false, [](int i) { return i / 2; }},
        {0, 0, 1, true, [](int i) { return i % 50; }},
        {10 * kFrame, 30 * kFrame, 1, false, [](int i) { return std::min(10 + i, 29); }},
        {10 * kFrame, 30 * kFrame, 2, true, [](int i) { return 10 + 2 * i % 20; }},
        {9 * kSec, 0, 1, true, [](int) { return 49; }},
    };
    const std::string path = makeNumberedClip("clip.mp4", 50);
    for (const Case& test : cases) {
        TestSlide slide;
        SlideSource* source = slide.addClip(path, 0, 80 * kFrame).source;
        apiSetMediaCutTime(slide, source, test.cutStart, test.cutEnd);
        apiSetMediaPlaySpeed(slide, source, test.speed);
        apiSetMediaRepeat2(slide, source, test.repeat);
        ASSERT_EQ(slide.exportTo(scratchPath("out.mp4")), kProgressComplete);
        std::vector<int> expected;
        for (int i = 0; i < 80; ++i) expected.push_back(test.shown(i));
        // The loop variable refers into the array, so the pointer difference is the index of the
        // case. A copy would break this.
        EXPECT_EQ(numbersOf(scratchPath("out.mp4")), expected) << "case " << &test - cases;
    }
}

TEST(Decoding, PlaysFramesPastAShorterStatedLengthOnce) {
    // A program stream states the length up to its last time stamp, and its last frames carry none.
    const std::string path = makeNumberedClip("short.mpg", 100, "-c:v mpeg2video -q:v 2 -f mpeg");
    // This guards the premise. The 100 frames last 4 s, and the test shows something only while
    // the length that the file states is clearly shorter than that.
    ASSERT_LT(std::stod(runCommand("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + path + "'")), 3.95);
    int64_t duration = 0;
    ASSERT_EQ(apiGetMediaInfo(path.c_str(), &duration, nullptr, nullptr), kOk);
    EXPECT_NEAR(duration, 100 * kFrame, kMs);
    const struct {
        int firstFrame;
        // From frame 75 there are 25 frames left, so the repeat comes round at 25, 50, 75 and 100,
        // and the 110 frames hold four passes and ten frames more. From frame 0 the repeat starts
        // once, at 100. A loop over the stated length would start too early in both.
        bool repeat;
    } cases[] = {{0, false}, {0, true}, {75, true}};
    for (const auto& [firstFrame, repeat] : cases) {
        SCOPED_TRACE(testing::Message() << "from frame " << firstFrame << ", repeat " << repeat);
        TestSlide slide;
        SlideSource* source = slide.addClip(path, 0, 110 * kFrame).source;
        apiSetMediaCutTime(slide, source, firstFrame * kFrame, 0);
        apiSetMediaRepeat2(slide, source, repeat);
        ASSERT_EQ(slide.exportTo(scratchPath("out.mp4")), kProgressComplete);
        const std::vector<int> numbers = numbersOf(scratchPath("out.mp4"));
        const int length = 100 - firstFrame;
        for (int i = 0; i < std::ssize(numbers); ++i) {
            // Without repeat the index stops at the last frame: with firstFrame 0, frames 100 to
            // 109 all show 99.
            const int pass = repeat ? i % length : std::min(i, length - 1);
            ASSERT_EQ(numbers[i], firstFrame + pass) << "frame " << i;
        }
        // The loop above checks just the frames that exist, so an export that ended early would
        // pass it. The count closes that gap.
        EXPECT_EQ(numbers.size(), 110);
    }
}

TEST(Decoding, SpeedCurveRoundsEachStepDownLikeTheReportedDuration) {
    TestSlide slide;
    SlideSource* source = slide.addClip(makeNumberedClip("clip.mp4", 100), 0, 10 * kSec).source;
    std::vector<SpeedCurvePoint> curve = {{0, 0.5}};
    // The points run from 1.00 s to 4.00 s, 10 ms apart, which makes 300 steps at speed 3. So many
    // tiny steps add up the rounding until it can be seen in frame numbers.
    for (int step = 100; step <= 400; ++step) curve.push_back({step / 100.0, 3});
    ASSERT_EQ(apiSetMediaCurveRate(slide, source, curve.data(), std::ssize(curve)), kOk);
    apiSetMediaRepeat(slide, source);

    // 2 s for the first second, then 300 steps of 3 ms rather than 3.33.
    EXPECT_EQ(slide.numberAt(kSec), 12);
    // The 600 ms past the first 2 s hold 200 steps of 3 ms, which is 2 s of the file, so 3 s in
    // all and frame 75. With 3.33 ms they would hold 180 steps and give frame 70.
    EXPECT_EQ(slide.numberAt(2 * kSec + 600 * kMs), 75);
    EXPECT_EQ(slide.numberAt(2 * kSec + 899 * kMs), 99);
    // 300 steps of 3 ms end at 2.9 s, and there the repeat starts over. One millisecond earlier
    // the last frame is still due.
    EXPECT_EQ(slide.numberAt(2 * kSec + 900 * kMs), 0);

    // A speed of 0 would give its step no finite length. The whole curve is refused and the
    // earlier one stays in force: at 1 s it still gives file time 0.5 s and frame 12, where a clip
    // without a curve would show 25.
    curve[5].speed = 0;
    EXPECT_THAT(apiSetMediaCurveRate(slide, source, curve.data(), std::ssize(curve)), IsError(ErrorKind::Invalid));
    EXPECT_EQ(slide.numberAt(kSec), 12);
}

TEST(Decoding, KeepsColours) {
    // Unsaturated, because clipping hides a wrong matrix or range.
    constexpr Rgba kColors[] = {{200, 60, 40}, {50, 190, 70}, {40, 70, 210}, {30, 30, 30}};
    Picture picture(64, 32);
    // The quotient picks the row and the remainder the column: i = 2 fills from (0, 16) to (32,
    // 32), the lower left. This is the order in which HasQuadrants is given the colours below.
    for (int i = 0; i < 4; ++i) picture.fill({i % 2 * 32, i / 2 * 16, i % 2 * 32 + 32, i / 2 * 16 + 16}, kColors[i]);
    const std::string input = "-loop 1 -t 0.2 -i " + picture.save(scratchPath("in.png")) + " -sws_flags accurate_rnd ";

    struct Case {
        std::string arguments;
        ElementKind kind;
    };
    const std::string bt709 = "-vf scale=out_color_matrix=bt709 -colorspace bt709 ";
    // The kind tells which way a frame takes. 4:2:0 frames stay Nv12, in 8 or 10 bits and in
    // limited or full range. What the cases expect as Bgra is 4:2:2, 4:4:4, a BT.2020 matrix, RGB,
    // and a size of 63 by 31, whose halved colour planes do not come out even.
    const Case cases[] = {
        {"-pix_fmt yuv420p", ElementKind::Nv12},
        {"-pix_fmt yuvj420p", ElementKind::Nv12},
        {bt709 + "-pix_fmt yuv420p", ElementKind::Nv12},
        {bt709 + "-pix_fmt yuvj420p", ElementKind::Nv12},
        {bt709 + "-pix_fmt yuv420p10le", ElementKind::Nv12},
        {"-vf scale=out_range=pc -color_range pc -pix_fmt yuv420p10le", ElementKind::Nv12},
        {bt709 + "-pix_fmt yuv422p10le", ElementKind::Bgra},
        {bt709 + "-pix_fmt yuvj444p", ElementKind::Bgra},
        {"-vf scale=out_color_matrix=bt2020 -colorspace bt2020nc -pix_fmt yuv420p", ElementKind::Bgra},
        {"-vf scale=63:31 -pix_fmt yuv420p -c:v ffv1", ElementKind::Bgra},
        {"-c:v libx264rgb", ElementKind::Bgra},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.arguments);
        TestSlide slide;
        slide.addClip(makeWithFfmpeg("clip.mkv", input + "-qp 0 " + test.arguments), 0, kSec);
        const Seen seen = slide.at(0).at(0);
        // Both kinds can give the right colours, so the picture alone would not show that a format
        // had moved to the other way.
        EXPECT_EQ(seen.kind, test.kind);
        EXPECT_TRUE(seen.opaque);
        EXPECT_EQ(seen.cacheKey, 0);
        // The flat colours and -qp 0 keep the coding loss small, which allows a tolerance as tight
        // as 3. A mixed-up matrix or range moves these colours further than that.
        EXPECT_THAT(seen.picture, HasQuadrants(kColors[0], kColors[1], kColors[2], kColors[3], 3));
    }
}

// The upper left quadrant is red with an alpha of 100, the others are opaque. One clip stores RGB
// with alpha, the other YUV with an alpha plane.
TEST(Decoding, KeepsAlpha) {
    const std::string input =
        "-loop 1 -t 0.2 -i " +
        Picture::quadrants(64, 32).fill({0, 0, 32, 16}, {255, 0, 0, 100}).save(scratchPath("in.png"));
    for (const auto& [name, codec] :
         {std::pair{"a.mov", " -c:v qtrle"}, {"a.webm", " -lossless 1 -pix_fmt yuva420p"}}) {
        TestSlide slide;
        slide.addClip(makeWithFfmpeg(name, input + codec), 0, kSec);
        const Seen seen = slide.at(0).at(0);
        // Red stays 255 beside an alpha of 100, so the colour is not multiplied by it. Multiplied,
        // it would be 100.
        EXPECT_THAT(seen.picture, HasQuadrants({255, 0, 0, 100}, kGreen, kBlue, kYellow, 4)) << name;
        EXPECT_FALSE(seen.opaque || seen.premultiplied);
        EXPECT_EQ(seen.blendSelector, 2);
    }
}

// The stored frame is 64 by 32 with pixels twice as wide as high, so it shows as 128 by 32. Turned
// by a quarter it is 32 by 64, and its ratio is 32 / 128 = 0.25.
TEST(Decoding, ReportsRotatedAndAnamorphicVideoUpright) {
    const std::string wide = makeWithFfmpeg(
        "wide.mp4", "-loop 1 -t 1 -i " + Picture::quadrants(64, 32).save(scratchPath("in.png")) + " -vf setsar=2");
    // Copying the stream leaves the pixels as they are and writes the turn into the container
    // alone, so the engine has to apply it.
    const std::string path = makeWithFfmpeg("turned.mp4", "-i " + wide + " -c copy -metadata:s:v rotate=270");
    EngineVideoInfo video{};
    ASSERT_EQ(apiGetMediaInfo(path.c_str(), nullptr, nullptr, &video), kOk);
    EXPECT_EQ(std::tuple(video.width, video.height, video.rotation, video.frameRate), std::tuple(32, 64, 90, 25.0));
    EXPECT_DOUBLE_EQ(video.aspectRatio, 0.25);

    // FFmpeg's own player is the judge of which way it turns.
    const Picture upright = Picture::load(makeWithFfmpeg("upright.png", "-i " + path + " -frames:v 1"));
    // A quarter turn clockwise brings the lower left blue to the upper left and the upper left red
    // to the upper right. This checks the premise, so that the same colours can be asked of the
    // snapshot below.
    ASSERT_THAT(upright, HasQuadrants(kBlue, kRed, kYellow, kGreen, 8));
    TestSlide slide;
    // The clip is given in upright coordinates. Its lower edge of 64 would lie outside the stored
    // frame, which is 32 high.
    SlideSource* source = slide.addClip(path, 0, kSec, {.clipStart = {0, 16, 32, 64}}).source;
    EXPECT_EQ(slide.at(0).at(0).sourceRotation, 90);
    EXPECT_THAT(slide.at(0).at(0).clip, IsRect(0, 16, 32, 64));
    std::vector<uint8_t> pixels(16 * 32 * 4);
    ASSERT_EQ(apiGetMediaSnapshot(slide, source, 16, 32, pixels.data()), kOk);
    EXPECT_THAT(Picture::fromBgra(pixels.data(), 16, 32), HasQuadrants(kBlue, kRed, kYellow, kGreen, 8));
    // The angle set here adds to the 90 of the file: 90 + 270 is a full turn, reported as 0.
    apiSetMediaRotateAngle(slide, source, 270);
    EXPECT_EQ(slide.at(0).at(0).sourceRotation, 0);
}

TEST(Decoding, MirroredVideoIsNotTurnedUpsideDown) {
    std::string bytes = *readFile(makeNumberedClip("plain.mp4", 5));
    // Counted from the box type: 4 bytes of type, 4 of version and flags, 20 of times, track id,
    // reserved space and duration, 8 reserved, and 8 of layer, group, volume and padding. This
    // holds for version 0 of the box, whose times take 4 bytes each.
    constexpr size_t kMatrixOffset = 44;
    // The first matrix entry is 16.16 fixed point, so replacing its upper half 0x0001 by 0xffff
    // turns 1 into -1.
    bytes.replace(bytes.find("tkhd") + kMatrixOffset, 2, "\xff\xff");  // x becomes -x
    EngineVideoInfo video{};
    ASSERT_EQ(apiGetMediaInfo(scratchFile("mirrored.mp4", bytes).c_str(), nullptr, nullptr, &video), kOk);
    // An angle taken from the x axis alone would be 180 here, although y still points down as
    // before.
    EXPECT_EQ(video.rotation, 0);
}

TEST(Decoding, RefusesWhatIsNoMediaFile) {
    const std::string movie = makeNumberedClip("whole.mp4", 50);
    const std::string bytes = *readFile(movie);
    const std::string text(3000, 'x');
    const std::string pipe = scratchPath("pipe.mp4");
    // Opening a pipe for reading waits until someone writes to it, so an engine that opened it
    // without a look at its type would hang the test.
    runCommand("mkfifo " + pipe);
    // The lists name whole.mp4, which lies beside them and is sound, and the two prefixed paths
    // lead FFmpeg to it as well. They are refused because the path itself is not a media file. The
    // truncated movie has lost its index, which FFmpeg writes at the end unless told otherwise.
    const std::string paths[] = {
        scratchPath("missing.mp4"),
        scratchPath(),
        pipe,
        scratchFile("empty.mp4", ""),
        scratchFile("truncated.mp4", bytes.substr(0, bytes.size() / 2)),
        scratchFile("text.txt", text),
        scratchFile("text.png", text),
        scratchFile("text.mp3", text),
        scratchFile("broken.webp", "RIFF1234WEBP" + text),
        scratchFile("list.mp4", "ffconcat version 1.0\nfile whole.mp4\n"),
        scratchFile("list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\nwhole.mp4\n#EXT-X-ENDLIST\n"),
        "concat:" + movie,
        "file:" + movie,
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        TestSlide slide;
        // Each way in has to refuse the path: the query, the reader and the slide. The slide also
        // has to keep the error and hand back the path exactly as it was given.
        EXPECT_THAT(apiGetMediaInfo(path.c_str(), nullptr, nullptr, nullptr), IsError(ErrorKind::CannotOpen));
        EXPECT_EQ(MediaOpen(path.c_str()), nullptr);
        EXPECT_EQ(apiAddMediaSource(slide, path.c_str(), 0, 0), nullptr);
        EXPECT_THAT(apiSlideGetLastError(), IsError(ErrorKind::CannotOpen));
        char failed[kFailedPathSize];
        apiGetLoadFailedFilePath(slide, failed);
        EXPECT_EQ(failed, path);
    }
}

TEST(Decoding, OpensNamesThatLookLikePatternsOrProtocols) {
    const std::string picture = Picture::quadrants(16, 16).save(scratchPath("plain.jpg"));
    // FFmpeg's image reader takes %d for a numbered series and * for a wildcard, and the text
    // before a colon can pass for a protocol. Each name must reach the one file that has it.
    for (const char* name : {"100%d.jpg", "a:b*.jpg"}) {
        std::filesystem::copy(picture, scratchPath(name));
        TestSlide slide;
        slide.addClip(scratchPath(name), 0, kSec);
        EXPECT_THAT(slide.at(0).at(0).picture, HasQuadrants(kRed, kGreen, kBlue, kYellow, 30)) << name;
    }
}

TEST(Decoding, FailsWhereAFileWasCutShort) {
    for (const char* name : {"clip.mp4", "clip.mkv"}) {
        SCOPED_TRACE(name);
        // With +faststart the MP4 index comes first, so the shortened file still opens and loses
        // frame data instead. Without it the clip would be refused at once and the export below
        // would not be reached.
        const std::string path = makeNumberedClip(name, 250, "-g 5 -movflags +faststart");
        std::filesystem::resize_file(path, std::filesystem::file_size(path) * 2 / 3);
        TestSlide slide;
        slide.addClip(path, 0, 10 * kSec);
        // An early frame still decodes, which shows that the failure belongs to the missing part
        // and not to the whole file.
        EXPECT_EQ(slide.numberAt(5 * kFrame), 5);
        EXPECT_THAT(slide.exportTo(scratchPath("out.mp4")), IsError(ErrorKind::CannotDecode));
        char failed[kFailedPathSize];
        apiGetLoadFailedFilePath(slide, failed);
        EXPECT_EQ(failed, path);
    }
}

TEST(Decoding, FailsWhereASoundWasCutShortButNotWhereItEnds) {
    for (const char* name : {"tone.mp3", "tone.flac", "tone.mka"}) {
        SCOPED_TRACE(name);
        const std::string path = makeTone(name, 6);
        TestSlide slide;
        apiAddAudioMedia2(slide, path.c_str(), 0, 0, 2);
        EXPECT_EQ(slide.exportTo(scratchPath("out.wav")), kProgressComplete);
        // The same slide has just exported this file in full, so the next failure comes from the
        // cut and not from the format.
        std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
        EXPECT_THAT(slide.exportTo(scratchPath("out.wav")), IsError(ErrorKind::CannotDecode));
    }
    const std::string input = "-i " + makeTone("short.wav", 2) + " -g 25";
    TestSlide slide;
    // Here the sound ends properly after 2 s in a file of 16 s. The export starts at 12 s, far
    // past that end, and must take the lack of sound for silence and not for damage.
    apiAddAudioMedia2(slide, makeNumberedClip("short-sound.mkv", 400, input).c_str(), 0, 0, 2);
    apiSetLimitOutTime(slide, 12 * kSec, 0);
    EXPECT_EQ(slide.exportTo(scratchPath("out.wav")), kProgressComplete);
}

TEST(Decoding, RefusesAFileThatEndsBeforeItsOwnStructure) {
    const std::string moving = "-f lavfi -i testsrc=s=64x64:d=2";
    for (const std::string& path :
         {makeTone("a.wav", 2), makeTone("a.ogg", 2), makeWithFfmpeg("a.avi", moving), makeWithFfmpeg("a.wmv", moving),
          makeWithFfmpeg("a.gif", moving), makeWithFfmpeg("a.apng", moving),
          makeWithFfmpeg("a.bmp", moving + " -frames:v 1")}) {
        SCOPED_TRACE(path);
        const std::string bytes = *readFile(path);
        // The probe keeps the extension of the file it varies, and each call writes over the one
        // before.
        const auto probe = [&](const std::string& content) {
            return apiGetMediaInfo(scratchFile("probed" + fileExtension(path), content).c_str(), nullptr, nullptr,
                                   nullptr);
        };
        EXPECT_EQ(probe(bytes), kOk);
        // Extra bytes after the end are common and harmless. The check may ask whether the
        // structure reaches past the file, but not whether it fills it.
        EXPECT_EQ(probe(bytes + "a tag at the end"), kOk);
        EXPECT_THAT(probe(bytes.substr(0, bytes.size() * 3 / 4)), IsError(ErrorKind::CannotOpen));
    }
    // Ends between two parts: a PNG before one of its chunks, a GIF before its first picture.
    const std::string apng = *readFile(makeWithFfmpeg("b.apng", moving));
    const std::string gif = *readFile(makeWithFfmpeg("b.gif", moving));
    // Byte 10 of a GIF holds the flags of its global palette: the top bit says there is one, and
    // the low three bits n give 2^(n+1) colours of 3 bytes. For n = 7 that is 3 << 8 = 768 bytes,
    // after a header of 13.
    const size_t gifPalette = gif[10] & 0x80 ? size_t{3} << ((gif[10] & 7) + 1) : 0;
    const std::pair<const char*, std::string> betweenParts[] = {
        {"between.apng", apng.substr(0, apng.find("fdAT", apng.size() / 2) - 4)},
        {"between.gif", gif.substr(0, 13 + gifPalette)},
    };
    for (const auto& [name, content] : betweenParts) {
        EXPECT_THAT(apiGetMediaInfo(scratchFile(name, content).c_str(), nullptr, nullptr, nullptr),
                    IsError(ErrorKind::CannotOpen))
            << name;
    }
    // Writing to a pipe, FFmpeg cannot go back to fill in the sizes in the header. Such files
    // state a length that does not match and must still open, unlike those cut short above.
    for (const std::string format : {"wav", "avi", "asf"}) {
        const std::string piped = runCommand("ffmpeg -nostdin -v error -f lavfi -i sine=d=1 -f " + format + " -");
        EXPECT_EQ(apiGetMediaInfo(scratchFile("piped." + format, piped).c_str(), nullptr, nullptr, nullptr), kOk)
            << format;
    }
}

TEST(Decoding, SurvivesDamagedData) {
    std::mt19937 random(7);
    for (const char* name : {"a.mp4", "a.mkv", "a.ts", "a.gif", "a.avi"}) {
        const std::string bytes = *readFile(makeNumberedClip(name, 60, ""));
        for (int round = 0; round < 10; ++round) {
            std::string damaged = bytes;
            // Twenty bytes anywhere in the file may hit headers as well as frame data. The seed
            // above makes the damage repeat for the same clip.
            for (int i = 0; i < 20; ++i) damaged[random() % damaged.size()] = static_cast<char>(random());
            MediaReader* reader = MediaOpen(scratchFile(std::string("damaged-") + name, damaged).c_str());
            std::vector<uint8_t> pixels(8 * 8 * 4);
            // Forwards, back, and then as far past the end as a time can go, where adding to it
            // would overflow. The result may be an error or a picture. The test asks that the
            // calls return and give something other than 0.
            for (int64_t time : {2 * kSec, kSec, INT64_MAX}) {
                EXPECT_NE(MediaSnapshot(reader, &time, 8, 8, pixels.data(), QZ_SNAPSHOT_EXACT), 0);
            }
            MediaClose(reader);
        }
    }
}

}  // namespace
}  // namespace tervyn::test
