/*
 * Works on pictures in caller-supplied pixel buffers and reads still and animated picture files.
 * The buffer functions check sizes and strides before touching a pixel. PNG files are loaded whole
 * into a PngImage that the caller queries and closes, while an ApngReader decodes one frame per
 * call and remembers its place between calls.
 */
#include "tervyn_base/image.h"

#include <libyuv/planar_functions.h>

#include "engine/base/pixels.h"
#include "engine/decode/probe.h"
#include "engine/decode/video_cursor.h"
#include "engine/exports/slide_handle.h"
#include "platform/image_file.h"

namespace tervyn {

using namespace engine;

// Adds nothing to Image; it gives the exported handle a type of its own. pngClose deletes it as
// this same type, so no virtual destructor is needed.
struct PngImage : Image {};

// Keeps the decoding position and the scaler together from one frame to the next, so a reader
// serves one pass through the file.
struct ApngReader {
    VideoCursor cursor;
    Scaler scaler;
};

namespace {

// 0 stands for rows without padding.
int32_t checkedStride(int32_t width, int32_t height, int32_t stride) {
    require(isSaneImageSize(width, height));
    // Widened to 64 bits so that the product cannot overflow in the comparison. Negative strides
    // fail both halves of the test.
    require(stride == 0 || stride >= int64_t{width} * kBytesPerPixel);
    return stride > 0 ? stride : width * kBytesPerPixel;
}

}  // namespace

int32_t apiPremultipliedBGRA(int32_t width, int32_t height, int32_t stride, uint8_t* pixels) {
    return guarded([&] {
        require(pixels);
        const size_t rowSize = checkedStride(width, height, stride);
        for (int32_t y = 0; y < height; ++y) {
            // Stops after width pixels, leaving any padding at the end of the row untouched.
            for (uint8_t *pixel = pixels + y * rowSize, *end = pixel + width * kBytesPerPixel; pixel != end;
                 pixel += kBytesPerPixel) {
                const int alpha = pixel[kBytesPerPixel - 1];
                // Full alpha would give back the same colours, so such pixels are skipped.
                if (alpha == UINT8_MAX) continue;
                // Adding half the divisor rounds to nearest. Colour 201 at alpha 128 gives (25728
                // + 127) / 255 = 101, where plain division would give 100.
                for (int i = 0; i < kBytesPerPixel - 1; ++i) pixel[i] = (pixel[i] * alpha + UINT8_MAX / 2) / UINT8_MAX;
            }
        }
    });
}

int32_t apiStretchRGB32(int32_t sourceWidth, int32_t sourceHeight, const uint8_t* source, int32_t sourceStride,
                        int32_t width, int32_t height, uint8_t* destination, int32_t stride) {
    return guarded([&] {
        require(source && destination);
        const int32_t rowSize = checkedStride(width, height, stride);
        const int32_t sourceRowSize = checkedStride(sourceWidth, sourceHeight, sourceStride);
        // Through frames of our own, because swscale reaches past the end of a row.
        const FramePtr input = FramePool().get({sourceWidth, sourceHeight}, AV_PIX_FMT_BGRA);
        libyuv::ARGBCopy(source, sourceRowSize, input->data[0], input->linesize[0], sourceWidth, sourceHeight);
        const FramePtr output = Scaler().convert(*input, {width, height}, AV_PIX_FMT_BGRA);
        libyuv::ARGBCopy(output->data[0], output->linesize[0], destination, rowSize, width, height);
    });
}

int32_t apiWebpGetSingleFrameBuff(const char* path, int32_t width, int32_t height, uint8_t* pixels) {
    return guarded([&] {
        require(pixels && PixelSize{width, height}.isValid());
        Scaler scaler;
        // The temporary cursor lives until the end of this statement, which keeps the frame it
        // returned usable while it is drawn.
        drawUpright(scaler, VideoCursor(checkedPath(path)).keyFrameAt(0), 0, {width, height}, pixels);
    });
}

// The caller owns the result and gives it back through pngClose.
PngImage* pngLoad(const char* path) {
    return guarded([&] {
        std::optional<Image> image = readImageFile(checkedPath(path));
        if (!image) fail(ErrorKind::CannotOpen, std::string("cannot open ") + path);
        return new PngImage{std::move(*image)};
    });
}

int32_t pngGetWidth(const PngImage* image) {
    return image ? image->width : 0;
}

int32_t pngGetHeight(const PngImage* image) {
    return image ? image->height : 0;
}

int32_t pngGetPitch(const PngImage* image) {
    return image ? image->stride() : 0;
}

// The pointer leads into the image's own storage and is valid only until pngClose.
const uint8_t* pngGetData(const PngImage* image) {
    return image ? image->pixels.data() : nullptr;
}

void pngClose(PngImage* image) {
    delete image;
}

// The four outputs are optional; a null one is skipped.
int32_t apiApngGetMediaInfo(const char* path, int32_t* width, int32_t* height, int32_t* frameCount, int64_t* duration) {
    return guarded([&] {
        const MediaFacts facts = probe(checkedPath(path));
        if (!facts.hasVideo()) fail(ErrorKind::CannotDecode, std::string("no picture in ") + path);
        // Counting is separate work, done only on request. It comes before the other outputs are
        // written, so a failure here leaves them untouched.
        if (frameCount) *frameCount = countFrames(path);
        if (width) *width = facts.video.width;
        if (height) *height = facts.video.height;
        if (duration) *duration = facts.duration;
    });
}

ApngReader* apiApngLoad(const char* path) {
    return guarded([&] { return new ApngReader{VideoCursor(checkedPath(path))}; });
}

// Returns kOk for a drawn frame and 0 when the cursor has no further frame, in which case pixels
// and time keep their values.
int32_t apiApngReadNextFrame(ApngReader* reader, int32_t width, int32_t height, uint8_t* pixels, int64_t* time) {
    return guarded([&] {
        require(reader && pixels && PixelSize{width, height}.isValid());
        const AVFrame* frame = reader->cursor.step();
        if (!frame) return 0;
        drawUpright(reader->scaler, *frame, 0, {width, height}, pixels);
        if (time) *time = frame->pts;
        return kOk;
    });
}

void apiApngClose(ApngReader* reader) {
    delete reader;
}

}  // namespace tervyn
