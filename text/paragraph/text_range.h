#pragma once

#include <cstddef>

namespace tervyn {

// Offsets into a text, in bytes unless said otherwise; the end is exclusive.
struct TextRange {
    size_t start = 0;
    size_t end = 0;

    bool isEmpty() const { return start >= end; }
    bool overlaps(const TextRange& other) const { return start < other.end && other.start < end; }
    bool operator==(const TextRange&) const = default;
};

}  // namespace tervyn
