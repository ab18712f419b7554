#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "captions/caption.h"

namespace tervyn {

// The captions of a project, in the order of adding. The project and all its render objects share the one list, so none
// of them is ever left with a stale one. Any thread may use it; its lock is taken before a caption's.
struct CaptionList {
public:
    // The project must outlive every frame that is drawn from the list.
    explicit CaptionList(const VirtualVideoObj& project) : project_(&project) {}
    // For measuring: the captions are laid out in this frame, whatever the output.
    explicit CaptionList(PixelSize frame) : fixedFrame_(frame) {}

    void add(int32_t order, std::shared_ptr<Caption> caption);
    // The caller keeps the caption alive, so that it is not destroyed under the lock.
    void remove(int32_t order);
    std::vector<std::shared_ptr<Caption>> takeAll();
    // Null without such a caption.
    std::shared_ptr<Caption> find(int32_t order) const;

    // Calls `visit` with each caption's shared pointer, while that caption is locked.
    template <typename Visit>
    void forEach(Visit&& visit) const {
        const std::scoped_lock listLock(mutex_);
        for (const auto& [order, caption] : captions_) {
            const std::scoped_lock captionLock(caption->mutex);
            visit(caption);
        }
    }

    // The size of the project's frame.
    PixelSize ownFrame() const;
    // The frame in whose pixels captions are laid out for an output of this size: the project's own, so that a small
    // preview, a thumbnail and the export all show the same picture. An output of another shape keeps its shape.
    PixelSize layoutFrame(PixelSize output) const;

private:
    const VirtualVideoObj* project_ = nullptr;
    PixelSize fixedFrame_;
    mutable std::mutex mutex_;
    std::map<int32_t, std::shared_ptr<Caption>> captions_;
};

}  // namespace tervyn
