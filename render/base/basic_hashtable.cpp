/*
 * Chooses bucket counts and probe steps for an open-addressing table. The requested capacity
 * becomes a prime bucket count, and that in turn gives the limit on filled buckets at which the
 * table rehashes.
 */
#include "render/base/basic_hashtable.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace tervyn::fiterfw_base {
namespace {

constexpr int kHashBits = 30;
constexpr int kStepRotation = 7;

constexpr size_t kPrimes[] = {5,         11,        23,        47,        97,        197,      397,      797,
                              1597,      3203,      6421,      12853,     25717,     51437,    102877,   205759,
                              411527,    823117,    1646237,   3292489,   6584983,   13169977, 26339969, 52679969,
                              105359939, 210719881, 421439783, 842879579, 1685759167};

size_t bucketCountFor(size_t minimumCapacity, float loadFactor) {
    // With a load factor of 0.75, a capacity of 8 needs ceil(10.67) + 1 = 12 buckets and gets 23.
    const auto needed = static_cast<size_t>(std::ceil(static_cast<float>(minimumCapacity) / loadFactor) + 1);
    const auto* prime = std::ranges::lower_bound(kPrimes, needed);
    if (prime == std::end(kPrimes)) throw std::length_error("hash table too large");
    return *prime;
}

}  // namespace

// Counting one bucket less keeps one unfilled even at a load factor of 1, so probes end. 23
// buckets give ceil(22 x 0.75) = 17.
BasicHashtableImpl::BasicHashtableImpl(size_t minimumCapacity, float loadFactor)
    : loadFactor_(loadFactor),
      bucketCount_(bucketCountFor(minimumCapacity, loadFactor)),
      capacity_(static_cast<size_t>(std::ceil(static_cast<double>(bucketCount_ - 1) * loadFactor))) {}

uint32_t BasicHashtableImpl::trimHash(uint32_t hash) {
    return (hash & ((1u << kHashBits) - 1)) ^ (hash >> kHashBits);
}

size_t BasicHashtableImpl::nextIndex(size_t index, uint32_t trimmedHash) const {
    // Lies between 1 and bucketCount_ - 1, so a probe never stays where it is.
    const size_t step = std::rotr(trimmedHash, kStepRotation) % (bucketCount_ - 1) + 1;
    return (index + step) % bucketCount_;
}

}  // namespace tervyn::fiterfw_base
