#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/failure.h"
#include "engine/base/threads.h"
#include "engine/base/units.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tervyn_base/image.h"

namespace tervyn {

using namespace engine;

namespace {

constexpr int64_t kCacheLimit = int64_t{128} << 20;

struct CachedImage {
    explicit CachedImage(const ImageCacheEntry& original)
        : pixels(original.pixels, original.pixels + original.size), entry(original), file(fileStamp(original.path)) {
        entry.pixels = pixels.data();
    }

    // Whether the path still leads to the file that was cached, or to none when the key named none.
    bool isCurrent() const { return fileStamp(entry.path) == file; }

    std::vector<uint8_t> pixels;
    ImageCacheEntry entry;
    std::optional<FileStamp> file;
};
using CachedImagePtr = std::shared_ptr<const CachedImage>;

class ImageCache {
public:
    int64_t size() const { return size_; }

    // The newest entry stays even when it alone is over the limit: its owner is about to look it up.
    void add(CachedImagePtr image) {
        if (const auto old = byPath_.find(image->entry.path); old != byPath_.end()) remove(old->second);
        shrinkTo(kCacheLimit - image->entry.size);
        images_.push_front(image);
        byPath_[image->entry.path] = images_.begin();
        size_ += image->entry.size;
    }

    // A picture of a file that has changed since is dropped.
    CachedImagePtr find(std::string_view path) {
        const auto found = byPath_.find(path);
        if (found == byPath_.end()) return nullptr;
        if (!(*found->second)->isCurrent()) {
            remove(found->second);
            return nullptr;
        }
        images_.splice(images_.begin(), images_, found->second);
        return images_.front();
    }

    void shrinkTo(int64_t size) {
        while (size_ > size && !images_.empty()) remove(std::prev(images_.end()));
    }

private:
    using Position = std::list<CachedImagePtr>::iterator;

    void remove(Position image) {
        size_ -= (*image)->entry.size;
        byPath_.erase((*image)->entry.path);
        images_.erase(image);
    }

    std::list<CachedImagePtr> images_;  // most recently used first
    std::unordered_map<std::string_view, Position> byPath_;
    int64_t size_ = 0;
};

// Never destroyed: threads may still use it while the process exits.
Guarded<ImageCache>& cache() {
    static auto* const instance = new Guarded<ImageCache>;
    return *instance;
}

}  // namespace

int32_t QZImageCachePush(const ImageCacheEntry* entry) {
    return guarded([&] {
        require(entry && entry->pixels && entry->width > 0 && entry->height > 0);
        require(entry->size / kBytesPerPixel >= int64_t{entry->width} * entry->height);
        const size_t pathLength = fieldText(entry->path).size();
        require(pathLength > 0 && pathLength < sizeof entry->path);
        auto image = std::make_shared<const CachedImage>(*entry);
        cache().lock()->add(std::move(image));
    });
}

const ImageCacheEntry* QZImageCacheSearch(const char* path) {
    thread_local CachedImagePtr lastFound;
    CachedImagePtr image = path ? cache().lock()->find(path) : nullptr;
    if (!image) return nullptr;
    lastFound = std::move(image);
    return &lastFound->entry;
}

int64_t QZImageCacheGetCahcedSize() {
    return cache().lock()->size();
}

void QZImageCacheFree(int64_t bytes) {
    const auto images = cache().lock();
    images->shrinkTo(images->size() - std::max<int64_t>(bytes, 0));
}

void QZImageCacheClear() {
    cache().lock()->shrinkTo(0);
}

}  // namespace tervyn
