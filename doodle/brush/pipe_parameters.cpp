/*
 * Parses a brush pipe's description from key:value tokens and derives how far apart the cells of
 * each dimension lie. Tokens take effect in the order of the text, while strides wait until the
 * cell count and all ranks are known.
 */
#include "doodle/brush/pipe_parameters.h"

#include "doodle/brush/text_parsing.h"

namespace tervyn {
namespace {

CellSelection selectionNamed(std::string_view name) {
    using enum CellSelection;
    static constexpr std::pair<std::string_view, CellSelection> kNames[] = {
        {"incremental", Incremental}, {"angular", Angular}, {"velocity", Velocity}, {"random", Random},
        {"pressure", Pressure},       {"xtilt", XTilt},     {"ytilt", YTilt}};
    for (const auto& [text, selection] : kNames) {
        if (text == name) return selection;
    }
    // An unknown name is no error; it selects Constant.
    return Constant;
}

// The dimension that a key such as "rank1" names, or null.
PipeDimension* dimensionOf(PipeParameters& pipe, const std::string& key, std::string_view prefix) {
    if (!key.starts_with(prefix)) return nullptr;
    const int32_t index = leadingInt32(key.substr(prefix.size()));
    // With "dim:2" the keys "rank0" and "rank1" find a dimension, whereas "rank2" gives null and
    // is ignored.
    return index >= 0 && index < pipe.dimensionCount ? &pipe.dimensions[index] : nullptr;
}

void readToken(PipeParameters& pipe, const std::string& key, const std::string& text) {
    const int32_t number = leadingInt32(text);
    if (key == "dim") {
        // A count out of range becomes 1 and is not clamped, so "dim:7" leaves one dimension.
        pipe.dimensionCount = number >= 1 && number <= PipeParameters::kMaxDimensions ? number : 1;
    } else if (key == "ncells") {
        pipe.cellCount = number > 0 ? number : 1;
    } else if (key == "cellwidth") {
        pipe.cellWidth = number;
    } else if (key == "cellheight") {
        pipe.cellHeight = number;
    } else if (PipeDimension* ranked = dimensionOf(pipe, key, "rank")) {
        ranked->rank = number > 0 ? number : 0;
    } else if (PipeDimension* selected = dimensionOf(pipe, key, "sel")) {
        selected->selection = selectionNamed(text);
        pipe.angular |= selected->selection == CellSelection::Angular;
    }
}

}  // namespace

PipeParameters parsePipeParameters(std::string_view text) {
    PipeParameters pipe;
    for (const std::string& token : splitString(text, ' ')) {
        const std::vector<std::string> parts = splitString(token, ':');
        // Tokens that do not split into exactly a key and a value are skipped.
        if (parts.size() == 2) readToken(pipe, parts[0], parts[1]);
    }
    int32_t stride = pipe.cellCount;
    for (int32_t i = 0; i < pipe.dimensionCount; ++i) {
        PipeDimension& dimension = pipe.dimensions[i];
        // For 8 cells with ranks 2 and 4 the strides are 4 and 1. A rank of 0 would divide by
        // zero, so that dimension takes over the stride before it.
        if (dimension.rank > 0) stride /= dimension.rank;
        dimension.stride = stride;
    }
    return pipe;
}

}  // namespace tervyn
