// Brush preset files (docs/doodles.md) and their translation into the settings of the brush engine.
#pragma once

#include <optional>
#include <unordered_map>

#include "doodle/doodle_operation.h"
#include "render/base/value.h"

namespace tervyn {

struct BrushSpacing {
    float spacing = 0;  // a fraction of the dab's size
    bool automatic = false;
    float coefficient = 0;
};

// A preset's sections, already in the brush engine's terms. One that did not load has none.
struct BrushPreset {
    std::optional<ValueMap> brushDefinition;
    std::optional<ValueMap> grain;
    BrushSpacing spacing;
    bool angleSensor = false;
    bool distanceSensor = false;
    int32_t usePaintedColor = 0;
};

// Reads each file once, whether that succeeds or not.
class BrushPresetCache {
public:
    const BrushPreset& loadBrushPreset(const std::string& path);

private:
    std::unordered_map<std::string, BrushPreset> presets_;
};

ValueMap buildBrushSettings(const OperationStyle& style, const BrushPreset& preset);

}  // namespace tervyn
