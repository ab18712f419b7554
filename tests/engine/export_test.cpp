/*
 * Runs whole exports and reversals on small numbered clips, then reads the written files back to
 * check frame numbers, colours, sound, codecs and what is left on disk. An export works in the
 * background: a start returns at once, progress is polled, and a callback sees each frame as it is
 * encoded, which lets tests fail, pause or measure a run midway. The export fixture keeps an
 * earlier file at the target, so a refused or failed run can be shown to leave it alone. The other
 * fixtures cut one long take into scenes, to watch how readers are shared, and drive a reversal
 * job.
 */
#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <latch>
#include <numeric>
#include <thread>

#include "platform/files.h"
#include "tests/engine/test_slide.h"

namespace tervyn::test {
namespace {

using testing::ElementsAre;

std::vector<int> countFrom(int first, int count) {
    std::vector<int> numbers(count);
    std::iota(numbers.begin(), numbers.end(), first);
    return numbers;
}

class ExportTest : public testing::Test {
protected:
    // Members are set up in the order of their declaration before this body runs, so the movie has
    // been written and the slide exists when the clip is added.
    ExportTest() { slide.addClip(movie, 0, 2 * kSec); }

    void addMusic() { apiAddAudioMedia2(slide, makeTone("tone.wav", 2).c_str(), 0, 0, 2); }
    void expectTargetUntouched() {
        EXPECT_EQ(readFile(target), "earlier");
        // The count catches what the content cannot: a half-written temporary file left beside the
        // target.
        EXPECT_EQ(countEntries(scratchPath("out")), 1);
    }

    const std::string movie = makeNumberedClip("clip.mp4", 50);
    const std::string target = scratchFile("out/movie.mp4", "earlier");
    TestSlide slide;
};

// No codec is named, so the extension alone decides, in capitals too. An empty name in a case
// means that the probe must find no such stream, as for the sound of a GIF or the picture of an
// MP3.
TEST_F(ExportTest, ChoosesCodecsThatFitTheContainer) {
    addMusic();
    const std::array<std::string, 3> cases[] = {
        {"mp4", "h264", "aac"}, {"MOV", "h264", "aac"},  {"mkv", "h264", "aac"}, {"webm", "vp9", "opus"},
        {"gif", "gif", ""},     {"avi", "mpeg4", "mp3"}, {"mp3", "", "mp3"},     {"aac", "", "aac"},
        {"m4a", "", "aac"},     {"m4r", "", "aac"},      {"wma", "", "wmav2"},   {"wav", "", "pcm_s16le"},
        {"flac", "", "flac"},   {"mka", "", "aac"},      {"3g2", "h264", "aac"},
    };
    apiSetOptimizeForNet(slide);
    for (const auto& [extension, video, audio] : cases) {
        SCOPED_TRACE(extension);
        const std::string path = scratchPath("all/movie." + extension);
        ASSERT_EQ(slide.exportTo(path), kProgressComplete);
        EXPECT_EQ(probeStream(path, 'v', "codec_name"), video);
        EXPECT_EQ(probeStream(path, 'a', "codec_name"), audio);
        if (!video.empty()) {
            EXPECT_EQ(numbersOf(path), countFrom(0, 50));
        }
        if (!audio.empty()) {
            const Sound sound = Sound::load(path);
            // Lossy codecs pad the sound to whole blocks, hence the room of 0.06 s. The level is
            // taken away from both ends for the same reason.
            EXPECT_NEAR(sound.seconds(), 2, 0.06);
            EXPECT_NEAR(sound.level(0.2, 1.8), 0.5, 0.03);
        }
    }
    // One file for each case, so nothing temporary stays behind.
    EXPECT_EQ(countEntries(scratchPath("all")), std::ssize(cases));
    EXPECT_THAT(slide.messages(), testing::Each(QZ_MESSAGE_EXPORT_FINISHED));
    const std::string bytes = *readFile(scratchPath("all/movie.mp4"));
    // With the index in front of the frame data a player can start before it has the whole file,
    // which is what the setting above is for.
    EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));
}

TEST_F(ExportTest, WritesNamedCodecsInTheRightColours) {
    constexpr Rgba kColor{200, 60, 40};
    // The picture lies over the numbered clip, so the frames show the four colours and not a
    // number.
    slide.addClip(Picture::quadrants(96, 48).fill({0, 0, 48, 24}, kColor).save(scratchPath("a.png")), 0, 2 * kSec);
    addMusic();
    apiSetLimitOutTime(slide, 0, kSec / 2);
    // The names mix encoders and codecs, and libvo_aacenc is an encoder that FFmpeg has dropped;
    // the export must complete with it all the same. Empty names leave the choice to the
    // container.
    const std::array<std::string, 3> cases[] = {
        {"mp4", "libx264", "libvo_aacenc"},
        {"mp4", "libx265", "ac3"},
        {"mov", "mjpeg", "libmp3lame"},
        {"wmv", "wmv2", "wmav1"},
        {"mkv", "vp8", "libvorbis"},
        {"mov", "prores", "alac"},
        {"mkv", "libx264rgb", "flac"},
        {"gif", "", ""},
        {"webm", "vp9", "opus"},
    };
    for (const auto& [extension, video, audio] : cases) {
        SCOPED_TRACE(video);
        apiSetVideoCodec(slide, video.c_str());
        apiSetAudioCodec(slide, audio.c_str());
        const std::string path = scratchPath("movie." + extension);
        ASSERT_EQ(slide.exportTo(path), kProgressComplete);
        EXPECT_THAT(decodeFrames(path).at(5), HasQuadrants(kColor, kGreen, kBlue, kYellow, 8));
    }
    // Two cases write movie.mp4, so what is probed here is the later one, from libx265. The stated
    // matrix has to match the one used for the colours, and hvc1 is the tag for HEVC that keeps
    // its parameter sets in the file header.
    EXPECT_EQ(probeStream(scratchPath("movie.mp4"), 'v', "color_space"), "smpte170m");
    EXPECT_EQ(probeStream(scratchPath("movie.mp4"), 'v', "codec_tag_string"), "hvc1");
}

// A GIF counts delays in hundredths of a second, and 1/60 s is 1.67 of them. Rounding each delay
// alike would stretch or shrink the 2 s, so the rate has to give way. MPEG video knows a fixed
// list of rates, and 29.97 has to become 30000/1001: 2 s then make 59.94, so 60 frames.
TEST_F(ExportTest, FitsTheRateToWhatTheFormatCanShow) {
    apiSetGifFps(slide, 60);
    ASSERT_EQ(slide.exportTo(scratchPath("movie.gif")), kProgressComplete);
    EXPECT_EQ(probeStream(scratchPath("movie.gif"), 'v', "duration"), "2.000000");
    apiSetGifFps(slide, 29.97);
    ASSERT_EQ(slide.exportTo(scratchPath("movie.mpg")), kProgressComplete);
    EXPECT_EQ(numbersOf(scratchPath("movie.mpg")).size(), 60u);
}

TEST_F(ExportTest, HonoursRateRangePaddingProfileAndKeyFrames) {
    apiSetGifFps(slide, 12.5);
    apiSetLimitOutTime(slide, 10 * kFrame, 30 * kFrame);
    apiSetFrameAppendBlackSize(slide, 0, 32);
    apiSetVideoProfile(slide, "Baseline");
    apiSetKeyFrameTime(slide, 4 * kFrame);
    ASSERT_EQ(slide.exportTo(target), kProgressComplete);
    // At 12.5 frames a second each output frame lasts two of the clip. The range from 10 to 30
    // leaves ten of them, 0.8 s in all, and its end is not included.
    EXPECT_THAT(numbersOf(target), ElementsAre(10, 12, 14, 16, 18, 20, 22, 24, 26, 28));
    // The white marks reach from row 16 to row 64: the 32 added rows are split, 16 above the
    // picture and 16 below.
    EXPECT_EQ(decodeFrames(target)[0].boundsOf(kWhite, 60), (Box{8, 16, 32, 64}));
    EXPECT_EQ(probeStream(target, 'v', "profile"), "Constrained Baseline");
    EXPECT_EQ(probeStream(target, 'v', "duration"), "0.800000");
    // A key frame every 4 * 40 ms is one in two output frames, so 5 of the 10 packets carry the K
    // flag.
    EXPECT_EQ(runCommand("ffprobe -v error -show_entries packet=flags -of csv " + target + " | grep -c K"), "5\n");
}

// Files have to be compared by what they are and not by how their paths are written. Three of the
// four targets are spelled unlike the path the slide was given: one by way of another folder, one
// through a symbolic link and one through a hard link.
TEST_F(ExportTest, RefusesToReplaceAnyFileThatTheSlideNames) {
    const std::string still = Picture(8, 8, kRed).save(scratchPath("still.png"));
    const std::string music = makeTone("tone.wav", 2);
    apiSetSlideGroupShowStatus(slide, slide.addClip(still, 0, kSec).group, 1);
    apiAddAudioMedia2(slide, music.c_str(), 0, 0, 2);
    std::filesystem::create_symlink(movie, scratchPath("link.mp4"));
    std::filesystem::create_hard_link(music, scratchPath("music.wav"));
    // Taken before the first start, because opening an output for writing would already empty the
    // file, even if the start were then refused.
    const std::string unchanged[] = {*readFile(movie), *readFile(still), *readFile(music)};
    for (const std::string& target :
         {scratchPath("out/../clip.mp4"), scratchPath("link.mp4"), scratchPath("music.wav"), still}) {
        SCOPED_TRACE(target);
        EXPECT_THAT(slide.startExport(target), IsError(ErrorKind::CannotCreateOutput));
    }
    EXPECT_EQ((std::array{*readFile(movie), *readFile(still), *readFile(music)}), std::to_array(unchanged));
    // This is the target of the fixture again, no longer the loop variable of that name. A refusal
    // must not block the next start.
    EXPECT_EQ(slide.exportTo(target), kProgressComplete);
}

TEST_F(ExportTest, RefusesToStartWhatCannotWork) {
    // Each refusal must show up at the start itself, remain as the last error and leave the folder
    // as it was, without a new file for the refused name.
    const auto expectRefused = [&](const std::string& path, ErrorKind kind) {
        EXPECT_THAT(slide.startExport(path), IsError(kind));
        EXPECT_THAT(apiSlideGetLastError(), IsError(kind));
        expectTargetUntouched();
    };
    expectRefused(scratchPath("out/movie.unknown"), ErrorKind::UnknownContainer);
    expectRefused(target + "/below/a/file.mp4", ErrorKind::CannotCreateOutput);
    expectRefused("tcp://127.0.0.1:9/a.mp4", ErrorKind::CannotCreateOutput);
    // Each fault is put right before the next one is set. Otherwise an earlier fault could be
    // reported in place of the one under test.
    apiSetVideoCodec(slide, "aac");
    expectRefused(target, ErrorKind::NoVideoEncoder);
    apiSetVideoCodec(slide, "libx264");
    expectRefused(scratchPath("out/movie.webm"), ErrorKind::ContainerRefused);
    apiSetAudioCodec(slide, "aac");
    expectRefused(scratchPath("out/sound.wav"), ErrorKind::ContainerRefused);
    apiSetAudioCodec(slide, "no_such_codec");
    expectRefused(target, ErrorKind::NoAudioEncoder);
    apiSetAudioCodec(slide, "");
    // H.264 has a profile of this name but libx264 does not offer it, so the encoder exists and
    // refuses when it is opened.
    apiSetVideoProfile(slide, "extended");
    expectRefused(target, ErrorKind::VideoEncoderRefused);
    apiSetVideoProfile(slide, "");
    // The slide is 2 s long, so a range from 5 s on holds no frame.
    apiSetLimitOutTime(slide, 5 * kSec, 0);
    expectRefused(target, ErrorKind::NothingToExport);
    apiSetLimitOutTime(slide, 0, 0);
    std::filesystem::rename(movie, movie + ".away");
    expectRefused(target, ErrorKind::CannotOpen);

    std::filesystem::rename(movie + ".away", movie);
    EXPECT_EQ(slide.exportTo(target), kProgressComplete);
    // A successful export clears the error that the refusals left.
    EXPECT_EQ(apiSlideGetLastError(), 0);
}

TEST_F(ExportTest, FailedFrameIsReportedAndLeavesTheTarget) {
    const int32_t failure = errorCode(ErrorKind::GlContext);
    // The first 25 frames pass and the one at 1 s fails, so the output has been begun by then. The
    // code must come back unchanged as the result and as the last error.
    slide.onEncode = [&](const FrameInfo& frame) { return frame.time < kSec ? kOk : failure; };
    EXPECT_EQ(slide.exportTo(target), failure);
    EXPECT_EQ(apiSlideGetLastError(), failure);
    EXPECT_THAT(slide.messages(), ElementsAre(QZ_MESSAGE_EXPORT_FAILED));
    expectTargetUntouched();
}

TEST_F(ExportTest, FullDiskIsReportedAndLeavesTheTarget) {
    addMusic();
    rlimit original{};
    getrlimit(RLIMIT_FSIZE, &original);
    // Just the soft limit goes down. Keeping the hard limit lets the process raise it again
    // without special rights.
    const rlimit small{2000, original.rlim_max};
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error, as on a full disk.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const int32_t result = slide.exportTo(target);
    // The limit and the handler hold for the whole process, so both go back before the checks,
    // whose own output might otherwise be cut off.
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, handler);
    EXPECT_THAT(result, IsError(ErrorKind::WritingFailed));
    expectTargetUntouched();
}

TEST_F(ExportTest, PausesContinuesAndStops) {
    std::atomic<int> frames = 0;
    // The callback pauses the export from inside, at frames 10, 20 and 30. That makes the points
    // where it halts exact, whatever the speed of the machine. The counter is atomic because test
    // and export run on different threads.
    slide.onEncode = [&](const FrameInfo&) { return ++frames % 10 == 0 ? apiEditMediaPause(slide) : kOk; };
    ASSERT_EQ(slide.startExport(target), kOk);
    // Ten of the 50 frames are done, which progress gives in thousandths.
    ASSERT_TRUE(eventually([&] { return apiEditProgress(slide) == 200; }));
    // A paused export still counts as running, so a second start is refused and encodes nothing.
    EXPECT_THAT(apiEditMedia(slide), IsError(ErrorKind::Invalid));
    EXPECT_EQ(frames, 10);
    apiEditMediaContinue(slide);
    ASSERT_TRUE(eventually([&] { return apiEditProgress(slide) == 400; }));
    ASSERT_EQ(apiStopEdit(slide), kOk);
    EXPECT_THAT(apiEditProgress(slide), IsError(ErrorKind::StepFailed));
    EXPECT_EQ(frames, 20);
    EXPECT_THAT(slide.messages(), ElementsAre(QZ_MESSAGE_EXPORT_STOPPED));
    expectTargetUntouched();

    ASSERT_EQ(slide.startExport(target), kOk);
    // The counter was not set back, so this second export pauses after its own tenth frame, at 30.
    // Closing the slide must end a paused export without waiting for it to go on.
    ASSERT_TRUE(eventually([&] { return frames == 30; }));
    slide.close();
    expectTargetUntouched();
}

TEST_F(ExportTest, OfTwoStartsAtOnceOneRunsAndTheOtherIsRefused) {
    // The export holds its first frame until both starts have returned, so that it cannot end in between. A start
    // that waits for the export instead lets it go on after a while.
    std::atomic<int> returned = 0;
    slide.onEncode = [&](const FrameInfo&) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (returned < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        return kOk;
    };
    ASSERT_EQ(apiSetOutPath(slide, target.c_str()), kOk);
    apiSetLimitOutTime(slide, 0, 2 * kFrame);
    // Asking for the progress meanwhile, as a host does, holds up a start between its steps.
    std::jthread asking([&](std::stop_token stop) {
        while (!stop.stop_requested()) apiEditProgress(slide);
    });
    // Whether the two starts really meet is a matter of chance, so one round would prove little.
    constexpr int kRounds = 50;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // No export runs at this point, since the round before waited for its end. Were the count
        // still 2, the callback would not hold the first frame.
        returned = 0;
        std::latch together(2);
        std::array<int32_t, 2> results{};
        const auto start = [&](int32_t& result) {
            together.arrive_and_wait();
            result = apiEditMedia(slide);
            ++returned;
        };
        std::jthread first(start, std::ref(results[0]));
        std::jthread second(start, std::ref(results[1]));
        first.join();
        second.join();
        EXPECT_EQ(std::ranges::count(results, kOk), 1);
        // Error codes lie below kOk, so the smaller result is that of the refused start, whichever
        // thread it was.
        EXPECT_THAT(std::ranges::min(results), IsError(ErrorKind::Invalid));
        EXPECT_EQ(slide.waitForExport(), kProgressComplete) << "the export that started runs to its end";
    }
    EXPECT_THAT(slide.messages(), testing::Each(QZ_MESSAGE_EXPORT_FINISHED));
    // One message for each round: the refused start must not send one of its own.
    EXPECT_EQ(std::ssize(slide.messages()), kRounds);
}

TEST_F(ExportTest, LiveSlideIsNotWrittenFasterThanItPlays) {
    apiSetLiveStreamMode(slide, 1);
    apiSetLimitOutTime(slide, 0, 11 * kFrame);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(slide.exportTo(target), kProgressComplete);
    // Eleven frames have ten intervals between them, so the last is due 400 ms after the first.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(10 * kFrame));
}

// Each of the 500 scenes opens the movie twice, for picture and sound, and lasts two frames.
// Holding them all would take a thousand open files, so readers have to be closed as the export
// moves on.
TEST(ExportResources, FiveHundredClipsHoldNoMoreThanAFew) {
    const std::string movie = makeNumberedClip("clip.mp4", 100, std::string("-f lavfi -i sine=d=4 ") + kWithBFrames);
    TestSlide slide;
    std::vector<int> expected;
    for (int i = 0; i < 500; ++i) {
        // Steps of 7 around 90 make neighbouring scenes start at different places: 0, 7, 14 and so
        // on to 84, then 1. The highest is 89, which leaves room for its second frame.
        const int first = i * 7 % 90;
        const int64_t start = i * 2 * kFrame;
        apiSetMediaCutTime(slide, slide.addClip(movie, start, start + 2 * kFrame).source, first * kFrame, 0);
        apiAddAudioMedia2(slide, movie.c_str(), start, start + 2 * kFrame, 2);
        expected.insert(expected.end(), {first, first + 1});
    }
    // One thread per task keeps the count below from growing with the number of processors.
    apiSetTasksThreads(slide, 1);
    // Measured with the slide filled but before the export, so the limits below count what the run
    // itself adds.
    const int files = countEntries("/proc/self/fd");
    const int threads = countEntries("/proc/self/task");
    int mostFiles = 0;
    int mostThreads = 0;
    slide.onEncode = [&](const FrameInfo&) {
        mostFiles = std::max(mostFiles, countEntries("/proc/self/fd"));
        mostThreads = std::max(mostThreads, countEntries("/proc/self/task"));
        return kOk;
    };
    ASSERT_EQ(slide.exportTo(scratchPath("out.mp4")), kProgressComplete);
    EXPECT_LE(mostFiles, files + 8);
    EXPECT_LE(mostThreads, threads + 10);
    // After the run no file may stay open. The peaks above allow a few; this allows none.
    EXPECT_EQ(countEntries("/proc/self/fd"), files);
    EXPECT_EQ(numbersOf(scratchPath("out.mp4")), expected);
}

TEST(ExportResources, PlayingOnReadsEachByteOnce) {
    // The noise makes the file large, and key frames stand 4 s apart. A reader that sought again
    // while playing on would have to read much of a group twice, far more than the 15 percent
    // allowed.
    const std::string movie = makeNumberedClip("clip.mp4", 400, "-vf noise=alls=30:allf=t -qp 5 -g 100");
    for (const double speed : {0.5, 1.0, 2.0}) {
        TestSlide slide;
        // The place on the slide is the 16 s of the clip divided by the speed, so the whole file
        // is played each time: 32 s at half speed, 8 s at double.
        apiSetMediaPlaySpeed(slide, slide.addClip(movie, 0, std::llround(16 * kSec / speed)).source, speed);
        const int64_t before = bytesRead();
        ASSERT_EQ(slide.exportTo(scratchPath("out.mp4")), kProgressComplete);
        EXPECT_LT(bytesRead() - before, std::filesystem::file_size(movie) * 1.15) << "at speed " << speed;
    }
}

// A run of frames of a file: the number of its first frame and a count.
struct Cut {
    int first;
    int count;
};

// Cuts of one long take, each a scene of its own that starts where the one before ends.
class TakeTest : public testing::Test {
protected:
    // Gives the frames that the cuts show.
    std::vector<int> addCuts(const std::vector<Cut>& cuts) {
        std::vector<int> frames;
        for (const auto [first, count] : cuts) {
            // The start follows from the frames added so far, so the scenes join without gap or
            // overlap.
            const int64_t start = std::ssize(frames) * kFrame;
            SlideSource* source = slide.addClip(take, start, start + count * kFrame).source;
            // The end of a cut is not included: {12, 3} shows 12, 13 and 14.
            apiSetMediaCutTime(slide, source, first * kFrame, (first + count) * kFrame);
            std::ranges::copy(countFrom(first, count), std::back_inserter(frames));
        }
        return frames;
    }

    // Key frames 2 s apart, as cameras write them, with B-frames between.
    const std::string take = makeNumberedClip(
        "take.mp4", 100, "-c:v libx264 -bf 3 -x264-params b-adapt=0:scenecut=0 -g 50 -pix_fmt yuv420p");
    const std::string output = scratchPath("out.mp4");
    TestSlide slide;
};

TEST_F(TakeTest, ConsecutiveCutsReadTheFileOnce) {
    std::vector<Cut> cuts;
    // The counts go 1, 2, 3, 4 and round again. Each cycle takes 10 frames, so 40 cuts cover the
    // take exactly.
    for (int first = 0, count = 1; first < 100; first += count, count = count % 4 + 1) {
        cuts.push_back({first, std::min(count, 100 - first)});
    }
    // The same frames from a single clip give the measure, since even one pass reads some bytes
    // besides the frames.
    TestSlide whole;
    whole.addClip(take, 0, 100 * kFrame);
    int64_t before = bytesRead();
    ASSERT_EQ(whole.exportTo(output), kProgressComplete);
    const int64_t wholeRead = bytesRead() - before;
    const std::vector<int> expected = addCuts(cuts);
    before = bytesRead();
    ASSERT_EQ(slide.exportTo(output), kProgressComplete);
    // Cuts that each opened the take anew and decoded from its key frame would read parts of it
    // many times over. The 15 percent leaves no room for that.
    EXPECT_LT(bytesRead() - before, wholeRead + std::filesystem::file_size(take) * 0.15);
    EXPECT_EQ(numbersOf(output), expected);
}

// Key frames stand at 0 and 50. A reader taken over from the cut before may go on to a frame a
// little ahead, but has to seek for one that it has passed, even by one: after 40 to 45 the next
// cut starts at 45 again.
TEST_F(TakeTest, CutsThatGoBackSkipOrJumpShowTheirOwnFrames) {
    const std::vector<int> expected = addCuts({
        {0, 10},
        {10, 5},  // on
        {5, 5},   // back within the group of pictures
        {12, 3},  // a little ahead
        {80, 4},  // far ahead, past a key frame
        {84, 1},
        {86, 2},  // on, then over one frame
        {40, 6},  // back past a key frame
        {45, 3},  // back by a frame
        {99, 1},
        {0, 2},  // the last frame, then the first
    });
    ASSERT_EQ(slide.exportTo(output), kProgressComplete);
    EXPECT_EQ(numbersOf(output), expected);
}

// A cut that takes over the reader of the one before must show its own frames whatever that one's speed or loop.
TEST_F(TakeTest, CutsThatGoOnFromAFasterOrLoopingCutShowTheirOwnFrames) {
    // Start and shown count frames of the slide, first and count those of the take. They differ
    // when the speed is not 1 or the cut repeats.
    const auto addCut = [&](int64_t start, int first, int count, int shown) {
        SlideSource* source = slide.addClip(take, start * kFrame, (start + shown) * kFrame).source;
        apiSetMediaCutTime(slide, source, first * kFrame, (first + count) * kFrame);
        return source;
    };
    // Ten frames at double speed fill five and end on 8, while the next cut wants 10.
    apiSetMediaPlaySpeed(slide, addCut(0, 0, 10, 5), 2);
    addCut(5, 10, 5, 5);
    // The cut of 20 to 23 is shown twice, so its reader has gone back once before the next cut
    // asks for 24.
    apiSetMediaRepeat(slide, addCut(10, 20, 4, 8));
    addCut(18, 24, 3, 3);
    ASSERT_EQ(slide.exportTo(output), kProgressComplete);
    EXPECT_THAT(numbersOf(output),
                ElementsAre(0, 2, 4, 6, 8, 10, 11, 12, 13, 14, 20, 21, 22, 23, 20, 21, 22, 23, 24, 25, 26));
}

class ReversalTest : public testing::Test {
protected:
    // Closes the job also when a failed ASSERT leaves the test early.
    ~ReversalTest() override { apiMediaReverseClose(job); }

    int32_t reverse(const std::string& input) {
        apiMediaReverseSetInputFile(job, input.c_str());
        apiMediaReverseSetOutputPath(job, output.c_str());
        // A start that worked counts as 0 and a failed one keeps its negative code, so the wait
        // below ends at once on failure. After a good start it polls until the job is complete or
        // reports an error.
        int32_t progress = std::min(apiMediaReverseEncode(job), 0);
        eventually([&] { return progress < 0 || (progress = apiMediaReverseGetProgress(job)) == kProgressComplete; });
        return progress;
    }

    const std::string output = scratchPath("reversed.mp4");
    MediaReverse* job = apiMediaReverseCreate();
};

TEST_F(ReversalTest, HasEveryFrameBackwardsWhateverTheCache) {
    // Frames of 1001/30000 s do not fall on whole milliseconds, so a reversal that rounds its
    // times could drop or double one.
    const std::string movie =
        makeNumberedClip("clip.mkv", 70, std::string(kWithBFrames) + " -vf settb=1/30000,setpts=N*1001 -r 30000/1001");
    std::vector<int> expected = countFrom(0, 70);
    std::ranges::reverse(expected);
    // The cache may change how the work is split up but not the result. The one job also runs
    // three times here and writes over its own output.
    for (const int64_t cacheSize : {0, 1, 96 * 48 * 20}) {
        apiMediaReverseSetMaxCacheSize(job, cacheSize);
        ASSERT_EQ(reverse(movie), kProgressComplete);
        EXPECT_EQ(numbersOf(output), expected) << "with a cache of " << cacheSize;
    }
}

TEST_F(ReversalTest, ReversesTheSoundOfTheCutToo) {
    // The pitch rises by 200 Hz with each second, so the frequency tells which second of the movie
    // is heard. The second channel is silent.
    const std::string movie = makeNumberedClip(
        "clip.mp4", 225, "-f lavfi -i \"aevalsrc='0.5*sin(2*PI*200*(1+floor(t))*t)|0':d=9\" -pix_fmt yuv420p");
    apiMediaReverseSetCutTime(job, kSec, 8 * kSec);
    apiMediaReverseSetFps(job, 1);
    apiMediaReverseSetOutputSize(job, 192, 32);
    ASSERT_EQ(reverse(movie), kProgressComplete);
    // Seven seconds at one frame a second give seven frames, each from the middle of its second:
    // 7.5 s is 187.5 frames in, hence 187, and then 25 less each time.
    EXPECT_THAT(numbersOf(output), ElementsAre(187, 162, 137, 112, 87, 62, 37));
    EXPECT_EQ(probeStream(output, 'v', "width"), "192");
    const Sound sound = Sound::load(output);
    for (int second = 0; second < 7; ++second) {
        // The first second of the output is the movie's from 7 s to 8 s, at 8 * 200 = 1600 Hz, and
        // the last is at 400. The 0.05 s left out at both ends keep the neighbouring pitch away.
        EXPECT_NEAR(sound.frequency(second + 0.05, second + 0.95), 200 * (8 - second), 3);
    }
}

TEST_F(ReversalTest, WritesNothingForABadInputOrWhenStopped) {
    EXPECT_THAT(reverse(scratchFile("empty.mp4", "")), IsError(ErrorKind::CannotOpen));
    // With one key frame for 500 frames and hardly any cache, going backwards is slow, so the stop
    // finds the job still at work.
    const std::string movie = makeNumberedClip("clip.mp4", 500, "-g 500");
    apiMediaReverseSetInputFile(job, movie.c_str());
    apiMediaReverseSetMaxCacheSize(job, 1);
    ASSERT_EQ(apiMediaReverseEncode(job), kOk);
    ASSERT_EQ(apiMediaReverseStop(job), kOk);
    EXPECT_THAT(apiMediaReverseGetProgress(job), IsError(ErrorKind::StepFailed));
    // The two are the empty file and the clip. Neither the output, whose path the job still has
    // from the first call, nor anything temporary may be there.
    EXPECT_EQ(countEntries(scratchPath()), 2);

    const std::string bytes = *readFile(movie);
    // The same file as the input, spelled another way. It must be recognised before anything is
    // written, as the comparison of the bytes shows.
    apiMediaReverseSetOutputPath(job, (scratchPath() + "/./clip.mp4").c_str());
    EXPECT_THAT(apiMediaReverseEncode(job), IsError(ErrorKind::CannotCreateOutput));
    EXPECT_EQ(readFile(movie), bytes);
}

}  // namespace
}  // namespace tervyn::test
