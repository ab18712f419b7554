// A classical cut-out. It learns the background's colours from the border and the subject's from the centre, so it
// suits a subject in the middle of a plain or calm background. It has no modes and no configuration.
#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>
#include <vector>

#include "modules/matting/field.h"
#include "platform/pixel_size.h"
#include "tervyn_base/modules.h"

namespace {

using tervyn::matting::Field;

constexpr int kLevelBits = 4;  // of each channel, in the colour models
constexpr int kLevels = 1 << kLevelBits;
constexpr int kBins = kLevels * kLevels * kLevels;
constexpr int kLongestSampleSide = 160;
constexpr float kBorderWidth = 0.06f;
constexpr float kCentreRadius = 0.22f;
constexpr int kRefinements = 3;
constexpr float kSpeckShare = 0.06f;  // of the subject's area
constexpr int kWidestCrack = 8;       // in samples

int binOf(const uint8_t* pixel) {
    constexpr int kShift = 8 - kLevelBits;
    return ((pixel[0] >> kShift) * kLevels + (pixel[1] >> kShift)) * kLevels + (pixel[2] >> kShift);
}

// How common each colour is among the weighted samples. A little spills into the colours next to it.
std::vector<float> colorModel(const std::vector<int>& bins, const Field& weights) {
    constexpr float kSpill = 0.25f;
    std::vector<float> model(kBins);
    float total = 1;
    for (size_t i = 0; i < bins.size(); ++i) {
        model[bins[i]] += weights.values[i];
        total += weights.values[i];
    }
    for (const int step : {1, kLevels, kLevels * kLevels}) {
        const std::vector<float> before = model;
        for (int bin = 0; bin < kBins; ++bin) {
            const int level = bin / step % kLevels;
            if (level > 0) model[bin] += kSpill * before[bin - step];
            if (level < kLevels - 1) model[bin] += kSpill * before[bin + step];
        }
    }
    for (float& share : model) share /= total;
    return model;
}

// For each colour, the probability that it is the subject's. A colour that neither model knows is undecided.
std::vector<float> subjectOdds(const std::vector<int>& bins, const Field& subject, const Field& background) {
    constexpr float kUnknown = 1e-5f;
    constexpr float kBackgroundTrust = 2;  // the centre often holds some background, the border rarely the subject
    std::vector<float> odds = colorModel(bins, subject);
    const std::vector<float> other = colorModel(bins, background);
    for (int bin = 0; bin < kBins; ++bin) {
        odds[bin] = (odds[bin] + kUnknown) / (odds[bin] + kBackgroundTrust * other[bin] + 2 * kUnknown);
    }
    return odds;
}

float hardened(float probability) {
    constexpr float kSteepness = 2.5f;
    const float t = std::clamp(0.5f + (probability - 0.5f) * kSteepness, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The samples that are connected with `start` and have its value. They get marked as seen.
std::vector<int> areaAround(int start, const Field& subject, std::vector<bool>& seen) {
    std::vector<int> area{start};
    seen[start] = true;
    for (size_t i = 0; i < area.size(); ++i) {
        for (const auto& [stepX, stepY] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int next = subject.indexOf(area[i] % subject.width + stepX, area[i] / subject.width + stepY);
            if (seen[next] || subject.values[next] != subject.values[start]) continue;
            seen[next] = true;
            area.push_back(next);
        }
    }
    return area;
}

// Fills the small holes and removes the small islands in a field of ones and zeros.
Field withoutSpecks(const Field& subject) {
    const float mass = std::reduce(subject.values.begin(), subject.values.end());
    const float largestSpeck = kSpeckShare * std::min(mass, subject.values.size() - mass);
    Field cleaned = subject;
    std::vector<bool> seen(subject.values.size());
    for (int start = 0; start < std::ssize(seen); ++start) {
        if (seen[start]) continue;
        const std::vector<int> area = areaAround(start, subject, seen);
        if (area.size() > largestSpeck) continue;
        for (const int index : area) cleaned.values[index] = 1 - subject.values[start];
    }
    return cleaned;
}

// Eyes, a mouth or a strap often have a colour of the background, so colours alone would leave them out.
Field solid(const Field& likelihood) {
    const Field subject = likelihood.mapped([&](int x, int y) { return likelihood.at(x, y) > 0.5f; });
    return withoutSpecks(withoutSpecks(subject).grown(kWidestCrack / 2).shrunk(kWidestCrack / 2));
}

class Matting {
public:
    void cutOut(uint8_t* pixels, int width, int height) {
        const int step = (std::max(width, height) + kLongestSampleSide - 1) / kLongestSampleSide;
        const Field region = findSubject(pixels, width, height, step);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x, pixels += tervyn::kBytesPerPixel) {
                const float inside = region.sample(static_cast<float>(x) / step, static_cast<float>(y) / step);
                // Near the region's edge each pixel's own colour has a say, which keeps the outline fine.
                const float edge = 2 * inside * (1 - inside);
                pixels[3] =
                    static_cast<uint8_t>(pixels[3] * hardened(std::lerp(inside, odds_[binOf(pixels)], edge)) + 0.5f);
            }
        }
    }

private:
    Field findSubject(const uint8_t* pixels, int width, int height, int step) {
        const Field grid{(width + step - 1) / step, (height + step - 1) / step};
        bins_.clear();
        for (size_t i = 0; i < grid.values.size(); ++i) {
            bins_.push_back(binOf(pixels + (i / grid.width * width + i % grid.width) * step * tervyn::kBytesPerPixel));
        }
        const auto offCentre = [](int index, int count) { return std::abs((index + 0.5f) / count - 0.5f); };
        // People stand on the bottom edge, so only its corners count as border.
        const Field border = grid.mapped([&](int x, int y) {
            return offCentre(x, grid.width) > 0.5f - kBorderWidth || y < kBorderWidth * grid.height;
        });
        Field subject = grid.mapped([&](int x, int y) {
            return std::hypot(offCentre(x, grid.width), offCentre(y, grid.height)) < kCentreRadius;
        });
        Field background = border;
        for (int round = 0; round < kRefinements; ++round) {
            odds_ = subjectOdds(bins_, subject, background);
            const Field likely = grid.mapped([&](int x, int y) { return odds_[bins_[y * grid.width + x]]; }).blurred();
            subject = grid.mapped([&](int x, int y) { return hardened(likely.at(x, y)) * (1 - border.at(x, y)); });
            background = grid.mapped([&](int x, int y) { return 1 - subject.at(x, y); });
        }
        return solid(subject).blurred();
    }

    std::vector<int> bins_;
    std::vector<float> odds_;
};

}  // namespace

void* apiCreateMtora(int32_t /*mode*/, const char* /*configuration*/) {
    return new (std::nothrow) Matting;
}

int32_t apiMtora(void* instance, uint8_t* pixels, int32_t width, int32_t height) try {
    if (!instance || !pixels || width < 1 || height < 1) return 0;
    static_cast<Matting*>(instance)->cutOut(pixels, width, height);
    return 1;
} catch (const std::bad_alloc&) {
    return 0;
}

void apiCloseMtora(void* instance) {
    delete static_cast<Matting*>(instance);
}
