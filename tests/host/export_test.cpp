/*
 * Exports small projects of plain colours to real files, then decodes or probes the files to check
 * frames, sound, settings and errors. The fixture lays red over the first second and green over
 * the next, so at ten frames a second the colour at a frame's centre tells which half it came
 * from. Tests of stopping and destroying replace that short export with one of nearly an hour,
 * started over an existing file whose content must survive. Callbacks report through static
 * variables, as they are plain functions without captures, and each test clears its own before
 * use.
 */
#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/files.h"
#include "platform/system.h"
#include "tests/host/caption_fixture.h"
#include "tests/support/clips.h"
#include "tests/support/doodle_builder.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Encoding to a lossy format shifts colours slightly, so decoded frames are compared with this
// slack instead of exactly.
constexpr int kCodecTolerance = 6;

std::vector<Rgba> centres(const std::vector<Picture>& frames) {
    std::vector<Rgba> colors;
    for (const Picture& frame : frames) colors.push_back(frame.atFraction(0.5, 0.5));
    return colors;
}

// Builds one matcher per expected frame, so a lost, doubled or misplaced frame fails as well as a
// wrong colour. RedThenGreen(3, 2) expects exactly five frames: three red ones, then two green.
// The resize keeps the reds and fills only the added places with green.
auto RedThenGreen(size_t reds, size_t greens) {
    std::vector colors(reds, IsColor(kRed, kCodecTolerance));
    colors.resize(reds + greens, IsColor(kGreen, kCodecTolerance));
    return testing::ElementsAreArray(colors);
}

class Export : public testing::Test {
protected:
    // Every test starts with two seconds of picture, which makes 20 frames. Tests that need more
    // add it from second 2 onwards.
    Export() {
        project.add(kRed, 0, 1);
        project.add(kGreen, 1, 2);
    }

    void addMusic() {
        // The tone file is longer than the two seconds used of it, so sound that ran on past its
        // range would show up in the length of the export.
        ASSERT_TRUE(QZAddAudioMedia(project, makeTone("tone.wav", 3).c_str(), 0.5, 0, 0, 0, seconds(2)));
    }

    // Starts an export over an earlier file that is far too long to finish. Without waiting for its first frames it
    // returns while the export's render thread may still be starting.
    std::string startEndlessExport(bool waitForFrames = true) {
        // From second 2 to 3000 there are 2998 seconds of blue, or 29980 frames, so the export is
        // still running when a test stops it or destroys its project.
        project.add(kBlue, 2, 3000);
        // The file gets a folder of its own, because expectUntouched counts the entries beside it.
        const std::string path = scratchFile("out/movie.mp4", "earlier");
        EXPECT_OK(QZSetOutPath(project, path.c_str()));
        EXPECT_OK(QZEditMedia(project));
        if (waitForFrames) {
            // Progress above zero shows that the export is really under way, so that what follows
            // meets a running export and not one that is still starting.
            EXPECT_TRUE(eventually([&] { return QZEditProgressEx(project) > 0; }));
        }
        return path;
    }

    // The old content shows that the export did not write into the file itself. The count of one
    // shows that no partial file was left beside it.
    static void expectUntouched(const std::string& path) {
        EXPECT_EQ(readFile(path), "earlier");
        EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), {}), 1);
    }

    TestProject project;
};

TEST_F(Export, HasEveryFrameOnceAndSnapshotsShowTheirOwnTime) {
    EXPECT_THAT(centres(project.exportFrames()), RedThenGreen(10, 10));
    // The snapshots sit between two full exports, and the second export must still give all 20
    // frames from the start.
    EXPECT_THAT(centres({project.snapshot(0.5), project.snapshot(1.5)}), RedThenGreen(1, 1));
    EXPECT_THAT(project.snapshot(0.5).at(3, 3), IsColor(kRed));
    EXPECT_THAT(centres(project.exportFrames()), RedThenGreen(10, 10));

    // The range starts at its first time and leaves out its last: 0.7, 0.8 and 0.9 are red, 1.0
    // and 1.1 are green, and 1.2 is not drawn.
    ASSERT_OK(QZEditSetLimitTime(project, seconds(0.7), seconds(1.2)));
    EXPECT_THAT(centres(project.exportFrames()), RedThenGreen(3, 2));
}

TEST_F(Export, ThePathDecidesBetweenSoundAndMovieEachTime) {
    addMusic();
    // All three run on the same project, with the movie between two sound files, so a choice kept
    // from the export before would show. An empty codec name means that the file has no video
    // stream. The upper case ending must work like a lower case one.
    for (const auto& [name, video] : {std::pair{"a.WAV", ""}, {"b.mp4", "h264"}, {"c.mp3", ""}}) {
        const std::string path = project.exportTo(name);
        EXPECT_EQ(probeStream(path, 'v', "codec_name"), video);
        const Sound sound = Sound::load(path);
        EXPECT_NEAR(sound.seconds(), 2, 0.03) << name;
        // The level is measured a little inside both ends, where the start and end of the sound
        // cannot distort it.
        EXPECT_NEAR(sound.level(0.1, 1.9), 0.25, 0.02) << name;
    }
    EXPECT_THAT(centres(decodeFrames(scratchPath("b.mp4"))), RedThenGreen(10, 10));
}

TEST_F(Export, SettingsReachTheFile) {
    addMusic();
    ASSERT_OK(QZSetVideoCodec(project, "H.264"));
    ASSERT_OK(QZSetVideoProfile(project, "MAIN"));
    // This call reports success but changes nothing: the file must still have the Main profile set
    // before it. The bitrate of 665 below is treated the same way, leaving 96, which the file
    // shows as 96000 bits a second.
    ASSERT_OK(QZSetVideoProfile(project, "High")) << "ignored";
    ASSERT_OK(QZSetAudioCodec(project, "AC3"));
    ASSERT_OK(QZSetAudioBitrate(project, 96));
    ASSERT_OK(QZSetAudioBitrate(project, 665)) << "ignored";
    ASSERT_OK(QZSetAudioSamples(project, 48000));
    ASSERT_OK(QZSetAudioChannels(project, 1));
    ASSERT_OK(QZSetFrameSize(project, 96, 54));
    // The black rows are added to the frame height, so the movie is 54 + 10 = 64 high while its
    // width stays 96.
    ASSERT_OK(QZSetFrameAppendBlackSize(project, 0, 10));
    const std::string path = project.exportTo("out.mkv");
    EXPECT_EQ(probeStream(path, 'v', "codec_name,profile,width,height"), "h264\nMain\n96\n64");
    EXPECT_EQ(probeStream(path, 'a', "codec_name,sample_rate,channels,bit_rate"), "ac3\n48000\n1\n96000");

    // A path without an extension and a codec name of 128 characters are refused by the setter. An
    // unknown name that fits is accepted and fails only when the export starts, which is why this
    // comes last: the project keeps that codec.
    EXPECT_ERROR(QZSetOutPath(project, "no-extension"), QZ_ERROR_INVALID);
    EXPECT_ERROR(QZSetVideoCodec(project, std::string(128, 'x').c_str()), QZ_ERROR_INVALID);
    ASSERT_OK(QZSetVideoCodec(project, "no such encoder"));
    EXPECT_LT(QZEditMedia(project), 0);
}

TEST_F(Export, KeepsToItsBitrateAndKeyFrameInterval) {
    // Plain colours compress to almost nothing at any bitrate. Noise that changes with every frame
    // gives the encoder enough to do for the limit to decide the size.
    project.add(makeWithFfmpeg("noise.mp4", "-f lavfi -i color=gray:128x72:r=10:d=4,noise=alls=80:allf=t"), 2, 6);
    const auto bytesAt = [&](int32_t bitsPerSecond) {
        EXPECT_OK(QZSetVideoBitrate(project, bitsPerSecond));
        return fs::file_size(project.exportTo());
    };
    // The two operands may be evaluated in either order, which does no harm because each call sets
    // its own bitrate before it exports. Ten times the bitrate has to give more than three times
    // the size.
    EXPECT_GT(bytesAt(400'000), 3 * bytesAt(40'000));

    ASSERT_OK(QZSetVideoKeyFrame(project, seconds(0.5)));
    const std::string flags =
        runCommand("ffprobe -v error -show_entries packet=flags -of csv=p=0 " + project.exportTo());
    // Six seconds with a key frame at least every half second need 12 of them. The upper bound,
    // half of the 60 frames, rules out an encoder that makes nearly every frame a key frame.
    EXPECT_THAT(std::ranges::count(flags, 'K'), testing::AllOf(testing::Ge(12), testing::Lt(30)));
}

TEST_F(Export, PausesContinuesAndStopsWithoutTouchingAnEarlierFile) {
    const std::string path = startEndlessExport();
    ASSERT_OK(QZEditMediaPause(project));
    const double pausedAt = QZEditProgressEx(project);
    std::this_thread::sleep_for(300ms);
    // The margin allows for a frame that was already being made when the pause came. The check
    // after continuing asks for 0.25, more than this margin, so such a leftover frame cannot pass
    // for a resumed export.
    EXPECT_NEAR(QZEditProgressEx(project), pausedAt, 0.21);
    ASSERT_OK(QZEditMediaContinue(project));
    EXPECT_TRUE(eventually([&] { return QZEditProgressEx(project) > pausedAt + 0.25; }));

    // As a host does: one thread waits for the progress and another stops the export.
    std::thread stopper([&] { EXPECT_OK(QZEditStop(project)); });
    // This must not be an ASSERT: returning early would destroy a thread that has not been joined,
    // which ends the whole process.
    EXPECT_ERROR(project.waitForExport(), QZ_ERROR_STEP_FAILED);
    stopper.join();
    EXPECT_LT(QZEditProgressEx(project), 0);
    expectUntouched(path);
}

TEST_F(Export, ASecondStartIsRefusedAndChangesNothing) {
    // The profile is set before the refused start and read from the file at the end, to show that
    // the refusal did not reset it.
    ASSERT_OK(QZSetVideoProfile(project, "baseline"));
    startEndlessExport();
    EXPECT_ERROR(QZEditMedia(project), QZ_ERROR_INVALID);
    ASSERT_OK(QZEditStop(project));

    // Without this limit the next export would run through the 3000 seconds added by
    // startEndlessExport.
    ASSERT_OK(QZEditSetLimitTime(project, 0, seconds(0.5)));
    EXPECT_EQ(probeStream(project.exportTo(), 'v', "profile"), "Constrained Baseline");
}

// Each input enters the project by a different call: as a clip, a mask video, an overlay, music, a
// photo or a mask picture. All of them must be recognised as inputs.
TEST_F(Export, RefusesToWriteOverAnyOfItsInputs) {
    static std::vector<int32_t> notices;
    notices.clear();
    QZSetErrorNotifyCB(project, [](int32_t code, const char*) { notices.push_back(code); });
    const std::string clip = makeClip("clip.mp4", {Picture(128, 72, kBlue)});
    const std::string mask = makeClip("mask.mp4", {Picture(128, 72, kWhite)});
    const std::string overlay = makeClip("overlay.mp4", {Picture(128, 72, kRed)});
    const std::string music = makeTone("music.wav", 1);
    const std::string photo = stillFile(Picture(128, 72, kYellow));
    const std::string maskPicture = stillFile(Picture(128, 72, kWhite));
    ASSERT_OK(QZSetMediaMaskVideo(project.add(clip, 2, 3).media, mask.c_str()));
    ASSERT_TRUE(QZAddOverlay(project, overlay.c_str(), 0, seconds(1)));
    ASSERT_TRUE(QZAddAudioMedia(project, music.c_str(), 1, 0, 0, 0, seconds(1)));
    ASSERT_OK(QZSetMediaMaskImg(project.add(photo, 3, 4).media, maskPicture.c_str()));
    // If a refused export were tried again with simpler settings, the chosen profile could be
    // lost, so it is checked in the file afterwards.
    ASSERT_OK(QZSetVideoProfile(project, "baseline"));
    fs::create_symlink(clip, scratchPath("link.mp4"));
    fs::create_directory_symlink(scratchPath(), scratchPath("folder"));

    // The first three name their file in a roundabout way, through a link, a dot in the path and a
    // linked folder. Comparing the path's text alone would miss them.
    const std::string inputs[] = {scratchPath("link.mp4"),
                                  scratchPath() + "/./mask.mp4",
                                  scratchPath("folder/overlay.mp4"),
                                  music,
                                  photo,
                                  maskPicture};
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        const std::optional<std::string> before = readFile(input);
        ASSERT_OK(QZSetOutPath(project, input.c_str()));
        EXPECT_ERROR(QZEditMedia(project), QZ_ERROR_CANNOT_CREATE_OUTPUT);
        EXPECT_EQ(readFile(input), before);
    }
    // The host hears of each refusal exactly once: six inputs, six notices.
    EXPECT_EQ(notices, std::vector(std::size(inputs), int32_t{QZ_ERROR_CANNOT_CREATE_OUTPUT}));
    const std::string path = project.exportTo();
    EXPECT_EQ(probeStream(path, 'v', "profile"), "Constrained Baseline") << "no retry with fewer resources";
    // The photo ends at second 4, so the whole project has 40 frames.
    EXPECT_EQ(decodeFrames(path).size(), 40u);
}

// Captions and masks read their pictures themselves, so these are files that the engine does not know of. A GIF is a
// picture that an export can write: here an animated sticker, the frame of a template, the background of a text and the
// texture of a mask.
TEST_F(Export, RefusesToWriteOverThePicturesThatItDraws) {
    static std::vector<int32_t> notices;
    notices.clear();
    QZSetErrorNotifyCB(project, [](int32_t code, const char*) { notices.push_back(code); });
    const std::string still = stillFile(Picture(40, 20, kYellow));
    const std::string sticker = makeWithFfmpeg("sticker.gif", "-f lavfi -i testsrc=size=40x20:rate=5:duration=1");
    makeWithFfmpeg("plate/f.gif", "-i " + still);
    makeWithFfmpeg("back/b.gif", "-i " + still);
    // The template names its frame picture only as "f" in the configuration, and the picture lies
    // beside it as f.gif.
    const std::string plate = scratchFile("plate/config.json", R"({"name": "f", "width": 40, "height": 40,
        "textPadding": [20, 20], "textWidth": 10, "textHeight": 10, "textContent": "H"})");
    const CaptionParam param{.nEndTime = seconds(2), .fCenterX = 0.5f, .fCenterY = 0.5f, .fScale = 1, .fOpacity = 1};
    QZCaption* text = QZCreateCaption(&param);
    for (QZCaption* caption : {QZCreateCaptionFromConfigure(sticker.c_str(), QZ_TEMPLATE_STICKER),
                               QZCreateCaptionFromConfigure(plate.c_str(), QZ_TEMPLATE_CAPTION), text}) {
        // The captions have to last through the export, so that their pictures are really among
        // those it draws.
        ASSERT_OK(QZUpdateCaptionTimeline(caption, 0, seconds(2)));
        ASSERT_OK(QZAddCaption(project, caption));
    }
    // The picture is given in two parts, a folder and a name without its ending, which together
    // stand for back/b.gif.
    CaptionBackgroundImage background{.szImageName = "b"};
    std::strcpy(background.szResourcePath, scratchPath("back/").c_str());
    ASSERT_OK(QZSetCaptionBackGroundImage(text, &background));
    const std::string texture = makeWithFfmpeg("mask.gif", "-i " + still);
    const std::string shaders = sourcePath("examples/packages/masks/image/mask.");
    QZMedia* masked = project.add(kBlue, 0, 2).media;
    ASSERT_TRUE(
        QZAddMediaMask(masked, "image", (shaders + "vert").c_str(), (shaders + "frag").c_str(), texture.c_str()));
    fs::create_symlink(sticker, scratchPath("link.gif"));

    const std::vector<std::string> pictures{scratchPath("link.gif"), scratchPath() + "/./plate/f.gif",
                                            scratchPath("back/b.gif"), texture};
    for (const std::string& picture : pictures) {
        SCOPED_TRACE(picture);
        const std::optional<std::string> before = readFile(picture);
        ASSERT_OK(QZSetOutPath(project, picture.c_str()));
        const int32_t started = QZEditMedia(project);
        EXPECT_ERROR(started, QZ_ERROR_CANNOT_CREATE_OUTPUT);
        // If an export does start, it is waited for, so that the comparison sees the finished file
        // and the next round does not meet a running export.
        if (started >= 0) project.waitForExport();
        EXPECT_EQ(readFile(picture), before);
    }
    EXPECT_EQ(notices, std::vector(pictures.size(), int32_t{QZ_ERROR_CANNOT_CREATE_OUTPUT}));
    EXPECT_EQ(decodeFrames(project.exportTo()).size(), 20u);
}

TEST_F(Export, EndsWithItsProject) {
    const std::string path = startEndlessExport();
    // The project is destroyed while its export runs. Release hands the handle over, so the
    // fixture does not destroy it a second time.
    EXPECT_OK(QZVirtualVideoDestory(project.release()));
    expectUntouched(path);
}

TEST_F(Export, EndsWithItsProjectWhileItsRendererStarts) {
    // Passing false skips the wait for progress, so the destruction can come before the render
    // thread has drawn anything.
    const std::string path = startEndlessExport(false);
    EXPECT_OK(QZVirtualVideoDestory(project.release()));
    expectUntouched(path);
}

TEST_F(Export, StopsWhileItsRendererStartsAndTheNextExportDraws) {
    const std::string path = startEndlessExport(false);
    ASSERT_OK(QZEditStop(project));
    EXPECT_LT(project.waitForExport(), 0);
    expectUntouched(path);

    // The limit leaves out the long blue part and takes half a second on each side of the change
    // at second 1, hence five red and five green frames.
    ASSERT_OK(QZEditSetLimitTime(project, seconds(0.5), seconds(1.5)));
    EXPECT_THAT(centres(project.exportFrames()), RedThenGreen(5, 5));
}

// The first export starts its render thread beside the engine's own start; its first frames must not come before
// the thread has what it draws.
TEST(ExportStart, TheFirstExportOfAProjectDrawsWhatLaterOnesDo) {
    constexpr int kWidth = 160;
    constexpr int kHeight = 90;
    // Two exports that both lacked the layer would be equal to each other. The first frame must
    // therefore also differ from the bare picture by more than this.
    constexpr int kLeastChange = 60;
    const Picture under = Picture::quadrants(kWidth, kHeight);
    DoodleBuilder doodle(kWidth, kHeight);
    doodle.stroke(kYellow, {{20, 20}, {140, 70}}, 12);
    const struct {
        const char* what;
        std::function<void(TestProject&, QZMedia*)> add;
    } cases[] = {
        {"caption",
         [](TestProject& project, QZMedia*) {
             const CaptionParam param = captionParam(0, 1);
             CaptionItemParam item = itemParam("H", 40);
             QZCaption* caption = QZCreateCaption(&param);
             ASSERT_TRUE(QZCreateCaptionItem(caption, &item));
             ASSERT_OK(QZAddCaption(project, caption));
         }},
        {"effect",
         [](TestProject&, QZMedia* media) {
             ASSERT_OK(QZSetMediaSpecialEffect(media, examplePackage("effects/color_split").c_str(), 0, 0));
         }},
        {"doodle", [&](TestProject& project, QZMedia*) { ASSERT_OK(QZAddDoodle(project, &doodle.block)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the first export of a project is in question, so each case needs a new project.
        TestProject project(kWidth, kHeight);
        ASSERT_OK(QZSetVideoCodec(project, "ffv1"));  // so that both exports hold exactly what was drawn
        c.add(project, project.add(under).media);
        const std::vector<Picture> first = decodeFrames(project.exportTo("first.mkv"));
        const std::vector<Picture> next = decodeFrames(project.exportTo("next.mkv"));
        ASSERT_EQ(first.size(), 10u);
        ASSERT_EQ(next.size(), first.size());
        EXPECT_GT(distance(first.front(), under), kLeastChange) << "drawn over the picture";
        // Every pair of frames is compared, since a layer that came late would be missing only
        // from the earliest ones.
        for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(distance(first[i], next[i]), 0) << "frame " << i;
    }
}

// The export starts before its render thread has a context, so one that cannot be made fails the export instead:
// each frame gives the context's kind, and nothing is written. Each host runs in a process of its own, which is
// left without a GL driver or with the usual ones.
TEST(ExportStart, WithoutAContextFailsWithItsKindAndWritesNothing) {
    const std::string clip = makeClip("clip.mp4", {Picture(128, 72, kBlue)});
    const fs::path folder = scratchPath("out");
    fs::create_directories(folder);
    const struct {
        const char* environment;
        // The two numbers are separate because the start itself succeeds in both cases, giving 0,
        // and a missing context shows only in the progress.
        const char* kinds;  // of QZEditMedia's result and of the last progress
        bool written;
    } cases[] = {
        {"__EGL_VENDOR_LIBRARY_FILENAMES=/no/driver.json", "0 27", false},
        {"", "0 0", true},
    };
    // The failing case has to come first: both share the folder, and the movie written by the
    // second would break the check for an empty one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        const fs::path output = folder / "movie.mp4";
        const std::string host = (executableFolder() / "export_host").string();
        // The assignment in front of the command holds for that child process only, so this
        // process keeps its own environment.
        EXPECT_EQ(runCommand(std::string(c.environment) + " " + host + " " + clip + " " + output.string()), c.kinds);
        EXPECT_EQ(fs::exists(output), c.written);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), c.written ? 1 : 0) << "no scratch file is left";
    }
}

TEST_F(Export, ACallbackCannotWaitForTheFrameThatItHoldsUp) {
    // Atomic because the callback may run on another thread than the one that resets and reads the
    // count.
    static std::atomic<int> refusals;
    refusals = 0;
    const auto waitForOwnThread = [](void* user, int32_t, int32_t, int32_t, uint8_t*, int64_t) {
        auto* handle = static_cast<QZProject*>(user);
        uint8_t pixel[4];
        // One call of the callback counts once, and only if all three waits were refused. If one
        // were allowed, the callback would wait for the very frame that it holds up.
        refusals += QZGetSnapShot(handle, 0, 1, 1, pixel) < 0 && QZGetSnapShotLite(handle, 0, 1, 1, pixel) < 0 &&
                    QZEditStop(handle) < 0;
    };
    ASSERT_OK(QZSetMediaUserDraw(project.add(kBlue, 2, 2.3).media, waitForOwnThread, project));
    EXPECT_EQ(project.exportFrames().size(), 23u);
    EXPECT_THAT(project.snapshot(2.1).at(3, 3), IsColor(kBlue));
    // The blue part lasts from 2 to 2.3, so the export calls back for 2.0, 2.1 and 2.2, and the
    // snapshot at 2.1 adds the fourth.
    EXPECT_EQ(refusals, 4);
}

TEST_F(Export, TellsTheHostWhichFileIsMissingOrUnreadable) {
    static std::vector<std::pair<int32_t, std::string>> notices;
    notices.clear();
    QZSetErrorNotifyCB(project, [](int32_t code, const char* path) { notices.emplace_back(code, path ? path : ""); });
    const std::string clip = makeClip("clip.mp4", {Picture(128, 72, kBlue)});
    project.add(clip, 2, 3);
    ASSERT_OK(QZSetOutPath(project, scratchPath("out.mp4").c_str()));

    // The clip is removed after it was added, so the loss is first noticed when the export starts.
    fs::remove(clip);
    EXPECT_ERROR(QZEditMedia(project), QZ_ERROR_CANNOT_OPEN);
    int32_t low = 0;
    int32_t high = 0;
    QZGetLastErrorCode(&low, &high);
    // The error code is negative and is read in two halves. The lower 16 bits of -n read as 65536
    // - n, so -2 would give 65534, while the upper half keeps the sign.
    EXPECT_EQ(low, 65536 - QZ_ERROR_CANNOT_OPEN);
    EXPECT_LT(high, 0);
    EXPECT_THAT(notices, testing::ElementsAre(std::pair{QZ_NOTIFY_FILE_MISSING, clip}));

    // The same path now exists but holds no movie, which must be told apart from a missing file.
    scratchFile("clip.mp4", "not a movie");
    if (QZEditMedia(project) > 0) {
        EXPECT_LT(project.waitForExport(), 0);
    } else {
        EXPECT_THAT(notices.back(), testing::Pair(QZ_NOTIFY_FILE_UNREADABLE, clip));
    }
    // Neither failed attempt may leave an output file behind.
    EXPECT_FALSE(fileExists(scratchPath("out.mp4")));
}

}  // namespace
}  // namespace tervyn::test
