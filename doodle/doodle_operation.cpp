/*
 * Copies the host's linked lists of operations and points into value records that hold no pointers
 * into host memory. readOperations walks the operations and hands each to readOperation, which
 * takes the style from styleOf and then gathers the points. Numbers are replaced, clamped or
 * dropped on the way.
 */
#include "doodle/doodle_operation.h"

#include "doodle/brush/brush_math.h"
#include "platform/text.h"

namespace tervyn {
namespace {

constexpr float kDefaultSize = 0.5f;
constexpr float kLargestSize = 60;  // ten times the shorter canvas side
constexpr float kFarthestEdge = 1000;

template <class Entry>
const Entry* unlessEndless(const Entry* first) {
    // fast follows two links for each one of slow, so inside a loop the two must meet. A node that
    // points to itself is caught in the first round.
    const Entry* slow = first;
    for (const Entry* fast = first; fast && fast->pNext;) {
        fast = fast->pNext->pNext;
        slow = slow->pNext;
        if (fast == slow) return nullptr;
    }
    return first;
}

Color4B colorOf(const DoodleOperation& operation) {
    const Color4F color{operation.fRed, operation.fGreen, operation.fBlue, operation.fColorAlpha};
    // All four at zero count as unset and give opaque white; opaque black has alpha 1 and stays
    // black.
    const bool isSet = color.r > 0 || color.g > 0 || color.b > 0 || color.a > 0;
    return Color4FToColor4B(isSet ? color : Color4F{1, 1, 1, 1});
}

Rect rectOf(float left, float top, float right, float bottom) {
    const auto edge = [](float value) {
        // NaN compares false with both bounds, so clamp alone would let it through.
        return std::isnan(value) ? 0 : std::clamp(value, -kFarthestEdge, kFarthestEdge);
    };
    return Rect::fromEdges(edge(left), edge(top), edge(right), edge(bottom));
}

OperationStyle styleOf(const DoodleOperation& operation) {
    // A size that is NaN, zero or negative fails the test and becomes 0.5; an infinite one becomes
    // 60.
    return {
        .type = operation.nType,
        .presetPath = std::string(fieldText(operation.szBrushPreset)),
        .opacity = brush_math::limit(operation.fOpacity, 0, 1),
        .size = operation.fSize > 0 ? std::min(float{operation.fSize}, kLargestSize) : kDefaultSize,
        .color = colorOf(operation),
        .blend = operation.nBlendFunc,
        .shape = operation.nShapeType,
        .maskType = operation.nStrokeMaskType,
        .imagePath = std::string(fieldText(operation.szImagePath)),
        .clip = rectOf(operation.fClipLeft, operation.fClipTop, operation.fClipRight, operation.fClipBottom),
        .region = rectOf(operation.fRegionLeft, operation.fRegionTop, operation.fRegionRight, operation.fRegionBottom),
    };
}

}  // namespace

OperationRecord readOperation(const DoodleOperation& operation) {
    OperationRecord record{styleOf(operation), {}};
    for (const DoodlePoint* point = unlessEndless<DoodlePoint>(operation.pPoints); point; point = point->pNext) {
        const Vec2 position{point->fX, point->fY};
        // A record can hold fewer points than the host's list, or none.
        if (brush_math::isFinite(position)) record.points.push_back({position, point->nState});
    }
    return record;
}

std::vector<OperationRecord> readOperations(const DoodleOperation* first) {
    std::vector<OperationRecord> records;
    for (const DoodleOperation* operation = unlessEndless(first); operation; operation = operation->pNext) {
        records.push_back(readOperation(*operation));
    }
    return records;
}

}  // namespace tervyn
