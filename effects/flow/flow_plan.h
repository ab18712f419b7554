#pragma once

#include "core/media_effects.h"
#include "effects/flow/stroke_mask_engine.h"

namespace tervyn {

// What a flow's displacement map is made from, copied out of the host's lists. It never changes. Any thread.
class FlowPlan {
public:
    explicit FlowPlan(const FlowEffectData& data);

    // The map for a source of this size; nothing when the hold mask cannot be read.
    std::optional<Plane<MapEntry>> buildMap(int width, int height) const;

private:
    using Points = std::vector<GridPosition>;  // fractions of the picture

    struct Track {
        StrokeMaskEngine::Brush brush;  // its radius a fraction of the width
        Points points;
    };

    void FlowEffectAddTrackStrokes(int width, int height, StrokeMaskEngine& engine) const;

    std::vector<Track> tracks_;
    std::vector<Points> anchorLines_;
    std::string maskPath_;
};

}  // namespace tervyn
