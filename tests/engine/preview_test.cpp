/*
 * Drives live playback through the API and checks what reaches the callbacks. The engine calls
 * back on its own threads, where the fixture records each frame and the sound under a mutex and
 * counts the ends of playback. The tests act from their own thread and wait with eventually()
 * until the records show the result. Seeks, refreshes and starts are matched with their answer by
 * the must-draw flag, on frames that arrive after the action.
 */
#include <atomic>
#include <filesystem>
#include <random>
#include <thread>

#include "tests/engine/test_slide.h"

namespace tervyn::test {
namespace {

// One call of the video callback. The number is -1 when the frame came without elements.
struct Shown {
    int64_t time;
    int32_t flags;
    int number;
    int width;
};

class PreviewTest : public testing::Test {
protected:
    // The callbacks are set before the preview is initialised. They are plain functions, so the
    // fixture travels along as the user pointer.
    PreviewTest() {
        const auto video = [](FrameInfo* frame, void* self) { return static_cast<PreviewTest*>(self)->show(*frame); };
        const auto audio = [](int32_t size, const uint8_t* samples, void* self) {
            return static_cast<PreviewTest*>(self)->hear(size, reinterpret_cast<const int16_t*>(samples));
        };
        apiSetPreviewCallback(slide, video, audio, this);
        EXPECT_EQ(apiPreviewInit(slide), kOk);
    }

    int32_t show(const FrameInfo& frame) {
        // The picture is read inside the callback and before the lock is taken, so the test thread
        // is not held up by the conversion.
        const Picture picture = frame.elements ? pictureOf(*frame.elements) : Picture();
        const std::lock_guard lock(mutex);
        shown.push_back({frame.time, frame.flags, frame.elements ? numberOf(picture) : -1, picture.width});
        return kOk;
    }

    int32_t hear(int32_t size, const int16_t* samples) {
        // Null samples mark the end of playback. atEnd runs first and without the lock, so it can
        // stop or close the slide; ends rises afterwards, and a test that sees it knows that atEnd
        // has returned.
        if (!samples) {
            atEnd();
            return ++ends;
        }
        const std::lock_guard lock(mutex);
        // The samples are interleaved stereo, so a step of two keeps the left channel.
        for (int i = 0; i < size / 2; i += 2) heard.samples.push_back(samples[i] / 32768.0f);
        return kOk;
    }

    std::vector<Shown> frames() {
        const std::lock_guard lock(mutex);
        return shown;
    }

    // The first frame that must be drawn after the action.
    Shown answerTo(const std::function<int32_t()>& action) {
        // The count is taken before the action, so an older must-draw frame cannot pass for the
        // answer. If none arrives, the expectation fails and a zeroed Shown comes back.
        const size_t before = frames().size();
        EXPECT_EQ(action(), kOk);
        Shown answer{};
        EXPECT_TRUE(eventually([&] {
            const std::vector<Shown> all = frames();
            const auto found = std::find_if(all.begin() + before, all.end(),
                                            [](const Shown& frame) { return frame.flags & kFrameMustDraw; });
            if (found != all.end()) answer = *found;
            return found != all.end();
        }));
        return answer;
    }
    Shown seek(int64_t time) {
        return answerTo([&] { return apiPreviewSeek2(slide, time, 0); });
    }
    Shown refresh() {
        return answerTo([&] { return apiPrewRefresh(slide); });
    }
    Shown play() {
        return answerTo([&] { return apiPreview(slide); });
    }

    const std::string movie = makeNumberedClip("clip.mp4", 100);
    std::mutex mutex;
    std::vector<Shown> shown;
    Sound heard;
    std::atomic<int> ends = 0;
    std::function<void()> atEnd = [this] { apiStopView(slide); };
    // Declared last and therefore destroyed first, while the mutex and the lists that its
    // callbacks write to still exist.
    TestSlide slide;
};

TEST_F(PreviewTest, PlaysPictureAndSoundToTheEndAndAgain) {
    slide.addClip(movie, 0, kSec);
    apiAddAudioMedia2(slide, makeTone("tone.wav", 1).c_str(), kSec / 2, kSec, 2);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(play().time, 0);
    apiSetAudioSamples(slide, 8000);  // for an export; the playback keeps its format
    ASSERT_TRUE(eventually([&] { return ends == 1; }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(apiGetSlidePlayStatus(slide), kSlideStopped);
    // After the end the position stays at the end of the slide, but the next play starts at 0
    // again.
    EXPECT_EQ(apiGetCurrentPlaybackTime(slide), kSec);

    const std::vector<Shown> all = frames();
    // Frame 0 is left out because it answers the start and carries the must-draw flag. Later
    // frames may be skipped, so the times need just to grow, while each picture has to fit its
    // time.
    for (size_t i = 1; i < all.size(); ++i) {
        EXPECT_GT(all[i].time, all[i - 1].time);
        EXPECT_EQ(std::pair(all[i].number * kFrame, all[i].flags), std::pair(all[i].time, 0));
    }
    // One second at 44100 gives this many left samples, so the 8000 set above did not reach the
    // running playback. The levels are taken 10 ms away from the start of the tone at 0.5 s.
    EXPECT_EQ(heard.samples.size(), 44100u);
    EXPECT_EQ(heard.level(0, 0.49), 0);
    EXPECT_NEAR(heard.level(0.51, 1), 0.5, 0.01);
    EXPECT_EQ(play().time, 0);
}

TEST_F(PreviewTest, MovesBetweenStoppedPlayingAndPaused) {
    slide.addClip(movie, 0, 1000 * kSec);
    // Continue needs a paused preview and fails from stopped, and pausing a stopped preview leaves
    // it stopped.
    EXPECT_LT(apiPrewConintue(slide), 0);
    apiPrewPause(slide);
    EXPECT_EQ(apiGetSlidePlayStatus(slide), kSlideStopped);
    play();
    ASSERT_TRUE(eventually([&] { return frames().size() > 2; }));

    apiPrewPause(slide);
    EXPECT_EQ(apiGetSlidePlayStatus(slide), kSlidePaused);
    const int64_t pausedAt = apiGetCurrentPlaybackTime(slide);
    const Shown held = refresh();
    // The last record is the refresh itself, so the one before it is the final frame shown before
    // the pause. A refresh repeats that frame without moving the position.
    EXPECT_EQ(held.time, frames().end()[-2].time);
    EXPECT_EQ(apiGetCurrentPlaybackTime(slide), pausedAt);

    ASSERT_EQ(apiPrewConintue(slide), kOk);
    EXPECT_EQ(apiGetSlidePlayStatus(slide), kSlidePlaying);
    ASSERT_TRUE(eventually([&] { return frames().back().time > pausedAt; }));
    // A seek during playback does not stop it: frame 75 comes first, and later times follow.
    EXPECT_EQ(seek(3 * kSec).number, 75);
    ASSERT_TRUE(eventually([&] { return frames().back().time > 3 * kSec; }));

    apiStopView(slide);
    const size_t count = frames().size();
    EXPECT_LT(apiPrewConintue(slide), 0);
    // Stopping goes back to the start, and the refresh draws exactly one frame. ends stays 0,
    // because a stop by hand is not an end of playback.
    EXPECT_EQ(refresh().time, 0);
    EXPECT_EQ(frames().size(), count + 1);
    EXPECT_EQ(ends, 0);
}

TEST_F(PreviewTest, SeeksAndRefreshesWhileStopped) {
    const auto clip = slide.addClip(movie, 0, 4 * kSec);
    // Seeks are limited to the slide: before the start gives frame 0, past the end frame 99.
    // Between frames the exact time asked for is kept.
    EXPECT_EQ(seek(-1000).number, 0);
    EXPECT_EQ(seek(99 * kSec).number, 99);
    EXPECT_EQ(seek(kSec + 1).time, kSec + 1);
    apiSetMediaCutTime(slide, clip.source, kSec, 0);
    // The position is still just past 1 s, and the new cut adds another second, so frame 50 shows.
    EXPECT_EQ(refresh().number, 50);
    EXPECT_TRUE(slide.messages().empty());

    // With the last argument at 1 the seek reports when it is done. The frame has to be there by
    // the time the message is, and a later play starts from the position sought.
    apiPreviewSeek2(slide, 2 * kSec, 1);
    ASSERT_TRUE(eventually([&] { return slide.messages() == std::vector<int32_t>{QZ_MESSAGE_SEEK_DONE}; }));
    EXPECT_EQ(frames().back().number, 75);
    EXPECT_EQ(play().time, 2 * kSec);
}

// Cuts of one take share a reader; seeking back and forth between them and playing on shows each cut's own frames.
TEST_F(PreviewTest, SeeksAcrossCutsOfOneTakeShowTheirOwnFrames) {
    constexpr int64_t kSkip = 5 * kFrame;  // of the last cut past where the one before ends
    // The cuts show frames 0 to 24, 25 to 49 and 55 to 79. The first two join without a gap, the
    // last one jumps five frames ahead.
    for (int64_t start = 0; start < 3 * kSec; start += kSec) {
        const int64_t from = start + (start == 2 * kSec ? kSkip : 0);
        apiSetMediaCutTime(slide, slide.addClip(movie, start, start + kSec).source, from, from + kSec);
    }
    // The frame expected at a slide time: 1.5 s gives 37, and one frame past 2 s gives 51 + 5 =
    // 56.
    const auto numberAt = [&](int64_t time) {
        return static_cast<int>((time + (time >= 2 * kSec ? kSkip : 0)) / kFrame);
    };
    // The order goes back and forward across the cuts and ends at 1 s, where play() then starts.
    for (const int64_t time : {kSec + kSec / 2, kSec / 2, 2 * kSec + kFrame, kSec - kFrame, kSec}) {
        EXPECT_EQ(seek(time).number, numberAt(time)) << "at " << time;
    }
    const size_t before = frames().size();
    EXPECT_EQ(play().time, kSec);
    ASSERT_TRUE(eventually([&] { return ends == 1; }));
    const std::vector<Shown> all = frames();
    // Two seconds remain, or 50 frames; the margin leaves room for a few skipped ones.
    ASSERT_GT(all.size(), before + 40);
    for (size_t i = before; i < all.size(); ++i)
        EXPECT_EQ(all[i].number, numberAt(all[i].time)) << "at " << all[i].time;
}

TEST_F(PreviewTest, LockHoldsFramesBackUntilItIsReleased) {
    slide.addClip(movie, 0, 4 * kSec);
    // Ending the freeze must not release the lock, which was set in between.
    apiPrewFreezeFrame(slide, 1);
    apiPreviewLock(slide, 1);
    apiPrewFreezeFrame(slide, 0);
    apiPreviewSeek2(slide, kSec, 1);
    // Waiting for the message gives the empty list a meaning: the seek is done, and its frame is
    // being held back.
    ASSERT_TRUE(eventually([&] { return !slide.messages().empty(); }));
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(answerTo([&] { return apiPreviewLock(slide, 0); }).number, 25);
}

TEST_F(PreviewTest, PlaysOnWithoutAFileThatHasVanished) {
    slide.addClip(movie, 0, kSec / 4);
    // The file goes after the clip was added, so it fails at playback. The first frame comes
    // without elements, time runs on to the end, and the failure is reported once.
    std::filesystem::remove(movie);
    EXPECT_EQ(play().number, -1);
    ASSERT_TRUE(eventually([&] { return ends == 1; }));
    EXPECT_THAT(slide.messages(), testing::ElementsAre(QZ_MESSAGE_MEDIA_FAILED));
}

TEST_F(PreviewTest, TakesTheBigImageWhileItsOwnerOffersOne) {
    std::vector<uint8_t> big;
    const auto offer = [](const char*, int32_t, ImageDescription* image, void* user) {
        auto& pixels = *static_cast<std::vector<uint8_t>*>(user);
        *image = {.width = 64, .height = 64, .size = static_cast<int32_t>(pixels.size()), .pixels = pixels.data()};
        // An error means that there is no big image now, and the preview falls back to the 16 by
        // 16 file. It asks again on a later refresh.
        return pixels.empty() ? invalidError() : kOk;
    };
    apiSetLoadBigImageCallback(slide, offer, &big);
    apiSetMediaTryBigImage(slide, slide.addClip(Picture(16, 16, kRed).save(scratchPath("a.png")), 0, kSec).source, 1);
    EXPECT_EQ(refresh().width, 16);
    big = Picture(64, 64, kRed).bgra();
    EXPECT_EQ(refresh().width, 64);
    // The list from slide.at() keeps the small picture even while the preview takes the big one.
    EXPECT_EQ(slide.at(0).at(0).width, 16);
}

TEST_F(PreviewTest, MayBeClosedFromItsEndCallback) {
    std::atomic<bool> started = false;
    atEnd = [&] {
        // Waits until apiPreview() has returned on the test thread, so the slide is not closed in
        // the middle of that call. The flag outlives the wait, because the test does not return
        // before ends has risen.
        eventually([&] { return started.load(); });
        slide.close();
    };
    ASSERT_EQ(apiPreview(slide), kOk);
    started = true;
    ASSERT_TRUE(eventually([&] { return ends == 1; }));
}

TEST_F(PreviewTest, TakesEditsWhilePlayingAndExporting) {
    const std::string tone = makeTone("tone.wav", 4);
    // Playback and export start before there is any clip, so the length of the slide has to come
    // from here.
    apiSetTextTimeline(slide, 1000 * kSec);
    play();
    ASSERT_EQ(slide.startExport(scratchPath("out.mp4")), kOk);
    // The fixed seed makes each run seek to the same frames.
    std::mt19937 random(3);
    for (int round = 0; round < 40; ++round) {
        const auto clip = slide.addClip(movie, 0, 1000 * kSec);
        // The camera's state dies with the round, so a late callback would be a use after free.
        const auto calls = std::make_unique<int>();
        const auto film = [](uint8_t*, int32_t, int32_t, void* count) { return ++*static_cast<int*>(count); };
        slide.addElement(clip.group, apiAddMediaCamera(slide, "Camera:0", 8, 8, film, calls.get()));
        SlideAudio* audio = apiAddAudioMedia2(slide, tone.c_str(), 0, 0, 2);
        const int frame = static_cast<int>(random() % 100);
        // The clip is the first element and the camera the second, so the number read belongs to
        // the movie. The frame must be right in spite of the edits of earlier rounds.
        EXPECT_EQ(seek(frame * kFrame).number, frame);
        apiSetAudioMediaPlaySpeed(slide, audio, 1.5);
        apiSetMediaPlaySpeed(slide, clip.source, 1.5);
        apiPrewPause(slide);
        apiPrewConintue(slide);
        apiClearAudioMedia(slide, audio);
        ASSERT_EQ(apiClearSlideGroup(slide, clip.group, 1), kOk);
    }
    EXPECT_GE(apiEditProgress(slide), 0);
}

}  // namespace
}  // namespace tervyn::test
