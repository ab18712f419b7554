/*
 * Paints the selection highlight as filled rectangles, rebuilt only when a dirty flag asks for it.
 * A changed selection or a call of `invalidate` merely raises that flag. The next `drawSelection`
 * lowers it, clears the old shapes and reads the clusters of the layout it is given.
 */
#include "text/label/label_selection.h"

#include <algorithm>
#include <utility>

#include "text/paragraph/rect_math.h"

namespace tervyn {

bool LabelSelection::select(TextRange bytes, Color4B color) {
    // Two empty ranges count as equal whatever their offsets or colours, so clearing twice asks
    // for no repaint.
    if ((bytes.isEmpty() && range_.isEmpty()) || (bytes == range_ && color == color_)) {
        return false;
    }
    range_ = bytes;
    color_ = color;
    return dirty_ = true;
}

void LabelSelection::drawSelection(const LabelParagraph& source, Vec2 textOffset) {
    if (!std::exchange(dirty_, false)) {
        return;
    }
    clear();
    const auto isSelected = [&](const PlacedCluster& cluster) {
        return !range_.isEmpty() && cluster.shaped->range.overlaps(range_);
    };
    for (const ParagraphLine& line : source.paragraph().lines) {
        // Where directions mix, one range is several stretches of a line.
        const auto end = line.clusters.end();
        for (auto first = std::find_if(line.clusters.begin(), end, isSelected); first != end;) {
            const auto past = std::find_if_not(first, end, isSelected);
            // Clusters stand in visual order, so the last one of a stretch gives its right edge.
            // Selected, unselected, selected clusters thus yield two rectangles, with the gap left
            // bare.
            const float right = std::prev(past)->left + std::prev(past)->width;
            const Rect stretch = Rect::fromEdges(first->left, line.box.y, right, line.box.bottom());
            const Rect rect = moved(source.toLabelSpace().mapRect(stretch), textOffset);
            const std::array<Vec2, 4> corners{
                {rect.origin(), {rect.right(), rect.y}, {rect.right(), rect.bottom()}, {rect.x, rect.bottom()}}};
            drawPolygon(corners, Color4BToColor4F(color_));
            first = std::find_if(past, end, isSelected);
        }
    }
}

}  // namespace tervyn
