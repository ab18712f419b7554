// Long and careless use. The sanitizers are the main judge here; TERVYN_STRESS_SEED gives other edits, and the seed
// that a failure names replays its edits.
#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <thread>

#include "tests/host/random_editor.h"
#include "tests/support/environment.h"

// Defined where a sanitizer has replaced the allocator.
extern "C" [[gnu::weak]] size_t __sanitizer_get_current_allocated_bytes();

namespace tervyn::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kWidth = EditingStock::kWidth;
constexpr int kHeight = EditingStock::kHeight;

// CI runs the default.
unsigned firstSeed() {
    // The environment is read once, so the edits and the hint printed with a failure always name
    // the same seed.
    static const unsigned seed = numberFromEnvironment("TERVYN_STRESS_SEED", 1u, [](unsigned) { return true; });
    return seed;
}

std::string replayHint() {
    return "TERVYN_STRESS_SEED=" + std::to_string(firstSeed()) + " replays these edits";
}

// Makes an edit from inside a callback, which must neither deadlock nor upset the frame being
// drawn.
int32_t editFromCallback(void* project) {
    return QZClearSticker(static_cast<QZProject*>(project));
}

// The callbacks are set before the preview starts, so they can be called from its beginning.
void startPlaying(TestProject& project, bool editsFromRenderThread) {
    const auto onMessage = [](int32_t, int32_t, void* handle) { editFromCallback(handle); };
    const auto onFrame = [](int32_t, int32_t, int32_t, uint8_t*, void* handle) { return editFromCallback(handle); };
    QZSetDrawVideoFrameCallback(project, [] {});
    QZSetMessageNotifyCB(project, onMessage, project);
    if (editsFromRenderThread) QZSetDrawVideoFrameCallback2(project, onFrame, project);
    project.startPreview();
    EXPECT_OK(QZPreview(project));
}

// What a user does besides editing. It goes on while the project is destroyed under it.
void watch(QZProject* project, const std::stop_token& stop, unsigned seed) {
    // The results of the actions below are ignored, because a call may come while the project is
    // going or gone. What counts is that none of them crashes or hangs.
    std::mt19937 random(seed);
    std::vector<uint8_t> pixels(sizeof(Rgba) * kWidth * kHeight);
    int32_t width = 0;
    int32_t height = 0;
    const auto anyTime = [&] { return static_cast<int64_t>(random() % seconds(RandomEditor::kBusySeconds)); };
    const std::function<void()> actions[] = {
        [&] { QZPreviewSeek2(project, anyTime(), 1); },
        [&] { QZPreview(project); },
        [&] { QZPreviewPause(project), QZPreviewRefresh(project), QZPreviewConintue(project); },
        [&] { QZPreviewStop(project), QZPreview(project); },
        [&] { QZEditMediaPause(project), QZEditMediaContinue(project); },
        [&] { QZSetFrameSize(project, random() % 2 ? kWidth : kHeight, kHeight); },
        [&] { QZPreviewLock(project, 1), QZClearOverlay(project), QZPreviewLock(project, 0); },
        [&] { QZStopSnapShot(project); },
        [&] { QZGetSnapShot(project, anyTime(), kWidth, kHeight, pixels.data()); },
        [&] { QZGetSnapShotLite(project, anyTime(), kWidth / 2, kHeight / 2, pixels.data()); },
        [&] { QZGetPreviewingImageData(project, QZ_FRAME_RGBA, &width, &height, pixels.data(), kWidth * kHeight * 4); },
    };
    // A stop request is seen only between two actions, so whoever joins this thread waits for the
    // current one to end.
    while (!stop.stop_requested()) {
        actions[random() % std::size(actions)]();
        std::this_thread::sleep_for(5ms);
    }
}

// Takes away what the random edits left and checks that the project can still draw a plain still.
// The viewer must have stopped by then, or its actions would change the project between these
// steps. Doodles are cleared one at a time until QZUpdateDoodleParam no longer returns a positive
// value.
void expectStillDraws(TestProject& project, EditingStock& stock) {
    EXPECT_OK(QZEditStop(project));
    EXPECT_OK(QZClearScenes(project));
    EXPECT_OK(QZClearCaptions(project));
    QZClearImageCaptions(project);
    while (QZUpdateDoodleParam(project, &stock.strokes.block) > 0) QZClearDoodle(project, &stock.strokes.block);
    // The viewer may have left the frame kHeight wide, so the size is set back before the picture
    // is compared.
    EXPECT_OK(QZSetFrameSize(project, kWidth, kHeight));
    project.add(stock.still);
    std::vector<uint8_t> pixels(sizeof(Rgba) * kWidth * kHeight);
    ASSERT_OK(QZGetSnapShotLite(project, 0, kWidth, kHeight, pixels.data()));
    EXPECT_THAT(Picture::fromBgra(pixels.data(), kWidth, kHeight), HasQuadrants());
}

// One project from its creation to its end. Seeds take turns: playing, exporting, both, and both with a calm end. So a
// run's twelve consecutive seeds give six lives whose preview draws beside their export.
void liveOneLife(EditingStock& stock, unsigned seed, RandomEditor::Tally& tally) {
    constexpr int kEdits = 100;
    const bool plays = seed % 4 != 1;
    const bool exports = seed % 4 != 0;
    const bool endsCalmly = seed % 4 == 3;

    // Declared before the project, so it is destroyed after it. The viewer therefore keeps calling
    // while the project is torn down, and is stopped and joined only afterwards.
    std::jthread viewer;
    TestProject project(kWidth, kHeight, 25);
    RandomEditor editor(project, stock, seed);
    EXPECT_OK(QZSetOutPath(project, scratchPath("out/" + std::to_string(seed) + ".mp4").c_str()));
    // Remainders by 4 and by 3 combine freely over twelve seeds. Seeds 12, 15 and 18 play with
    // edits from the frame callback, while 21 is also a multiple of 3 but only exports.
    if (plays) startPlaying(project, seed % 3 == 0);
    viewer = std::jthread(
        [handle = static_cast<QZProject*>(project), seed](const std::stop_token& stop) { watch(handle, stop, seed); });
    bool exporting = false;
    for (int i = 0; i < kEdits; ++i) {
        editor.edit(tally);
        // A new export starts when none is running or the last has reached 100. If it does not
        // start, the flag stays false and the next round tries again.
        if (exports && (!exporting || QZEditProgress(project) == 100)) exporting = QZEditMedia(project) > 0;
        EXPECT_TRUE(!exporting || QZEditProgress(project) >= 0)
            << "the export of life " << seed << " failed; " << replayHint();
        std::this_thread::sleep_for(10ms);
    }
    if (!endsCalmly) return;
    // Assigning an empty jthread requests a stop and joins the old thread, so from here on the
    // viewer makes no more calls.
    viewer = {};
    expectStillDraws(project, stock);
}

// Each user is a thread that lives three projects one after another, while all four share one
// stock. The stock is declared before the futures, whose destructors wait for their threads, so it
// outlives every user even if the test ends early.
TEST(Stress, FourProjectsTakeRandomEditsWhileTheyPlayAndExport) {
    constexpr unsigned kProjects = 4;
    constexpr unsigned kLives = 3;
    SCOPED_TRACE(replayHint());
    const unsigned first = firstSeed();
    EditingStock stock;
    std::vector<std::future<RandomEditor::Tally>> users;
    for (unsigned user = 0; user < kProjects; ++user) {
        users.push_back(std::async(std::launch::async, [&stock, user, first] {
            RandomEditor::Tally tally;
            for (unsigned life = 0; life < kLives; ++life) {
                // With a first seed of 1, user 0 gets seeds 12 to 14 and user 3 gets 21 to 23. The
                // next first seed begins at 24, so no two runs share a life.
                liveOneLife(stock, (first * kProjects + user) * kLives + life, tally);
            }
            return tally;
        }));
    }
    // Every count in a user's tally must be above 0, so an edit that never succeeded is noticed.
    for (auto& user : users) EXPECT_THAT(user.get(), testing::Each(testing::Pair(testing::_, testing::Gt(0))));
    const auto isWhole = [](const fs::directory_entry& file) { return file.path().extension() == ".mp4"; };
    // Waits for anything in the folder without the .mp4 extension to go, as a destroyed export may
    // need a moment to clean up.
    EXPECT_TRUE(eventually([&] { return std::ranges::all_of(fs::directory_iterator(scratchPath("out")), isWhole); }));
}

// Constructing one takes the measurement, since the initializers count at that moment.
struct Holdings {
    int64_t threads = countEntries("/proc/self/task");
    int64_t files = countEntries("/proc/self/fd");
    int64_t bytes = allocatedBytes();

    // Listing the descriptors opens one more for the listing itself. Both measurements include it,
    // so their difference is unaffected.
    static int64_t countEntries(const char* folder) { return std::distance(fs::directory_iterator(folder), {}); }
    static int64_t allocatedBytes() {
        // A weak function that nothing defines has a null address, so this tests whether the
        // sanitizer's allocator is in use.
        if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
        const struct mallinfo2 heap = mallinfo2();
        // Large blocks that malloc maps on their own are not in the first figure, so the second is
        // added.
        return heap.uordblks + heap.hblkhd;
    }
};

// Every twentieth project plays and exports too.
void createRenderAndDestroy(EditingStock& stock, int cycle) {
    TestProject project(kWidth, kHeight);
    project.add(stock.media[1], 0, 0.5);
    ASSERT_THAT(project.snapshot(0.2), HasQuadrants(kRed, kGreen, kBlue, kYellow, 8));
    // Of 200 cycles, those numbered 0, 20 and so on up to 180 go further, ten in all. Warm-up
    // cycle 0 does too, so what the first playback or export sets up for good is already there
    // when counting begins.
    if (cycle % 20 != 0) return;
    RandomEditor editor(project, stock, 1);
    RandomEditor::Tally tally;
    for (int i = 0; i < 30; ++i) editor.edit(tally);
    project.exportTo();
    project.startPreview();
    project.snapshot(1);
    // The function returns right after starting playback, so the project is destroyed while it
    // plays.
    EXPECT_OK(QZPreview(project));
}

TEST(Cycles, TwoHundredProjectsLeaveNoThreadFileOrMemoryBehind) {
    constexpr int kWarmUpCycles = 2;
    constexpr int kCycles = 200;
    // 262144 bytes over 200 cycles is about 1310 for each, so a steady leak of more than that per
    // project fails.
    constexpr int64_t kSlackBytes = 256 << 10;
    EditingStock stock;
    for (int cycle = 0; cycle < kWarmUpCycles; ++cycle) createRenderAndDestroy(stock, cycle);
    const Holdings before;
    for (int cycle = 0; cycle < kCycles; ++cycle) createRenderAndDestroy(stock, cycle);

    // A thread that has been joined is listed a moment longer.
    EXPECT_TRUE(eventually([&] { return Holdings().threads <= before.threads; }));
    // Measured anew after the threads have settled, since memory and files held by a finishing
    // thread could still count before.
    const Holdings after;
    EXPECT_EQ(after.files, before.files);
    EXPECT_LT(after.bytes - before.bytes, kSlackBytes);
    std::cout << "threads " << before.threads << " -> " << after.threads << ", files " << before.files << " -> "
              << after.files << ", heap bytes " << before.bytes << " -> " << after.bytes << '\n';
}

}  // namespace
}  // namespace tervyn::test
