#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace tervyn {

// The layer levels in use in a project, counted because several items may share one.
// Host threads change it while render threads walk it.
class LevelRegistry {
public:
    // Moves one item between levels. A level of 0 or below stands for none.
    void move(int32_t newLevel, int32_t oldLevel);

    // The lowest level above the given one that something still uses.
    std::optional<int32_t> nextUsedLevel(int32_t level) const;

private:
    mutable std::mutex mutex_;
    std::map<int32_t, int32_t> counts_;
};

}  // namespace tervyn
