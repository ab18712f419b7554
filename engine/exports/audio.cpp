/*
 * Adds sounds to a slide's timeline, changes them and removes them, for callers that hold opaque
 * handles. A sound is stored under its id and its handle is made from that id, so later calls look
 * the sound up in the timeline again. Setters mostly go through changeSound(), while calls that
 * decode, try or push something do that work outside the timeline's lock.
 */
#include "tervyn_base/audio.h"

#include <cmath>

#include "engine/audio/sound_effects.h"
#include "engine/audio/sound_trial.h"
#include "engine/exports/slide_handle.h"
#include "engine/model/feeds.h"

namespace tervyn {

using namespace engine;

namespace {

constexpr double kMaxVolume = 1000;

// The handle stands for the id, not for an address, so it does not depend on where the sound is
// stored.
SlideAudio* add(Slide& slide, const Sound& sound) {
    slide.state->timeline.lock()->sounds.emplace(sound.id, sound);
    return handleOf<SlideAudio>(sound.id);
}

// The change runs with the timeline at hand. Setters check their values before they assign, so a
// refused value leaves the sound as it was.
template <class Change>
int32_t changeSound(Slide* slide, SlideAudio* audio, Change&& change) {
    return withTimeline(slide, [&](Timeline& timeline) { change(timeline.sound(idOf(audio))); });
}

// The caller's array must hold QZ_EQ_BAND_COUNT values, since its length cannot be checked. Null,
// infinities and NaN are refused.
std::array<float, QZ_EQ_BAND_COUNT> bandsOf(const float* values) {
    require(values);
    std::array<float, QZ_EQ_BAND_COUNT> bands;
    std::copy_n(values, bands.size(), bands.begin());
    require(std::ranges::all_of(bands, [](float value) { return std::isfinite(value); }));
    return bands;
}

}  // namespace

SlideAudio* apiAddAudioMedia2(Slide* slide, const char* path, int64_t start, int64_t end, int32_t) {
    return withSlide(slide, [&](Slide& owner) {
        // The file is described before add() locks the timeline.
        const VideoDescription description = owner.state->describe(checkedPath(path));
        return add(owner, {.chain = {.path = path, .timing = {.duration = description.duration}},
                           .silent = !description.hasAudio,
                           .range = TimeRange::clamped(start, end)});
    });
}

SlideAudio* apiAddAudioStream(Slide* slide) {
    // The sound has a feed in place of a path, and apiPushAudioStreamData() fills it.
    return withSlide(slide,
                     [](Slide& owner) { return add(owner, {.chain = {.feed = std::make_shared<SampleFeed>()}}); });
}

int32_t apiPushAudioStreamData(Slide* slide, SlideAudio* audio, int32_t channels, int32_t sampleRate, int32_t format,
                               const uint8_t* data, int32_t size) {
    return withSlide(slide, [&](Slide& owner) {
        // The lock lasts for this statement only. The shared pointer keeps the feed alive during
        // the push, even if the sound is removed meanwhile.
        const std::shared_ptr<SampleFeed> feed = owner.state->timeline.lock()->sound(idOf(audio)).chain.feed;
        // A sound that was added from a file has no feed and takes no samples.
        require(feed != nullptr);
        feed->push({channels, sampleRate}, format, data, size);
    });
}

int32_t apiClearAudioMedia(Slide* slide, SlideAudio* audio) {
    // Nothing erased means that the handle names no sound of this slide, as when it is cleared
    // twice.
    return withTimeline(slide, [&](Timeline& timeline) { require(timeline.sounds.erase(idOf(audio)) > 0); });
}

int32_t apiUpdateAudioTimeline(Slide* slide, SlideAudio* audio, int64_t start, int64_t end) {
    return changeSound(slide, audio, [&](Sound& sound) { sound.range = TimeRange::clamped(start, end); });
}

int32_t apiSetAudioMediaCutTime(Slide* slide, SlideAudio* audio, int64_t start, int64_t end) {
    // The cut belongs to the chain's timing and leaves the sound's range on the timeline alone.
    return changeSound(slide, audio, [&](Sound& sound) { sound.chain.timing.setCut(start, end); });
}

int32_t apiSetAudioMediaRepeat(Slide* slide, SlideAudio* audio, int32_t repeat, int64_t) {
    return changeSound(slide, audio, [&](Sound& sound) { sound.chain.timing.repeat = repeat != 0; });
}

int32_t apiSetAudioMediaPlaySpeed(Slide* slide, SlideAudio* audio, double speed) {
    return changeSound(slide, audio, [&](Sound& sound) {
        // 0 stands for normal speed and is stored as 1; other values must pass isValidSpeed().
        require(speed == 0 || isValidSpeed(speed));
        sound.chain.timing.speed = speed == 0 ? 1 : speed;
    });
}

int32_t apiSetAudioMediaCurveRate(Slide* slide, SlideAudio* audio, const SpeedCurvePoint* points, int32_t count) {
    return changeSound(slide, audio, [&](Sound& sound) { sound.chain.timing.curve = SpeedCurve::make(points, count); });
}

int32_t apiSetAudioMediaVolFactor(Slide* slide, SlideAudio* audio, double factor) {
    return changeSound(slide, audio, [&](Sound& sound) {
        // NaN fails both comparisons, so it is refused along with negative factors and those above
        // 1000.
        require(factor >= 0 && factor <= kMaxVolume);
        sound.volume = static_cast<float>(factor);
    });
}

int32_t apiSetAudioMediaFadeTime(Slide* slide, SlideAudio* audio, int64_t fadeIn, int64_t fadeOut) {
    return changeSound(slide, audio, [&](Sound& sound) {
        sound.fadeIn = clampTime(fadeIn);
        sound.fadeOut = clampTime(fadeOut);
    });
}

int32_t apiSetAudioMediaFilter(Slide* slide, SlideAudio* audio, int32_t effect) {
    return changeSound(slide, audio, [&](Sound& sound) {
        // Both ends are allowed, so kLastAudioEffect is itself a valid effect.
        require(effect >= 0 && effect <= kLastAudioEffect);
        sound.chain.effect = effect;
    });
}

int32_t apiSetAudioMediaNsLevel(Slide* slide, SlideAudio* audio, int32_t level) {
    return changeSound(slide, audio, [&](Sound& sound) {
        require(level >= 0 && level <= kHighestNoiseLevel);
        sound.chain.noiseLevel = level;
    });
}

int32_t apiSetAudioEq(Slide* slide, SlideAudio* audio, const float* frequencies, const float* gains) {
    return changeSound(slide, audio, [&](Sound& sound) {
        // Both arrays are built and checked before either is assigned, so a bad gain cannot leave
        // new frequencies beside old gains.
        std::tie(sound.chain.eqFrequencies, sound.chain.eqGains) = std::pair(bandsOf(frequencies), bandsOf(gains));
    });
}

int32_t apiSetAudioMediaFFmpegFilter(Slide* slide, SlideAudio* audio, const char* text) {
    return withSlide(slide, [&](Slide& owner) {
        const std::string chain = textOrEmpty(text);
        // Trying the chain refuses a wrong one now, rather than in the middle of an export.
        if (!chain.empty()) trySoundChain(chain, owner.state->audioFormat.copy());
        // The timeline is locked only now, after the trial, which works on a copy of the audio
        // format. An empty text skips the trial and clears the filter.
        owner.state->timeline.lock()->sound(idOf(audio)).chain.filterText = chain;
    });
}

int32_t apiCheckAudioFFmpegFilter(Slide* slide, const char* text) {
    // Unlike the setters this works without a slide, and then tries the chain with a default
    // format. No sound is changed.
    return guarded([&] {
        const std::string chain = textOrEmpty(text);
        if (!chain.empty()) trySoundChain(chain, slide ? slide->state->audioFormat.copy() : AudioFormat{});
    });
}

}  // namespace tervyn
