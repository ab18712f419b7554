/*
 * Counts the items on each level in an ordered map and erases a level at zero, so that a search
 * meets only levels in use.
 */
#include "core/level_registry.h"

namespace tervyn {

void LevelRegistry::move(int32_t newLevel, int32_t oldLevel) {
    const std::scoped_lock lock(mutex_);
    if (const auto old = counts_.find(oldLevel); old != counts_.end() && --old->second == 0) {
        counts_.erase(old);
    }
    if (newLevel > 0) {
        ++counts_[newLevel];
    }
}

std::optional<int32_t> LevelRegistry::nextUsedLevel(int32_t level) const {
    const std::scoped_lock lock(mutex_);
    // With levels 2 and 5 in use, 2 gives 5 and 5 gives nothing.
    const auto next = counts_.upper_bound(level);
    return next == counts_.end() ? std::nullopt : std::optional(next->first);
}

}  // namespace tervyn
