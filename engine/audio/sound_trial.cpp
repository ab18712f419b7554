#include "engine/audio/sound_trial.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include "engine/base/engine_log.h"
#include "engine/base/filter_graph.h"

namespace tervyn::engine {
namespace {

// The first second of the tone goes in blocks of the size that the mix gives a chain (FilteredSamples), since what
// fails on such blocks may not fail on others; and a slow chain still answers one well within the worker's limit for a
// block, so one that does not hangs. Each block is a round trip to the worker, so the rest goes in blocks that grow.
constexpr int kMixBlock = 1024;
constexpr int64_t kMixBlocksFor = kSecond;
constexpr int kLargestBlock = 65536;
// A chain may hold its sound back for a while, as one that trims the start does; one that gives none for this long
// gives none for any sound a host has.
constexpr int64_t kLongestTrial = 600 * kSecond;
// A slow chain would hold the host's thread for as long as it takes on all of that tone; one that has not been judged
// after this much work is taken, as one that gives its sound late is, even in the middle of a block.
constexpr auto kLongestTrialWork = std::chrono::seconds(2);
constexpr int kMostBlocksAfterTheEnd = 256;
constexpr double kToneFrequency = 440;
constexpr double kToneLevel = 0.5;

// The tone's phase runs on from block to block only roughly, which no chain's verdict depends on.
FramePtr toneBlock(AudioFormat format) {
    FramePtr frame = newAudioFrame(format, AV_SAMPLE_FMT_FLT, kLargestBlock);
    auto* samples = reinterpret_cast<float*>(frame->data[0]);
    for (int index = 0; index < kLargestBlock; ++index) {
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

// After its input has ended; a chain that gives sound for ever is left once it has given this many blocks.
bool givesSoundToItsEnd(FilterGraph& graph) {
    bool sounded = false;
    for (int count = 0; count < kMostBlocksAfterTheEnd; ++count) {
        const FramePtr frame = graph.pull();
        if (!frame) break;
        sounded = sounded || frame->nb_samples > 0;
    }
    return sounded;
}

// "Gives no sound" is ErrorKind::Invalid; a worker that is ended on the tone throws ErrorKind::StepFailed.
void tryOnTone(const std::string& chain, AudioFormat format) {
    FilterGraph graph(chain, format);
    const FramePtr tone = toneBlock(format);
    const int64_t length = format.sampleAt(kLongestTrial);
    const int64_t mixBlocksEnd = format.sampleAt(kMixBlocksFor);
    const auto workEnds = std::chrono::steady_clock::now() + kLongestTrialWork;
    try {
        bool sounded = false;
        for (int64_t first = 0; !sounded && first < length; first += tone->nb_samples) {
            tone->nb_samples = first < mixBlocksEnd ? kMixBlock : std::min(2 * tone->nb_samples, kLargestBlock);
            tone->pts = first;  // The graph takes a reference of its own to the samples.
            graph.push(tone.get());
            sounded = givesSound(graph);
            // The chain has answered a block, so it works; from here the budget may end it in the middle of one.
            graph.endWorkAt(workEnds);
            if (std::chrono::steady_clock::now() > workEnds) return;
        }
        // Some chains fail only where their input ends, as those that cut it short may.
        graph.push(nullptr);
        if (!givesSoundToItsEnd(graph) && !sounded) {
            fail(ErrorKind::Invalid, "filter chain \"" + chain + "\" gives no sound");
        }
    } catch (const WorkEnded&) {
        logLine(kEngineLogInfo, "filter chain \"%s\" is too slow to judge on a tone, and is taken\n", chain.c_str());
    }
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
