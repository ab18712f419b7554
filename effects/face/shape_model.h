// The reader of "face_small.dat": a cascade of regression trees that places landmarks in a face's box.
// docs/retouching.md gives the layout.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tervyn {

struct ShapeModel {
    struct Offset {
        float x;
        float y;
    };
    struct Split {
        uint16_t first;  // two features, whose difference is compared with the threshold
        uint16_t second;
        float threshold;
    };
    struct Tree {
        std::vector<Split> splits;  // in heap order
        std::vector<float> leaves;  // one change of the whole shape for each leaf, end to end
    };
    struct Level {
        std::vector<int8_t> anchors;  // a feature is the pixel at an offset from a landmark
        std::vector<Offset> offsets;
        std::vector<Tree> trees;
    };

    std::vector<float> initialShape;  // x and y of each landmark
    std::vector<Level> levels;
};

// Nothing for bytes that are cut short, or whose counts, indices or codes do not fit together.
std::optional<ShapeModel> parseShapeModel(std::string_view bytes);

}  // namespace tervyn
