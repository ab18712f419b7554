/*
 * Reads pictures and brush files for the brush engine. A picture goes from its file to upright,
 * premultiplied pixels, is shrunk if asked, and is then wrapped as a core image or made into a
 * texture. These two kinds have separate caches by path, checked against the file's stamp at every
 * request, while brush data bypasses them.
 */
#include "doodle/resource_interface.h"

#include <stb_image_resize.h>

#include <algorithm>

#include "core/log.h"
#include "platform/files.h"
#include "platform/upright_image.h"
#include "render/base/log_print.h"

namespace tervyn {
namespace {

// The numbers that tell the printed lines apart.
constexpr int kTextureSite = 297;
constexpr int kImageSite = 385;

void printLoadFailure(const char* operation, int site) {
    QZLogPrint(SdkLogLevel::Error, "error : %s failed to load the bitmap, invalid argument %d ------ \n", operation,
               site);
}

std::optional<Bitmap> shrunk(Bitmap bitmap, int maxSize) {
    const int longerSide = std::max(bitmap.width, bitmap.height);
    // Both sides are scaled by one ratio and rounded down to even: 1001 by 500 with a maximum of
    // 500 gives 500 by 248. The ratio never exceeds 1, but an odd side loses a pixel even in a
    // small picture, and a side that would reach 0 becomes 1. The product is taken in 64 bits so
    // that it cannot overflow.
    const auto fitted = [&](int side) {
        return std::max(static_cast<int>(int64_t{side} * std::min(maxSize, longerSide) / longerSide) & ~1, 1);
    };
    Bitmap result{fitted(bitmap.width), fitted(bitmap.height), bitmap.type, {}};
    if (result.width == bitmap.width && result.height == bitmap.height) return bitmap;
    result.pixels.resize(bytesPerPixel(result.type) * result.width * result.height);
    // A stride of 0 tells stb that the rows are packed without gaps, and a return of 0 means
    // failure.
    if (!stbir_resize_uint8(bitmap.pixels.data(), bitmap.width, bitmap.height, 0, result.pixels.data(), result.width,
                            result.height, 0, kBytesPerPixel)) {
        return std::nullopt;
    }
    return result;
}

}  // namespace

std::optional<Bitmap> QZLoadResourceImage(const std::string& path, int maxSize) {
    std::optional<Image> image = readUprightImageFile(path);
    if (!image) return std::nullopt;
    // Premultiplying comes before shrinking, so that the hidden colours of transparent pixels do
    // not bleed into the edges.
    premultiplyAlpha(*image);
    swapRedAndBlue(*image);
    Bitmap bitmap{image->width, image->height, ColorType::PremultipliedRgba, std::move(image->pixels)};
    if (maxSize <= 0) return bitmap;
    return shrunk(std::move(bitmap), maxSize);
}

template <typename Value, typename Load>
AutoPtr<Value> CoreResourceInterfaceImpl::readOnce(Reads<Value>& reads, const std::string& path, Load load) {
    // The stamp is taken before loading: if the file changes meanwhile, the older stamp is kept
    // and the next request reads it again.
    const std::optional<FileStamp> file = fileStamp(path);
    if (const auto read = reads.find(path); read != reads.end() && read->second.file == file) return read->second.value;
    AutoPtr<Value> value = load();
    // A failure is not stored, so the next request tries again.
    if (value) reads[path] = {file, value};
    return value;
}

AutoPtr<CoreImage> CoreResourceInterfaceImpl::loadOrPutResource(const std::string& path, int maxSize) {
    if (path.empty()) return nullptr;
    return readOnce(images_, path, [&]() -> AutoPtr<CoreImage> {
        std::optional<Bitmap> bitmap = QZLoadResourceImage(path, maxSize);
        if (!bitmap) {
            printLoadFailure("CoreResourceInterfaceImpl::loadOrPutResourceImpl", kImageSite);
            return nullptr;
        }
        return makeRef<CoreImageImpl>(std::move(*bitmap));
    });
}

AutoPtr<Texture2D> CoreResourceInterfaceImpl::loadResourceTexture(const std::string& path, int maxSize) {
    if (path.empty()) return nullptr;
    return readOnce(textures_, path, [&] {
        const AutoPtr<Texture2D> texture = textureOf(QZLoadResourceImage(path, maxSize).value_or(Bitmap{}));
        if (!texture) printLoadFailure("CoreResourceInterfaceImpl::loadResourceTextureImpl", kTextureSite);
        return texture;
    });
}

std::optional<std::vector<uint8_t>> CoreResourceInterfaceImpl::loadResourceData(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::optional<std::string> file = readFile(path);
    if (!file) {
        LogPrint(Severity::Warning, kLogTag, "cannot read the brush file %s", path.c_str());
        return std::nullopt;
    }
    return std::vector<uint8_t>(file->begin(), file->end());
}

AutoPtr<CoreImage> CoreResourceInterfaceImpl::bitmapToCoreImage(Bitmap bitmap) {
    if (!bitmap.isValid()) return nullptr;
    return makeRef<CoreImageImpl>(std::move(bitmap));
}

}  // namespace tervyn
