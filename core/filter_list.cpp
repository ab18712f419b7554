/*
 * Builds and frees filter nodes, with node and data both taken from QZMemAlloc and given back to
 * QZMemFree.
 */
#include "core/filter_list.h"

#include <cstring>
#include <new>
#include <utility>

namespace tervyn {

void FilterNodesDeleter::operator()(FilterNode* head) const {
    while (head) {
        QZMemFree(head->data);
        // The exchange reads the next pointer and moves head on before the old node is freed.
        QZMemFree(std::exchange(head, head->next));
    }
}

FilterList makeFilterNode(VideoFilterType kind, const void* data, size_t size) {
    FilterList node(static_cast<FilterNode*>(QZMemAlloc(sizeof(FilterNode))));
    if (!node) throw std::bad_alloc();
    node->kind = kind;
    node->enabled = 1;
    if (size > 0) {
        node->data = QZMemAlloc(size);
        if (!node->data) throw std::bad_alloc();
        std::memcpy(node->data, data, size);
        node->dataSize = static_cast<int32_t>(size);
    }
    return node;
}

}  // namespace tervyn
