/*
 * Decodes PNG with libpng's row reader and encodes it with the simplified writer. A Reader takes
 * its input from a span in memory and must be used in order: readHeader, then readPixels with an
 * image of the size it returned. Any libpng error jumps back to the setjmp of the method that is
 * running, which then reports failure.
 */
#include <png.h>

#include <cstring>

#include "platform/image/codec.h"

namespace tervyn::image_codec {
namespace {

// One bit a pixel, deflated by 1032 to 1.
constexpr int64_t kMostPixelsPerByte = 8 * 1032;

// libpng leaves a failed call by longjmp, so the functions that call it hold nothing with a destructor.
// Its simplified reader is no use here: it applies the file's gamma, which would bend masks and lookup images.
class Reader {
public:
    explicit Reader(Bytes bytes) : rest_(bytes) {
        // info_ is null when either structure could not be made, so this one test covers both.
        // libpng keeps `this` for its read calls, so a Reader must not move.
        if (info_) png_set_read_fn(png_, this, read);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader() { png_destroy_read_struct(&png_, &info_, nullptr); }

    std::optional<PixelSize> readHeader() {
        if (!info_) return std::nullopt;
        if (setjmp(png_jmpbuf(png_))) return std::nullopt;
        png_read_info(png_, info_);
        const int64_t width = png_get_image_width(png_, info_);
        const int64_t height = png_get_image_height(png_, info_);
        // rest_ has already lost the chunks before the pixel data, so the size is measured against
        // what is left.
        if (!isCredibleSize(width, height, rest_, kMostPixelsPerByte)) return std::nullopt;
        return PixelSize{static_cast<int>(width), static_cast<int>(height)};
    }

    bool readPixels(Image& image) {
        // The jump target set in readHeader died when that method returned, so a new one is needed
        // before any further libpng call.
        if (setjmp(png_jmpbuf(png_))) return false;
        // Together these turn every kind of PNG into 8-bit BGRA: palettes, low depths and
        // transparency chunks are expanded, 16 bits reduced, grey widened, and an opaque alpha
        // added where there is none.
        png_set_expand(png_);
        png_set_scale_16(png_);
        png_set_gray_to_rgb(png_);
        png_set_add_alpha(png_, UINT8_MAX, PNG_FILLER_AFTER);
        png_set_bgr(png_);
        const int passes = png_set_interlace_handling(png_);
        // Only after this do the transformations apply to the rows, which then fill exactly one
        // stride.
        png_read_update_info(png_, info_);
        // An interlaced file takes seven passes over the same rows, each adding pixels to those
        // already there; other files take one.
        for (int pass = 0; pass < passes; ++pass) {
            for (size_t row = 0; row < image.pixels.size(); row += image.stride()) {
                png_read_row(png_, &image.pixels[row], nullptr);
            }
        }
        return true;
    }

private:
    static void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void ignoreWarning(png_structp, png_const_charp) {}

    static void read(png_structp png, png_bytep destination, size_t count) {
        Bytes& rest = static_cast<Reader*>(png_get_io_ptr(png))->rest_;
        // png_error does not return, so the copy never runs past the end of the span.
        if (count > rest.size()) png_error(png, "truncated");
        std::memcpy(destination, rest.data(), count);
        rest = rest.subspan(count);
    }

    Bytes rest_;
    // Must be declared before info_, which is created from it.
    png_structp png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, ignoreWarning);
    png_infop info_ = png_create_info_struct(png_);
};

}  // namespace

std::optional<PixelSize> pngSize(Bytes bytes) {
    return Reader(bytes).readHeader();
}

std::optional<Image> decodePng(Bytes bytes) {
    Reader reader(bytes);
    const auto size = reader.readHeader();
    if (!size) return std::nullopt;
    Image image = blankImage(size->width, size->height);
    if (!reader.readPixels(image)) return std::nullopt;
    return image;
}

std::optional<std::string> encodePng(PixelSize size, const uint8_t* pixels) {
    png_image image{.version = PNG_IMAGE_VERSION,
                    .width = static_cast<png_uint_32>(size.width),
                    .height = static_cast<png_uint_32>(size.height),
                    .format = PNG_FORMAT_BGRA};
    // This is an upper bound; the writer replaces count with the length used, and the string is
    // cut to that.
    png_alloc_size_t count = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string bytes(count, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &count, 0, pixels, 0, nullptr)) return std::nullopt;
    bytes.resize(count);
    return bytes;
}

}  // namespace tervyn::image_codec
