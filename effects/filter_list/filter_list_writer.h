/*
 * Rebuilds a linked list of filter nodes in the order of the calls. Constructing the writer
 * already empties the list, and last_ makes each append a single step, so nothing else may change
 * the list while the writer is in use.
 */
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "core/filter_list.h"

namespace tervyn {

// Empties a filter list and appends nodes to it. Each function returns the new node.
class FilterListWriter {
public:
    explicit FilterListWriter(FilterList& list) : list_(list) { list_.reset(); }

    FilterNode& addBytes(VideoFilterType kind, const void* data, size_t size) {
        // Ownership passes to the list: through its head for the first node, through the raw next
        // pointer for the others.
        FilterNode* node = makeFilterNode(kind, data, size).release();
        if (last_) {
            last_->next = node;
        } else {
            list_.reset(node);
        }
        last_ = node;
        return *node;
    }

    FilterNode& add(VideoFilterType kind) { return addBytes(kind, nullptr, 0); }

    template <typename Data>
    requires std::is_trivially_copyable_v<Data> FilterNode& add(VideoFilterType kind, const Data& data) {
        return addBytes(kind, &data, sizeof data);
    }

    FilterNode& addNumber(VideoFilterType kind, int64_t number) {
        const std::string text = std::to_string(number);
        // The terminator is counted in: 50 is passed as "50" with a size of 3.
        return addBytes(kind, text.c_str(), text.size() + 1);
    }

private:
    FilterList& list_;
    FilterNode* last_ = nullptr;
};

}  // namespace tervyn
