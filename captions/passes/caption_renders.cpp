/*
 * Keeps one list of renderers per caption, found by the caption's address and checked through a
 * weak pointer.
 */
#include "captions/passes/caption_renders.h"

namespace tervyn {

CaptionRenders::Items& CaptionRenders::of(const std::shared_ptr<Caption>& caption, SDFRendererImpl& labels) {
    if (!nodes_.contains(caption.get())) {
        std::erase_if(nodes_, [](const auto& entry) { return entry.second.caption.expired(); });
    }
    CaptionRenderNode& node = nodes_[caption.get()];
    // A node just made is expired too, so this fills new nodes as well as those of a dead
    // caption's address.
    if (node.caption.expired()) node = {caption};
    while (node.items.size() < caption->items.size()) node.items.emplace_back(labels, nextLabelId_++);
    return node.items;
}

bool CaptionRenders::covers(const Caption& caption) const {
    const auto found = nodes_.find(&caption);
    const bool known = found != nodes_.end() && !found->second.caption.expired();
    return caption.items.size() == (known ? found->second.items.size() : 0);
}

}  // namespace tervyn
