// Runs hosts written in C against a copy of the shipped libraries, in a folder where each test can add files.
#include <filesystem>
#include <set>
#include <sstream>

#include "platform/files.h"
#include "platform/system.h"
#include "tests/support/clips.h"
#include "tests/support/files.h"
#include "tests/support/picture.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Tolerance for each colour channel in frames that have been through the video encoder.
constexpr int kCodecError = 24;

// Matches the shape of the time stamp and not its value, so the clock does not matter.
constexpr const char* kInfoLine = R"(\[TervynSDK [0-9-]{10} [0-9:]{8}\.[0-9]{3}\] Tervyn Build Date)";
// Has to match the library's debug output letter for letter.
constexpr const char* kDebugLine = "destoryed";

// The library looks for its ini file and camera module in its own folder, so each test works on a
// copy where it can place them without touching the build.
class ShippedLibrary : public testing::Test {
protected:
    ShippedLibrary() {
        for (const std::string name : {"libTervyn.so.1", "libTervynBase.so.1"}) {
            // copy_file follows links, so the copy is the library itself and not a link that leads
            // back to the build folder.
            fs::copy_file(libraryFolder() / name, scratchPath("lib/" + name));
        }
        fs::create_directories(scratchPath("home/Desktop"));
    }

    static std::string run(const std::string& commandLine) {
        // HOME and the empty XDG_CONFIG_HOME keep the user's own folders out of the test. The
        // command line is appended to the folder as one piece and split by the shell: it has to
        // start with the host's bare name, and paths in it must not contain blanks.
        return runCommand("cd / && XDG_CONFIG_HOME= HOME=" + scratchPath("home") +
                          " LD_LIBRARY_PATH=" + scratchPath("lib") + " " + (executableFolder() / commandLine).string());
    }
};

// The arguments are the log's mode, level and file. Mode 1 goes to the output that run returns and
// mode 2 to a file; level 2 shows information, and level 3 adds debug lines. Mode 2 without a file
// name writes nothing, not even to the desktop.
TEST_F(ShippedLibrary, LogFollowsTheSetters) {
    EXPECT_EQ(run("lifecycle_host"), "");
    EXPECT_EQ(run("lifecycle_host 1 1"), "");
    EXPECT_THAT(run("lifecycle_host 1 2"), AllOf(ContainsRegex(kInfoLine), Not(HasSubstr(kDebugLine))));

    EXPECT_EQ(run("lifecycle_host 2 3"), "");
    EXPECT_TRUE(fs::is_empty(scratchPath("home/Desktop")));
    EXPECT_EQ(run("lifecycle_host 2 3 " + scratchPath("own.log")), "");
    EXPECT_THAT(readFile(scratchPath("own.log")).value(), AllOf(ContainsRegex(kInfoLine), HasSubstr(kDebugLine)));
}

TEST_F(ShippedLibrary, LogFollowsTheIniFileUnlessAModeWasSet) {
    scratchFile("lib/TervynSDK.ini", "[LOG]\nmode=2\nlevel=3\n");
    // This run comes first because the one below leaves a log on the desktop, which has to be
    // empty here.
    EXPECT_THAT(run("lifecycle_host 1 2"), Not(HasSubstr(kDebugLine)));
    EXPECT_TRUE(fs::is_empty(scratchPath("home/Desktop")));

    EXPECT_EQ(run("lifecycle_host"), "");
    EXPECT_THAT(readFile(scratchPath("home/Desktop/TervynSDK.log")).value(), HasSubstr(kDebugLine));
}

TEST_F(ShippedLibrary, ACameraOfTheModuleReachesTheFrame) {
    const std::string picture = scratchPath("camera.png");
    const auto errorKindWith = [&](const std::string& camera) {
        // The exit code is appended to what the host prints, so comparing with "3" or "0" also
        // demands that the host prints nothing.
        return run("snapshot_host " + picture + " " + camera + "; echo -n $?");
    };
    EXPECT_EQ(errorKindWith("quadrants"), "3") << "without the module";

    fs::copy_file(executableFolder() / "libstand_in_camera.so", scratchPath("lib/libLenvix.so"));
    EXPECT_EQ(errorKindWith("broken"), "3");
    ASSERT_EQ(errorKindWith("quadrants"), "0");
    EXPECT_THAT(Picture::load(picture), HasQuadrants());
}

// The names that a library's dynamic symbol table defines or imports (nm's --defined-only or --undefined-only).
std::set<std::string> dynamicSymbols(const std::string& library, const std::string& which) {
    std::istringstream lines(runCommand("nm -D " + which + " " + (libraryFolder() / library).string()));
    std::set<std::string> names;
    for (std::string line; std::getline(lines, line);) {
        // The name is the last word of nm's line, and a version may follow it after an @. Without
        // a blank or an @, npos makes both cuts keep the whole text.
        const std::string name = line.substr(line.find_last_of(' ') + 1);
        names.insert(name.substr(0, name.find('@')));
    }
    return names;
}

// The dynamic linker takes the first definition of a name, and the host program is searched before
// its libraries. A plain import of MediaOpen could therefore end up in a host's own MediaOpen. So
// each plain name of the engine needs a twin such as TervynBase_MediaOpen, and the library may
// import only the twin.
TEST(EngineNames, TheLibraryCallsTheEngineOnlyByTheEnginesOwnNames) {
    constexpr std::string_view kOwn = "TervynBase_";
    const std::set<std::string> engine = dynamicSymbols("libTervynBase.so", "--defined-only");
    std::vector<std::string> withoutOwnName;
    std::vector<std::string> publicImports;
    for (const std::string& name : engine) {
        if (!name.starts_with(kOwn) && !engine.contains(std::string(kOwn) + name)) withoutOwnName.push_back(name);
    }
    for (const std::string& name : dynamicSymbols("libTervyn.so", "--undefined-only")) {
        if (engine.contains(name) && !name.starts_with(kOwn)) publicImports.push_back(name);
    }
    EXPECT_THAT(withoutOwnName, IsEmpty());
    EXPECT_THAT(publicImports, IsEmpty());
}

// The host's own MediaOpen, MediaGetInfo, pngLoad, apiEditMedia and QZMemFree, which say when they are called.
TEST_F(ShippedLibrary, ReachesItsEngineWhateverTheHostCallsItsOwnFunctions) {
    const std::string clip = makeClip("clip.mp4", {Picture::quadrants(128, 72)});
    // Black on the left, white on the right: over the clip's middle, then alone.
    const std::string picture = stillFile(Picture(32, 18, kWhite).fill({0, 0, 16, 18}, kBlack));
    const std::string snapshot = scratchPath("snapshot.png");
    const std::string movie = scratchPath("movie.mp4");

    // The host's own functions print when they are called, so a call that strays into one adds a
    // line and breaks this exact comparison.
    EXPECT_EQ(run("own_names_host " + clip + " " + picture + " " + snapshot + " " + movie),
              "reader open, 128x72\nsnapshot 1\nsticker made\nexport 0 0\n");
    EXPECT_THAT(Picture::load(snapshot), HasQuadrants());
    const std::vector<Picture> frames = decodeFrames(movie);
    ASSERT_GE(frames.size(), 4U);
    // A quarter of the way in, the clip runs with the picture over its middle; at three quarters
    // the picture stands alone. With at least four frames the two indexes differ.
    const Picture& withSticker = frames[frames.size() / 4];
    EXPECT_THAT(withSticker, HasQuadrants(kRed, kGreen, kBlue, kYellow, kCodecError));
    // Just left and right of the centre, where the picture's black half meets its white half.
    EXPECT_THAT(withSticker.atFraction(0.45, 0.5), IsColor(kBlack, kCodecError));
    EXPECT_THAT(withSticker.atFraction(0.55, 0.5), IsColor(kWhite, kCodecError));
    const Picture& still = frames[frames.size() * 3 / 4];
    EXPECT_THAT(still.atFraction(0.25, 0.5), IsColor(kBlack, kCodecError));
    EXPECT_THAT(still.atFraction(0.75, 0.5), IsColor(kWhite, kCodecError));
}

}  // namespace
}  // namespace tervyn::test
