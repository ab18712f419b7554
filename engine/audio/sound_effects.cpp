/*
 * Turns a sound's settings into the text of one FFmpeg filter chain. filterChainOf() joins the
 * parts in a fixed order, and a part that is switched off gives an empty text and leaves no trace.
 * Numbers are written as integers, exponents or fractions, so no part that is built here needs a
 * decimal point.
 */
#include "engine/audio/sound_effects.h"

#include <cmath>

#include "platform/text.h"

namespace tervyn::engine {
namespace {

// The sound's effect number is the index into kEffects, so the order of the rows must follow the
// effect values.
struct Effect {
    int pitchPercent;
    std::string_view chain;
};

// No decimal points in these texts: FFmpeg would read them in the host's locale.
constexpr Effect kEffects[kLastAudioEffect + 1] = {
    {100, ""},                                                                 // none
    {80, ""},                                                                  // deep
    {130, ""},                                                                 // high
    {60, "aecho=8e-1:9e-1:40:3e-1"},                                           // monster
    {170, ""},                                                                 // cartoon
    {100, "tremolo=f=60:d=9e-1,aecho=8e-1:9e-1:8:6e-1"},                       // robot
    {100, "aecho=8e-1:9e-1:300|600:5e-1|25e-2"},                               // echo
    {100, "aecho=8e-1:9e-1:23|38|59:4e-1|3e-1|2e-1"},                          // room
    {100, "aecho=8e-1:8e-1:61|107|173|251|347:45e-2|35e-2|27e-2|2e-1|13e-2"},  // hall
    {100, "highpass=f=400,highpass=f=400,lowpass=f=1900"},                     // telephone
    {100, "chorus=7e-1:9e-1:50|60:4e-1|32e-2:25e-2|4e-1:2|13e-1"},             // chorus
    {100, "vibrato=f=6:d=7e-1"},                                               // vibrato
    {100, "lowpass=f=400,tremolo=f=3:d=4e-1"},                                 // underwater
};

struct NoiseLevel {
    int reductionDb;
    int floorDb;
};
constexpr NoiseLevel kNoiseLevels[kHighestNoiseLevel] = {{6, -50}, {12, -44}, {20, -38}, {30, -32}};

// Band 17 is 1000 Hz and ten bands make a decade, so band 7 is 100 Hz and band 27 is 10000 Hz.
constexpr int kBandOf1000Hz = 17;
constexpr double kBandsPerDecade = 10;
constexpr float kMaxGainDb = 30;

void append(std::string& chain, std::string_view filter) {
    if (!chain.empty() && !filter.empty()) chain += ',';
    chain += filter;
}

std::string equaliser(const SoundChain& sound, int sampleRate) {
    std::string chain;
    for (int band = 0; band < QZ_EQ_BAND_COUNT; ++band) {
        const double standard = 1000 * std::pow(10, (band - kBandOf1000Hz) / kBandsPerDecade);
        const double frequency = sound.eqFrequencies[band] >= 1 ? sound.eqFrequencies[band] : standard;
        // Gains go in hundredths of a decibel: 3.456 dB becomes 346 and is written as 346e-2. One
        // that rounds to zero adds no filter, nor does a band at or above half the sample rate,
        // which the sound cannot hold.
        const long centiDb = std::lround(std::clamp(sound.eqGains[band], -kMaxGainDb, kMaxGainDb) * 100);
        if (centiDb == 0 || frequency >= sampleRate / 2.0) continue;
        append(chain, formatText("equalizer=f=%ld:t=o:w=333e-3:g=%lde-2", std::lround(frequency), centiDb));
    }
    return chain;
}

// Plays faster or slower, then puts the length right again.
std::string pitchShift(int percent, int sampleRate) {
    if (percent == 100) return {};
    // For 130 percent at 48000 Hz this is 62400: the samples play 1.3 times as fast and higher,
    // and atempo=48000/62400 slows them down again. atempo goes no lower than 0.5, so a percentage
    // above 200 would not work.
    const int shiftedRate = sampleRate * percent / 100;
    return formatText("asetrate=%d,aresample=%d,atempo=%d/%d", shiftedRate, sampleRate, sampleRate, shiftedRate);
}

}  // namespace

std::string filterChainOf(const SoundChain& sound, int sampleRate) {
    std::string chain;
    if (sound.noiseLevel > 0) {
        // Levels count from 1, so level 2 is the row {12, -44}; a level above kHighestNoiseLevel
        // would read past the table.
        const NoiseLevel& level = kNoiseLevels[sound.noiseLevel - 1];
        append(chain, formatText("afftdn=nr=%d:nf=%d", level.reductionDb, level.floorDb));
    }
    append(chain, equaliser(sound, sampleRate));
    append(chain, pitchShift(kEffects[sound.effect].pitchPercent, sampleRate));
    append(chain, kEffects[sound.effect].chain);
    // The host's text comes last, so leaving it out changes nothing in the filters before it.
    append(chain, sound.filterText);
    return chain;
}

}  // namespace tervyn::engine
