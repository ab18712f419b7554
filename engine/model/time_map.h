// From the time that a source has played to the time in its file. Picture and sound share it.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/base/units.h"
#include "tervyn_base/speed.h"
#include "tervyn_base/timeline.h"

namespace tervyn::engine {

class SpeedCurve {
public:
    // Null for fewer than two points; throws for points that make no sense.
    static std::shared_ptr<const SpeedCurve> make(const SpeedCurvePoint* points, int32_t count);

    int64_t playedLength() const { return steps_.back().played; }
    int64_t sourceOffset(int64_t played) const;

private:
    struct Step {
        int64_t source;
        int64_t played;
    };
    std::vector<Step> steps_;
};

struct TimeMap {
    int64_t duration = 0;  // of the file
    int64_t cutStart = 0;
    int64_t cutEnd = 0;  // 0: the file's end
    double speed = 1;
    std::shared_ptr<const SpeedCurve> curve;
    bool repeat = false;

    void setCut(int64_t start, int64_t end);

    // Of one pass through the cut: in the file, and as played.
    int64_t sourceLength() const;
    int64_t playedLength() const;
    bool changesSpeed() const { return curve || speed != 1; }

    // How much of the file has gone by, counting every pass.
    int64_t unrolled(int64_t played) const;
    // The time in the file; it stays just inside the cut once the source has played out.
    int64_t sourceTime(int64_t played) const;

    bool operator==(const TimeMap&) const = default;

private:
    int64_t offsetInPass(int64_t played) const;
};

}  // namespace tervyn::engine
