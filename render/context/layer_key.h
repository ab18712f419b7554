#pragma once

#include <compare>
#include <cstdint>

namespace tervyn {

// Where a scene or caption lies in the stack of a frame: by level, and within a level by the order of adding.
struct LayerKey {
    int32_t level = 0;
    int32_t order = 0;

    auto operator<=>(const LayerKey&) const = default;
};

}  // namespace tervyn
