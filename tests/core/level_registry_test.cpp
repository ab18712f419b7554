/*
 * Moves items between levels of a registry and walks the levels in use upwards, checking that a
 * level drops out with its last item.
 */
#include "core/level_registry.h"

#include <gmock/gmock.h>

namespace tervyn {
namespace {

std::vector<int32_t> usedLevels(const LevelRegistry& registry) {
    std::vector<int32_t> levels;
    for (auto level = registry.nextUsedLevel(0); level; level = registry.nextUsedLevel(*level))
        levels.push_back(*level);
    return levels;
}

TEST(LevelRegistry, VisitsALevelUntilItsLastItemLeaves) {
    LevelRegistry registry;
    for (const int32_t level : {4, 2, 9, 3, 3, 0, -1}) registry.move(level, 0);
    EXPECT_THAT(usedLevels(registry), testing::ElementsAre(2, 3, 4, 9));

    registry.move(5, 3);
    registry.move(0, 9);
    EXPECT_THAT(usedLevels(registry), testing::ElementsAre(2, 3, 4, 5));
    // Level 3 was entered twice, so the second move out of it is the one that empties it.
    registry.move(5, 3);
    EXPECT_THAT(usedLevels(registry), testing::ElementsAre(2, 4, 5));
}

}  // namespace
}  // namespace tervyn
