#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "tervyn/doodle.h"

namespace tervyn {

struct FrameBufferNode;
struct OpenglCtx;

struct DoodleItem {
    // The items of one block share this pointer to it, and with that their painter.
    std::shared_ptr<DoodleParam* const> block;
    DoodleCallback callback = nullptr;
    void* userData = nullptr;
};

// A call of a host's DoodleCallback, to be made with no lock held.
using DoodleNotice = std::function<void()>;

// The doodles of a project, shared by all its render objects. Any thread. A change waits for a frame that is reading
// the host's blocks, so a block is never read again once its last item has been removed.
struct DoodleList {
public:
    void add(DoodleParam* block);
    // These act on the block's first item, and give false when it has none.
    bool contains(const DoodleParam* block) const;
    bool setCallback(const DoodleParam* block, DoodleCallback callback, void* userData);
    bool remove(const DoodleParam* block);
    bool empty() const;

    // Lays the doodles over `target` in the order in which they were added, and leaves it bound. GL thread only.
    [[nodiscard]] std::vector<DoodleNotice> draw(OpenglCtx& ctx, const FrameBufferNode& target) const;

private:
    mutable std::mutex mutex_;
    std::vector<DoodleItem> items_;
};

}  // namespace tervyn
