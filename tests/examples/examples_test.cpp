// Runs the programs of examples/ on small input, as they are built and as a host would build them.
#include <algorithm>
#include <filesystem>
#include <future>
#include <sstream>

#include "platform/files.h"
#include "platform/system.h"
#include "tests/support/clips.h"
#include "tests/support/test_project.h"
#include "tests/support/x_window.h"

namespace tervyn::test {
namespace {

namespace fs = std::filesystem;

constexpr int kCodecError = 24;

// Each argument is one word of the command.
template <typename... Words>
std::string run(const Words&... words) {
    // Builds one shell line: run("ldd", host) becomes cd / && 'ldd' '/path/host'. Starting in /
    // shows that the programs do not rely on the working directory. The words stand in single
    // quotes, so none may hold one itself.
    return runCommand((std::string("cd / &&") + ... + (" '" + std::string(words) + "'")));
}

fs::path built(const char* program) {
    return executableFolder() / program;
}

std::string quadrantsClip() {
    return makeClip("clip.mp4", {Picture::quadrants(128, 72)}, 60, 1);
}

Picture frameAt(const std::string& movie, double time) {
    // Seeks before decoding and takes one frame. The file name is the same for each call, so the
    // picture is loaded before a later call reuses it.
    return Picture::load(makeWithFfmpeg("frame.png", "-ss " + std::to_string(time) + " -i " + movie + " -frames:v 1"));
}

int countIn(const Picture& picture, QZRect area, const std::function<bool(Rgba)>& test) {
    int count = 0;
    // The area is in fractions of the picture: 0.1 to 0.5 of a width of 128 covers columns 12 to
    // 63. It must stay within 0 to 1, or at() is asked for pixels outside.
    for (int y = static_cast<int>(area.top * picture.height); y < area.bottom * picture.height; ++y) {
        for (int x = static_cast<int>(area.left * picture.width); x < area.right * picture.width; ++x) {
            count += test(picture.at(x, y));
        }
    }
    return count;
}

bool isWhite(Rgba pixel) {
    return std::min({pixel.r, pixel.g, pixel.b}) > 200;
}

TEST(FirstMovie, PutsThePhotoOverTheClip) {
    const std::string movie = scratchPath("first.mp4");
    run(built("first_movie"), quadrantsClip(), stillFile(Picture(64, 36, kWhite)), movie);

    EXPECT_EQ(probeStream(movie, 'v', "nb_frames"), "125");
    EXPECT_THAT(frameAt(movie, 0).atFraction(0.25, 0.25), IsColor(kBlack, kCodecError));
    // White replaces the green quadrant, yet green is still seen at 0.6 of the width, so the photo
    // covers just a part of it.
    const Picture middle = frameAt(movie, 2.5);
    EXPECT_THAT(middle, HasQuadrants(kRed, kWhite, kBlue, kYellow, kCodecError));
    EXPECT_THAT(middle.atFraction(0.6, 0.25), IsColor(kGreen, kCodecError));
}

// Runs a program that loses an input as it starts its export: what it printed. An instrumented build must be told that
// its runtime is not the first library.
std::string outputWhenAnInputVanishes(const std::string& input, const std::string& command) {
    // The leading ! makes the shell report success when the program fails, as it must here.
    // Sanitizer options already set are kept: a=1 becomes a=1:verify_asan_link_order=0, and an
    // empty variable adds no stray colon.
    return runCommand(
        "! VANISHING_INPUT='" + input + "' LD_PRELOAD='" + (executableFolder() / "libvanishing_input.so").string() +
        "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" " + command + " 2>&1");
}

TEST(FirstMovie, TellsTheKindOfErrorWhenAnInputVanishes) {
    const std::string photo = stillFile(Picture(64, 36, kWhite));
    const std::string command =
        built("first_movie").string() + " " + quadrantsClip() + " " + photo + " " + scratchPath("first.mp4");
    EXPECT_EQ(outputWhenAnInputVanishes(photo, command), "the export started\nfailed with an error of kind 2\n");
}

TEST(FirstMovie, IsTheProgramOfTheReadme) {
    const std::string program = readFile(sourcePath("examples/first_movie.c")).value();
    // The README quotes the program word for word, so a change to one needs the same change to the
    // other.
    EXPECT_THAT(readFile(sourcePath("README.md")).value(), testing::HasSubstr("```c\n" + program + "```\n"));
}

void expectPostcard(const fs::path& program) {
    // In a .cube file the red index runs fastest, so the second row is the result for pure red: 0
    // 0 1, blue. Red and blue change places, while green, black and white stay.
    const std::string swap =
        scratchFile("swap.cube", "LUT_3D_SIZE 2\n0 0 0\n0 0 1\n0 1 0\n0 1 1\n1 0 0\n1 0 1\n1 1 0\n1 1 1\n");
    run(program, stillFile(Picture::quadrants(640, 480)), swap, scratchPath("postcard.png"));

    const Picture postcard = Picture::load(scratchPath("postcard.png"));
    EXPECT_GT(postcard.atFraction(0.4, 0.4).b, postcard.atFraction(0.4, 0.4).r) << "red, through the LUT";
    EXPECT_GT(postcard.atFraction(0.02, 0.02).r, 150) << "the backdrop";
    EXPECT_THAT(postcard.atFraction(0.5, 0.12), IsColor(kWhite)) << "the card's edge";
    EXPECT_GT(countIn(postcard, {0.16f, 0.2f, 0.3f, 0.4f}, isWhite), 500) << "the heart";
}

TEST(EditPicture, MakesAPostcard) {
    expectPostcard(built("edit_picture"));
}

TEST(PreviewWindow, PlaysUntilAKeyEndsIt) {
    screenPixels();  // starts the server
    const std::string clip = quadrantsClip();
    // Runs beside the test, which watches the screen meanwhile. If the check below returns early,
    // the future's destructor still waits for the program, and timeout is what ends that wait.
    auto program = std::async(std::launch::async, [&] { run("timeout", "60", built("preview_window"), clip); });

    ASSERT_TRUE(eventually([&] {
        const Picture screen = screenPixels();
        return distance(screen.at(240, 135), kRed) < kCodecError &&
               distance(screen.at(720, 405), kYellow) < kCodecError;
    }));

    pressKey("q");
    program.get();
}

TEST(DemoMovie, ShowsEachOfItsParts) {
    const std::string footage = scratchPath("footage");
    const std::string movie = scratchPath("demo.mp4");
    run(sourcePath("examples/demo/make-footage"), executableFolder(), footage, "360", "1");
    run(built("demo_movie"), footage, movie, "360", "1");
    const std::vector<Picture> frames = decodeFrames(movie);
    // The movie has one frame a second, so an index into frames is a time in seconds. The checks
    // below index up to 19, which is why a wrong count must stop the test.
    ASSERT_EQ(frames.size(), 23U);

    const auto isRed = [](Rgba pixel) { return pixel.r > 180 && pixel.g < 110; };
    const auto isBright = [](Rgba pixel) { return pixel.r > 120; };
    const struct {
        const char* part;
        QZRect area;
        std::function<bool(Rgba)> test;
        int before, during;  // seconds
    } parts[] = {
        {"headline", {0.1f, 0.1f, 0.5f, 0.24f}, isWhite, 0, 4},
        {"line in other scripts", {0.1f, 0.26f, 0.5f, 0.34f}, isWhite, 1, 4},
        {"transition", {0.6f, 0, 1, 0.1f}, [](Rgba pixel) { return pixel.b > 170 && pixel.r < 50; }, 4, 5},
        {"sticker", {0.6f, 0.1f, 0.9f, 0.45f}, isRed, 5, 8},
        {"pictures in the picture", {0, 0.62f, 0.5f, 1}, isWhite, 11, 14},
        {"doodle", {0.55f, 0.1f, 0.95f, 0.35f}, isBright, 16, 19},
    };
    for (const auto& [part, area, test, before, during] : parts) {
        // Counting matching pixels before the part appears takes out what the footage has of them;
        // the part must add more than 100.
        EXPECT_GT(countIn(frames[during], area, test), countIn(frames[before], area, test) + 100) << part;
    }
    // Frame 12 is set against the same point of the source footage, where the grade must have
    // taken away more than 15 of blue.
    const Rgba ungraded = frameAt(footage + "/sea.mp4", 2).atFraction(0.9, 0.55);
    EXPECT_LT(frames[12].atFraction(0.9, 0.55).b, ungraded.b - 15) << "grade";
    EXPECT_GT(Sound::load(movie).level(1, 20), 0.05) << "music";
}

TEST(DemoMovie, TellsTheKindOfErrorWhenAnInputVanishes) {
    const std::string footage = scratchPath("footage");
    run(sourcePath("examples/demo/make-footage"), executableFolder(), footage, "360", "1");
    const std::string command = built("demo_movie").string() + " " + footage + " " + scratchPath("demo.mp4") + " 360 1";
    EXPECT_THAT(outputWhenAnInputVanishes(footage + "/night.png", command),
                testing::AllOf(testing::StartsWith("the export started\n"),
                               testing::EndsWith("\nthe export failed with an error of kind 2\n")));
}

// Builds and installs edit_picture as a host does whose build finds Tervyn with CMake in the installed tree.
std::string hostBuiltWithCmake(const fs::path& prefix) {
    const fs::path source = scratchPath("cmake-host");
    fs::create_directories(source);
    // Copied to a folder of their own, the sources find no header beside them but example.h, so
    // Tervyn's headers must come from the package.
    for (const char* file : {"edit_picture.c", "example.h"}) {
        fs::copy_file(sourcePath("examples/") + file, source / file);
    }
    writeFile((source / "CMakeLists.txt").string(), R"(cmake_minimum_required(VERSION 3.25)
project(host C)
find_package(Tervyn 1 REQUIRED)
add_executable(host edit_picture.c ${EXTRA_SOURCES})
target_compile_definitions(host PRIVATE TERVYN_PACKAGES="${Tervyn_PACKAGES_DIR}")
target_link_libraries(host PRIVATE Tervyn::Tervyn m)
install(TARGETS host)
)");
    const fs::path build = scratchPath("cmake-host-build");
    run(TERVYN_CMAKE, "-S", source, "-B", build, "-DCMAKE_PREFIX_PATH=" + prefix.string(),
        "-DCMAKE_C_COMPILER=" TERVYN_C_COMPILER, "-DCMAKE_C_FLAGS=" TERVYN_HOST_FLAGS,
        "-DEXTRA_SOURCES=" TERVYN_HOST_SOURCES);
    run(TERVYN_CMAKE, "--build", build);
    // Installing drops the run path of the build, so that only the package's own is left.
    const fs::path installed = scratchPath("cmake-host-installed");
    run(TERVYN_CMAKE, "--install", build, "--prefix", installed);
    return (installed / "bin/host").string();
}

// The values of a tag's entries ("NEEDED", "SONAME") in the dynamic section of a program or library.
std::vector<std::string> dynamicEntries(const fs::path& file, const std::string& tag) {
    // readelf prints lines such as 0x01 (NEEDED) Shared library: [libm.so.6], from which the text
    // between the brackets is taken, libm.so.6. A tag without entries gives an empty vector.
    std::istringstream lines(run("readelf", "--dynamic", "--wide", file));
    std::vector<std::string> values;
    for (std::string line; std::getline(lines, line);) {
        const size_t open = line.find('[');
        if (line.find("(" + tag + ")") != std::string::npos && open != std::string::npos) {
            values.push_back(line.substr(open + 1, line.find(']', open) - open - 1));
        }
    }
    return values;
}

TEST(InstalledTree, ServesAHostFromAnyFolderEvenWhenMoved) {
    run(TERVYN_CMAKE, "--install", executableFolder().parent_path(), "--prefix", scratchPath("staged"));
    const fs::path prefix = scratchPath("moved");
    // Moved after installing, the tree breaks anything in it that still refers to the staged path.
    fs::rename(scratchPath("staged"), prefix);

    // A piece of shell text that ends in a space, ready for the option that follows. The folder of
    // tervyn.pc is searched for, so the test need not know where it lies below the prefix.
    const std::string ask =
        "PKG_CONFIG_PATH=$(dirname $(find " + prefix.string() + " -name tervyn.pc)) pkg-config tervyn ";
    const std::string host = scratchPath("host");
    // The shell reads the escaped quotes as plain ones, so the compiler gets the folder as a C
    // string literal.
    runCommand(TERVYN_HOST_COMPILER " " + sourcePath("examples/edit_picture.c") + " -o " + host +
               " -DTERVYN_PACKAGES=\\\"$(" + ask + "--variable=packagesdir)\\\" $(" + ask + "--cflags --libs) -lm");
    expectPostcard(host);
    // A path into the build's own library folder would mean that the host runs on the libraries
    // there and proves nothing about the installed ones.
    EXPECT_THAT(run("ldd", host), testing::Not(testing::HasSubstr(libraryFolder().string())));
    EXPECT_THAT(dynamicEntries(host, "NEEDED"), testing::Contains("libTervyn.so.1"));

    const fs::path installed = runCommand("printf %s $(" + ask + "--variable=libdir)");
    const std::string cmakeHost = hostBuiltWithCmake(prefix);
    expectPostcard(cmakeHost);
    EXPECT_THAT(run("ldd", cmakeHost), testing::Not(testing::HasSubstr(libraryFolder().string())));
    EXPECT_THAT(dynamicEntries(cmakeHost, "NEEDED"), testing::Contains("libTervyn.so.1"));

    // ldd does not list files that are loaded or read at run time, so their presence is checked by
    // name.
    for (const char* file : {"libLenvix.so", "libQZExif.so", "Ossavel/libMattora.so", "face_small.dat"}) {
        EXPECT_TRUE(fs::exists(installed / file)) << file;
    }

    // Comes last, as the tree is incomplete from here on. The host must then fail, which the
    // leading ! expects, and name the call that did.
    fs::remove(installed / "resource/default.png");
    EXPECT_THAT(runCommand("! " + host + " " + stillFile(Picture(8, 8, kRed)) + " none.cube none.png 2>&1"),
                testing::HasSubstr("PEVirtualImageCreate() failed"));
}

// Each library is its version's file, with the link that hosts record and the one that the linker takes.
TEST(InstalledTree, NamesTheLibrariesByTheirInterface) {
    const fs::path prefix = scratchPath("installed");
    run(TERVYN_CMAKE, "--install", executableFolder().parent_path(), "--prefix", prefix);
    // parent_path() drops the file name and, with it, the line break that find prints.
    const fs::path installed = fs::path(run("find", prefix, "-name", "libTervyn.so.1.0.0")).parent_path();
    for (const std::string library : {"libTervyn", "libTervynBase"}) {
        ASSERT_TRUE(fs::is_regular_file(installed / (library + ".so.1.0.0"))) << library;
        // The links name bare files: .so leads to .so.1, and that to .so.1.0.0, so they hold
        // wherever the folder goes.
        EXPECT_EQ(fs::read_symlink(installed / (library + ".so.1")), library + ".so.1.0.0");
        EXPECT_EQ(fs::read_symlink(installed / (library + ".so")), library + ".so.1");
        EXPECT_THAT(dynamicEntries(installed / (library + ".so"), "SONAME"), testing::ElementsAre(library + ".so.1"));
    }
    EXPECT_THAT(dynamicEntries(installed / "libTervyn.so", "NEEDED"), testing::Contains("libTervynBase.so.1"));
    // The modules are loaded by their path, which names no version.
    for (const char* module : {"libLenvix.so", "libQZExif.so", "Ossavel/libMattora.so"}) {
        EXPECT_THAT(dynamicEntries(installed / module, "SONAME"), testing::IsEmpty()) << module;
    }
    // A module of one's own is written against the header that the installed tree holds.
    run(TERVYN_CXX_COMPILER, "-std=c++20", "-fsyntax-only", "-I", prefix / "include", "-include",
        "tervyn_base/modules.h", "-x", "c++", "/dev/null");
}

}  // namespace
}  // namespace tervyn::test
