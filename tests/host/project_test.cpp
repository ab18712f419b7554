/*
 * Drives the library through its C interface and checks the results, the pictures and the log it
 * gives. Most tests build a project from flat or four-coloured pictures, change it, and compare an
 * export, a snapshot or a rectangle with values worked out by hand. The order of calls is often
 * the point of a test: a snapshot or preview before a change makes the library deal with media it
 * has already built. The scaling tests need no project and work on plain pixel buffers. The last
 * test edits from two threads while the project is destroyed under them.
 */
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "tests/support/clips.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

using testing::FieldsAre;

TEST(Project, DestroyingEndsEveryHandleOfIt) {
    TestProject project;
    const auto [scene, media] = project.add(kRed);
    QZAudioMedia* audio = QZAddAudioStream(project);
    project.snapshot();

    QZProject* handle = project.release();
    EXPECT_OK(QZVirtualVideoDestory(handle));
    // Both ways to end a project accept one that has already ended, but null is an error. The
    // scene, media and audio handles end with their project, so using them below must give an
    // error rather than touch freed memory.
    EXPECT_OK(QZCloseMediaEditor(handle));
    EXPECT_ERROR(QZVirtualVideoDestory(nullptr), QZ_ERROR_INVALID);
    EXPECT_ERROR(QZSetFrameSize(handle, 64, 64), QZ_ERROR_INVALID);
    EXPECT_ERROR(QZDeleteScene(scene), QZ_ERROR_INVALID);
    EXPECT_ERROR(QZSetMediaBright(media, 1), QZ_ERROR_INVALID);
    EXPECT_ERROR(QZDeleteAudioMedia(audio), QZ_ERROR_INVALID);
}

// The C types differ, so only a cast gets a wrong handle past the compiler. The library has to
// tell the kinds apart when it is called.
TEST(Project, RefusesAHandleOfAnotherKind) {
    TestProject project;
    const auto [scene, media] = project.add(kRed);
    EXPECT_ERROR(QZSetMediaBright(reinterpret_cast<QZMedia*>(scene), 1), QZ_ERROR_INVALID);
    EXPECT_ERROR(QZAddScene(project, reinterpret_cast<QZScene*>(media)), QZ_ERROR_INVALID);
}

TEST(Project, FrameSizeIsEvenAndBounded) {
    TestProject project;
    project.add(kRed);
    for (const auto& [width, height] : {std::pair{1, 100}, {100, -2}, {1 << 20, 100}}) {
        EXPECT_ERROR(QZSetFrameSize(project, width, height), QZ_ERROR_INVALID);
    }
    // Odd sizes are accepted and rounded down to even ones, 65x49 to 64x48, unlike the sizes
    // above, which are refused.
    EXPECT_OK(QZSetFrameSize(project, 65, 49));
    const Picture frame = project.exportFrames().front();
    EXPECT_EQ(std::pair(frame.width, frame.height), std::pair(64, 48));
}

TEST(Project, ANewFrameSizePlacesBuiltMediaAgain) {
    TestProject project(64, 36);
    project.add(kRed);
    project.addPictureInPicture(stillFile(Picture(32, 18, kBlue)), {0.5f, 0.5f, 1, 1});
    // Has the media built at 64x36 before the size changes. Without it the export would build them
    // at the new size only, and nothing would be placed again.
    project.snapshot();
    ASSERT_OK(QZSetFrameSize(project, 256, 144));
    EXPECT_THAT(project.exportFrames().front(), HasQuadrants(kRed, kRed, kRed, kBlue, 8));
}

TEST(Project, ReshapingAPreviewKeepsTheShapeOfItsMedia) {
    TestProject project(1280, 720);
    QZMedia* media = project.add(Picture::quadrants(64, 36)).media;
    project.startPreview();

    QZRect rect{};
    ASSERT_OK(QZSetFrameSize(project, 640, 360));
    QZGetMediaShowRect(media, &rect);
    EXPECT_THAT(rect, FieldsAre(0, 0, 1, 1));

    ASSERT_OK(QZSetFrameSize(project, 720, 1280));
    QZGetMediaShowRect(media, &rect);
    // The 16:9 picture fills the new height of 1280, so it is 1280 * 16 / 9 = 2275 whole pixels
    // wide and is centred. Its left edge is at (720 - 2275) / 2 = -777 and its right edge at -777
    // + 2275 = 1498, both given as fractions of the width 720.
    EXPECT_THAT(rect, FieldsAre(-777.0f / 720, 0, 1498.0f / 720, 1));

    std::vector<uint8_t> pixels(72 * 128 * 4);
    ASSERT_OK(QZGetSnapShot(project, 0, 72, 128, pixels.data()));
    const Picture frame = Picture::fromBgra(pixels.data(), 72, 128);
    // The frame shows only the middle of the picture, but the picture's centre is also the
    // frame's, so opposite corners still have the colours of opposite quadrants.
    EXPECT_THAT(frame.at(1, 1), IsColor(kRed));
    EXPECT_THAT(frame.at(70, 126), IsColor(kYellow));
}

// An editor previews small and exports large by setting the large size first.
TEST(Project, ASizeOfTheSameShapeSetWithAPreviewResizesOnlyThePreview) {
    TestProject project(256, 144);
    project.add(Picture::quadrants(256, 144));
    // Atomic, as the callback may write it on another thread while the test polls it. It is passed
    // as the user pointer because a lambda that captures anything does not convert to a C
    // callback.
    std::atomic<int64_t> drawnArea = 0;
    const auto onFrame = [](int32_t, int32_t width, int32_t height, uint8_t*, void* user) {
        *static_cast<std::atomic<int64_t>*>(user) = int64_t{width} * height;
        return 1;
    };
    ASSERT_OK(QZSetDrawVideoFrameCallback2(project, onFrame, &drawnArea));
    project.startPreview();
    ASSERT_OK(QZSetFrameSize(project, 128, 72));
    ASSERT_OK(QZPreviewSeek(project, seconds(0.5)));
    EXPECT_TRUE(eventually([&] { return drawnArea == 128 * 72; }));
    ASSERT_OK(QZPreviewStop(project));
    // The size is still of the same shape, so even after the preview has stopped the export must
    // keep the first size, 256x144.
    ASSERT_OK(QZSetFrameSize(project, 64, 36));

    const Picture frame = project.exportFrames().front();
    EXPECT_EQ(std::pair(frame.width, frame.height), std::pair(256, 144));
    EXPECT_THAT(frame, HasQuadrants());
}

TEST(Project, ValidShowRectCentresTheDisplayRatio) {
    TestProject project(1920, 1080);
    QZRect rect{};
    QZSetDisplayRatio(project, 1);
    EXPECT_OK(QZGetValidShowRect(project, &rect));
    // A square in a 1920x1080 frame is 1080 wide and leaves 420 at each side: 420 / 1920 = 0.21875
    // and 1500 / 1920 = 0.78125.
    EXPECT_THAT(rect, FieldsAre(0.21875f, 0, 0.78125f, 1));

    for (const float ratio : {0.0f, NAN}) {
        // The setter's result is not looked at; the calls that need the ratio are the ones that
        // must refuse it.
        QZSetDisplayRatio(project, ratio);
        EXPECT_ERROR(QZGetValidShowRect(project, &rect), QZ_ERROR_INVALID);
        EXPECT_ERROR(QZSetPreviewWindowsHwnd(project, 0), QZ_ERROR_INVALID);
    }
}

TEST(Project, APreviewSnapshotShowsEditsMadeAfterAnExport) {
    TestProject project;
    QZMedia* media = project.add(kGrey).media;
    project.startPreview();
    // The export runs between starting the preview and the edits, so the snapshot fails if the
    // preview keeps showing the media as they were exported.
    project.exportTo();
    QZSetMediaBright(media, 50);
    project.addPictureInPicture(stillFile(Picture(32, 18, kBlue)), {0.5f, 0.5f, 1, 1});
    constexpr Rgba kBright{192, 192, 192};
    EXPECT_THAT(project.snapshot(), HasQuadrants(kBright, kBright, kBright, kBlue));
}

TEST(Project, AVirtualStudioIsExportedNoFasterThanItPlays) {
    TestProject project;
    project.add(kRed, 0, 1.1);
    project.snapshot();
    ASSERT_OK(QZEnableVirtualStudio(project));
    const auto began = std::chrono::steady_clock::now();
    project.exportTo();
    // The scene lasts 1.1 seconds; the bound of 900 milliseconds leaves some slack for timing at
    // the ends.
    EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(900));
}

TEST(PackingCheck, LogsWhatItReadsFromTheBlock) {
    const int32_t pointedTo = 17;
    // The fields around the pointer hold different values, so a library that packs the block
    // differently from its callers would not log 42 and 17.
    QZTestBlock block{.first = 1, .t1 = &pointedTo, .filler = 2, .t2 = 42};
    QZSetLogType(QZ_LOG_TO_STDOUT, nullptr);
    QZSetLogLevel(QZ_LOG_DEBUG);
    testing::internal::CaptureStdout();
    QZTest(&block);
    block.t1 = nullptr;
    QZTest(&block);
    QZTest(nullptr);
    const std::string log = testing::internal::GetCapturedStdout();
    // The log settings belong to no project, so they are put back for the tests that follow in
    // this process.
    QZSetLogLevel(QZ_LOG_INFO);
    QZSetLogType(QZ_LOG_OFF, nullptr);
    EXPECT_THAT(log, testing::AllOf(testing::HasSubstr("t2:42 t1:17\n"), testing::HasSubstr("t2:42 t1:-1\n")));
}

TEST(PixelScaling, KeepsChannelsAndHonoursStrides) {
    constexpr int kSide = 16;
    // The source is the left half of these rows.
    Picture source(2 * kSide, kSide, kWhite);
    source.fill({0, 0, 8, 8}, kRed)
        .fill({8, 0, 16, 8}, kGreen)
        .fill({0, 8, 8, 16}, kBlue)
        .fill({8, 8, 16, 16}, kYellow);
    const std::vector<uint8_t> from = source.bgra();
    // A row takes 128 bytes, of which only the first 64 belong to the source. Mixing up stride and
    // width would bring in the white half.
    constexpr int kStride = 2 * kSide * sizeof(Rgba);

    std::vector<uint8_t> to(8 * 4 * sizeof(Rgba));
    EXPECT_EQ(QZARGBScale(from.data(), kStride, kSide, kSide, to.data(), 8 * sizeof(Rgba), 8, 4, 3), 0);
    EXPECT_THAT(Picture::fromBgra(to.data(), 8, 4), HasQuadrants());
    EXPECT_NE(QZARGBScale(nullptr, kStride, kSide, kSide, to.data(), 8 * sizeof(Rgba), 8, 4, 3), 0);
    EXPECT_NE(QZARGBScale(from.data(), kStride, kSide, INT32_MIN, to.data(), 8 * sizeof(Rgba), 8, 4, 3), 0);
    EXPECT_NE(QZARGBScale(from.data(), kStride, kSide, kSide, to.data(), 8 * sizeof(Rgba), INT32_MAX, 4, 3), 0);
    // Strides that cannot describe the rows.
    for (const auto& [source, destination] :
         {std::pair{-kStride, 32}, {kStride, -32}, {kSide * 4 - 4, 32}, {0, 32}, {kStride, 31}, {kStride, 0}}) {
        // A source row needs 64 bytes and a destination row 32, so strides of 60 and 31 are just
        // too short. Zero and negative strides are refused too.
        EXPECT_NE(QZARGBScale(from.data(), source, kSide, kSide, to.data(), destination, 8, 4, 3), 0)
            << source << " " << destination;
    }

    to.assign(40 * 24 * sizeof(Rgba), 0);
    EXPECT_OK(QZStretchRGB32(kSide, kSide, from.data(), kStride, 40, 24, to.data(), 0));
    EXPECT_THAT(Picture::fromBgra(to.data(), 40, 24), HasQuadrants());
    EXPECT_LT(QZStretchRGB32(kSide, kSide, nullptr, 0, 40, 24, to.data(), 0), 0);
    EXPECT_LT(QZStretchRGB32(kSide, kSide, from.data(), 0, -1, 24, to.data(), 0), 0);
}

TEST(PixelScaling, KeepsAFlatPictureFlatAtEverySizeAndByEveryFilter) {
    constexpr Rgba kHalfClear{100, 60, 20, 128};
    const Picture flat(1280, 720, kHalfClear);
    const std::vector<uint8_t> from = flat.bgra();
    for (const auto& [width, height] : {std::pair{200, 112}, {854, 480}, {1920, 1080}, {1281, 719}, {3, 2}}) {
        for (int32_t filter = 1; filter <= 3; ++filter) {
            std::vector<uint8_t> to(sizeof(Rgba) * width * height);
            ASSERT_EQ(QZARGBScale(from.data(), flat.width * sizeof(Rgba), flat.width, flat.height, to.data(),
                                  width * sizeof(Rgba), width, height, filter),
                      0);
            // The distance must be exactly 0: filter weights that do not add up to one would shift
            // a channel, and alpha has to survive like the colours.
            EXPECT_EQ(distance(Picture::fromBgra(to.data(), width, height), Picture(width, height, kHalfClear)), 0)
                << width << "x" << height << " filter " << filter;
        }
    }
}

TEST(PixelScaling, ReadsASourceOfNegativeHeightBottomUp) {
    const std::vector<uint8_t> from = Picture::quadrants(16, 16).bgra();
    std::vector<uint8_t> to(sizeof(Rgba) * 40 * 24);
    ASSERT_EQ(QZARGBScale(from.data(), 16 * sizeof(Rgba), 16, -16, to.data(), 40 * sizeof(Rgba), 40, 24, 2), 0);
    EXPECT_THAT(Picture::fromBgra(to.data(), 40, 24), HasQuadrants(kBlue, kYellow, kRed, kGreen));
}

TEST(Project, TakesEditsFromSeveralThreadsWhileItPlaysAndEnds) {
    TestProject project;
    project.add(kRed, 0, 600);
    const std::string clip = makeClip("clip.mp4", {Picture::quadrants(64, 36)}, 1, 10, 440);
    project.startPreview();
    ASSERT_OK(QZPreview(project));

    QZProject* handle = project.release();
    std::atomic<int> rounds = 0;
    const auto edit = [&] {
        // Each thread goes on until QZAddScene refuses the handle, which happens once the project
        // is destroyed. The rest of that round still runs, so the calls on the media and scene
        // must cope with a project that has just ended.
        for (bool alive = true; alive; ++rounds) {
            QZScene* scene = QZCreatePIPScene(0, seconds(600));
            QZMedia* media = QZSceneAddMedia(scene, clip.c_str());
            alive = QZAddScene(handle, scene) == QZ_OK;
            QZSetMediaBright(media, 20);
            QZSetMediaCaptionAnimation(media, QZ_ENTER_GROW);
            std::this_thread::yield();
            QZDeleteScene(scene);
        }
    };
    const std::jthread first(edit);
    const std::jthread second(edit);
    // EXPECT rather than ASSERT, because leaving here would skip the destruction that ends both
    // loops, and the jthreads would wait for them forever when they are joined.
    EXPECT_TRUE(eventually([&] { return rounds > 100; }));
    EXPECT_OK(QZVirtualVideoDestory(handle));
}

}  // namespace
}  // namespace tervyn::test
