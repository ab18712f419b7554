/*
 * Round-trips generated pictures through encoded files and the load, scale, measure and save
 * calls, then damages such files to see them refused. Sources are drawn as a Picture, saved to the
 * scratch folder and, for formats or depths the Picture is not saved in here, converted by running
 * ffmpeg, which therefore has to be installed. Loaded images are turned back into a Picture so
 * that the colour matchers can judge them. The scaler is also compared byte by byte with the stb
 * resizer.
 */
#include "platform/image_file.h"

#include <stb/stb_image_resize.h>

#include <random>

#include "platform/files.h"
#include "tests/support/clips.h"
#include "tests/support/files.h"
#include "tests/support/picture.h"

namespace tervyn::test {
namespace {

// Expects a loaded image, since value() throws std::bad_optional_access on an empty one.
Picture asPicture(const std::optional<Image>& image) {
    return Picture::fromBgra(image.value().pixels.data(), image->width, image->height);
}

// The parts are joined with spaces and get no quoting, so options holding shell characters must
// bring their own quotes, as the palette filter does. The output format follows from the extension
// in the name.
std::string convert(const std::string& source, const char* options, const char* name) {
    const std::string path = scratchPath(name);
    runCommand("ffmpeg -v error -i " + source + " " + options + " " + path);
    return path;
}

TEST(ImageFile, EveryFormatKeepsColoursAndOrientation) {
    const Picture picture = Picture::quadrants(67, 41);
    const std::string png = picture.save(scratchPath("a.PNG"));
    const std::string paths[] = {png,
                                 picture.save(scratchPath("a.jpeg")),
                                 picture.save(scratchPath("a.bmp")),
                                 convert(png, "-lossless 1", "a.webp"),
                                 convert(png, "-pix_fmt rgb48be", "deep.png"),
                                 convert(png, "-vf 'split[a][b];[a]palettegen[p];[b][p]paletteuse'", "a.gif")};
    for (const std::string& path : paths) {
        EXPECT_EQ(GDIPlusReadImageAttr(path), (PixelSize{67, 41})) << path;
        EXPECT_THAT(asPicture(GDIPlusLoadImageFromFile(path)), HasQuadrants()) << path;
        // From 67 by 41 to 14 by 90 the width shrinks while the height grows, so one call covers
        // both directions.
        EXPECT_THAT(asPicture(GDIPlusScaleImageFromFile(path, 14, 90)), HasQuadrants(kRed, kGreen, kBlue, kYellow, 4));
    }
}

TEST(ImageFile, OnlyWebpLoadsPremultiplied) {
    const std::string png = Picture(8, 8, {200, 100, 50, 128}).save(scratchPath("a.png"));
    EXPECT_THAT(asPicture(GDIPlusLoadImageFromFile(png)).at(1, 1), IsColor({200, 100, 50, 128}, 0));
    // Lossless, so the exact comparison below sees the effect of alpha and no compression error.
    // Premultiplying gives 200 * 128 / 255 = 100, and likewise 50 and 25.
    const std::string webp = convert(png, "-lossless 1", "a.webp");
    EXPECT_THAT(asPicture(GDIPlusLoadImageFromFile(webp)).at(1, 1), IsColor({100, 50, 25, 128}, 0));
}

TEST(ImageFile, ReducingAveragesAndHiddenColoursDoNotBleed) {
    Picture stripes(512, 8, {0, 255, 0, 0});
    // One opaque red column in four; the three between are green with alpha 0. Shrinking 512
    // columns to 32 averages 16 at a time, 4 of them red, so alpha becomes 255 / 4, about 64. The
    // colour must stay pure red, because green that cannot be seen may not weigh in.
    for (int x = 0; x < stripes.width; x += 4) stripes.fill({x, 0, x + 1, 8}, kRed);
    const auto scaled = GDIPlusScaleImageFromFile(stripes.save(scratchPath("a.png")), 32, 2);
    EXPECT_THAT(asPicture(scaled).at(9, 1), IsColor({255, 0, 0, 64}, 4));
}

// Smooth bands with noise on them, opaque, and different in each channel.
Image bandedNoise(int width, int height) {
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(17);
    Image image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * kBytesPerPixel)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = &image.pixels[(static_cast<size_t>(y) * width + x) * kBytesPerPixel];
            pixel[0] = static_cast<uint8_t>(x * 255 / width);
            // Blocks of 7 by 5 pixels alternate between 20 and 230, which puts hard edges in this
            // channel where the cubic filter overshoots.
            pixel[1] = static_cast<uint8_t>((x / 7 + y / 5) % 2 ? 230 : 20);
            pixel[2] = static_cast<uint8_t>(random() % 256);
            pixel[3] = UINT8_MAX;
        }
    }
    return image;
}

TEST(ImageFile, OpaquePicturesAreScaledByTheCubicFilterOfTransparentOnes) {
    // Where alpha weighs nothing, the picture is what the filter gives a transparent one, give or take rounding.
    constexpr int kRounding = 1;
    // Both sides shrunk, one grown while the other shrinks, both grown, and a long strip reduced
    // to three pixels.
    for (const auto& [from, to] : {std::pair{PixelSize{400, 300}, PixelSize{192, 144}},
                                   {PixelSize{123, 77}, PixelSize{300, 31}},
                                   {PixelSize{40, 30}, PixelSize{97, 64}},
                                   {PixelSize{1000, 9}, PixelSize{3, 1}}}) {
        const Image image = bandedNoise(from.width, from.height);
        const Image scaled = scaledImage(image, to.width, to.height);
        std::vector<uint8_t> filtered(to.byteCount());
        // Channel 3 is named as alpha and no flag calls the pixels premultiplied, so stb weighs
        // colours by alpha and divides it out again. With alpha at 255 throughout, that cancels up
        // to rounding.
        ASSERT_TRUE(stbir_resize_uint8_generic(image.pixels.data(), image.width, image.height, image.stride(),
                                               filtered.data(), to.width, to.height, to.stride(), kBytesPerPixel, 3, 0,
                                               STBIR_EDGE_CLAMP, STBIR_FILTER_CATMULLROM, STBIR_COLORSPACE_LINEAR,
                                               nullptr));
        // The sizes are asserted first because the loops below use one index for both buffers.
        ASSERT_EQ(scaled.width, to.width);
        ASSERT_EQ(scaled.height, to.height);
        int worst = 0;
        for (size_t i = 0; i < filtered.size(); ++i) worst = std::max(worst, std::abs(scaled.pixels[i] - filtered[i]));
        EXPECT_LE(worst, kRounding) << from.width << "x" << from.height << " to " << to.width << "x" << to.height;
        // Alpha gets no rounding allowance: an opaque picture has to stay exactly opaque.
        for (size_t i = kBytesPerPixel - 1; i < filtered.size(); i += kBytesPerPixel) ASSERT_EQ(scaled.pixels[i], 255);
    }
}

TEST(ImageFile, DamagedFilesAndUnknownExtensionsFail) {
    const Picture picture = Picture::quadrants(64, 64);
    for (const char* name : {"a.png", "a.jpg", "a.bmp"}) {
        const std::string bytes = *readFile(picture.save(scratchPath(name)));
        // The cuts run from an empty file to one that ends after 20 bytes, before any complete
        // picture.
        for (const size_t kept : {0, 3, 14, 20}) {
            EXPECT_FALSE(readImageFile(scratchFile("cut", bytes.substr(0, kept)))) << name << " cut to " << kept;
        }
    }
    EXPECT_FALSE(GDIPlusReadImageAttr(scratchPath()));
    // The loop has left a valid a.png behind, so it is the target of 2^20 by 2^20 pixels that must
    // be refused.
    EXPECT_FALSE(GDIPlusScaleImageFromFile(scratchPath("a.png"), 1 << 20, 1 << 20));
    EXPECT_FALSE(GDIPlusSaveImageToFile(64, 64, picture.bgra().data(), scratchPath("a.tif")));
    // A refused save must not leave an empty or partial file behind.
    EXPECT_FALSE(fileExists(scratchPath("a.tif")));
}

TEST(ImageFile, AHeaderCannotClaimMorePixelsThanItsFileCouldHold) {
    const Picture picture = Picture::quadrants(64, 64);
    std::string bmp = *readFile(picture.save(scratchPath("a.bmp")));
    // Both patches replace as many bytes as they insert, so the file keeps its length while its
    // header claims a far larger picture.
    bmp.replace(18, 8, "\0\x3F\0\0\0\x3F\0\0", 8);
    std::string jpeg = *readFile(picture.save(scratchPath("a.jpg")));
    jpeg.replace(jpeg.find("\xFF\xC0") + 5, 4, "\x3F\0\x3F\0", 4);
    for (const std::string& bytes : {bmp, jpeg}) EXPECT_FALSE(GDIPlusReadImageAttr(scratchFile("claim", bytes)));

    // The opposite case: 20 million pixels of one colour at one bit each compress to very little,
    // and a limit on pixels per byte must still let them through.
    const std::string blank = makeWithFfmpeg("blank.png", "-f lavfi -i color=s=5000x4000 -frames:v 1 -pix_fmt monob");
    EXPECT_EQ(GDIPlusReadImageAttr(blank), (PixelSize{5000, 4000})) << "the tightest file still counts";
}

}  // namespace
}  // namespace tervyn::test
