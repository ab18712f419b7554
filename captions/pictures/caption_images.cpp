/*
 * Turns picture files into premultiplied textures and keeps them in a cache that belongs to the
 * render context. A caption's frame set, loaded at the first request, names the file for the frame
 * time, and the cache decodes that file only when it is new or its stamp has changed. Callers
 * share ownership, so a picture that the cache drops lives on while it is in use.
 */
#include "captions/pictures/caption_images.h"

#include <algorithm>
#include <unordered_map>

#include "captions/pictures/frame_set.h"
#include "platform/files.h"
#include "platform/upright_image.h"
#include "render/context/opengl_ctx.h"

namespace tervyn {
namespace {

std::shared_ptr<const CaptionImage> decode(const std::string& path) {
    std::optional<Image> pixels = readUprightImageFile(path);
    if (!pixels) return nullptr;
    auto image = std::make_shared<CaptionImage>();
    image->path = path;
    image->size = {pixels->width, pixels->height};
    // Each side is limited on its own: with a limit of 16384, a picture of 20000 by 1000 becomes a
    // texture of 16384 by 1000. The size noted above keeps the true proportions.
    if (const int limit = maxTextureSide(); std::max(pixels->width, pixels->height) > limit) {
        pixels = scaledImage(*pixels, std::min(pixels->width, limit), std::min(pixels->height, limit));
    }
    premultiplyAlpha(*pixels);
    const int32_t result = apiOpenGLCreateTexture(image->texture, pixels->width, pixels->height, pixels->pixels.data());
    return result > 0 ? image : nullptr;
}

// Drops the pictures that were used longest ago once it outgrows its budget.
class ImageCache {
public:
    std::shared_ptr<const CaptionImage> get(const std::string& path, FileStamp stamp) {
        const auto [found, isNew] = entries_.try_emplace(path);
        Entry& entry = found->second;
        entry.lastUse = ++uses_;
        // A failed decode leaves a null image under its stamp, which is returned here without
        // another try.
        if (!isNew && entry.stamp == stamp) return entry.image;

        // What the entry held before is taken off first, so that a changed file is not counted
        // twice. A new entry takes off 0.
        bytes_ -= entry.bytes;
        entry.stamp = stamp;
        entry.image = decode(path);
        entry.bytes = std::max(entry.image ? entry.image->texture.size().byteCount() : 0, kLeastCharge);
        bytes_ += entry.bytes;
        trim();
        return entry.image;
    }

private:
    // Room for a few seconds of a large sticker, so that its loop decodes nothing twice.
    static constexpr size_t kBudget = size_t{128} << 20;
    // Failed and tiny pictures are charged this much, which limits their number too: 128 MiB hold
    // 2048 such entries.
    static constexpr size_t kLeastCharge = size_t{64} << 10;

    struct Entry {
        std::shared_ptr<const CaptionImage> image;
        FileStamp stamp;
        size_t bytes = 0;
        uint64_t lastUse = 0;
    };

    void trim() {
        // The entry just used has the highest count and is never the oldest of several, so the
        // reference in get() stays valid. A picture larger than the whole budget stays as the only
        // one.
        while (bytes_ > kBudget && entries_.size() > 1) {
            const auto oldest =
                std::ranges::min_element(entries_, {}, [](const auto& it) { return it.second.lastUse; });
            bytes_ -= oldest->second.bytes;
            entries_.erase(oldest);
        }
    }

    std::unordered_map<std::string, Entry> entries_;
    size_t bytes_ = 0;
    uint64_t uses_ = 0;
};

}  // namespace

std::shared_ptr<const CaptionImage> LoadCaptionImage(OpenglCtx& ctx, const std::string& path) {
    const std::optional<FileStamp> stamp = path.empty() ? std::nullopt : fileStamp(path);
    return stamp ? ctx.state<ImageCache>().get(path, *stamp) : nullptr;
}

std::shared_ptr<const CaptionImage> GetCaptionBackgroundImage(OpenglCtx& ctx, Caption& caption) {
    if (!caption.frames) caption.frames = LoadCaptionFrames(caption);
    return LoadCaptionImage(ctx, SelectCaptionFrame(*caption.frames, caption.param, ctx.frameTime));
}

}  // namespace tervyn
