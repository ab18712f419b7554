#pragma once

#include "effects/retouch/erasure_level.h"

namespace tervyn {

// Fills a hole in a picture from its surroundings: a mirrored band inside the rim, then a coarse fill of grown
// regions, then matching patches. Alpha is left alone.
class ErasureContext {
public:
    // The picture is changed in place and must outlive this.
    explicit ErasureContext(Image& picture);

    // The map has the picture's size; every value but 0 marks a pixel of the hole. Call it once.
    void run(const Plane<uint8_t>& holeMap);

private:
    struct BandPixel {
        GridPoint at;
        GridPoint mirror;  // the rim pixel that it is reflected through
        int weight;        // of its colour in the result; 0 on the rim itself
        erasure::Color smoothed{};
    };

    void markHoleAndRim(const Plane<uint8_t>& holeMap);
    void mirrorIntoBand();
    void smoothBand();
    void fillCoarsely();
    void featherBand();

    erasure::Canvas canvas_;
    erasure::Random random_;
    int coarseFactor_;
    int fineFactor_;
    int bandDepth_;
    std::vector<BandPixel> band_;
};

}  // namespace tervyn
