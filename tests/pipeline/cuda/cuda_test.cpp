/*
 * Draws hardware frames through libraries loaded in place of the CUDA driver and checks how the
 * renderer uses them. The library is loaded before the first render and held until the test ends.
 * Each hardware element points at a HardwareFrame whose key names a surface and whose device
 * address is really the host memory of a Picture, which the TestFrame keeps alive for the render.
 */
#include "core/log.h"
#include "pipeline/cuda/cuda_interop.h"
#include "tests/pipeline/test_frame.h"

namespace tervyn::test {
namespace {

class CudaTest : public FrameTest {
protected:
    // Once a library of the driver's name is loaded, the loader hands that out in place of any other.
    static Module loadStandIn(const char* path) { return Module::loadSystemLibrary(path); }

    HardwareFrame& addHardwareFrame(const Picture& picture, int64_t key, PixelRect show) {
        HardwareFrame& hardware = frame.keep(HardwareFrame{.width = picture.width,
                                                           .height = picture.height,
                                                           .cudaContext = this,
                                                           .devicePixels = deviceCopyOf(picture),
                                                           .key = key});
        FrameElement& element = frame.add(ElementKind::Hardware);
        element.width = picture.width;
        element.height = picture.height;
        element.pixels = reinterpret_cast<uint8_t*>(&hardware);
        element.show = show;
        return hardware;
    }

    uint64_t deviceCopyOf(const Picture& picture) {
        return reinterpret_cast<uint64_t>(frame.keep(picture).pixels.data());
    }
};

TEST_F(CudaTest, EachSurfaceIsRegisteredOnceAndRefilledEveryFrame) {
    const Module driver = loadStandIn(TERVYN_CUDA_STAND_IN);
    ASSERT_TRUE(driver);
    const auto registrations = driver.find<int()>("standInRegistrations");
    addHardwareFrame(Picture::quadrants(32, 24), 1, TestFrame::kWhole);
    HardwareFrame& inset = addHardwareFrame(Picture(32, 24, kWhite), 2, {32, 24, 64, 48});
    EXPECT_THAT(render(), HasQuadrants(kRed, kGreen, kBlue, kWhite));

    // Same key, new pixels: the surface registered for key 2 is filled again, and the count stays
    // at 2.
    inset.devicePixels = deviceCopyOf(Picture(32, 24, kGrey));
    EXPECT_THAT(render(), HasQuadrants(kRed, kGreen, kBlue, kGrey));
    EXPECT_EQ(registrations(), 2);
    EXPECT_EQ(driver.find<int()>("standInContextDepth")(), 0);

    // The count is of surfaces registered at this moment, so a release brings it back to 0.
    ctx.releaseResources();
    EXPECT_EQ(registrations(), 0);
}

TEST_F(CudaTest, ADriverThatLacksAnEntryPointCostsOnlyTheHardwareFrames) {
    const Module driver = loadStandIn(TERVYN_INCOMPLETE_CUDA_STAND_IN);
    ASSERT_TRUE(driver);
    frame.add(kBlue);
    addHardwareFrame(Picture(32, 24, kWhite), 1, TestFrame::kWhole);
    // The log is sent to standard output before the capture starts. The missing function costs one
    // log line there, nothing on standard error, and not the blue element below.
    setSdkLogMode(SdkLogMode::StandardOutput, std::nullopt);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_THAT(render().at(8, 8), IsColor(kBlue));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::EndsWith("] Cannot load cuInit\n"));
    setSdkLogMode(SdkLogMode::Off, std::nullopt);
}

}  // namespace
}  // namespace tervyn::test
