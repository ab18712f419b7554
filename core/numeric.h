#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace tervyn {

// Rounds toward zero like a cast, but is defined for every value a host may pass: it saturates,
// and a NaN gives 0.
template <std::integral Integer>
Integer truncated(double value) {
    using Limits = std::numeric_limits<Integer>;
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(Limits::max())) {
        return Limits::max();
    }
    return value <= static_cast<double>(Limits::min()) ? Limits::min() : static_cast<Integer>(value);
}

// The longest time, in microseconds, that the records hold: about 9,000 years, and small enough
// for a few such times to be added without overflow.
constexpr int64_t kMaxTime = int64_t{1} << 58;

// A host's time as the records hold it. Hosts pass the largest integer to say "for ever".
constexpr int64_t boundedTime(int64_t time) {
    return time > kMaxTime ? kMaxTime : (time < -kMaxTime ? -kMaxTime : time);
}

// Whether a host's value survives being stored as a float.
inline bool isFiniteFloat(double value) {
    return std::abs(value) <= std::numeric_limits<float>::max();
}

// How long a stretch of a source plays at a speed; a speed that is not above 0 counts as 1.
inline int64_t playedLength(int64_t length, double speed) {
    return boundedTime(speed > 0 ? truncated<int64_t>(static_cast<double>(length) / speed) : length);
}

}  // namespace tervyn
