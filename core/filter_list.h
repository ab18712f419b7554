#pragma once

#include <cstddef>
#include <memory>

#include "tervyn_base/filter_node.h"

namespace tervyn {

// Frees a chain of nodes with their data.
struct FilterNodesDeleter {
    void operator()(FilterNode* head) const;
};

// Owns a chain of filter nodes.
using FilterList = std::unique_ptr<FilterNode, FilterNodesDeleter>;

// An enabled node with a copy of `size` bytes of data, or with none. Throws std::bad_alloc.
FilterList makeFilterNode(VideoFilterType kind, const void* data = nullptr, size_t size = 0);

}  // namespace tervyn
