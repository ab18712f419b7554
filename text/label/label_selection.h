#pragma once

#include "render/node/draw_node.h"
#include "text/label/label_paragraph.h"

namespace tervyn {

// The highlight behind a label's selected text.
class LabelSelection final : public DrawNode {
public:
    // An empty range selects nothing. Gives whether anything changed.
    bool select(TextRange bytes, Color4B color);
    // Call after every layout.
    void invalidate() { dirty_ = true; }
    // Repaints when the selection or the layout has changed. `textOffset` is how far a background moved the text.
    void drawSelection(const LabelParagraph& source, Vec2 textOffset);

private:
    TextRange range_;
    Color4B color_;
    bool dirty_ = false;
};

}  // namespace tervyn
