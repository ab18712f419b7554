// The image cache, the readers of still and animated pictures, and media snapshots.
#include "tervyn_base/image.h"

#include <cstring>

#include "tests/engine/test_slide.h"

namespace tervyn::test {
namespace {

// Pushes a square picture with every byte set to value. The pixels die when the function returns,
// so later reads through the cache depend on its own copy. The entry starts zeroed and the copy of
// the path stops one byte short, which keeps it terminated.
int32_t push(const std::string& path, int side, uint8_t value) {
    std::vector<uint8_t> pixels(side * side * 4, value);
    ImageCacheEntry entry{.width = side, .height = side, .pixels = pixels.data(), .size = side * side * 4};
    std::strncpy(entry.path, path.c_str(), sizeof entry.path - 1);
    return QZImageCachePush(&entry);
}

TEST(ImageCache, CopiesReplacesAndDropsTheLeastRecentlyUsed) {
    QZImageCacheClear();
    for (const char* path : {"a", "b", "c"}) ASSERT_EQ(push(path, 2, 1), kOk);
    ASSERT_EQ(push("b", 4, 2), kOk);
    // A 2 by 2 picture takes 16 bytes. The second push of b replaces its 16 by 64 and does not add
    // to them.
    EXPECT_EQ(QZImageCacheGetCahcedSize(), 16 + 64 + 16);
    // The search counts as a use and makes a the newest. b was replaced after c was pushed, so c
    // is the oldest and goes first.
    ASSERT_NE(QZImageCacheSearch("a"), nullptr);
    QZImageCacheFree(1);
    EXPECT_EQ(QZImageCacheSearch("c"), nullptr);

    const ImageCacheEntry* held = QZImageCacheSearch("b");
    // Twenty pictures of 16 MiB make 320 MiB against a limit of 128 MiB, which pushes b out. The
    // entry found earlier must stay readable all the same, down to its last byte.
    for (int i = 0; i < 20; ++i) push(std::to_string(i), 2048, 3);
    EXPECT_LE(QZImageCacheGetCahcedSize(), 128 << 20);
    EXPECT_EQ(QZImageCacheSearch("b"), nullptr);
    EXPECT_EQ(held->pixels[63], 2);

    ImageCacheEntry unterminated = *held;
    // A path that fills its array without a terminator must be refused, not read past its end.
    std::memset(unterminated.path, 'x', sizeof unterminated.path);
    EXPECT_THAT(QZImageCachePush(&unterminated), IsError(ErrorKind::Invalid));
    QZImageCacheClear();
    EXPECT_EQ(QZImageCacheGetCahcedSize(), 0);
}

TEST(Images, LoadStretchAndPremultiply) {
    const Picture picture = Picture::quadrants(16, 8).fill({0, 0, 8, 4}, {200, 100, 0, 128});
    const std::string path = picture.save(scratchPath("a.png"));
    PngImage* png = pngLoad(path.c_str());
    std::vector<uint8_t> pixels(32 * 32 * 4);
    ASSERT_EQ(apiStretchRGB32(pngGetWidth(png), pngGetHeight(png), pngGetData(png), pngGetPitch(png), 32, 32,
                              pixels.data(), 0),
              kOk);
    // The stretch reads the pixels through the open image, so closing has to wait until it is
    // done.
    pngClose(png);
    ASSERT_EQ(apiPremultipliedBGRA(32, 32, 32 * 4, pixels.data()), kOk);
    // At an alpha of 128, 200 becomes 200 * 128 / 255 = 100 and 100 becomes 50.
    EXPECT_THAT(Picture::fromBgra(pixels.data(), 32, 32), HasQuadrants({100, 50, 0, 128}));

    const std::string webp = makeWithFfmpeg("a.webp", "-i " + path + " -lossless 1");
    ASSERT_EQ(apiWebpGetSingleFrameBuff(webp.c_str(), 32, 16, pixels.data()), kOk);
    // The WebP reader gives the colours as stored, not multiplied by alpha.
    EXPECT_THAT(Picture::fromBgra(pixels.data(), 32, 16), HasQuadrants({200, 100, 0, 128}));
    EXPECT_EQ(pngLoad(scratchFile("empty.png", "").c_str()), nullptr);
}

TEST(Images, AnimatedPicturesGiveEveryFrameWithItsTime) {
    const std::tuple<const char*, const char*, int> files[] = {{"a.png", "-f apng", 6},
                                                               {"a.gif", "", 6},
                                                               {"a.webp", "-c:v libwebp_anim -lossless 1", 6},
                                                               {"still.png", "", 1}};
    for (const auto& [name, arguments, frames] : files) {
        SCOPED_TRACE(name);
        const std::string path = makeNumberedClip(name, frames, arguments);
        int32_t width = 0, height = 0, count = 0;
        int64_t duration = -1;
        ASSERT_EQ(apiApngGetMediaInfo(path.c_str(), &width, &height, &count, &duration), kOk);
        EXPECT_EQ(std::tuple(width, height, count, duration), std::tuple(96, 48, frames, frames > 1 ? 6 * kFrame : 0));

        ApngReader* animation = apiApngLoad(path.c_str());
        MediaReader* media = MediaOpen(path.c_str());
        MediaSetMoreTrialerTimeNotifyStauts(media, 1);
        std::vector<uint8_t> pixels(96 * 48 * 4);
        int64_t animationTime = 0;
        int64_t mediaTime = INT64_MIN;
        // One round more than there are frames: the extra one must return 0 from both readers and
        // leave the last picture and its time in place.
        for (int i = 0; i <= frames; ++i) {
            const int last = std::min(i, frames - 1);
            EXPECT_EQ(apiApngReadNextFrame(animation, 96, 48, pixels.data(), &animationTime), i < frames);
            EXPECT_EQ(numberOf(Picture::fromBgra(pixels.data(), 96, 48)), last);
            // mediaTime goes back in as the previous call left it, and each call moves on to the
            // next frame.
            EXPECT_EQ(MediaSnapshot(media, &mediaTime, 96, 48, pixels.data(), QZ_SNAPSHOT_EXACT), i < frames);
            EXPECT_EQ(numberOf(Picture::fromBgra(pixels.data(), 96, 48)), last);
            EXPECT_EQ(std::pair(animationTime, mediaTime), std::pair(last * kFrame, last * kFrame));
        }
        apiApngClose(animation);
        MediaClose(media);
    }
}

TEST(MediaSnapshots, TakeTheExactFrameOrItsKeyFrame) {
    // With B-frames the order in the file differs from the order on screen, so the numbers also
    // check the sorting.
    const std::string path = makeNumberedClip("clip.mp4", 100, std::string("-f lavfi -i sine=d=4 ") + kWithBFrames);
    MediaReader* reader = MediaOpen(path.c_str());
    EngineAudioInfo audio{};
    EngineVideoInfo video{};
    ASSERT_EQ(MediaGetInfo(reader, &audio, &video), kOk);
    EXPECT_EQ(std::string(audio.codecName) + video.codecName + video.profile, "aach264High");
    EXPECT_EQ(std::tuple(audio.channels, audio.sampleRate, MediaGetDuration(reader)), std::tuple(1, 44100, 4 * kSec));

    std::vector<uint8_t> pixels(48 * 20 * 4);
    // The exact snapshot is repeated after the key frame one, to see that going back to frame 60
    // does not spoil the next exact answer.
    for (const auto& [mode, frame] :
         {std::pair{QZ_SNAPSHOT_EXACT, 77}, {QZ_SNAPSHOT_KEY_FRAME, 60}, {QZ_SNAPSHOT_EXACT, 77}}) {
        // The time is 5 ms into frame 77 and is set anew in each round, because the call
        // overwrites it with the start of the frame it delivered.
        int64_t time = 77 * kFrame + 5 * kMs;
        ASSERT_EQ(MediaSnapshot(reader, &time, 48, 20, pixels.data(), mode), kOk);
        EXPECT_EQ(std::pair(numberOf(Picture::fromBgra(pixels.data(), 48, 20)), time),
                  std::pair(frame, frame * kFrame));
    }
    MediaClose(reader);
}

}  // namespace
}  // namespace tervyn::test
