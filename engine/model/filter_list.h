#pragma once

#include <memory>
#include <vector>

#include "tervyn_base/filter_node.h"

namespace tervyn::engine {

// A deep copy of a list of filter nodes. Frames in flight share it, so it never changes.
class FilterList {
public:
    explicit FilterList(const FilterNode* head);
    FilterList(const FilterList&) = delete;
    FilterList& operator=(const FilterList&) = delete;

    const std::vector<FilterNode>& nodes() const { return nodes_; }
    const FilterNode* find(VideoFilterType kind) const;

private:
    std::vector<FilterNode> nodes_;
    std::vector<std::vector<uint8_t>> blocks_;
};
using FilterListPtr = std::shared_ptr<const FilterList>;

// Null for an empty list.
FilterListPtr copyFilters(const FilterNode* head);

}  // namespace tervyn::engine
