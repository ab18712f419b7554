// Two projects whose render threads' callbacks wait for each other: one snapshots, stops or destroys the other from a
// media's user draw while the other does the same to it. No such pair may hang: a snapshot or stop that would is
// refused at once, a destroy that would is put off, and a stop from a thread that is in no callback returns.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "tests/support/clips.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 96;
constexpr int kHeight = 54;
constexpr double kFps = 10;
constexpr double kSeconds = 1;
constexpr int kCodecTolerance = 6;
// Callbacks that wait for the other project; the first of them meets the other's first.
constexpr int kWaitingCalls = 3;
// A preview gives up on a frame after two seconds, which a crowded machine may need.
constexpr int kPreviewTries = 3;
// Longer than any run takes, also under the thread sanitizer; reached only by a hang.
constexpr auto kHang = 150s;

// Ends the process when it is still alive after kHang, so that a deadlock fails its test instead of stalling the run.
class Watchdog {
public:
    explicit Watchdog(const char* what)
        : thread_([this, what] {
              std::unique_lock lock(mutex_);
              if (changed_.wait_for(lock, kHang, [&] { return done_; })) return;
              std::fprintf(stderr, "hung: %s\n", what);
              std::_Exit(EXIT_FAILURE);
          }) {}
    ~Watchdog() {
        {
            const std::scoped_lock lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    std::thread thread_;
};

// Both sides' first callbacks wait here for each other, so that their waits always cross.
class Meeting {
public:
    void arrive() {
        std::unique_lock lock(mutex_);
        ++arrived_;
        changed_.notify_all();
        changed_.wait_for(lock, kHang, [&] { return arrived_ >= 2; });
    }
    bool isComplete() {
        const std::scoped_lock lock(mutex_);
        return arrived_ >= 2;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
};

enum class Drive { Preview, Export };
enum class Wait { Snapshot, Stop, Destroy };

struct Call {
    Wait wait;
    int32_t result;
    bool rightPixels = false;  // of a snapshot that succeeded
};

// Four colours, one in each quarter, from the top left to the bottom right.
using Colours = std::array<Rgba, 4>;

Picture pictureOf(const Colours& colours) {
    Picture picture(kWidth, kHeight);
    const int midX = kWidth / 2;
    const int midY = kHeight / 2;
    picture.fill({0, 0, midX, midY}, colours[0]).fill({midX, 0, kWidth, midY}, colours[1]);
    picture.fill({0, midY, midX, kHeight}, colours[2]).fill({midX, midY, kWidth, kHeight}, colours[3]);
    return picture;
}

bool shows(const Picture& picture, const Colours& colours, int tolerance) {
    return testing::Matches(HasQuadrants(colours[0], colours[1], colours[2], colours[3], tolerance))(picture);
}

// A project that shows four colours, one of which has a user draw that waits for the other side.
class Side {
public:
    Side(Drive drive, Wait wait, const Colours& colours, Meeting& meeting)
        : drive(drive), wait(wait), colours(colours), meeting_(meeting) {
        EXPECT_OK(QZSetMediaUserDraw(project.add(pictureOf(colours), 0, kSeconds).media, onUserDraw, this));
    }

    void start(Side& other, const std::string& output) {
        other_ = &other;
        if (drive == Drive::Preview) {
            project.startPreview();
            ASSERT_OK(QZPreviewSeek(project, 0));  // draws the first frame
        } else {
            ASSERT_OK(QZSetOutPath(project, output.c_str()));
            ASSERT_OK(QZEditMedia(project));
        }
    }

    bool isSettled() {
        if (drive == Drive::Export) {
            const int32_t progress = QZEditProgress(project);
            return progress < 0 || progress == 100;
        }
        const std::scoped_lock lock(mutex_);
        return !calls_.empty();
    }

    // For a project that the other side has destroyed.
    void forget() { project.release(); }

    std::vector<Call> calls() {
        const std::scoped_lock lock(mutex_);
        return calls_;
    }

    const Drive drive;
    const Wait wait;
    const Colours colours;

private:
    static void onUserDraw(void* user, int32_t, int32_t, int32_t, uint8_t*, int64_t) {
        auto& side = *static_cast<Side*>(user);
        const int call = side.callsMade_++;
        if (call >= kWaitingCalls) return;
        if (call == 0) side.meeting_.arrive();
        const Call made = side.waitForOther();
        const std::scoped_lock lock(side.mutex_);
        side.calls_.push_back(made);
    }

    Call waitForOther() {
        switch (wait) {
            case Wait::Snapshot: return snapshot();
            case Wait::Stop: return {wait, QZEditStop(other_->project)};
            case Wait::Destroy: return {wait, QZVirtualVideoDestory(other_->project)};
        }
        return {wait, QZ_OK};
    }

    Call snapshot() {
        std::vector<uint8_t> bytes(sizeof(Rgba) * kWidth * kHeight);
        int32_t result = QZGetSnapShot(other_->project, 0, kWidth, kHeight, bytes.data());
        for (int tries = 1; other_->drive == Drive::Preview && result < 0 && tries < kPreviewTries; ++tries)
            result = QZGetSnapShot(other_->project, 0, kWidth, kHeight, bytes.data());
        return {Wait::Snapshot, result, shows(Picture::fromBgra(bytes.data(), kWidth, kHeight), other_->colours, 2)};
    }

    Meeting& meeting_;
    Side* other_ = nullptr;
    std::atomic<int> callsMade_{0};
    std::mutex mutex_;
    std::vector<Call> calls_;

public:
    // Last, so that it is destroyed, and its callbacks end, before the rest.
    TestProject project{kWidth, kHeight, kFps};
};

// Two sides whose first callbacks meet. They are destroyed in `end()`, each while the other still lives.
class Pair {
public:
    Pair(Drive driveA, Wait waitA, Drive driveB, Wait waitB)
        : a(std::in_place, driveA, waitA, Colours{kRed, kGreen, kBlue, kYellow}, meeting),
          b(std::in_place, driveB, waitB, Colours{kBlue, kYellow, kGreen, kRed}, meeting) {
        a->start(*b, scratchPath("a.mkv"));
        b->start(*a, scratchPath("b.mkv"));
    }

    void end() {
        a.reset();
        b.reset();
    }

    Meeting meeting;
    std::optional<Side> a;
    std::optional<Side> b;
};

bool isRefusal(int32_t result) {
    return errorKindOf(result) == QZ_ERROR_INVALID;
}

enum class Ending { Finished, Stopped, Either };

// How the other side's stops of this one went: the first met this side's first frame, so its success stops the
// export, while a later one may come after the export's end.
Ending endingAfter(const std::vector<Call>& stops) {
    const auto succeeded = [](const Call& call) { return call.wait == Wait::Stop && call.result == QZ_OK; };
    if (succeeded(stops.front())) return Ending::Stopped;
    return std::ranges::any_of(stops, succeeded) ? Ending::Either : Ending::Finished;
}

// A stopped export's progress is of the kind QZ_ERROR_STEP_FAILED; a finished one holds its picture in every frame.
void expectEnded(Side& side, const std::string& path, Ending ending) {
    if (side.drive != Drive::Export) return;
    const int32_t progress = QZEditProgress(side.project);
    if (ending == Ending::Stopped || (ending == Ending::Either && progress != 100)) {
        EXPECT_ERROR(progress, QZ_ERROR_STEP_FAILED);
        return;
    }
    ASSERT_EQ(progress, 100);
    const std::vector<Picture> frames = decodeFrames(path);
    EXPECT_EQ(frames.size(), static_cast<size_t>(kSeconds * kFps));
    for (const Picture& frame : frames) EXPECT_TRUE(shows(frame, side.colours, kCodecTolerance));
}

TEST(CrossedWaits, CallbacksOfTwoProjectsThatSnapshotOrStopEachOtherNeverHang) {
    const struct {
        const char* what;
        Drive driveA;
        Wait waitA;
        Drive driveB;
        Wait waitB;
    } cases[] = {
        {"two exports snapshot each other", Drive::Export, Wait::Snapshot, Drive::Export, Wait::Snapshot},
        {"two exports stop each other", Drive::Export, Wait::Stop, Drive::Export, Wait::Stop},
        {"an export stops one that snapshots it", Drive::Export, Wait::Stop, Drive::Export, Wait::Snapshot},
        {"two previews snapshot each other", Drive::Preview, Wait::Snapshot, Drive::Preview, Wait::Snapshot},
        {"a preview and an export snapshot each other", Drive::Preview, Wait::Snapshot, Drive::Export, Wait::Snapshot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Watchdog watchdog(c.what);
        Pair pair(c.driveA, c.waitA, c.driveB, c.waitB);
        ASSERT_TRUE(eventually([&] { return pair.a->isSettled() && pair.b->isSettled(); }));

        const std::vector<Call> byA = pair.a->calls();
        const std::vector<Call> byB = pair.b->calls();
        ASSERT_FALSE(byA.empty());
        ASSERT_FALSE(byB.empty());
        int refused = 0;
        int succeeded = 0;
        for (const std::vector<Call>* calls : {&byA, &byB}) {
            for (const Call& call : *calls) {
                EXPECT_TRUE(call.result == QZ_OK || isRefusal(call.result)) << call.result;
                refused += isRefusal(call.result) ? 1 : 0;
                succeeded += call.result == QZ_OK ? 1 : 0;
                if (call.result == QZ_OK && call.wait == Wait::Snapshot) {
                    EXPECT_TRUE(call.rightPixels) << "a snapshot shows the other project";
                }
            }
        }
        // Where the first calls met, one waited for the other's render thread, which went on once the other's call
        // had been refused.
        EXPECT_GE(refused, 1);
        EXPECT_GE(succeeded, 1);
        expectEnded(*pair.a, scratchPath("a.mkv"), endingAfter(byB));
        expectEnded(*pair.b, scratchPath("b.mkv"), endingAfter(byA));
        pair.end();
    }
}

// One destroy waits for the other project's render threads; the other, which that would wait for, is put off.
TEST(CrossedWaits, CallbacksOfTwoExportsThatDestroyEachOtherNeverHang) {
    const Watchdog watchdog("destroys");
    Pair pair(Drive::Export, Wait::Destroy, Drive::Export, Wait::Destroy);
    ASSERT_TRUE(eventually([&] { return !pair.a->calls().empty() && !pair.b->calls().empty(); }));
    for (Side* side : {&*pair.a, &*pair.b}) {
        EXPECT_OK(side->calls().front().result);
        EXPECT_ERROR(QZEditProgress(side->project), QZ_ERROR_INVALID) << "the project is gone";
    }
    pair.a->forget();
    pair.b->forget();
    pair.end();
}

TEST(CrossedWaits, AStopFromAThreadInNoCallbackReturnsWhileBothExportsWaitInTheirCallbacks) {
    const Watchdog watchdog("stops from outside");
    Pair pair(Drive::Export, Wait::Snapshot, Drive::Export, Wait::Snapshot);
    ASSERT_TRUE(eventually([&] { return pair.meeting.isComplete(); }));
    for (Side* side : {&*pair.a, &*pair.b}) {
        const Clock::time_point before = Clock::now();
        EXPECT_OK(QZEditStop(side->project));
        std::cout << "QZEditStop took " << std::chrono::duration<double>(Clock::now() - before).count() << " s\n";
        const int32_t progress = QZEditProgress(side->project);
        EXPECT_TRUE(progress == 100 || errorKindOf(progress) == QZ_ERROR_STEP_FAILED) << progress;
    }
    pair.end();
}

}  // namespace
}  // namespace tervyn::test
