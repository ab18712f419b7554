#pragma once

#include <vector>

#include "render/node/draw_node.h"
#include "text/label/label.h"

namespace tervyn {

// The rounded boxes behind a label's text.
class LabelBackground final : public DrawNode {
public:
    struct LineInfo {
        Rect box;
        float size = 0;  // The line's largest font size; 0 without letters.
        bool autoSized = false;
    };

    // Lays the boxes out around the lines of a label with a background. The result's origin is how far the text
    // must move, and its size is the label's new size.
    Rect layoutBoxes(Size contentSize, const LabelLayoutSettings& settings, std::vector<LineInfo> lines);

private:
    void fill(const LabelBackgroundParams& params, const std::vector<LineInfo>& boxes, bool singleLine);
};

}  // namespace tervyn
