#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

namespace tervyn {

// The columns from `start` to `end`, both included, of one row.
struct FillSpan {
    int32_t start = 0;
    int32_t end = -1;
    int32_t row = 0;

    bool empty() const { return end < start; }
};

// Filled spans whose neighbours against the walking direction have not been looked at. They never overlap.
class FillSpanMap {
public:
    void addSpan(const FillSpan& span);
    // Removes the columns of `span` from the stored spans, and from `span` those stored at either of its ends.
    void cutSpan(FillSpan& span);
    // Empties the map.
    std::vector<FillSpan> takeSpans();

private:
    std::unordered_map<int32_t, std::map<int32_t, FillSpan>> rows_;
};

}  // namespace tervyn
