/*
 * Checks the two callbacks that hand out decoded pictures. An ordinary image is asked for in two
 * passes, size and then pixels, with the same description, and is limited to 1920 on its longer
 * side. A media's big image comes in one call at its full size, and is refused until the preview
 * is full screen.
 */
#include "api/project/engine_callbacks.h"

#include "core/registry.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

TEST(EngineCallbacks, PicturesAreLimitedOnTheirLongerSide) {
    TestProject project;
    // 100 x 3000 shrinks by 1920/3000 to 64 x 1920. For 4000 x 1 the height would come to 0.48, so
    // it is held at 1.
    const std::pair<PixelSize, PixelSize> cases[] = {
        {{1920, 1200}, {1920, 1200}}, {{100, 3000}, {64, 1920}}, {{4000, 1}, {1920, 1}}};
    for (const auto& [source, limited] : cases) {
        const std::string path = stillFile(Picture(source.width, source.height, kRed));
        ImageDescription description{};
        ASSERT_OK(QZLoadImageCallback(path.c_str(), kImageSizePass, &description, project));
        EXPECT_EQ((PixelSize{description.width, description.height}), limited);
        ASSERT_OK(QZLoadImageCallback(path.c_str(), kImagePixelPass, &description, project));
        // Four bytes a pixel, with no padding between rows.
        EXPECT_EQ(description.size, limited.width * limited.height * 4);
        QZMemFree(description.pixels);
    }
}

TEST(EngineCallbacks, ABigImageHasItsOwnSizeAndOutlivesItsMediaWhileItIsRead) {
    TestProject handle;
    const auto project = findProject(handle);
    auto media = std::make_unique<Media>();
    media->path = "small.png";
    setBigImagePath(*project, *media, stillFile(Picture::quadrants(2400, 40)));

    ImageDescription description{};
    const auto ask = [&] { return QZLoadBigImageCallback("small.png", 0, &description, handle); };
    EXPECT_ERROR(ask(), QZ_ERROR_INVALID);
    QZSetPreviewFullScreen(handle, 1);
    ASSERT_OK(ask());
    ASSERT_EQ(description.size, 2400 * 40 * 4);

    // The path is cleared and the media destroyed before the pixels are compared, so the
    // comparison holds only if the buffer does not depend on either.
    setBigImagePath(*project, *media, {});
    media.reset();
    EXPECT_THAT(Picture::fromBgra(description.pixels, description.width, description.height), HasQuadrants());
    EXPECT_ERROR(ask(), QZ_ERROR_INVALID);
}

}  // namespace
}  // namespace tervyn::test
