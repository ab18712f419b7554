/*
 * Copies a frame's element list with the records and pixels it points to, so that the result no
 * longer depends on the engine's buffers. Each record is first copied whole, source pointers
 * included, and then its pointers are replaced one by one by copies that `storage` or
 * `stillPictures` keeps alive. Pictures with a cache key are looked up in this copy, then in the
 * previous frame, and copied only if neither has them. Packed 4:2:0 elements of uneven width are
 * cut down on the way. Running out of memory anywhere ends in one handler, which empties the copy.
 */
#include "pipeline/threads/frame_list_copy.h"

#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "core/filter_list.h"
#include "core/log.h"
#include "effects/filter_nodes.h"
#include "pipeline/cuda/cuda_interop.h"
#include "platform/clock.h"
#include "tervyn_base/error_code.h"
#include "tervyn_base/image.h"

namespace tervyn {
namespace {

constexpr int kPackedWidthUnit = 8;
constexpr int64_t kSlowCopyMs = 3;

bool isYuv(ElementKind kind) {
    return kind == ElementKind::Nv12 || kind == ElementKind::Nv21;
}

size_t rowBytes(int lineSize, int rows) {
    return lineSize > 0 && rows > 0 ? static_cast<size_t>(lineSize) * static_cast<size_t>(rows) : 0;
}

// 0 for the kinds that have no plain pixel buffer.
size_t packedBytes(ElementKind kind, int width, int height) {
    // For 1920 x 1080 the area is 2073600: 4:2:0 takes 3110400 bytes, four-byte pixels 8294400. A
    // width or height of zero or less gives 0, which copyPixels turns into a null pointer.
    const size_t area = rowBytes(width, height);
    if (isYuv(kind)) return area * 3 / 2;
    return kind == ElementKind::FourByte || kind == ElementKind::Rgba || kind == ElementKind::Bgra ? area * 4 : 0;
}

// A width of 1922 is uneven, 1920 is not. Widths below 8 are left alone, because cutting them to a
// multiple of 8 would leave nothing.
bool hasUnevenRows(const FrameElement& element) {
    return isYuv(element.kind) && element.pixels && !element.planar && element.height > 0 &&
           element.width > kPackedWidthUnit && element.width % kPackedWidthUnit != 0;
}

// When memory is short the engine's image cache gives up half of what it holds, again and again.
std::shared_ptr<uint8_t[]> allocatePixels(size_t bytes) {
    // Gives up once the cache is empty or has not shrunk since the last attempt; otherwise this
    // could go on forever. The first round has nothing to compare with, hence the largest starting
    // value.
    for (int64_t lastCached = INT64_MAX;;) {
        if (auto* block = new (std::nothrow) uint8_t[bytes]) return std::shared_ptr<uint8_t[]>(block);
        const int64_t cached = QZImageCacheGetCahcedSize();
        if (cached <= 0 || cached >= lastCached) throw std::bad_alloc();
        QZImageCacheFree(cached / 2);
        lastCached = cached;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class Copier {
public:
    Copier(FrameList& copy, const FrameList* previous) : copy_(copy), previous_(previous) {}

    FrameElement* copyElements(const FrameElement* source) {
        FrameElement* head = nullptr;
        // `link` is the place where the next copy's address belongs: first `head`, then the `next`
        // field of the copy just made. This keeps the order and needs no special case for the
        // first element.
        for (FrameElement** link = &head; source; source = source->next, link = &(*link)->next) {
            *link = copyElement(*source);
        }
        return head;
    }

private:
    template <typename Record>
    Record* keep(const Record& record) {
        // Each record has its own heap block, so pointers to it stay valid while `storage` grows.
        auto owned = std::make_shared<Record>(record);
        copy_.storage.push_back(owned);
        return owned.get();
    }

    uint8_t* newPixels(size_t bytes) {
        copy_.storage.push_back(allocatePixels(bytes));
        return static_cast<uint8_t*>(copy_.storage.back().get());
    }

    uint8_t* copyPixels(const uint8_t* pixels, size_t bytes, int32_t cacheKey = 0) {
        if (!pixels || bytes == 0) return nullptr;
        if (cacheKey == 0) return static_cast<uint8_t*>(std::memcpy(newPixels(bytes), pixels, bytes));

        // The length is part of the key, so a picture that comes back under the same key with
        // another size is not mistaken for the old one.
        const FrameList::PictureKey key{cacheKey, bytes};
        // Creates an empty entry if there is none, so a second element with the same picture finds
        // the block that the first one stored. A block taken from `previous` is co-owned and
        // outlives that frame.
        std::shared_ptr<uint8_t[]>& still = copy_.stillPictures[key];
        if (!still && previous_ && previous_->stillPictures.contains(key)) still = previous_->stillPictures.at(key);
        if (!still) {
            still = allocatePixels(bytes);
            std::memcpy(still.get(), pixels, bytes);
        }
        return still.get();
    }

    FilterNode* copyFilters(const FilterNode* filters) {
        if (!filters) return nullptr;
        auto owned = std::make_shared<FilterList>(QZCopyFilterList(filters));
        copy_.storage.push_back(owned);
        return owned->get();
    }

    PlanarFrame* copyPlanes(const PlanarFrame& source) {
        PlanarFrame* planes = keep(source);
        const bool yuv = isYuv(source.kind);
        // A missing line size means rows without padding: one byte per pixel for the luma of
        // 4:2:0, four for other kinds.
        if (planes->lumaLineSize <= 0) planes->lumaLineSize = source.width * (yuv ? 1 : 4);
        if (planes->chromaLineSize <= 0) planes->chromaLineSize = source.width;
        planes->luma = copyPixels(source.luma, rowBytes(planes->lumaLineSize, source.height));
        // Chroma has half as many rows as luma; other kinds have none, and their pointer becomes
        // null.
        planes->chroma = copyPixels(source.chroma, yuv ? rowBytes(planes->chromaLineSize, source.height / 2) : 0);
        return planes;
    }

    // Replaces the pointers that an element and a tree leaf have in common.
    template <typename Picture>
    void copyPicture(Picture& picture) {
        picture.filters = copyFilters(picture.filters);
        if (picture.kind == ElementKind::FourByte) picture.kind = ElementKind::Bgra;
        // Planes take precedence over `pixels`, which is cleared so that it cannot lead back into
        // the engine's memory. For a hardware picture `pixels` points to a HardwareFrame record,
        // and only that record is copied, not what it refers to.
        if (picture.planar) {
            picture.planar = copyPlanes(*picture.planar);
            picture.pixels = nullptr;
        } else if (picture.kind == ElementKind::Hardware && picture.pixels) {
            picture.pixels = reinterpret_cast<uint8_t*>(keep(*reinterpret_cast<HardwareFrame*>(picture.pixels)));
        } else {
            const size_t bytes = packedBytes(picture.kind, picture.width, picture.height);
            picture.pixels = copyPixels(picture.pixels, bytes, picture.cacheKey);
        }
    }

    // Cuts a packed 4:2:0 picture to a width that is a multiple of 8, and its height in proportion.
    void repack(FrameElement& element) {
        // 1922 x 1080 becomes 1920 wide; 1080 * 1920 / 1922 is 1078.9, so the height is 1078.
        // scaleY is taken from the rounded height, so that the clip below matches the rows that
        // are really kept.
        const int width = element.width - element.width % kPackedWidthUnit;
        const float scaleX = static_cast<float>(width) / static_cast<float>(element.width);
        const int height = static_cast<int>(scaleX * static_cast<float>(element.height));
        const float scaleY = static_cast<float>(height) / static_cast<float>(element.height);

        uint8_t* const packed = newPixels(packedBytes(element.kind, width, height));
        const auto copyRows = [&](uint8_t* to, const uint8_t* from, int rows) {
            // Source rows lie `element.width` bytes apart, packed ones `width`; the columns cut
            // off are those at the right end.
            for (int row = 0; row < rows; ++row, to += width, from += element.width) std::memcpy(to, from, width);
        };
        copyRows(packed, element.pixels, height);
        // Chroma begins after all the luma rows of the source, including those that were dropped,
        // but right after the kept ones in the copy.
        copyRows(packed + rowBytes(width, height), element.pixels + rowBytes(element.width, element.height),
                 height / 2);

        // The clip counts in pixels of the picture, so it shrinks by the same factors and still
        // shows the same part.
        const PixelRect clip = element.clip;
        element.clip = {clip.left * scaleX, clip.top * scaleY, clip.right * scaleX, clip.bottom * scaleY};
        element.pixels = packed;
        element.width = element.lineSize = width;
        element.height = height;
    }

    GrayImage* copyGrayImage(const GrayImage& source) {
        GrayImage* image = keep(source);
        const size_t bytes = packedBytes(ElementKind::Bgra, source.width, source.height);
        image->pixels = isYuv(source.kind) ? nullptr : copyPixels(source.pixels, bytes, source.cacheKey);
        return image;
    }

    TreeNode* QZCopyNodeTree(const TreeNode* source) {
        if (!source) return nullptr;
        TreeNode* node = keep(*source);
        copyPicture(*node);
        node->left = QZCopyNodeTree(source->left);
        node->right = QZCopyNodeTree(source->right);
        return node;
    }

    NodeTreeList* QZCopyNodeTreeList(const NodeTreeList* source) {
        return source ? keep(NodeTreeList{QZCopyNodeTree(source->root), QZCopyNodeTreeList(source->next)}) : nullptr;
    }

    FrameElement* copyElement(const FrameElement& source) {
        FrameElement* element = keep(source);
        // The copied record still points to the source's next element; copyElements links it to
        // the next copy instead.
        element->next = nullptr;
        // Without a key copyPixels makes a private block. A shared one would carry the host's
        // drawing into other frames that show the same still.
        if (source.userDraw) element->cacheKey = 0;  // The host draws on these pixels.
        if (hasUnevenRows(source)) {
            // repack replaces only pixels, sizes and clip, so the filters, which copyPicture would
            // have handled, are copied here.
            element->filters = copyFilters(source.filters);
            repack(*element);
        } else {
            copyPicture(*element);
        }
        if (source.grayImage) element->grayImage = copyGrayImage(*source.grayImage);
        element->trees = QZCopyNodeTreeList(source.trees);
        return element;
    }

    FrameList& copy_;
    const FrameList* previous_;
};

}  // namespace

int32_t QZGLCopyFrameList(FrameList& copy, const FrameInfo& frame, const FrameList* previous) {
    const int64_t startMs = QZGetSystemTimeMs();
    try {
        copy.info = frame;
        copy.info.elements = Copier(copy, previous).copyElements(frame.elements);
    } catch (const std::bad_alloc&) {
        // Releases what was copied so far, so that no half-made list with pointers into the
        // engine's memory is left behind.
        copy = {};
        return errorCode(ErrorKind::OutOfMemory);
    }
    if (const long long spentMs = QZGetSystemTimeMs() - startMs; spentMs > kSlowCopyMs) {
        QZLogPrint(SdkLogLevel::Debug, "QZGLCopyFrameList Out clock_abs:%lld\n", spentMs);
    }
    return kOk;
}

// Looks at the elements themselves and not at the leaves of their trees, which copyElement does
// not repack either.
bool needsRepacking(const FrameInfo& frame) {
    for (const FrameElement* element = frame.elements; element; element = element->next) {
        if (hasUnevenRows(*element)) return true;
    }
    return false;
}

}  // namespace tervyn
