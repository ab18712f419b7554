/*
 * Fills a hole in a picture from its surroundings, first coarsely and then with patches. A band
 * just inside the hole's edge is filled with mirrored surroundings beforehand; it gives the coarse
 * fill something to start from, and its smoothed colours are blended over the final result to hide
 * the seam. The steps share the canvas's marks and `band_`, and each needs what the one before has
 * left there, so their order is fixed.
 */
#include "effects/retouch/erasure.h"

#include <algorithm>

namespace tervyn {

using namespace erasure;

namespace {

constexpr GridPoint kFourNeighbours[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
constexpr int kCoarseCells = 1024;
constexpr int kLargestCoarseFactor = 8;
constexpr int kFineCells = 256;
constexpr int kLargestFineFactor = 16;

// The factor that gives about `cells` cells along the longer side.
int blockFactor(const Image& picture, int cells, int largest) {
    // Rounds to the nearest factor: a side of 3000 with 1024 cells gives 3. A side of 400 would
    // give 0, which the clamp raises to 1.
    return std::clamp((std::max(picture.width, picture.height) + cells / 2) / cells, 1, largest);
}

int fineFactorOf(const Image& picture) {
    const bool small = std::max(picture.width, picture.height) < kCoarseCells;
    // Small pictures get half the cells, so that their blocks do not become tiny: a side of 800
    // gives 6 rather than 3.
    return blockFactor(picture, small ? kFineCells / 2 : kFineCells, kLargestFineFactor);
}

}  // namespace

// `bandDepth_` is computed from `fineFactor_`, so the class must declare `fineFactor_` first:
// members are initialised in the order of declaration.
ErasureContext::ErasureContext(Image& picture)
    : canvas_{picture, {picture.width, picture.height}},
      coarseFactor_(blockFactor(picture, kCoarseCells, kLargestCoarseFactor)),
      fineFactor_(fineFactorOf(picture)),
      bandDepth_(std::min(2 * fineFactor_, kLargestCount)) {}

void ErasureContext::run(const Plane<uint8_t>& holeMap) {
    markHoleAndRim(holeMap);
    mirrorIntoBand();
    smoothBand();
    fillCoarsely();
    Level fine(canvas_, fineFactor_);
    fillWithPatches(fine, canvas_, random_);
    featherBand();
}

void ErasureContext::markHoleAndRim(const Plane<uint8_t>& holeMap) {
    Plane<Marks>& marks = canvas_.marks;
    forEachPoint(marks.width, marks.height, [&](GridPoint pixel) {
        if (holeMap[pixel] == 0) return;
        marks[pixel].hole = true;
        for (const GridPoint offset : kEightNeighbours) {
            const GridPoint next = pixel + offset;
            // Asks the map, because the marks of hole pixels further on are not set yet. The rim
            // test keeps a pixel from entering the band twice.
            if (!marks.contains(next) || holeMap[next] != 0 || marks[next].rim) continue;
            marks[next].rim = true;
            marks[next].count = bandDepth_;
            band_.push_back({next, next, 0});
        }
    });
}

void ErasureContext::mirrorIntoBand() {
    Plane<Marks>& marks = canvas_.marks;
    // Works inwards layer by layer while the list grows. With a band depth of 8, the rim counts 8
    // and the layers inside it 7 down to 1. The entry is copied because push_back may move the
    // list.
    for (size_t i = 0; i < band_.size(); ++i) {
        const BandPixel from = band_[i];
        const uint8_t depth = marks[from.at].count - 1;
        if (depth == 0) continue;
        for (const GridPoint offset : kFourNeighbours) {
            const GridPoint next = from.at + offset;
            if (!marks.contains(next) || !marks[next].hole) continue;
            // Reflects across the rim pixel: with the rim at x = 10, the pixel at 12 takes its
            // colour from 8.
            const GridPoint image = from.mirror + (from.mirror - next);
            const bool known = marks.contains(image) && !marks[image].hole;
            std::ranges::copy(canvas_.color(known ? image : from.at), canvas_.color(next).begin());
            // This also clears `hole`, so no other neighbour takes the pixel again.
            marks[next] = {.filled = true, .count = depth};
            band_.push_back({next, from.mirror, depth});
        }
    }
}

void ErasureContext::smoothBand() {
    for (BandPixel& pixel : band_) {
        // The result is kept apart from the canvas, so that neighbours still read unsmoothed
        // colours. Pixels close to the border keep their own.
        std::ranges::copy(canvas_.color(pixel.at), pixel.smoothed.begin());
        if (!canvas_.marks.contains(pixel.at - GridPoint{1, 1}) || !canvas_.marks.contains(pixel.at + GridPoint{2, 2}))
            continue;
        for (int c = 0; c < kChannels; ++c) {
            int around = 0;
            for (const GridPoint offset : kEightNeighbours) {
                // What is being erased must not leak into the band.
                const GridPoint next = pixel.at + offset;
                around += canvas_.color(canvas_.marks[next].hole ? pixel.at : next)[c];
            }
            pixel.smoothed[c] =
                static_cast<uint8_t>(pixel.smoothed[c] / 2 + around / (2 * std::ssize(kEightNeighbours)));
        }
    }
}

void ErasureContext::fillCoarsely() {
    Level coarse(canvas_, coarseFactor_);
    growRegions(coarse, random_);
    for (const BandPixel& pixel : band_) {
        Marks& marks = canvas_.marks[pixel.at];
        // Except for the rim, the band becomes a hole again, so that the upsampling replaces the
        // mirrored colours, which were only a start for the growth.
        marks.hole = !marks.rim;
        marks.filled = false;
    }
    upsampleIntoHoles(coarse, canvas_);
}

void ErasureContext::featherBand() {
    for (const BandPixel& pixel : band_) {
        const auto color = canvas_.color(pixel.at);
        for (int c = 0; c < kChannels; ++c) {
            // With a band depth of 8, a result of 40 and a smoothed 120 give 110 at weight 7, next
            // to the rim, and 50 at weight 1, the innermost layer. The rim has weight 0 and keeps
            // its colour.
            color[c] = static_cast<uint8_t>(
                ((bandDepth_ - pixel.weight) * color[c] + pixel.weight * pixel.smoothed[c]) / bandDepth_);
        }
    }
}

}  // namespace tervyn
