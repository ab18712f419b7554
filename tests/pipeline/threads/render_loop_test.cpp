/*
 * Drives render loops on threads of their own from the test thread: preview frames go to a sink,
 * snapshots and exports into buffers of the caller. RunningObject starts a loop and ends it.
 * Latches hold a loop or a sink at a known point, so that the order of events does not hang on
 * timing. What a sink noted is read only after apiOpenGLWaitForFrame has returned.
 */
#include <future>
#include <latch>
#include <thread>

#include "pipeline/threads/render_jobs.h"
#include "pipeline/threads/render_object.h"
#include "render/context/gl_turn.h"
#include "tervyn_base/error_code.h"
#include "tests/pipeline/test_frame.h"

namespace tervyn::test {
namespace {

constexpr int kWidth = TestFrame::kWidth;
constexpr int kHeight = TestFrame::kHeight;

// A render object on a thread of its own, whose loop starts once `beforeLoop` has returned. The thread takes the GL
// turn as a render thread does.
class RunningObject {
public:
    // Returns once the context is initialized, as the thread publishes it only then. `beforeLoop`
    // is copied, but what it captures by reference has to outlive the thread's use of it.
    explicit RunningObject(
        bool preview, std::function<void()> beforeLoop = [] {}) {
        std::promise<std::shared_ptr<OpenglCtx>> published;
        auto future = published.get_future();
        thread_ = std::jthread([=, published = std::move(published)]() mutable {
            std::shared_ptr<OpenglCtx> ctx;
            {
                // Let go before `beforeLoop`, which may block while other threads need the turn.
                const GlTurnScope turn;
                ctx = apiOpenGLCreateWindows(0, kWidth, kHeight, preview, 0);
                EXPECT_EQ(apiOpenGLInitialize(*ctx), kOk);
            }
            published.set_value(ctx);
            beforeLoop();
            const GlTurnScope turn;  // as a render thread's, which its loop lets go of while it waits
            preview ? apiOpenGLPreviewRenderStart(*ctx) : apiOpenGLEncodeRenderStart(*ctx);
        });
        ctx_ = future.get();
    }
    // Ends the loop, without which joining the thread would not return. Members go in reverse
    // order, so the thread is joined before ctx_ is released. Where a test has destroyed the
    // object itself, this is a second call on the same context.
    ~RunningObject() { apiOpenGLlDestroyWindows(*ctx_); }

    operator OpenglCtx&() const { return *ctx_; }

private:
    std::shared_ptr<OpenglCtx> ctx_;
    std::jthread thread_;
};

TestFrame frameOf(const Picture& picture, int32_t flags = 0) {
    TestFrame frame;
    frame.add(picture);
    frame.info.flags = flags;
    frame.info.width = kWidth;
    frame.info.height = kHeight;
    return frame;
}

void offer(OpenglCtx& ctx, Rgba color, int32_t flags = 0) {
    // Gone when offer() returns, though it may be drawn later, so the call has to copy what it
    // needs.
    const TestFrame frame = frameOf(Picture(2, 2, color), flags);
    EXPECT_EQ(apiOpenGLPreviewRenderFrame(ctx, &frame.info), kOk);
}

int32_t encode(OpenglCtx& ctx, const TestFrame& frame, Picture& picture) {
    return QZRenderEncodeFrame(ctx, &frame.info, picture.width, picture.height, ReadBackFormat::Rgba,
                               reinterpret_cast<uint8_t*>(picture.pixels.data()));
}

class PreviewLoopTest : public testing::Test {
protected:
    // The sink notes each frame's colour, and holds the first frame until the test lets it go.
    PreviewLoopTest() {
        apiOpenGLSetFrameSink(preview, ReadBackFormat::Rgba, [this](const PreviewFrame& frame) {
            shown.push_back(Picture::fromRgba(frame.pixels, frame.width, frame.height).at(0, 0));
            // Another count_down would take the latch below zero, which is undefined.
            if (shown.size() > 1) return;
            inSink.count_down();
            leaveSink.wait();
        });
    }

    const std::vector<Rgba>& shownInTheEnd() {
        // The latch starts at 1, so a test calls this once; without it the first frame stays held
        // in the sink.
        leaveSink.count_down();
        EXPECT_EQ(apiOpenGLWaitForFrame(preview), kOk);
        return shown;
    }

    std::vector<Rgba> shown;
    std::latch inSink{1}, leaveSink{1};
    // Declared last and so destroyed first: its thread has ended before the latches and `shown`,
    // which the sink uses, go away.
    RunningObject preview{true};
};

TEST_F(PreviewLoopTest, ABusyRendererDropsOrdinaryFramesButNotTheAnswerToASeek) {
    offer(preview, kRed);
    // Makes sure red has reached the sink, so that green meets a busy renderer.
    inSink.wait();
    offer(preview, kGreen);
    offer(preview, kBlue, kFrameSeek);
    offer(preview, kWhite, 2);
    EXPECT_THAT(shownInTheEnd(), testing::ElementsAre(kRed, kBlue));
}

TEST_F(PreviewLoopTest, AFrozenPreviewKeepsNoFrameForLater) {
    offer(preview, kRed);
    inSink.wait();
    apiOpenGLFreezeFrame(preview, true);
    // Accepted with kOk, yet not drawn once red leaves the sink.
    offer(preview, kBlue, kFrameRefresh);
    EXPECT_THAT(shownInTheEnd(), testing::ElementsAre(kRed));
}

TEST(MustDrawTest, SuchAFrameWaitsWhileTheOneBeforeIsNotTaken) {
    std::latch loopMayStart(1);
    RunningObject preview(true, [&] { loopMayStart.wait(); });
    std::vector<Rgba> shown;
    apiOpenGLSetFrameSink(preview, ReadBackFormat::Rgba, [&](const PreviewFrame& frame) {
        shown.push_back(Picture::fromRgba(frame.pixels, frame.width, frame.height).at(0, 0));
    });
    offer(preview, kRed, kFrameSeek);
    auto second = std::async(std::launch::async, [&] { offer(preview, kGreen, kFrameSeek); });
    // The loop has not taken red, so the second offer blocks. A slow machine cannot fail this
    // check, as a late start also ends in a timeout.
    EXPECT_EQ(second.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    loopMayStart.count_down();
    second.get();
    apiOpenGLWaitForFrame(preview);
    EXPECT_THAT(shown, testing::ElementsAre(kRed, kGreen));
}

TEST(SnapshotTest, ItHasItsOwnSizeAndFormatAndLeavesThePreviewsAlone) {
    RunningObject preview(true);
    Picture shown;
    apiOpenGLSetFrameSink(preview, ReadBackFormat::Rgba, [&](const PreviewFrame& frame) {
        shown = Picture::fromRgba(frame.pixels, frame.width, frame.height);
    });
    TestFrame frame = frameOf(Picture::quadrants(kWidth, kHeight), kFrameRefresh);
    // The frame is drawn for both the snapshot and the preview, but the host's callback must run
    // only once.
    int userDraws = 0;
    frame.info.elements->userDrawUser = &userDraws;
    frame.info.elements->userDraw = [](void* count, int32_t, int32_t, int32_t, uint8_t*, int64_t) {
        ++*static_cast<int*>(count);
    };

    std::vector<uint8_t> pixels(33 * 21 * 4);
    const auto refresh = [&] { apiOpenGLPreviewRenderFrame(preview, &frame.info); };
    ASSERT_EQ(apiOpenGLGetSnapShot(preview, 33, 21, pixels.data(), refresh), kOk);
    EXPECT_THAT(Picture::fromBgra(pixels.data(), 33, 21), HasQuadrants());
    apiOpenGLWaitForFrame(preview);
    EXPECT_EQ(distance(shown, Picture::quadrants(kWidth, kHeight)), 0);
    EXPECT_EQ(userDraws, 1);
}

TEST(SnapshotTest, ARequestThatTimesOutIsWithdrawn) {
    RunningObject preview(true);
    std::vector<uint8_t> pixels(2 * 2 * 4, 7);
    EXPECT_EQ(errorKind(apiOpenGLGetSnapShot(preview, 2, 2, pixels.data(), {})), ErrorKind::Invalid);
    offer(preview, kRed);
    apiOpenGLWaitForFrame(preview);
    // A request left in place would have written red over the sevens, into a buffer that a caller
    // may have freed by then.
    EXPECT_THAT(pixels, testing::Each(7));
}

TEST(ExportLoopTest, EachRequestGetsItsOwnFrameAtItsOwnSize) {
    RunningObject exporter(false);
    for (const PixelSize size : {PixelSize{kWidth, kHeight}, {21, 45}, {130, 70}, {kWidth, kHeight}}) {
        Picture picture(size.width, size.height);
        // White goes before the quadrants at each size, so a picture left from the previous
        // request would show.
        ASSERT_EQ(encode(exporter, frameOf(Picture(2, 2, kWhite)), picture), kOk);
        EXPECT_EQ(picture.count(kWhite), size.width * size.height);
        ASSERT_EQ(encode(exporter, frameOf(Picture::quadrants(kWidth, kHeight)), picture), kOk);
        EXPECT_THAT(picture, HasQuadrants());
    }
}

TEST(ExportLoopTest, AFrameThatCannotBeDrawnFailsAndTheNextOneWorks) {
    RunningObject exporter(false);
    Picture picture(kWidth, kHeight);
    TestFrame frame = frameOf(Picture(2, 2, kRed));
    // Only 2 x 2 pixels exist behind this width. Setting it back to 2 shows that the error does
    // not stick.
    frame.info.elements->width = 1 << 20;
    EXPECT_EQ(errorKind(encode(exporter, frame, picture)), ErrorKind::Invalid);
    frame.info.elements->width = 2;
    EXPECT_EQ(encode(exporter, frame, picture), kOk);
}

TEST(RenderObjectTest, DestroyingBeforeTheLoopStartsEndsTheLoopAndWhoeverWaitsForIt) {
    std::latch destroyed(1);
    RunningObject exporter(false, [&] { destroyed.wait(); });
    Picture picture(kWidth, kHeight);
    auto waiting = std::async(std::launch::async, [&] { return encode(exporter, TestFrame(), picture); });
    // Must not wait for the loop, which is held until the count_down below.
    EXPECT_EQ(apiOpenGLlDestroyWindows(exporter), kOk);
    destroyed.count_down();
    EXPECT_LT(waiting.get(), 0);
}

TEST(RenderObjectTest, EndingOneLeavesAnotherWorking) {
    RunningObject survivor(false);
    std::make_unique<RunningObject>(true).reset();
    Picture picture(kWidth, kHeight);
    ASSERT_EQ(encode(survivor, frameOf(Picture::quadrants(kWidth, kHeight)), picture), kOk);
    EXPECT_THAT(picture, HasQuadrants());
    EXPECT_THAT(apiOpenGLGetVersion(), testing::StartsWith("OpenGL ES"));
}

TEST(RenderObjectTest, APictureIsFittedIntoItsWindowAtAnEvenSize) {
    // The width is the limit here: 1000 * 9 / 16 = 562.5 becomes the even 562, and (600 - 562) / 2
    // = 19 rows stay free above.
    EXPECT_EQ(fitIntoWindow({1000, 600}, 16.0f / 9), (PixelBox{0, 19, 1000, 562}));
    EXPECT_EQ(fitIntoWindow({1281, 721}, 16.0f / 9), (PixelBox{0, 0, 1280, 720}));
    // 16 / 9 is not exact in binary, yet an exact fit must not lose rows to rounding.
    EXPECT_EQ(fitIntoWindow({1920, 1080}, 16.0f / 9), (PixelBox{0, 0, 1920, 1080}));
    EXPECT_EQ(fitIntoWindow({800, 300}, 1), (PixelBox{250, 0, 300, 300}));
    EXPECT_TRUE(fitIntoWindow({800, 300}, NAN).empty());
}

}  // namespace
}  // namespace tervyn::test
