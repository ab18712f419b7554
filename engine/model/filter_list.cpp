/*
 * Copies a linked list of filter nodes into vectors, data included, so that the copy does not
 * depend on the caller's memory.
 */
#include "engine/model/filter_list.h"

#include <algorithm>

namespace tervyn::engine {

FilterList::FilterList(const FilterNode* head) {
    for (const FilterNode* node = head; node; node = node->next) {
        FilterNode& copy = nodes_.emplace_back(*node);
        const auto* data = static_cast<const uint8_t*>(node->data);
        // Growth of blocks_ moves the inner vectors but not their bytes, so earlier data pointers
        // stay valid.
        copy.data = data && node->dataSize > 0 ? blocks_.emplace_back(data, data + node->dataSize).data() : nullptr;
    }
    // Linked only now, because growth of nodes_ would have moved the nodes.
    for (size_t i = 1; i < nodes_.size(); ++i) nodes_[i - 1].next = &nodes_[i];
}

const FilterNode* FilterList::find(VideoFilterType kind) const {
    const auto node = std::ranges::find(nodes_, kind, &FilterNode::kind);
    return node == nodes_.end() ? nullptr : &*node;
}

FilterListPtr copyFilters(const FilterNode* head) {
    return head ? std::make_shared<FilterList>(head) : nullptr;
}

}  // namespace tervyn::engine
