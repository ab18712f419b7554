#include "engine/audio/sound_trial.h"

#include <cmath>
#include <numbers>

#include "engine/base/filter_graph.h"

namespace tervyn::engine {
namespace {

constexpr int kBlockSize = 1024;
constexpr int64_t kTrialLength = kSecond;
constexpr double kToneFrequency = 440;
constexpr double kToneLevel = 0.5;

FramePtr toneBlock(AudioFormat format, int64_t first) {
    FramePtr frame = newAudioFrame(format, AV_SAMPLE_FMT_FLT, kBlockSize);
    auto* samples = reinterpret_cast<float*>(frame->data[0]);
    for (int index = 0; index < kBlockSize; ++index) {
        const double phase = 2 * std::numbers::pi * kToneFrequency * static_cast<double>(first + index);
        std::fill_n(samples + index * format.channels, format.channels,
                    static_cast<float>(kToneLevel * std::sin(phase / format.sampleRate)));
    }
    frame->pts = first;
    return frame;
}

bool givesSound(FilterGraph& graph) {
    while (const FramePtr frame = graph.pull()) {
        if (frame->nb_samples > 0) return true;
    }
    return false;
}

}  // namespace

void trySoundChain(const std::string& chain, AudioFormat format) {
    FilterGraph graph(chain, format);
    const int64_t length = format.sampleAt(kTrialLength);
    for (int64_t first = 0; first < length; first += kBlockSize) {
        graph.push(toneBlock(format, first).get());
        if (givesSound(graph)) return;
    }
    graph.push(nullptr);
    if (!givesSound(graph)) fail(ErrorKind::Invalid, "filter chain \"" + chain + "\" gives no sound");
}

}  // namespace tervyn::engine
