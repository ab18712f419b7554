#pragma once

#include <vector>

#include "render/base/geometry.h"
#include "render/base/value.h"

namespace tervyn {

enum class FillMode : int32_t { Flood = 0, Image = 1, Texture = 4 };

// A finished operation that a painter replays.
struct DoodleBatchOp {
    enum class Type : int32_t { Stroke = 0, Clear = 1, Fill = 2 };

    struct Point {
        Vec2 position;  // canvas pixels
        float pressure = 1;
        int32_t time = 0;  // milliseconds
    };

    Type type = Type::Stroke;
    FillMode fillMode = FillMode::Flood;
    std::vector<Point> points;
    // A stroke's brush settings, or a fill's "threshold", "region", "clip", "imagePath", "flipY" and "fillTexture".
    ValueMap settings;
    uint32_t color = 0;  // 0xAARRGGBB

    // These override the settings, except where they are NaN.
    float opacity = 1;
    float brushSize = 0;  // pixels
    float spacing = 1;
    bool autoSpacing = false;  // goes with its coefficient
    float autoSpacingCoeff = 1;
    float brushAngle = 0;
};

}  // namespace tervyn
