/*
 * Checks the transfer of pixels into and out of textures, and who deletes the GL objects behind
 * them. Pixels go in through an upload and come back either through `readPixels`, which needs the
 * frame's own framebuffer in focus, or through `ReadFramePixels`, which the tests call without
 * that step. Other tests cover refused input, partial updates and renderbuffers.
 */
#include <random>

#include "render/gl/frame_readback.h"
#include "tests/render/gl/canvas_fixture.h"
#include "tests/support/render_log.h"

#include <GLES2/gl2ext.h>

namespace tervyn::test {
namespace {

using GLFrame = CanvasTest;
using Bytes = std::vector<uint8_t>;

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
Bytes noise(size_t count) {
    Bytes bytes(count);
    std::ranges::generate(bytes, std::minstd_rand(7));
    return bytes;
}

TEST_F(GLFrame, UploadsRoundTripInEveryFormatAtOddSizes) {
    constexpr uint8_t kGuard = 0xA5;
    const struct {
        GLenum format;
        size_t bytesPerPixel;
        // Formats marked false are read back through `ReadFramePixels` alone, since the frame
        // cannot serve as a framebuffer in them.
        bool renderable;
    } cases[] = {{GL_RED, 1, true},    {GL_ALPHA, 1, false}, {GL_LUMINANCE, 1, false}, {GL_LUMINANCE_ALPHA, 2, false},
                 {GL_RGB565, 2, true}, {GL_RGB, 3, true},    {GL_RGBA, 4, true},       {GL_BGRA_EXT, 4, true}};
    for (const auto [format, bytesPerPixel, renderable] : cases) {
        for (const int width : {3, 854}) {
            SCOPED_TRACE(testing::Message() << "format " << format << ", width " << width);
            Texture2D frame(width, 5, format);
            Bytes pixels = noise(width * 5 * bytesPerPixel);
            ASSERT_EQ(frame.byteSize(), pixels.size());
            // A row of three GL_RED texels has 3 bytes, but an alignment of 4 would make GL step 4
            // bytes to the next row. The upload has to cope with this setting, or the rows come
            // out skewed.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            ASSERT_TRUE(frame.UploadTexturePixels(pixels.data(), pixels.size()));
            // The expected bytes get a guard tail, from 15 to 60 bytes at 3 x 5 in GL_RED. The
            // reads are told only of the first quarter, so the whole comparison also catches
            // writes past the end.
            pixels.resize(pixels.size() * 4, kGuard);

            Bytes copied(pixels.size(), kGuard);
            EXPECT_TRUE(ReadFramePixels(frame, copied.data(), frame.byteSize()));
            EXPECT_TRUE(copied == pixels);
            if (!renderable) continue;
            Bytes read(pixels.size(), kGuard);
            EXPECT_TRUE(frame.focusFrameBuffer() && frame.readPixels(read.data(), frame.byteSize()));
            EXPECT_TRUE(read == pixels);
        }
    }
}

TEST_F(GLFrame, RefusesShortBlocksAndAbsurdSizes) {
    const RenderLogCapture log;
    Bytes bytes(4 * 4 * 4, 1);
    Texture2D frame(4, 4);
    EXPECT_FALSE(frame.UploadTexturePixels(bytes.data(), bytes.size() - 1));
    // The block is large enough this time; the read is refused because the frame has not been
    // focused yet.
    EXPECT_FALSE(frame.readPixels(bytes.data(), bytes.size()));
    ASSERT_TRUE(frame.focusFrameBuffer());
    EXPECT_FALSE(frame.readPixels(bytes.data(), bytes.size() - 1));
    EXPECT_FALSE(ReadFramePixels(frame, bytes.data(), bytes.size() - 1));
    // A refused read must leave the caller's memory as it was.
    EXPECT_THAT(bytes, testing::Each(1));

    Texture2D volume(4, 4, GL_RGBA, 2);
    EXPECT_FALSE(volume.UploadTexturePixels(bytes.data(), bytes.size()));
    EXPECT_FALSE(Texture2D(-4, 4).focusFrameBuffer());
    EXPECT_FALSE(Texture2D(1 << 30, 4).focusFrameBuffer());
    // Columns 3 and 4 are asked for in a texture whose last column is 3, which GL answers with
    // GL_INVALID_VALUE, 0x501.
    EXPECT_FALSE(frame.updateSubData(bytes.data(), 3, 3, 2, 2));
    EXPECT_TRUE(log.contains("'updateSubData failed while texture pixel upload.' caused GL error (0x501)"));
}

TEST_F(GLFrame, UpdatesARectangleFromPaddedRows) {
    Texture2D frame(3, 3, GL_RED);
    Bytes pixels(9);
    frame.UploadTexturePixels(pixels.data(), pixels.size());
    // With a row length of 5 the rows start at bytes 0 and 5, so the 99s are skipped. The last row
    // needs no padding. The values land in columns 1 and 2 of rows 1 and 2, at indices 4, 5, 7 and
    // 8.
    const uint8_t patch[] = {1, 2, 99, 99, 99, 3, 4};
    EXPECT_TRUE(frame.updateSubData(patch, 1, 1, 2, 2, 5));
    // A row length left behind would skew later uploads in this context.
    EXPECT_EQ(queryGlInteger(GL_UNPACK_ROW_LENGTH), 0);
    ReadFramePixels(frame, pixels.data(), pixels.size());
    EXPECT_THAT(pixels, testing::ElementsAre(0, 0, 0, 0, 1, 2, 0, 3, 4));
}

TEST_F(GLFrame, DeletesOnlyWhatItMade) {
    auto owner = textureOf(Picture::quadrants(kWidth, kHeight));
    const GLuint texture = owner->getTextureId();
    auto borrower = makeRef<Texture2D>();
    borrower->wrapTexture(texture, kWidth, kHeight);
    ASSERT_TRUE(borrower->focusFrameBuffer());
    const GLuint frameBuffer = borrower->getFboId();

    // The borrower made the framebuffer but only wrapped the texture, so just the framebuffer goes
    // with it.
    borrower.reset();
    EXPECT_FALSE(glIsFramebuffer(frameBuffer));
    EXPECT_TRUE(glIsTexture(texture));
    owner.reset();
    EXPECT_FALSE(glIsTexture(texture));
}

TEST_F(GLFrame, ReadingACopyLeavesNoProgramAndKeepsTheTarget) {
    const FrameBufferState before = FrameBufferState::current();
    Picture read(8, 6);
    ASSERT_TRUE(ReadFramePixels(*textureOf(Picture::quadrants(8, 6)), read.pixels.data(), 8 * 6 * 4));
    EXPECT_THAT(read, HasQuadrants());
    EXPECT_EQ(FrameBufferState::current(), before);

    const auto program = static_cast<GLuint>(queryGlInteger(GL_CURRENT_PROGRAM));
    // GL keeps a deleted program alive while it is current, so it has to be unbound before the
    // check can tell whether it was deleted.
    glUseProgram(0);
    EXPECT_FALSE(glIsProgram(program));
}

TEST_F(GLFrame, DrawsIntoRenderbuffers) {
    Texture2D frame(1, 1);
    frame.requestColorRenderbuffer();
    frame.requestDepthRenderbuffer();
    ASSERT_TRUE(frame.focusFrameBuffer());
    EXPECT_EQ(queryGlInteger(GL_DEPTH_BITS), 16);
    glClearColor(1, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Rgba pixel;
    EXPECT_TRUE(frame.readPixels(&pixel, sizeof pixel));
    EXPECT_EQ(pixel, kYellow);
}

}  // namespace
}  // namespace tervyn::test
