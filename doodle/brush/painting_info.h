#pragma once

#include <optional>

#include "doodle/brush/random_source.h"
#include "render/base/geometry.h"

namespace tervyn {

// What a stroke had done when a dab was placed.
struct StrokeHistory {
    float strokeLength = 0;  // pixels
    int32_t dabIndex = 0;
    float lastAngle = 0;  // radians
    Vec2 lastPosition;
    float peakPressure = 0;
    std::optional<float> lockedAngle;
};

// One sample of a stroke. Copies share only the random source.
struct PaintingInfo {
    PaintingInfo() = default;
    explicit PaintingInfo(Vec2 at) : position(at) {}

    // The sample at fraction `t` between two others.
    static PaintingInfo mix(Vec2 position, float t, const PaintingInfo& start, const PaintingInfo& end);

    // Radians; 0 when neither an override nor a history says otherwise.
    float drawingAngle() const;
    // Pixels from the dab before; 1 without a history.
    float drawingDistance() const;

    // Seeded from the clock on first use unless the stroke's source was set.
    const IntrusivePtr<KisRandomSource>& randomSource() const;
    void setRandomSource(IntrusivePtr<KisRandomSource> source) { random_ = std::move(source); }

    Vec2 position;  // canvas pixels
    float pressure = 1;
    float xTilt = 0;  // degrees, as are the two below
    float yTilt = 0;
    float rotation = 0;
    float tangentialPressure = 0;
    float perspective = 1;
    float time = 0;   // milliseconds since the stroke began
    float speed = 0;  // pixels a millisecond
    bool hovering = false;
    float viewRotation = 0;  // degrees in [0, 360)
    bool viewMirroredX = false;
    bool viewMirroredY = false;
    std::optional<float> angleOverride;
    std::optional<StrokeHistory> strokeHistory;
    int32_t detailLevel = 0;

private:
    mutable IntrusivePtr<KisRandomSource> random_;
};

// The direction from the dab before, or that dab's own when both lie on one spot. Needs a history.
float drawingAngleSafe(const PaintingInfo& info);

// The factor from pixels at a level of detail to canvas pixels.
float detailScale(int32_t detailLevel);

}  // namespace tervyn
