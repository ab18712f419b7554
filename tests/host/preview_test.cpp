/*
 * Drives a preview through the host API and checks what comes back through callbacks, fetched
 * frames, the playback clock and the log. Callbacks write into a Listener, or into static atomics
 * where no user pointer is at hand, and the test thread polls those with eventually() because
 * results arrive later. The usual order is to add media, register callbacks, start the preview and
 * then play, seek or refresh. Tests that destroy a project themselves call release() on it, so
 * that its TestProject no longer owns it.
 */
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <future>
#include <regex>
#include <thread>

#include "platform/files.h"
#include "platform/synchronized.h"
#include "tests/support/clips.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

using namespace std::chrono_literals;

// Both sizes are even, as the halved chroma plane of NV12 needs. Sources of this size fill the
// frame without bars.
constexpr int kWidth = 128;
constexpr int kHeight = 72;

// BT.601, video range.
Picture fromNv12(const uint8_t* bytes, int width, int height) {
    // Adding 0.5 before the cast rounds to the nearest value, and the clamp catches colours that
    // the conversion pushes outside a byte.
    const auto byte = [](double value) { return static_cast<uint8_t>(std::clamp(value + 0.5, 0.0, 255.0)); };
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The chroma rows follow the luma plane, one for two rows of pixels, with U and V side
            // by side. For pixel (5, 3) of 128 x 72 the pair starts at 128 * (72 + 1) + 4 = 9348.
            // Rows must be packed without padding.
            const uint8_t* chroma = bytes + width * (height + y / 2) + x / 2 * 2;
            const double luma = 1.164 * (bytes[y * width + x] - 16);
            const int u = chroma[0] - 128;
            const int v = chroma[1] - 128;
            picture.at(x, y) = {byte(luma + 1.596 * v), byte(luma - 0.392 * u - 0.813 * v), byte(luma + 2.017 * u)};
        }
    }
    return picture;
}

Picture inFormat(int32_t format, const uint8_t* bytes, int width, int height) {
    if (format == QZ_FRAME_NV12) return fromNv12(bytes, width, height);
    return format == QZ_FRAME_BGRA ? Picture::fromBgra(bytes, width, height) : Picture::fromRgba(bytes, width, height);
}

// What a host hears from its preview.
struct Listener {
    Synchronized<Picture> frame;
    std::atomic<int32_t> format = -1;
    std::atomic<int> frames = 0;
    std::atomic<int> finishes = 0;
    Synchronized<std::vector<int32_t>> messages;
    Synchronized<Sound> sound;

    static int32_t onFrame(int32_t format, int32_t width, int32_t height, uint8_t* pixels, void* user) {
        auto& self = *static_cast<Listener*>(user);
        // The picture and its format are stored before the counter goes up, so whoever sees frames
        // > 0 may read both. Counting first would let a test read an empty picture.
        self.frame.exchange(inFormat(format, pixels, width, height));
        self.format = format;
        return ++self.frames;
    }
    static void onFinish(void* user) { ++static_cast<Listener*>(user)->finishes; }
    static void onMessage(int32_t type, int32_t, void* user) {
        static_cast<Listener*>(user)->messages.with([&](auto& messages) { messages.push_back(type); });
    }
    static void onSound(int32_t channels, int32_t sampleRate, const uint8_t* samples, int32_t bytes, void* user) {
        static_cast<Listener*>(user)->sound.with([&](Sound& sound) {
            sound.sampleRate = sampleRate;
            append(sound, samples, bytes, channels);
        });
    }
    // Keeps only the first channel of interleaved 16-bit samples and scales it to -1 up to just
    // below 1. Eight bytes in two channels give the samples at 0 and 2. channels must be positive,
    // or the loop does not advance. The sample rate is left to the caller.
    static void append(Sound& sound, const void* samples, size_t bytes, int channels) {
        for (size_t i = 0; i < bytes / sizeof(int16_t); i += channels) {
            sound.samples.push_back(static_cast<const int16_t*>(samples)[i] / 32768.0f);
        }
    }

    // Waits for the centre of the latest frame to come close to a colour. Checking the counter
    // first keeps it from sampling a picture before one has arrived.
    bool sees(Rgba color) {
        return eventually([&] { return frames > 0 && distance(frame.get().atFraction(0.5, 0.5), color) <= 4; });
    }
};

// The first draw-video callback has no user pointer.
std::atomic<int> notifications = 0;
void countNotification() {
    ++notifications;
}

// A host that draws the preview into a surface of its own, as the guide's recipe has it, and keeps each frame that a
// seek asked for. It knows of the seek's frame only through the message.
struct SurfaceHost : Listener {
    QZProject* project = nullptr;
    std::atomic<int32_t> taggedInFrame = -1;
    Synchronized<std::vector<Rgba>> keptOnSeek;

    static int32_t onFrame(int32_t format, int32_t width, int32_t height, uint8_t* pixels, void* user) {
        auto& self = *static_cast<SurfaceHost*>(user);
        int32_t count = -1;
        // With a null array the call only reports how many tagged elements there are. Asking from
        // inside the frame callback checks that the host may do so there.
        QZGetDrawElements(self.project, nullptr, &count);
        self.taggedInFrame = count;
        return Listener::onFrame(format, width, height, pixels, user);
    }
    static void onMessage(int32_t type, int32_t, void* user) {
        auto& self = *static_cast<SurfaceHost*>(user);
        if (type != QZ_MESSAGE_SEEK_DONE) return;
        // Without a frame a default colour is kept, so the list still grows by one for each
        // finished seek and the test's wait goes on to the comparison.
        const Rgba kept = self.frames > 0 ? self.frame.get().atFraction(0.5, 0.5) : Rgba{};
        self.keptOnSeek.with([&](auto& frames) { frames.push_back(kept); });
    }
};

class Preview : public testing::Test {
protected:
    Preview() {
        // The counter outlives a single test, so what an earlier one left would satisfy
        // waitForStoredFrame() too soon.
        notifications = 0;
        QZSetPreviewPlayFinishCallback(project, Listener::onFinish, &host);
    }

    // A failed ASSERT in this helper leaves only the helper; the calling test runs on.
    void startWithFrames() {
        ASSERT_OK(QZSetDrawVideoFrameCallback2(project, Listener::onFrame, &host));
        project.startPreview();
    }

    // Needs a started preview with countNotification registered, otherwise the counter stays at 0
    // and the wait runs out. The frame is then held until the host fetches it.
    void waitForStoredFrame() {
        ASSERT_OK(QZPreviewRefresh(project));
        ASSERT_TRUE(eventually([&] { return notifications > 0 && QZIsNeedDrawVideoFrame(project) == 1; }));
    }

    int64_t now() { return QZGetCurrentPlaybackTime(project); }

    // Declared before the project and therefore destroyed after it, so the callbacks' target is
    // still there while the project is torn down.
    Listener host;
    TestProject project{kWidth, kHeight, 25};
};

class PreviewFormat : public Preview, public testing::WithParamInterface<int32_t> {};
INSTANTIATE_TEST_SUITE_P(All, PreviewFormat, testing::Values(QZ_FRAME_RGBA, QZ_FRAME_BGRA, QZ_FRAME_NV12));

TEST_P(PreviewFormat, IsUprightInTheCallbackAlsoAfterASnapshotOfAnotherSize) {
    project.add(Picture::quadrants(kWidth, kHeight));
    ASSERT_OK(QZSetDrawVideoFramePixFmt(project, GetParam()));
    startWithFrames();

    // The snapshot has another size and is taken between the start and the refresh, so a preview
    // that kept the snapshot's size or orientation would fail below.
    std::vector<uint8_t> small(64 * 36 * 4);
    ASSERT_OK(QZGetSnapShot(project, 0, 64, 36, small.data()));
    EXPECT_THAT(Picture::fromBgra(small.data(), 64, 36), HasQuadrants());

    ASSERT_OK(QZPreviewRefresh(project));
    ASSERT_TRUE(eventually([&] { return host.frames > 0; }));
    EXPECT_EQ(host.format, GetParam());
    EXPECT_EQ(host.frame.get().width, kWidth);
    EXPECT_THAT(host.frame.get(), HasQuadrants(kRed, kGreen, kBlue, kYellow, 4));
}

TEST_P(PreviewFormat, IsUprightWhenFetched) {
    project.add(Picture::quadrants(kWidth, kHeight));
    ASSERT_OK(QZSetDrawVideoFramePixFmt(project, GetParam()));
    ASSERT_OK(QZSetDrawVideoFrameCallback(project, countNotification));
    project.startPreview();
    waitForStoredFrame();

    // NV12 takes 128 * 72 * 3 / 2 = 13824 bytes, the other formats 128 * 72 * 4 = 36864.
    const int32_t size = GetParam() == QZ_FRAME_NV12 ? kWidth * kHeight * 3 / 2 : kWidth * kHeight * 4;
    std::vector<uint8_t> bytes(size);
    int32_t width = 0;
    int32_t height = 0;
    // One byte too few yields 0 and leaves the frame waiting; the fetch with the full size then
    // takes it, and nothing is left to draw.
    EXPECT_EQ(QZGetPreviewingImageData(project, GetParam(), &width, &height, bytes.data(), size - 1), 0);
    EXPECT_EQ(QZIsNeedDrawVideoFrame(project), 1);
    ASSERT_OK(QZGetPreviewingImageData(project, GetParam(), &width, &height, bytes.data(), size));
    EXPECT_EQ(QZIsNeedDrawVideoFrame(project), 0);
    EXPECT_THAT(inFormat(GetParam(), bytes.data(), width, height), HasQuadrants(kRed, kGreen, kBlue, kYellow, 4));
}

TEST_F(Preview, ReportsWhereTaggedScenesLie) {
    project.add(kRed);
    const Placed inset = project.addPictureInPicture(stillFile(Picture(kWidth, kHeight, kBlue)), {0.5f, 0, 1, 0.5f});
    ASSERT_OK(QZSetSceneTag(inset.scene, "inset"));
    ASSERT_OK(QZSetDrawVideoFrameCallback(project, countNotification));
    project.startPreview();
    waitForStoredFrame();

    QZDrawElement element{};
    int32_t count = 0;
    // On input count is the capacity of the array, so 0 with an array is refused. The null call
    // below sets it to 1, which then serves as the capacity. The red scene has no tag and is not
    // counted.
    EXPECT_ERROR(QZGetDrawElements(project, &element, &count), QZ_ERROR_INVALID);
    ASSERT_OK(QZGetDrawElements(project, nullptr, &count));
    ASSERT_EQ(count, 1);
    ASSERT_OK(QZGetDrawElements(project, &element, &count));
    EXPECT_STREQ(element.tag, "inset");
    EXPECT_THAT((std::array{element.left, element.top, element.right, element.bottom}),
                testing::Pointwise(testing::FloatNear(0.01f), {0.5f, 0.0f, 1.0f, 0.5f}));
}

TEST_F(Preview, PlaysPausesSeeksAndStops) {
    project.add(kRed, 0, 100);
    project.add(kGreen, 100, 100.4);
    EXPECT_EQ(QZGetTotalPlaybackTime(project), seconds(100.4));
    startWithFrames();

    ASSERT_OK(QZPreviewConintue(project)) << "continuing starts a preview that never played";
    ASSERT_TRUE(host.sees(kRed));
    // Proves that the clock runs before the pause is tested, since a clock that never started
    // would also stand still.
    ASSERT_TRUE(eventually([&] { return now() > seconds(0.2); }));
    ASSERT_OK(QZPreviewPause(project));
    const int64_t pausedAt = now();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(now(), pausedAt);

    // Lands 0.1 s into the green scene and leaves 0.3 s to play, so the end comes soon after
    // continuing.
    ASSERT_OK(QZPreviewSeek(project, seconds(100.1)));
    EXPECT_TRUE(host.sees(kGreen));
    ASSERT_OK(QZPreviewConintue(project));
    ASSERT_TRUE(eventually([&] { return host.finishes == 1; }));

    ASSERT_OK(QZPreview(project)) << "after the end it plays from the start";
    EXPECT_TRUE(host.sees(kRed));
    ASSERT_OK(QZPreviewStop(project));
    EXPECT_EQ(now(), 0);
    // Stopping does not count as finishing, so the count stays at the one natural end.
    EXPECT_EQ(host.finishes, 1);
}

TEST_F(Preview, ShowsEditsWhilePlayingButNotWhileLocked) {
    project.add(kRed, 0, 200);
    startWithFrames();
    ASSERT_OK(QZPreview(project));
    ASSERT_TRUE(host.sees(kRed));

    // The inset covers the whole frame, so the centre turns blue only if the edit reaches the
    // running preview. The 200 s keep playback from ending during the waits.
    const Placed inset = project.addPictureInPicture(stillFile(Picture(kWidth, kHeight, kBlue)), {0, 0, 1, 1}, 0, 200);
    EXPECT_TRUE(host.sees(kBlue));

    ASSERT_OK(QZPreviewLock(project, 1));
    ASSERT_OK(QZDeleteScene(inset.scene));
    const int64_t lockedAt = now();
    // The wait also gives the deletion time to show, so that the blue checked next is owed to the
    // lock and not to a frame that was merely late.
    ASSERT_TRUE(eventually([&] { return now() > lockedAt + seconds(0.3); })) << "playback goes on after an edit";
    EXPECT_THAT(host.frame.get().atFraction(0.5, 0.5), IsColor(kBlue));
    ASSERT_OK(QZPreviewLock(project, 0));
    EXPECT_TRUE(host.sees(kRed));
}

TEST_F(Preview, DeliversEachMessageOnce) {
    project.add(kRed, 0, 0.4);
    ASSERT_OK(QZSetMessageNotifyCB(project, Listener::onMessage, &host));
    ASSERT_OK(QZSetDrawVideoFrameCallback(project, countNotification));
    project.startPreview();

    ASSERT_OK(QZPreviewSeek2(project, seconds(0.2), 7));
    ASSERT_TRUE(eventually([&] { return !host.messages.get().empty(); }));
    ASSERT_OK(QZPreview(project));
    // Playing to the end leaves time for a repeated message to turn up before the list is
    // compared.
    ASSERT_TRUE(eventually([&] { return host.finishes == 1; }));
    EXPECT_THAT(host.messages.get(), testing::ElementsAre(QZ_MESSAGE_SEEK_DONE));
}

TEST_F(Preview, DrawsIntoAHostsSurfaceAndTellsOfASeekOnceItsFrameIsThere) {
    SurfaceHost surface;
    surface.project = project;
    project.add(kRed, 0, 1);
    project.add(kGreen, 1, 2);
    const Placed inset =
        project.addPictureInPicture(stillFile(Picture(kWidth, kHeight, kBlue)), {0.75f, 0.75f, 1, 1}, 0, 2);
    ASSERT_OK(QZSetSceneTag(inset.scene, "inset"));
    ASSERT_OK(QZSetMessageNotifyCB(project, SurfaceHost::onMessage, &surface));
    ASSERT_OK(QZSetDrawVideoFrameCallback2(project, SurfaceHost::onFrame, &surface));
    project.startPreview();

    constexpr size_t kSeeks = 8;
    for (size_t seek = 0; seek < kSeeks; ++seek) {
        // Even seeks go to green and odd ones to red, so a message that came before its frame
        // would keep the colour of the seek before. The inset lies in a corner and leaves the
        // sampled centre free.
        ASSERT_OK(QZPreviewSeek2(project, seconds(seek % 2 ? 0.5 : 1.5), 1));
        // Waits for each message before the next seek, so that every seek has an entry of its own.
        ASSERT_TRUE(eventually([&] { return surface.keptOnSeek.get().size() > seek; })) << seek;
    }
    const std::vector<Rgba> kept = surface.keptOnSeek.get();
    for (size_t seek = 0; seek < kSeeks; ++seek) EXPECT_THAT(kept[seek], IsColor(seek % 2 ? kRed : kGreen)) << seek;
    EXPECT_EQ(surface.taggedInFrame, 1);
}

TEST_F(Preview, SoundReachesTheCallbackAndAtItsVolumeTheOutput) {
    const std::string played = scratchPath("played.raw");
    const std::string configuration =
        "pcm.!default { type file; slave.pcm { type null }; format raw; file \"" + played + "\" }";
    // Makes ALSA's default device write what is played into a file, so the test needs no sound
    // hardware. It has to be set before the preview opens its output.
    setenv("ALSA_CONFIG_PATH", scratchFile("alsa.conf", configuration).c_str(), 1);
    project.add(kRed, 0, 1);
    ASSERT_TRUE(QZAddAudioMedia(project, makeTone("tone.wav", 1).c_str(), 1, 0, 0, 0, seconds(1)));
    ASSERT_OK(QZSetAudioSamples(project, 22050)) << "a setting of exports";
    ASSERT_OK(QZSetAudioFrameCallback(project, Listener::onSound, &host));
    ASSERT_OK(QZPreviewInit(project));
    ASSERT_OK(QZSetVolume(project, 0.5));
    // The refused value must leave 0.5 in force, which the level of the output shows later.
    EXPECT_ERROR(QZSetVolume(project, 1.5), QZ_ERROR_INVALID);
    ASSERT_OK(QZPreview(project));
    ASSERT_TRUE(eventually([&] { return host.finishes == 1; }));
    // The project is destroyed before the file is read, so that its output is finished by then.
    ASSERT_OK(QZVirtualVideoDestory(project.release()));
    unsetenv("ALSA_CONFIG_PATH");

    Sound output;
    const std::string bytes = readFile(played).value();
    Listener::append(output, bytes.data(), bytes.size(), 2);
    // The callback hears the tone before the volume is applied, at 0.5, and the output after it,
    // at 0.5 * 0.5 = 0.25. Level and frequency are taken from 0.1 to 0.9 s to keep clear of both
    // ends.
    for (const auto& [sound, level] : {std::pair{host.sound.get(), 0.5}, {output, 0.25}}) {
        EXPECT_NEAR(sound.seconds(), 1, 0.05);
        EXPECT_NEAR(sound.level(0.1, 0.9), level, 0.01);
        EXPECT_NEAR(sound.frequency(0.1, 0.9), 440, 5);
    }
}

std::atomic<bool> released = false;
std::atomic<int> blocked = 0;
// Counts itself in and out, so blocked is the number of threads held inside the callback at that
// moment.
void blockUntilReleased() {
    ++notifications;
    ++blocked;
    eventually([] { return released.load(); });
    --blocked;
}

TEST_F(Preview, ABlockedCallbackIsReplacedAndDefersTheDestroy) {
    released = false;
    const Placed still = project.add(kRed, 0, 200);
    ASSERT_OK(QZSetDrawVideoFrameCallback(project, blockUntilReleased));
    project.startPreview();
    ASSERT_OK(QZPreview(project));
    // A second call can only come in while the first is still held if another thread has taken
    // over the drawing.
    ASSERT_TRUE(eventually([] { return blocked >= 2; }));

    EXPECT_OK(QZVirtualVideoDestory(project.release()));
    // The callbacks are still held, so the destroy returned without waiting for them.
    EXPECT_GE(blocked, 2);
    // The scene's handle must stop working although threads are still inside the project.
    EXPECT_TRUE(eventually([&] { return QZSetSceneTag(still.scene, "gone") < 0; }));
    std::this_thread::sleep_for(2500ms);  // the teardown gives up on the threads; they must still find their project
    released = true;
    EXPECT_TRUE(eventually([] { return blocked == 0; }));
}

TEST_F(Preview, MayBeDestroyedFromItsOwnCallbacks) {
    static std::atomic<int> destroyed;
    destroyed = 0;
    // Captures nothing, so it converts to a plain function pointer and can be called from the
    // other captureless callbacks.
    static constexpr auto destroy = [](void* handle) {
        destroyed += QZVirtualVideoDestory(static_cast<QZProject*>(handle));
    };

    TestProject byFrame;
    byFrame.add(kRed);
    QZSetDrawVideoFrameCallback2(
        byFrame, [](int32_t, int32_t, int32_t, uint8_t*, void* handle) { return destroy(handle), 1; }, byFrame);
    byFrame.startPreview();
    // release() runs before the refresh does, so the callback becomes the one to destroy the
    // project and the TestProject does not do it again.
    ASSERT_OK(QZPreviewRefresh(byFrame.release()));

    TestProject byMessage;
    byMessage.add(kRed);
    QZSetDrawVideoFrameCallback2(
        byMessage, [](int32_t, int32_t, int32_t, uint8_t*, void*) { return 1; }, nullptr);
    QZSetMessageNotifyCB(
        byMessage, [](int32_t, int32_t, void* handle) { destroy(handle); }, byMessage);
    byMessage.startPreview();
    ASSERT_OK(QZPreviewSeek2(byMessage.release(), 0, 1));

    project.add(kRed, 0, 0.2);
    QZSetPreviewPlayFinishCallback(project, destroy, project);
    project.startPreview();
    ASSERT_OK(QZPreview(project.release()));
    // The return values are summed, so 3 stands for one successful destroy by frame, by message
    // and by the end of playback.
    EXPECT_TRUE(eventually([] { return destroyed == 3; }));
}

TEST_F(Preview, TellsNoMessageOnceItsDestroyHasBegun) {
    static std::atomic<bool> holding;
    static std::atomic<bool> destroying;
    static std::atomic<int> held;
    static std::atomic<int> lateMessages;
    holding = true;
    destroying = false;
    held = lateMessages = 0;
    project.add(kRed, 0, 1);
    project.add(kGreen, 1, 2);
    const auto holdFrame = [](int32_t, int32_t, int32_t, uint8_t*, void*) {
        ++held;
        eventually([] { return !holding.load(); });
        --held;
        return 1;
    };
    ASSERT_OK(QZSetDrawVideoFrameCallback2(project, holdFrame, nullptr));
    ASSERT_OK(QZSetMessageNotifyCB(
        project, [](int32_t, int32_t, void*) { lateMessages += destroying; }, nullptr));
    project.startPreview();
    ASSERT_OK(QZPreviewSeek2(project, seconds(0.5), 0));
    ASSERT_TRUE(eventually([] { return held == 1; }));

    // The message thread tells in the log when its message starts to wait for the frame and when it has ended.
    const std::string logFile = scratchPath("messages.log");
    QZSetLogType(QZ_LOG_TO_FILE, logFile.c_str());
    QZSetLogLevel(QZ_LOG_DEBUG);
    const auto logged = [&](const char* pattern) {
        const std::regex line(pattern);
        // The file may not exist at the first look, so a failed read counts as empty text.
        return eventually([&] { return std::regex_search(readFile(logFile).value_or(""), line); });
    };

    // The seek's frame waits behind the one that the host holds, and so does its message.
    ASSERT_OK(QZPreviewSeek2(project, seconds(1.5), 1));
    // Without this wait the destroy could come before the message thread has reached its wait, and
    // the test would pass without trying the case.
    EXPECT_TRUE(logged("ThreadCBMessageFrame obj:\\S+ awaits preview frame"));
    // Set before the call, so that a message told during the destroy counts too.
    destroying = true;
    ASSERT_OK(QZVirtualVideoDestory(project.release()));
    holding = false;
    EXPECT_TRUE(eventually([] { return held == 0; }));
    // Only after the message thread has ended can no further message arrive, which makes the final
    // count conclusive.
    EXPECT_TRUE(logged("ThreadCBMessageFrame obj:\\S+ OUT"));
    // The log settings belong to no project, so they would carry over into later tests.
    QZSetLogLevel(QZ_LOG_INFO);
    QZSetLogType(QZ_LOG_OFF, nullptr);
    EXPECT_EQ(lateMessages, 0);
}

TEST_F(Preview, LoopsFromItsPlayFinishCallbackWhileTheOthersEdit) {
    static QZProject* handle;
    static QZMedia* media;
    static std::atomic<int> rounds;
    handle = project;
    media = project.add(kRed, 0, 0.2).media;
    rounds = 0;
    // Runs from the frame callback, the audio callback and the polling below, while the finish
    // callback restarts playback. A deadlock among them would show as rounds that stop growing.
    static constexpr auto edit = [] { QZSetMediaBright(media, rounds); };
    QZSetDrawVideoFrameCallback2(
        project, [](int32_t, int32_t, int32_t, uint8_t*, void*) { return edit(), 1; }, nullptr);
    QZSetAudioFrameCallback(
        project, [](int32_t, int32_t, const uint8_t*, int32_t, void*) { edit(); }, nullptr);
    QZSetPreviewPlayFinishCallback(
        project, [](void*) { rounds += QZPreview(handle); }, nullptr);
    project.startPreview();
    ASSERT_OK(QZPreview(project));
    EXPECT_TRUE(eventually([] { return edit(), rounds >= 3; }));
}

TEST(HostEvent, ReleasesOneWait) {
    QZEvent* event = QZCreateEvent();
    // The explicit policy gives the wait a thread of its own; a deferred call would report
    // deferred instead of timeout.
    auto waiter = std::async(std::launch::async, QZWaitEvent, event);
    EXPECT_EQ(waiter.wait_for(20ms), std::future_status::timeout);
    EXPECT_EQ(QZSetEvent(event), 1);
    EXPECT_EQ(waiter.get(), 0);
    EXPECT_EQ(QZWaitEvent(nullptr), -1);
}

}  // namespace
}  // namespace tervyn::test
