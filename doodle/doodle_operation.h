// The host's operation lists, read into records of our own that are safe to use and to compare.
#pragma once

#include <string>
#include <vector>

#include "render/base/color.h"
#include "render/base/geometry.h"
#include "tervyn/doodle.h"

namespace tervyn {

// All that an operation says apart from its points. Its numbers are finite and within their ranges.
struct OperationStyle {
    int32_t type = DOODLE_OP_STROKE;
    std::string presetPath;
    float opacity = 1;
    float size = 0;  // above 0
    Color4B color;
    int32_t blend = DOODLE_BLEND_NORMAL;
    int32_t shape = DOODLE_SHAPE_FREEHAND;
    int32_t maskType = DOODLE_MASK_NONE;
    std::string imagePath;
    Rect clip;  // fractions, as is the region
    Rect region;

    bool isFill() const { return type >= DOODLE_OP_FLOOD_FILL && type <= DOODLE_OP_TEXTURE_FILL; }
    bool isShape() const { return shape >= 0; }
    bool operator==(const OperationStyle&) const = default;
};

struct OperationPoint {
    Vec2 position;  // fractions; finite
    int32_t state = DOODLE_POINT_DOWN;

    bool operator==(const OperationPoint&) const = default;
};

struct OperationRecord {
    OperationStyle style;
    std::vector<OperationPoint> points;

    bool operator==(const OperationRecord&) const = default;
};

// A list that leads back into itself counts as empty.
OperationRecord readOperation(const DoodleOperation& operation);
std::vector<OperationRecord> readOperations(const DoodleOperation* first);

}  // namespace tervyn
