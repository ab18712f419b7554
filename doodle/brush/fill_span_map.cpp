/*
 * Keeps spans sorted by start within each row, so that a cut visits only the neighbours it can
 * touch.
 */
#include "doodle/brush/fill_span_map.h"

namespace tervyn {

void FillSpanMap::addSpan(const FillSpan& span) {
    if (!span.empty()) rows_[span.row].try_emplace(span.start, span);
}

void FillSpanMap::cutSpan(FillSpan& span) {
    const auto row = rows_.find(span.row);
    if (row == rows_.end()) return;
    auto& stored = row->second;
    // The loop compares with this copy, since `span` itself may shrink on the way.
    const FillSpan whole = span;

    auto next = stored.upper_bound(whole.start);
    if (next != stored.begin() && std::prev(next)->second.end >= whole.start) --next;
    while (next != stored.end() && next->second.start <= whole.end) {
        const FillSpan overlap = next->second;
        // Erased before the remains go back in. Cutting 4 to 6 from a stored 0 to 10 leaves 0 to 3
        // and 7 to 10, and `span` becomes empty.
        next = stored.erase(next);
        addSpan({overlap.start, whole.start - 1, whole.row});
        addSpan({whole.end + 1, overlap.end, whole.row});
        if (overlap.start <= span.start) {
            span.start = overlap.end + 1;
        } else if (overlap.end >= span.end) {
            span.end = overlap.start - 1;
        }
    }
}

std::vector<FillSpan> FillSpanMap::takeSpans() {
    std::vector<FillSpan> spans;
    for (const auto& row : rows_) {
        for (const auto& entry : row.second) spans.push_back(entry.second);
    }
    rows_.clear();
    return spans;
}

}  // namespace tervyn
