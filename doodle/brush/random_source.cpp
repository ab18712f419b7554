/*
 * Produces repeatable pseudo-random numbers: both public generators take their bits from draw,
 * which advances the shared state. Equal seeds therefore give equal results only if the calls come
 * in the same order.
 */
#include "doodle/brush/random_source.h"

#include <bit>

namespace tervyn {
namespace {

uint64_t splitMix64(uint64_t& state) {
    uint64_t word = state += 0x9E3779B97F4A7C15;
    word = (word ^ (word >> 30)) * 0xBF58476D1CE4E5B9;
    word = (word ^ (word >> 27)) * 0x94D049BB133111EB;
    return word ^ (word >> 31);
}

}  // namespace

KisRandomSource::KisRandomSource(uint64_t seed) : seed_(seed) {
    // Advances the parameter, not `seed_`, which keeps the original value for seed().
    for (uint64_t& word : state_) word = splitMix64(seed);
}

uint64_t KisRandomSource::draw() {
    auto& [s0, s1, s2, s3] = state_;
    const uint64_t result = std::rotl(s0 + s3, 23) + s0;
    const uint64_t shifted = s1 << 17;
    s2 ^= s0;
    s3 ^= s1;
    s1 ^= s2;
    s0 ^= s3;
    s2 ^= shifted;
    s3 = std::rotl(s3, 45);
    return result;
}

float KisRandomSource::generateNormalized() {
    // The top 53 bits fit a double exactly and stay below 1, but narrowing to float can round up
    // to 1.
    return static_cast<float>(static_cast<double>(draw() >> 11) * 0x1p-53);
}

int32_t KisRandomSource::generateInRange(int32_t minimum, int32_t maximum) {
    if (maximum <= minimum) return minimum;
    // In 64 bits, because the full int32_t range holds 2^32 values.
    const auto count = static_cast<uint64_t>(int64_t{maximum} - minimum + 1);
    // Draws from the incomplete last block of `count` numbers would favour low results.
    const bool blocksAreComplete = UINT64_MAX % count == count - 1;
    uint64_t number = draw();
    while (!blocksAreComplete && number / count >= UINT64_MAX / count) number = draw();
    return static_cast<int32_t>(minimum + static_cast<int64_t>(number % count));
}

}  // namespace tervyn
