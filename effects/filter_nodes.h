// Reading, copying and pruning lists of filter nodes.
#pragma once

#include <cstdint>
#include <string_view>

#include "effects/filter_data.h"
#include "tervyn_base/filter_node.h"

namespace tervyn {

// The first node of a kind from `list` on, or null.
const FilterNode* findFilterNode(const FilterNode* list, VideoFilterType kind);

// The data of a node as the record of its kind; null without a node or when the data is too short.
template <typename Data>
const Data* nodeData(const FilterNode* node) {
    const bool fits = node && node->data && node->dataSize >= static_cast<int32_t>(sizeof(Data));
    return fits ? static_cast<const Data*>(node->data) : nullptr;
}

// The data of the first node of a kind, or null.
template <typename Data>
const Data* findFilterData(const FilterNode* list, VideoFilterType kind) {
    return nodeData<Data>(findFilterNode(list, kind));
}

// The text that a node's data starts with, such as the path of an effect, animation or transition.
std::string_view nodeText(const FilterNode& node);

// The whole number in a node's text; 0 without one.
int32_t nodeNumber(const FilterNode& node);

// A deep copy from QZMemAlloc, cut short when memory runs out.
FilterNode* QZCopyFilterList(const FilterNode* list);

// Frees every node of a kind and returns the new head.
FilterNode* QZRemoveFilterNodes(FilterNode* list, VideoFilterType kind);

}  // namespace tervyn
