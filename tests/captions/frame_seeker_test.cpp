/*
 * Checks that FrameSeeker writes single frames of an animation on demand. The GIF's colours follow
 * a known order in time, so one pixel tells which frame was given, and the number of files in the
 * folder tells whether others were written along with it. A file that cannot be decoded has to
 * give an empty path and leave the folder empty.
 */
#include "captions/pictures/frame_seeker.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "tests/support/clips.h"
#include "tests/support/files.h"

namespace tervyn::test {
namespace {

namespace fs = std::filesystem;

constexpr PixelSize kSize{40, 40};

// Twenty seconds of red, green, yellow and white, a quarter of a second each.
std::string longGif() {
    const std::array colors{kRed, kGreen, kYellow, kWhite};
    for (size_t i = 0; i < colors.size(); ++i) {
        Picture(kSize.width, kSize.height, colors[i]).save(scratchPath("colors/" + std::to_string(i) + ".png"));
    }
    // Four pictures at four a second last one second, and 19 repeats after the first pass make 20
    // seconds.
    return makeWithFfmpeg("long.gif", "-stream_loop 19 -framerate 4 -i " + scratchPath("colors/%d.png"));
}

long filesIn(const fs::path& folder) {
    return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
}

Rgba colorOf(const std::string& path) {
    return Picture::load(path).at(kSize.width / 2, kSize.height / 2);
}

TEST(FrameSeeker, WritesALateFrameWithoutThoseBeforeIt) {
    const std::string gif = longGif();
    const fs::path folder = fs::path(scratchPath("frames/x")).parent_path();
    FrameSeeker seeker(gif, kSize, folder);

    // Times are in microseconds. 19.6 s lies 0.6 s into the last round, in its third quarter,
    // which is yellow; 19.7 s falls into the same quarter and has to give the same file, while
    // 19.8 s is already white.
    const std::string late = seeker.frameAt(19'600'000);
    EXPECT_THAT(colorOf(late), IsColor(kYellow, 8));
    EXPECT_EQ(filesIn(folder), 1);
    // A file is never written again, so that a texture made of it stays true.
    const fs::file_time_type written = fs::last_write_time(late);
    EXPECT_EQ(seeker.frameAt(19'700'000), late);
    EXPECT_EQ(fs::last_write_time(late), written);

    EXPECT_THAT(colorOf(seeker.frameAt(19'800'000)), IsColor(kWhite, 8));
    // Going back works too: 0.3 s lies in the second quarter of the first round.
    EXPECT_THAT(colorOf(seeker.frameAt(300'000)), IsColor(kGreen, 8));
    // Yellow, white and green; the repeated request for yellow has added none.
    EXPECT_EQ(filesIn(folder), 3);
}

TEST(FrameSeeker, GivesNothingForAFileThatIsNoPicture) {
    const fs::path folder = fs::path(scratchPath("frames/x")).parent_path();
    FrameSeeker seeker(scratchFile("broken.gif", "GIF89a and nothing more"), kSize, folder);
    EXPECT_EQ(seeker.frameAt(0), "");
    EXPECT_EQ(seeker.frameAt(100'000), "");
    EXPECT_EQ(filesIn(folder), 0);
}

}  // namespace
}  // namespace tervyn::test
