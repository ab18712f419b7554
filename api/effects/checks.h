// Checks that the effect exports share.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <list>
#include <utility>

#include "api/media/media_edit.h"
#include "tervyn/types.h"

namespace tervyn {

constexpr int32_t invalidAt(int32_t site) {
    return errorCodeAt(site, ErrorKind::Invalid);
}

inline bool allFinite(std::initializer_list<float> values) {
    return std::ranges::all_of(values, [](float value) { return std::isfinite(value); });
}

// A grading strength: below 0 it would grade away from the table.
inline bool isIntensity(float value) {
    return std::isfinite(value) && value >= 0;
}

// A thin-face or big-eye value, of one face or of the whole picture; below 0 it works the other way, and beyond the
// range it folds the picture over itself.
constexpr int32_t kStrongestReshape = 100;

constexpr bool isReshapeIntensity(int32_t value) {
    return value >= -kStrongestReshape && value <= kStrongestReshape;
}

// The entry whose address a host holds as its handle, or the list's end.
template <typename Entry>
auto findEntry(std::list<Entry>& entries, const void* handle) {
    return std::ranges::find_if(entries, [&](const Entry& entry) { return &entry == handle; });
}

// The end of an export that has added a record to a media: its handle, or null when the filter list cannot be updated.
template <typename Handle>
Handle* handleAfterUpdate(Media& media, void* record) {
    const int32_t code = updateFilters(media);
    return code < 0 ? failWithNull(code) : static_cast<Handle*>(record);
}

}  // namespace tervyn
