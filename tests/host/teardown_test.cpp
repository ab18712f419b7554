// What a destroy leaves running. A host frees what it handed to a project as soon as the destroy returns.
#include <sys/mman.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "tests/support/doodle_builder.h"
#include "tests/support/files.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 320;
constexpr int kHeight = 180;

// A doodle or doodle-mosaic block with its operations and points in pages of their own, so that any read after
// unmap() faults.
class MappedDoodle {
public:
    explicit MappedDoodle(const DoodleParam& source) {
        bytes_ = sizeof(DoodleParam) + bytesOf(source.pBatchOps) + bytesOf(source.pLiveOps);
        memory_ =
            static_cast<uint8_t*>(mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (memory_ == MAP_FAILED) throw std::runtime_error("mmap");
        block_ = new (take(sizeof(DoodleParam))) DoodleParam(source);
        block_->pBatchOps = copy(source.pBatchOps);
        block_->pLiveOps = copy(source.pLiveOps);
    }
    MappedDoodle(const MappedDoodle&) = delete;
    MappedDoodle& operator=(const MappedDoodle&) = delete;
    ~MappedDoodle() { unmap(); }

    DoodleParam* block() const { return block_; }
    void unmap() {
        if (memory_) munmap(std::exchange(memory_, nullptr), bytes_);
    }

private:
    static size_t bytesOf(const DoodleOperation* first) {
        size_t bytes = 0;
        for (const DoodleOperation* op = first; op; op = op->pNext) {
            bytes += sizeof(DoodleOperation);
            for (const DoodlePoint* point = op->pPoints; point; point = point->pNext) bytes += sizeof(DoodlePoint);
        }
        return bytes;
    }

    // The records are packed, so their links are set as fields, never through pointers to them.
    DoodleOperation* copy(const DoodleOperation* first) {
        DoodleOperation* head = nullptr;
        DoodleOperation* lastOperation = nullptr;
        for (const DoodleOperation* op = first; op; op = op->pNext) {
            auto* copy = new (take(sizeof(DoodleOperation))) DoodleOperation(*op);
            copy->pNext = nullptr;
            DoodlePoint* lastPoint = nullptr;
            for (const DoodlePoint* point = op->pPoints; point; point = point->pNext) {
                auto* pointCopy = new (take(sizeof(DoodlePoint))) DoodlePoint(*point);
                pointCopy->pNext = nullptr;
                if (lastPoint) {
                    lastPoint->pNext = pointCopy;
                } else {
                    copy->pPoints = pointCopy;
                }
                lastPoint = pointCopy;
            }
            if (lastOperation) {
                lastOperation->pNext = copy;
            } else {
                head = copy;
            }
            lastOperation = copy;
        }
        return head;
    }

    void* take(size_t bytes) {
        void* place = memory_ + used_;
        used_ += bytes;
        return place;
    }

    uint8_t* memory_ = nullptr;
    size_t bytes_ = 0;
    size_t used_ = 0;
    DoodleParam* block_ = nullptr;
};

// Strokes across the whole picture, each of which every frame reads again.
void scribble(DoodleBuilder& doodle) {
    constexpr int kStrokes = 40;
    for (int i = 0; i < kStrokes; ++i) {
        const float y = static_cast<float>(kHeight) * (i + 0.5f) / kStrokes;
        doodle.stroke(kWhite, {{4, y}, {kWidth / 2.0f, y + 3}, {kWidth - 4.0f, y}}, 6).nStrokeMaskType =
            DOODLE_MASK_SQUARES + i % 3;
    }
}

std::atomic<bool> holding;
std::atomic<int> heldCalls;
std::atomic<int> framesInUserDraw;

// A host stuck in its draw-video callback, which makes the destroy defer its teardown.
void holdDrawVideo() {
    ++heldCalls;
    eventually([] { return !holding.load(); });
}

// A frame that takes its time, as every frame does on a crowded machine.
void slowUserDraw(void*, int32_t, int32_t, int32_t, uint8_t*, int64_t) {
    ++framesInUserDraw;
    std::this_thread::sleep_for(400ms);
}

// Plays until its draw-video callback is held.
void playHeld(TestProject& project) {
    ASSERT_OK(QZSetDrawVideoFrameCallback(project, holdDrawVideo));
    const int before = heldCalls;
    project.startPreview();
    ASSERT_OK(QZPreview(project));
    ASSERT_TRUE(eventually([&] { return heldCalls > before; }));
}

// Destroyed first, its teardown keeps the thread of deferred teardowns busy for a while.
void queueStuckProject() {
    TestProject stuck(kWidth / 4, kHeight / 4, 25);
    stuck.add(kRed, 0, 100);
    playHeld(stuck);
    ASSERT_OK(QZVirtualVideoDestory(stuck.release()));
}

TEST(Teardown, ReadsNothingTheHostHandedOverOnceADeferredDestroyHasReturned) {
    constexpr int kRounds = 3;
    DoodleBuilder doodle(kWidth, kHeight);
    scribble(doodle);
    for (int round = 0; round < kRounds; ++round) {
        holding = true;
        queueStuckProject();
        TestProject project(kWidth, kHeight, 25);
        QZMedia* media = project.add(Picture::quadrants(kWidth, kHeight), 0, 100).media;
        MappedDoodle mosaic(doodle.block);
        ASSERT_OK(QZAddMediaDoodleExMosaic(media, mosaic.block()));
        ASSERT_OK(QZSetMediaUserDraw(media, slowUserDraw, nullptr));
        playHeld(project);
        const int frames = framesInUserDraw;
        ASSERT_TRUE(eventually([&] { return framesInUserDraw > frames; }));

        ASSERT_OK(QZVirtualVideoDestory(project.release()));
        mosaic.unmap();
        // A render thread that still drew would have faulted on the block by now.
        std::this_thread::sleep_for(1s);
        holding = false;
    }
}

// Reports of live fills, each of which takes its time; it counts those that begin after the destroy has returned.
std::atomic<bool> destroyed;
std::atomic<int> reportsHeard;
std::atomic<int> reportsAfterReturn;

int32_t hearFillSlowly(DoodleParam*, DoodleOperation*, int32_t, void*, DoodleFillReport*) {
    if (destroyed) ++reportsAfterReturn;
    ++reportsHeard;
    std::this_thread::sleep_for(400ms);
    return 0;
}

TEST(Teardown, CallsTheHostNoMoreOnceADeferredDestroyHasReturnedFromWithinAFillReport) {
    TestProject project(kWidth, kHeight, 25);
    project.add(Picture::quadrants(kWidth, kHeight), 0, 100);
    DoodleBuilder first(kWidth, kHeight);
    DoodleBuilder second(kWidth, kHeight);
    for (DoodleBuilder* doodle : {&first, &second}) {
        doodle->block.pLiveOps = &doodle->floodFill(kRed, {50, 50});
        ASSERT_OK(QZAddDoodle(project, &doodle->block));
        ASSERT_OK(QZSetDoodleCallback(project, &doodle->block, hearFillSlowly, nullptr));
    }
    holding = true;
    destroyed = false;
    reportsAfterReturn = 0;
    playHeld(project);
    const int reports = reportsHeard;
    ASSERT_TRUE(eventually([&] { return reportsHeard > reports; }));

    ASSERT_OK(QZVirtualVideoDestory(project.release()));
    destroyed = true;
    // Long enough for the report under way to end and for the frame to go on to its next callbacks.
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(reportsAfterReturn, 0);
    holding = false;
}

TEST(Teardown, DrawsASnapshotsFrameNoMoreOnceADeferredDestroyHasReturnedFromWithinItsFillReport) {
    TestProject project(kWidth, kHeight, 25);
    project.add(Picture::quadrants(kWidth, kHeight), 0, 100);
    DoodleBuilder doodle(kWidth, kHeight);
    scribble(doodle);
    doodle.block.pLiveOps = &doodle.floodFill(kRed, {50, 50});
    MappedDoodle mapped(doodle.block);
    ASSERT_OK(QZAddDoodle(project, mapped.block()));
    holding = true;
    playHeld(project);
    ASSERT_OK(QZPreviewPause(project));
    std::this_thread::sleep_for(300ms);  // for the frame under way
    // Only the snapshot's frame reports now, and that report takes its time.
    ASSERT_OK(QZSetDoodleCallback(project, mapped.block(), hearFillSlowly, nullptr));
    const int reports = reportsHeard;
    std::jthread snapshot([&project] {
        std::vector<uint8_t> pixels(sizeof(Rgba) * kWidth * kHeight);
        QZGetSnapShot(project, 0, kWidth, kHeight, pixels.data());
    });
    ASSERT_TRUE(eventually([&] { return reportsHeard > reports; }));

    ASSERT_OK(QZVirtualVideoDestory(project.release()));
    mapped.unmap();
    // Drawing the snapshot's frame again for the preview would fault on the block.
    snapshot.join();
    std::this_thread::sleep_for(500ms);
    holding = false;
}

// Each destroys the project whose handle it is given, from a callback on one of its render threads.
std::atomic<int> destroysFromRenderThreads;

void destroyFromUserDraw(void* handle, int32_t, int32_t, int32_t, uint8_t*, int64_t) {
    destroysFromRenderThreads += QZVirtualVideoDestory(static_cast<QZProject*>(handle));
}

int32_t destroyFromFillReport(DoodleParam*, DoodleOperation*, int32_t, void* handle, DoodleFillReport*) {
    destroysFromRenderThreads += QZVirtualVideoDestory(static_cast<QZProject*>(handle));
    return 0;
}

TEST(Teardown, MayBeDestroyedFromTheCallbacksOfItsRenderThreads) {
    destroysFromRenderThreads = 0;
    TestProject byUserDraw(kWidth, kHeight, 25);
    ASSERT_OK(QZSetMediaUserDraw(byUserDraw.add(kRed, 0, 100).media, destroyFromUserDraw, byUserDraw));
    byUserDraw.startPreview();
    ASSERT_OK(QZPreview(byUserDraw.release()));

    TestProject byFillReport(kWidth, kHeight, 25);
    byFillReport.add(kRed, 0, 100);
    DoodleBuilder doodle(kWidth, kHeight);
    doodle.block.pLiveOps = &doodle.floodFill(kGreen, {50, 50});
    ASSERT_OK(QZAddDoodle(byFillReport, &doodle.block));
    ASSERT_OK(QZSetDoodleCallback(byFillReport, &doodle.block, destroyFromFillReport, byFillReport));
    byFillReport.startPreview();
    ASSERT_OK(QZPreview(byFillReport.release()));

    TestProject byExportFrame(kWidth, kHeight, 25);
    ASSERT_OK(QZSetMediaUserDraw(byExportFrame.add(kBlue, 0, 100).media, destroyFromUserDraw, byExportFrame));
    ASSERT_OK(QZSetOutPath(byExportFrame, scratchPath("destroyed.mp4").c_str()));
    ASSERT_OK(QZEditMedia(byExportFrame.release()));

    constexpr int kProjects = 3;
    EXPECT_TRUE(eventually([] { return destroysFromRenderThreads >= kProjects; }));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(destroysFromRenderThreads, kProjects) << "a render thread called its host after the destroy";
}

}  // namespace
}  // namespace tervyn::test
