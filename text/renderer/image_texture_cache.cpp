/*
 * Turns image files into textures and keeps them by path and size. `get` compares the file's
 * stamp, discards what came from an older state of the file and looks for the wanted size. On a
 * miss, `addImageTexture` reads the file again, and `createTextureFromBitmap` shrinks,
 * premultiplies and uploads it. The cache owns the textures; callers get plain pointers.
 */
#include "text/renderer/image_texture_cache.h"

#include <algorithm>
#include <future>
#include <span>

#include "platform/image_file.h"

namespace tervyn {
namespace {

constexpr int kPremultiplyThreads = 4;

// Some packages ship premultiplied pictures, which can be told only by no colour exceeding its alpha.
bool looksPremultiplied(const Image& image) {
    // One pixel such as (200, 0, 0, 100) settles it. An opaque picture passes as well, and
    // multiplying would not change it.
    for (size_t i = 0; i < image.pixels.size(); i += kBytesPerPixel) {
        const uint8_t* pixel = &image.pixels[i];
        if (std::max({pixel[0], pixel[1], pixel[2]}) > pixel[3]) {
            return false;
        }
    }
    return true;
}

void PremultiplyRowsThread(std::span<uint8_t> rows) {
    for (size_t i = 0; i < rows.size(); i += kBytesPerPixel) {
        const uint8_t alpha = rows[i + 3];
        for (uint8_t& channel : rows.subspan(i, 3)) {
            channel = static_cast<uint8_t>(channel * alpha / UINT8_MAX);
        }
    }
}

// The last band takes the rows that are left over. A band whose thread cannot be started runs on this one.
void premultiplyInBands(Image& image) {
    // A height of 10 gives bands of 2, 2, 2 and 4 rows; below 4 rows, the last band takes them
    // all.
    const size_t bandBytes =
        static_cast<size_t>(image.height / kPremultiplyThreads) * static_cast<size_t>(image.stride());
    std::span<uint8_t> rest = image.pixels;
    std::vector<std::future<void>> bands;
    for (int band = 1; band <= kPremultiplyThreads; ++band) {
        const std::span<uint8_t> rows = band < kPremultiplyThreads ? rest.first(bandBytes) : rest;
        bands.push_back(std::async(std::launch::async | std::launch::deferred, PremultiplyRowsThread, rows));
        rest = rest.subspan(rows.size());
    }
    // `get` waits for a started band and runs a deferred one. All must finish here, since they
    // write into the image's own pixels.
    std::ranges::for_each(bands, &std::future<void>::get);
}

AutoPtr<Texture2D> createTextureFromBitmap(Image image, int side) {
    // Judged on the pixels as decoded, before scaling alters them.
    const bool premultiplied = looksPremultiplied(image);
    // Pictures are only ever shrunk. At a side of 1000, 3000 by 2 becomes 1000 by 1, as no extent
    // may reach 0. The 64-bit type keeps `extent * side` from overflowing.
    if (const int64_t longer = std::max(image.width, image.height); longer > side) {
        const auto reduced = [&](int64_t extent) {
            return static_cast<int>(std::max<int64_t>(1, extent * side / longer));
        };
        image = scaledImage(image, reduced(image.width), reduced(image.height));
    }
    if (!premultiplied) {
        premultiplyInBands(image);
    }
    swapRedAndBlue(image);
    auto texture = makeRef<Texture2D>(image.width, image.height, GL_RGBA);
    return texture->UploadTexturePixels(image.pixels.data(), image.pixels.size()) ? texture : nullptr;
}

}  // namespace

Texture2D* ImageTextureCache::get(const std::string& path, int side) {
    const std::optional<FileStamp> stamp = fileStamp(path);
    if (side < 1 || !stamp) {
        return nullptr;
    }
    ImageTextureEntry& entry = entries_[path];
    // A new stamp drops every size and also the failure mark, so a replaced file gets another try.
    if (entry.stamp != *stamp) {
        entry = {.stamp = *stamp};
    }
    if (entry.failed) {
        return nullptr;
    }
    // Sizes beyond the natural one share its entry: for a picture of 300, requests for 512 and
    // 1024 both look under 300.
    const auto known = entry.bySide.find(std::min(side, entry.naturalSide.value_or(side)));
    return known != entry.bySide.end() ? known->second.get() : addImageTexture(entry, path, side);
}

Texture2D* ImageTextureCache::addImageTexture(ImageTextureEntry& entry, const std::string& path, int side) {
    std::optional<Image> image = readImageFile(path);
    if (!image) {
        // Remembered until the stamp changes, so a broken file is not read again at every draw.
        entry.failed = true;
        return nullptr;
    }
    entry.naturalSide = std::max(image->width, image->height);
    // A failed upload leaves null under this size, which later requests for it get without
    // decoding again.
    AutoPtr<Texture2D>& texture = entry.bySide[std::min(side, *entry.naturalSide)];
    texture = createTextureFromBitmap(std::move(*image), side);
    return texture.get();
}

}  // namespace tervyn
