/*
 * Walks singly linked lists whose nodes point to blocks of data. Reading goes through nodeData, so
 * missing or short data gives an empty text, a number of 0 and a copy without data. A text is a
 * view into the node and lasts no longer than its data.
 */
#include "effects/filter_nodes.h"

#include <cstring>

#include "platform/text.h"

namespace tervyn {

const FilterNode* findFilterNode(const FilterNode* list, VideoFilterType kind) {
    while (list && list->kind != kind) list = list->next;
    return list;
}

std::string_view nodeText(const FilterNode& node) {
    const char* text = nodeData<char>(&node);
    return text ? std::string_view(text, strnlen(text, static_cast<size_t>(node.dataSize))) : std::string_view();
}

int32_t nodeNumber(const FilterNode& node) {
    return static_cast<int32_t>(parseInteger(nodeText(node)).value_or(0));
}

FilterNode* QZCopyFilterList(const FilterNode* list) {
    FilterNode* head = nullptr;
    for (FilterNode** tail = &head; list; list = list->next, tail = &(*tail)->next) {
        auto* copy = static_cast<FilterNode*>(QZMemAlloc(sizeof(FilterNode)));
        const size_t size = nodeData<char>(list) ? static_cast<size_t>(list->dataSize) : 0;
        void* data = size > 0 ? QZMemAlloc(size) : nullptr;
        // A node is linked after both allocations have worked, so on failure the copy is a
        // complete, null-terminated front part of the list.
        if (!copy || (size > 0 && !data)) {
            QZMemFree(copy);
            QZMemFree(data);
            break;
        }
        *copy = *list;
        copy->data = data ? std::memcpy(data, list->data, size) : nullptr;
        copy->next = nullptr;
        *tail = copy;
    }
    return head;
}

FilterNode* QZRemoveFilterNodes(FilterNode* list, VideoFilterType kind) {
    // The link is the pointer that leads to the node, at first `list` itself, so removing the head
    // needs no case of its own.
    FilterNode** link = &list;
    while (FilterNode* node = *link) {
        if (node->kind != kind) {
            link = &node->next;
            continue;
        }
        *link = node->next;
        QZMemFree(node->data);
        QZMemFree(node);
    }
    return list;
}

}  // namespace tervyn
