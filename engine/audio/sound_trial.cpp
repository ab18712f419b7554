#include "engine/audio/sound_trial.h"

#include <chrono>
#include <cmath>
#include <numbers>

#include "engine/base/filter_graph.h"

namespace tervyn::engine {
namespace {

// Each block is a round trip to the chain's worker, so the tone goes in large ones.
constexpr int kBlockSize = 8192;
// A chain may hold its sound back for a while, as one that trims the start does; one that gives none for this long
// gives none for any sound a host has.
constexpr int64_t kLongestTrial = 600 * kSecond;
// A slow chain would hold the host's thread for as long as it takes on all of that tone; one that has not been judged
// after this much work is taken, as one that gives its sound late is.
constexpr auto kLongestTrialWork = std::chrono::seconds(2);
constexpr double kToneFrequency = 440;
constexpr double kToneLevel = 0.5;

// The tone's phase runs on from block to block only roughly, which no chain's verdict depends on.
FramePtr toneBlock(AudioFormat format) {
    FramePtr frame = newAudioFrame(format, AV_SAMPLE_FMT_FLT, kBlockSize);
    auto* samples = reinterpret_cast<float*>(frame->data[0]);
    for (int index = 0; index < kBlockSize; ++index) {
        const double phase = 2 * std::numbers::pi * kToneFrequency * static_cast<double>(index);
        std::fill_n(samples + index * format.channels, format.channels,
                    static_cast<float>(kToneLevel * std::sin(phase / format.sampleRate)));
    }
    return frame;
}

bool givesSound(FilterGraph& graph) {
    while (const FramePtr frame = graph.pull()) {
        if (frame->nb_samples > 0) return true;
    }
    return false;
}

// "Gives no sound" is ErrorKind::Invalid; a worker that is ended on the tone throws ErrorKind::StepFailed.
void tryOnTone(const std::string& chain, AudioFormat format) {
    FilterGraph graph(chain, format);
    const FramePtr tone = toneBlock(format);
    const int64_t length = format.sampleAt(kLongestTrial);
    const auto workEnds = std::chrono::steady_clock::now() + kLongestTrialWork;
    for (int64_t first = 0; first < length; first += kBlockSize) {
        tone->pts = first;  // The graph takes a reference of its own to the samples.
        graph.push(tone.get());
        if (givesSound(graph) || std::chrono::steady_clock::now() > workEnds) return;
    }
    graph.push(nullptr);
    if (!givesSound(graph)) fail(ErrorKind::Invalid, "filter chain \"" + chain + "\" gives no sound");
}

}  // namespace

void trySoundChain(const std::string& chain, AudioFormat format) {
    try {
        tryOnTone(chain, format);
    } catch (const Failure& failure) {
        if (errorKind(failure.code) == ErrorKind::Invalid) throw;
        fail(ErrorKind::Invalid, "filter chain \"" + chain + "\" fails on a tone");
    }
}

}  // namespace tervyn::engine
