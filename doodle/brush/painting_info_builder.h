#pragma once

#include "doodle/brush/painting_info.h"
#include "doodle/brush/speed_estimator.h"

namespace tervyn {

struct RawPoint {
    float x = 0;
    float y = 0;
    float xTilt = 0;
    float yTilt = 0;
    float pressure = 1;
    float tangentialPressure = 0;
    float rotation = 0;
};

// Turns the raw points of one stroke after another into PaintingInfo records.
class PaintingInfoBuilder {
public:
    virtual ~PaintingInfoBuilder() = default;

    // Starts a new stroke.
    void reset();
    // Without it every record has full pressure.
    void setUsePressure(bool use) { usePressure_ = use; }
    int32_t elapsedMilliseconds() const { return speed_.elapsedMilliseconds(); }

    // All records of a stroke share one random source. It is seeded by the first point, and the speed
    // is worked out from the points' `milliseconds` since the stroke began, so a stroke looks the same
    // each time it is replayed, however long painting it takes.
    PaintingInfo createPaintingInfo(const RawPoint& point, int32_t milliseconds);

protected:
    virtual float viewRotation() const { return 0; }
    virtual bool viewMirroredX() const { return false; }
    virtual bool viewMirroredY() const { return false; }

private:
    SpeedEstimator speed_;
    IntrusivePtr<KisRandomSource> random_;
    bool usePressure_ = false;
};

}  // namespace tervyn
