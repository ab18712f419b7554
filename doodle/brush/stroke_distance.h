#pragma once

#include <optional>

#include "doodle/brush/painting_info.h"

namespace tervyn {

inline constexpr float kNeverMilliseconds = 3.2e11f;

// How far from a dab the next one goes: an ellipse with the radii x and y, in pixels.
struct DabSpacing {
    bool enabled = true;
    float x = 0;
    float y = 0;
    float rotation = 0;  // radians
    bool flipRotation = false;
};

struct DabTiming {
    bool enabled = false;
    float interval = kNeverMilliseconds;
};

// The running state of one stroke, which keeps dab spacing continuous from segment to segment.
class StrokeDistance {
public:
    StrokeDistance() = default;
    // A stroke that sets out from `start` in the direction `angle`.
    StrokeDistance(Vec2 start, float angle);

    // The fraction of the segment at which the next dab falls, or -1 when none does.
    float nextDabPosition(Vec2 start, Vec2 end, float startTime, float endTime);
    // Takes note of a dab. `info` must carry the history that it was painted with.
    void registerDab(const PaintingInfo& info, const DabSpacing& spacing, const DabTiming& timing);

    const StrokeHistory& history() const { return history_; }
    const std::optional<PaintingInfo>& lastInfo() const { return lastInfo_; }

    // Spacing and timing are renewed with every dab, and between dabs after these many milliseconds.
    void setUpdateIntervals(float spacingInterval, float timingInterval);
    bool needsSpacingUpdate() const { return sinceSpacingUpdate_ >= spacingUpdateInterval_; }
    bool needsTimingUpdate() const { return sinceTimingUpdate_ >= timingUpdateInterval_; }
    void updateSpacing(const DabSpacing& spacing);
    void updateTiming(const DabTiming& timing);

private:
    float isotropicPart(Vec2 start, Vec2 end);
    float anisotropicPart(Vec2 start, Vec2 end);
    float timedPart(float duration);
    float dabAt(float fraction);
    void followLockedAngle(float angle);

    Vec2 travelled_;  // since the last dab; even spacing uses x alone
    float waited_ = 0;
    DabSpacing spacing_;
    DabTiming timing_;
    float spacingUpdateInterval_ = kNeverMilliseconds;
    float timingUpdateInterval_ = kNeverMilliseconds;
    float sinceSpacingUpdate_ = 0;
    float sinceTimingUpdate_ = 0;
    StrokeHistory history_;
    bool hasLastDab_ = false;
    std::optional<PaintingInfo> lastInfo_;
};

}  // namespace tervyn
