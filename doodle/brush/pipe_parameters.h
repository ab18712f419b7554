#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tervyn {

// What picks the index of a cell along one dimension of a brush pipe.
enum class CellSelection { Constant, Incremental, Angular, Velocity, Random, Pressure, XTilt, YTilt };

struct PipeDimension {
    int32_t rank = 0;  // the number of indices
    CellSelection selection = CellSelection::Constant;
    int32_t stride = 0;  // cells from one index to the next
};

struct PipeParameters {
    static constexpr int32_t kMaxDimensions = 4;

    int32_t cellCount = 0;
    int32_t dimensionCount = 0;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    std::array<PipeDimension, kMaxDimensions> dimensions{};
    bool angular = false;  // some dimension follows the drawing direction
};

// Reads a text such as "ncells:8 cellwidth:32 cellheight:32 dim:1 rank0:8 sel0:random". Ranks and
// selections count only after the "dim" that admits them.
PipeParameters parsePipeParameters(std::string_view text);

}  // namespace tervyn
