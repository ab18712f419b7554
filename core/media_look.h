#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "tervyn/media_blocks.h"

// The values of a media that its filter list is built from.
namespace tervyn {

struct Adjustments {
    int32_t bright = 0;
    int32_t saturation = 0;
    int32_t contrast = 0;
    int32_t vignette = 0;
    int32_t exposure = 0;
    int32_t sharpness = 0;
    int32_t whiteBalance = 0;
    int32_t fade = 0;
    int32_t lightSensation = 0;
    int32_t highlight = 0;
    int32_t graininess = 0;
    int32_t shadow = 0;
    int32_t tint = 0;
};

// The thirteen values of a host's block, truncated; one that is no number counts as 0.
Adjustments adjustmentsFrom(const QZFilterAdjustment& block);

// A block that is either the host's, read again at every filter build, or a copy of our own.
template <typename Block>
class HostBlock {
public:
    void refer(const Block* block) {
        copy_.reset();
        host_ = block;
    }

    void copy(const Block* block) {
        copy_ = block ? std::optional(*block) : std::nullopt;
        host_ = nullptr;
    }

    // Null when there is none.
    const Block* get() const { return copy_ ? &*copy_ : host_; }

private:
    const Block* host_ = nullptr;
    std::optional<Block> copy_;
};

// Tone curves that are either the host's, read again at every filter build, or a copy of our own.
class ToneCurves {
public:
    ToneCurves() = default;
    ToneCurves(const ToneCurves&) = delete;
    ToneCurves& operator=(const ToneCurves&) = delete;

    void refer(const QZRgbCurve* curves) { heads_.refer(curves); }
    void copy(const QZRgbCurve* curves);

    // Null when there are none.
    const QZRgbCurve* get() const { return heads_.get(); }

private:
    HostBlock<QZRgbCurve> heads_;
    std::array<std::vector<QZCurvePoint>, 4> points_;
};

struct Beauty {
    int32_t blur = 0;
    int32_t bright = 0;
    int32_t tone = 0;
    int32_t thinFace = 0;
    int32_t bigEye = 0;
    QZFaceBeauty faceShape{};
};

struct ChromaKey {
    bool enabled = false;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    std::array<int32_t, 3> settings{};  // percent
    int32_t mode = 0;
};

struct AiMatting {
    int32_t enabled = 0;
    int32_t mode = 0;
    std::string config;
};

// Times are microseconds from the media's start.
struct Animation {
    std::string config;  // empty for none
    int64_t start = 0;
    int64_t duration = 0;
};

struct Animations {
    Animation in;
    Animation out;
    Animation combined;
    int64_t cycleDuration = 0;  // of the combined animation
};

// Times are microseconds from the media's start; an end of 0 is the media's end.
struct SpecialEffect {
    std::string config;  // empty for none
    int64_t start = 0;
    int64_t end = 0;
    int32_t wholePicture = 0;
};

// Times are microseconds from the media's start; two zeros are the whole media.
struct MosaicRegion {
    int64_t start = 0;
    int64_t end = 0;
    float strength = 0;
    QZRect rect{};
};

struct DeLogoRegion {
    int64_t start = 0;
    int64_t end = 0;
    QZRect rect{};
};

struct ZoomRegion {
    int64_t time = 0;
    int64_t duration = 0;
    QZRect rect{};
};

// Lists, because the address of a region is its handle.
struct Regions {
    std::list<MosaicRegion> mosaics;
    std::list<DeLogoRegion> deLogos;
    std::list<ZoomRegion> zooms;
};

}  // namespace tervyn
