#pragma once

#include <array>
#include <cstdint>

#include "doodle/brush/shared.h"

namespace tervyn {

// A xoshiro256++ generator, seeded through SplitMix64.
class KisRandomSource : public KisShared {
public:
    explicit KisRandomSource(uint64_t seed);

    uint64_t seed() const { return seed_; }
    // In [0, 1].
    float generateNormalized();
    // Uniform over [minimum, maximum].
    int32_t generateInRange(int32_t minimum, int32_t maximum);

private:
    uint64_t draw();

    uint64_t seed_;
    std::array<uint64_t, 4> state_{};
};

}  // namespace tervyn
