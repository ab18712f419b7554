// Whatever cuts an export short, an earlier file at its path stays as it was.
#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <filesystem>

#include "platform/files.h"
#include "platform/system.h"
#include "tests/support/clips.h"
#include "tests/support/package.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

namespace fs = std::filesystem;

// While it lives, writes beyond a size fail as they do on a full disk.
class FileSizeLimit {
public:
    // Ignoring SIGXFSZ has to come before the limit, because by default the signal ends the
    // process. Once it is ignored, a write beyond the limit fails with an error that the engine
    // can report.
    explicit FileSizeLimit(rlim_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &original_);
        // Only the soft limit is lowered. The hard one stays, since an ordinary process could not
        // raise it again afterwards.
        const rlimit limit{bytes, original_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes first, so that no write can still hit it once the old signal handler is
        // back.
        setrlimit(RLIMIT_FSIZE, &original_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    sighandler_t handler_;
    rlimit original_{};
};

// Each test starts with a file at the output path that holds the word "earlier", and with a clip
// of two seconds, 128 by 72 pixels at ten frames a second, with sound.
class Interruption : public testing::Test {
protected:
    // The kind of error that the host learns from a failed export, or 0. A failure that comes later is the progress,
    // which is then the very code that the engine reports.
    int32_t failureOfExport(
        TestProject& project, const std::function<void()>& meanwhile = [] {}) {
        EXPECT_OK(QZSetOutPath(project, output.c_str()));
        const int32_t started = QZEditMedia(project);
        // Runs between the start of the export and the wait for it, on the test's own thread, so
        // it can disturb an export that is under way.
        meanwhile();
        if (started < 0) return errorKindOf(started);
        const int32_t progress = project.waitForExport();
        if (progress == 100) return 0;
        int32_t low = 0;
        int32_t high = 0;
        QZGetLastErrorCode(&low, &high);
        // The two halves form one 32-bit code: a high part of 0x8001 and a low part of 0x0005 give
        // 0x80010005, which is negative as an int32_t and so cannot be mistaken for a percentage.
        EXPECT_EQ(progress, static_cast<int32_t>(static_cast<uint32_t>(high) << 16 | static_cast<uint32_t>(low)));
        // Asking again after the end must give the same code, so a host that polls late still
        // learns of the failure.
        EXPECT_EQ(QZEditProgressEx(project), progress);
        return errorKindOf(progress);
    }

    void expectOnlyTheEarlierFile() {
        EXPECT_EQ(readFile(output), "earlier");
        // Counting the folder's entries also catches a partial or temporary file left beside the
        // earlier one.
        EXPECT_EQ(std::distance(fs::directory_iterator(scratchPath("out")), {}), 1);
    }

    // The host runs as a process of its own, so that its death does not end the tests. The shell
    // prints the exit code, which is 128 plus the signal's number if a signal ended the host.
    std::string exitCodeOfHost(const std::string& way, int frames) {
        return runCommand((executableFolder() / "leaving_host").string() + " " + way + " " + std::to_string(frames) +
                          " " + clip + " " + examplePackage("effects/color_split") + " " + output + "; echo -n $?");
    }

    const std::string clip = makeWithFfmpeg("clip.mp4", "-f lavfi -i testsrc2=d=2:s=128x72:r=10 -f lavfi -i sine=d=2");
    std::string output = scratchFile("out/movie.mp4", "earlier");
};

TEST_F(Interruption, AFullDiskIsReportedWhereverItStrikes) {
    TestProject project;
    project.add(clip, 0, 2);
    for (const std::string extension : {".mp4", ".mkv", ".gif", ".wav"}) {
        SCOPED_TRACE(extension);
        // Without this the file with the previous extension would stay in the folder, and the
        // count of one file would fail.
        fs::remove(output);
        output = scratchFile("out/movie" + extension, "earlier");
        const rlim_t size = fs::file_size(project.exportTo("whole" + extension));
        // The export runs out of room at its first byte, midway, and one byte short of the end.
        // For a file of 1000 bytes these are 0, 500 and 999.
        for (const rlim_t room : {rlim_t{0}, size / 2, size - 1}) {
            // The temporary limit lives until the end of this whole expression, so it covers the
            // export and is gone before the files are looked at.
            const int32_t failure = (FileSizeLimit(room), failureOfExport(project));
            EXPECT_EQ(failure, QZ_ERROR_WRITING_FAILED) << room << " of " << size << " bytes";
            expectOnlyTheEarlierFile();
        }
    }
    EXPECT_EQ(failureOfExport(project), 0) << "once there is room again";
}

// A GIF holds its latest picture back until the file ends. However its export ends early, it must let go of that,
// which the leak checker of an instrumented build sees.
TEST_F(Interruption, AGifExportThatEndsEarlyLeavesTheEarlierFileAndHoldsNothing) {
    fs::remove(output);
    output = scratchFile("out/movie.gif", "earlier");
    // Noise makes large pictures, so that the disk fills while more are to come, not only at the last write.
    const std::string noise =
        makeWithFfmpeg("noise.mp4", "-f lavfi -i color=gray:128x72:r=10:d=4,noise=alls=80:allf=t");
    {
        TestProject project;
        project.add(noise, 0, 4);
        const rlim_t size = fs::file_size(project.exportTo("whole.gif"));
        EXPECT_EQ((FileSizeLimit(size / 2), failureOfExport(project)), QZ_ERROR_WRITING_FAILED);
        expectOnlyTheEarlierFile();
    }
    const std::function<void(TestProject&)> ends[] = {
        [](TestProject& project) {
            ASSERT_OK(QZEditStop(project));
            // A stopped export is not a success cut short: waiting for it yields an error.
            EXPECT_ERROR(project.waitForExport(), QZ_ERROR_STEP_FAILED);
        },
        [](TestProject& project) { ASSERT_OK(QZVirtualVideoDestory(project.release())); },
    };
    for (const auto& end : ends) {
        TestProject project;
        project.add(noise, 0, 4);
        // The long blue scene keeps the export from finishing before it is ended, and progress
        // above 0 shows that it has really begun.
        project.add(kBlue, 4, 3000);
        ASSERT_OK(QZSetOutPath(project, output.c_str()));
        ASSERT_OK(QZEditMedia(project));
        ASSERT_TRUE(eventually([&] { return QZEditProgressEx(project) > 0; }));
        end(project);
        // Checked right after the call, so by the time stopping or destroying returns, whatever
        // the export had written must be gone.
        expectOnlyTheEarlierFile();
    }
}

// Holds the export inside its first frame.
struct Gate {
    // Called by the engine while the test's thread waits for reached. Once open is set, later
    // frames pass without delay.
    static void onDraw(void* user, int32_t, int32_t, int32_t, uint8_t*, int64_t) {
        auto& gate = *static_cast<Gate*>(user);
        gate.reached = true;
        eventually([&] { return gate.open.load(); });
    }

    // Atomic, because the drawing thread and the test's thread both use the two flags without a
    // lock.
    std::atomic<bool> reached = false;
    std::atomic<bool> open = false;
};

TEST_F(Interruption, AnInputThatVanishesFailsTheExportUnlessItIsAlreadyOpen) {
    constexpr double kLater = 8;
    const auto exportWithout = [&](const std::string& path, const std::function<void(TestProject&)>& use) {
        // Declared before the project and so destroyed after it, because the engine holds a
        // pointer to the gate while the project lives.
        Gate gate;
        TestProject project;
        EXPECT_OK(QZSetMediaUserDraw(project.add(kRed, 0, kLater + 1).media, Gate::onDraw, &gate));
        use(project);
        // The order matters: the first frame is being drawn when the file is removed, and the
        // export goes on only after that. An input needed at 8 s has not been opened by then.
        return failureOfExport(project, [&] {
            EXPECT_TRUE(eventually([&] { return gate.reached.load(); }));
            fs::remove(path);
            gate.open = true;
        });
    };
    const std::string video = makeClip("video.mp4", {Picture(128, 72, kBlue)});
    const std::string still = stillFile(Picture(128, 72, kBlue));
    const std::string music = makeTone("music.wav", 1);
    for (const std::string& path : {video, still, music}) {
        SCOPED_TRACE(path);
        const auto useLater = [&](TestProject& project) {
            if (path != music) project.addPictureInPicture(path, {0, 0, 1, 1}, kLater, kLater + 1);
            if (path == music) QZAddAudioMedia(project, path.c_str(), 1, 0, 0, seconds(kLater), seconds(kLater + 1));
        };
        EXPECT_EQ(exportWithout(path, useLater), QZ_ERROR_CANNOT_OPEN);
        expectOnlyTheEarlierFile();
    }

    const std::string open = makeClip("open.mp4", {Picture(128, 72, kBlue), Picture(128, 72, kGreen)});
    ASSERT_EQ(exportWithout(open,
                            [&](TestProject& project) {
                                // This clip shows from time 0, so it is already open when its name
                                // is removed, and an open file stays readable.
                                project.addPictureInPicture(open, {0, 0, 1, 1}, 0, 2);
                            }),
              0);
    // Frame 19 is at 1.9 s, in the clip's second picture, so reading went on well after the
    // removal.
    EXPECT_THAT(decodeFrames(output).at(19).at(9, 9), IsColor(kGreen, 6));
}

TEST_F(Interruption, AFolderSwappedForALinkDuringTheExportKeepsNothingOfIt) {
    const fs::path folder = fs::path(output).parent_path();
    const fs::path moved = scratchPath("moved");
    const fs::path elsewhere = scratchPath("elsewhere");
    fs::create_directories(elsewhere);
    Gate gate;
    TestProject project;
    EXPECT_OK(QZSetMediaUserDraw(project.add(kRed, 0, 1).media, Gate::onDraw, &gate));
    const int32_t failure = failureOfExport(project, [&] {
        EXPECT_TRUE(eventually([&] { return gate.reached.load(); }));
        fs::rename(folder, moved);
        // The output path now leads through the link into another folder. The export must neither
        // follow it there nor report success.
        fs::create_directory_symlink(elsewhere, folder);
        gate.open = true;
    });
    EXPECT_EQ(failure, QZ_ERROR_WRITING_FAILED);
    // Removes the link itself and not the folder it points to, so that the real folder can return
    // to its place for the check.
    fs::remove(folder);
    fs::rename(moved, folder);
    expectOnlyTheEarlierFile();
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(Interruption, AKilledProcessLeavesTheEarlierFile) {
    EXPECT_EQ(exitCodeOfHost("kill", 10), std::to_string(128 + SIGKILL));
    // SIGKILL leaves the process no chance to tidy up, so only the earlier file's content is
    // checked and not whether it is alone.
    EXPECT_EQ(readFile(output), "earlier");
}

TEST_F(Interruption, AHostThatExitsWhilePlayingAndExportingEndsWithItsOwnCode) {
    for (const auto& [way, frames] : {std::pair{"main", 0}, {"main", 5}, {"thread", 5}, {"finish", 1}}) {
        // 42 is the code the host chooses for itself. A crash on the way out would show as another
        // number, such as 134 for an abort.
        EXPECT_EQ(exitCodeOfHost(way, frames), "42") << way << " after " << frames << " frames";
        expectOnlyTheEarlierFile();
    }
}

}  // namespace
}  // namespace tervyn::test
