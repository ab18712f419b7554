#include "captions/pictures/animated_image.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "tests/support/clips.h"
#include "tests/support/files.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kFrameLength = 100'000;
constexpr int kFrameCount = 12;

// A red square that moves over a clear ground, ten frames a second, so that each frame builds on the one before.
std::string movingSquare(const std::string& name, const std::string& options) {
    const std::string square =
        "-f lavfi -i color=c=black@0:s=64x48:r=10:d=1.2,format=rgba -f lavfi -i "
        "color=c=red:s=16x16:r=10:d=1.2 -filter_complex [0][1]overlay=x=t*30:y=t*20,format=rgba";
    return makeWithFfmpeg(name, square + " " + options);
}

bool isUnpacked(const std::string& frame) {
    return !fs::path(frame).filename().string().starts_with("at");
}

TEST(AnimatedImage, ShowsAtEachTimeTheFrameThatIsDecodedAlone) {
    for (const auto& [name, options] :
         {std::pair{"a.gif", ""}, {"a.apng", "-plays 0"}, {"a.webp", "-c:v libwebp_anim -lossless 1 -pix_fmt bgra"}}) {
        SCOPED_TRACE(name);
        const std::string file = movingSquare(name, options);
        const std::unique_ptr<AnimatedImage> image = AnimatedImage::open(file);
        ASSERT_TRUE(image);
        // Once all are unpacked, each frame is taken from them.
        ASSERT_TRUE(eventually([&] { return isUnpacked(image->frameAt(kFrameCount * kFrameLength - 1)); }));
        const fs::path alone = fs::path(scratchPath("alone-" + std::string(name) + "/x")).parent_path();
        FrameSeeker seeker(file, {64, 48}, alone);

        for (int index = 1; index < kFrameCount; ++index) {
            // Just before a frame's own time, as a frame rate that does not divide a second puts it.
            for (const int64_t time : {index * kFrameLength - 1, index * kFrameLength + kFrameLength / 2}) {
                const std::string frame = image->frameAt(time);
                EXPECT_TRUE(isUnpacked(frame)) << frame;
                EXPECT_EQ(distance(Picture::load(frame), Picture::load(seeker.frameAt(time))), 0) << time;
            }
        }
    }
}

TEST(AnimatedImage, ShowsTheLastUnpackedFrameAfterAllThatAreUnpacked) {
    // Red frames of 20 ms up to the last that is unpacked, which is green, and a blue one after it.
    const std::string file =
        makeWithFfmpeg("many.gif",
                       "-f lavfi -i color=c=red:s=4x4:r=50:d=199.98 -f lavfi -i color=c=lime:s=4x4:r=50:d=0.02 "
                       "-f lavfi -i color=c=blue:s=4x4:r=50:d=0.02 -filter_complex [0][1][2]concat=n=3");
    const std::unique_ptr<AnimatedImage> image = AnimatedImage::open(file);
    ASSERT_TRUE(image);
    EXPECT_THAT(Picture::load(image->frameAt(200'010'000)).at(2, 2), IsColor(kGreen, 8));
}

}  // namespace
}  // namespace tervyn::test
