// Runs hosts written in C against a copy of the shipped libraries, in a folder where each test can add files.
#include <filesystem>

#include "platform/files.h"
#include "platform/system.h"
#include "tests/support/files.h"
#include "tests/support/picture.h"

namespace tervyn::test {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

constexpr const char* kInfoLine = R"(\[TervynSDK [0-9-]{10} [0-9:]{8}\.[0-9]{3}\] Tervyn Build Date)";
constexpr const char* kDebugLine = "destoryed";

class ShippedLibrary : public testing::Test {
protected:
    ShippedLibrary() {
        for (const std::string name : {"libTervyn.so", "libTervynBase.so"}) {
            fs::copy_file(libraryFolder() / name, scratchPath("lib/" + name));
        }
        fs::create_directories(scratchPath("home/Desktop"));
    }

    static std::string run(const std::string& commandLine) {
        return runCommand("cd / && XDG_CONFIG_HOME= HOME=" + scratchPath("home") +
                          " LD_LIBRARY_PATH=" + scratchPath("lib") + " " + (executableFolder() / commandLine).string());
    }
};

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
    EXPECT_THAT(run("lifecycle_host 1 2"), Not(HasSubstr(kDebugLine)));
    EXPECT_TRUE(fs::is_empty(scratchPath("home/Desktop")));

    EXPECT_EQ(run("lifecycle_host"), "");
    EXPECT_THAT(readFile(scratchPath("home/Desktop/TervynSDK.log")).value(), HasSubstr(kDebugLine));
}

TEST_F(ShippedLibrary, ACameraOfTheModuleReachesTheFrame) {
    const std::string picture = scratchPath("camera.png");
    const auto errorKindWith = [&](const std::string& camera) {
        return run("snapshot_host " + picture + " " + camera + "; echo -n $?");
    };
    EXPECT_EQ(errorKindWith("quadrants"), "3") << "without the module";

    fs::copy_file(executableFolder() / "libstand_in_camera.so", scratchPath("lib/libLenvix.so"));
    EXPECT_EQ(errorKindWith("broken"), "3");
    ASSERT_EQ(errorKindWith("quadrants"), "0");
    EXPECT_THAT(Picture::load(picture), HasQuadrants());
}

}  // namespace
}  // namespace tervyn::test
