#include "engine/audio/mixer.h"

#include <cmath>

#include "engine/base/failure.h"

namespace tervyn::engine {
namespace {

float ramp(int64_t distance, int64_t length) {
    return distance < length ? static_cast<float>(distance) / static_cast<float>(length) : 1;
}

}  // namespace

std::span<const float> Mixer::mix(int64_t position, int64_t count) {
    sum_.assign(count * format_.channels, 0);
    const std::vector<Sound> sounds = soundsBetween(position, position + count);
    std::erase_if(players_, [&](const auto& entry) { return !std::ranges::count(sounds, entry.first, &Sound::id); });
    for (const Sound& sound : sounds) add(sound, position, position + count);
    for (float& sample : sum_) sample = std::isnan(sample) ? 0 : std::clamp(sample, -1.0f, 1.0f);
    spares_.age();
    return sum_;
}

std::vector<Sound> Mixer::soundsBetween(int64_t first, int64_t end) {
    const TimeRange wanted{format_.timeOf(first - 1), format_.timeOf(end + 1)};
    std::vector<Sound> sounds;
    const auto timeline = slide_.timeline.lock();
    for (const auto& [id, sound] : timeline->sounds) {
        const TimeRange heard = sound.heard();
        if (heard.start < wanted.end && heard.end > wanted.start) sounds.push_back(sound);
    }
    return sounds;
}

void Mixer::add(const Sound& sound, int64_t first, int64_t end) {
    const int64_t soundStart = format_.sampleAt(sound.heard().start);
    const int64_t soundEnd = format_.sampleAt(sound.heard().end);
    const int64_t from = std::max(first, soundStart);
    const int64_t to = std::min(end, soundEnd);
    if (from >= to) return;
    voice_.resize((to - from) * format_.channels);
    play(sound, from - soundStart, voice_, to == soundEnd);

    const int64_t fadeIn = format_.sampleAt(sound.fadeIn);
    const int64_t fadeOut = format_.sampleAt(sound.fadeOut);
    auto input = voice_.begin();
    auto output = sum_.begin() + (from - first) * format_.channels;
    for (int64_t at = from; at < to; ++at) {
        const float gain = sound.volume * ramp(at - soundStart, fadeIn) * ramp(soundEnd - at, fadeOut);
        for (int channel = 0; channel < format_.channels; ++channel) *output++ += gain * *input++;
    }
}

void Mixer::play(const Sound& sound, int64_t position, std::span<float> samples, bool last) {
    Player& player = players_[sound.id];
    if (player.chain != sound.chain || player.position != position) player = {.chain = sound.chain};
    player.position = position + std::ssize(samples) / format_.channels;
    try {
        const auto read = [&] {
            if (!player.source) player.source = openSound(sound.chain, format_, position, stop_, spares_);
            player.source->read(samples);
            if (!last) return;
            // The next cut of a take may go on with the file's reader.
            if (std::unique_ptr<AudioReader> reader = player.source->giveUpReader()) {
                spares_.keep(std::move(reader));
                player.source.reset();
            }
        };
        if (!player.failed) slide_.reading(sound.chain.path, read, stop_);
    } catch (const Failure& failure) {
        if (onFailure_ == OnFailure::Throw || stop_.stop_requested()) throw;
        player.failed = true;
        setLastError(failure.code);
        slide_.post(QZ_MESSAGE_MEDIA_FAILED, failure.code);
    }
    if (player.failed) std::ranges::fill(samples, 0.0f);
}

}  // namespace tervyn::engine
