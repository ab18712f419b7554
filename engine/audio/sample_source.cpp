/*
 * Builds the stages through which one sound reaches the mix, each pulling from the one before.
 * openSound() opens a pushed feed, a file cut or a time stretch over such a cut, and puts a filter
 * graph on top when the sound has filters. Each read fills its whole span, with silence where
 * sound is lacking, so the next stage has no end to handle. Spans hold interleaved floats, while
 * positions count samples per channel.
 */
#include "engine/audio/sample_source.h"

#include <utility>

#include "engine/audio/sound_effects.h"
#include "engine/audio/time_stretch.h"
#include "engine/base/engine_log.h"
#include "engine/base/filter_graph.h"
#include "engine/decode/audio_reader.h"
#include "engine/model/feeds.h"

namespace tervyn::engine {
namespace {

// Moves what is there to the front of the span and fills the rest with silence.
void takeOrSilence(std::vector<float>& waiting, std::span<float> samples) {
    const size_t count = std::min(waiting.size(), samples.size());
    std::fill(std::copy_n(waiting.begin(), count, samples.begin()), samples.end(), 0.0f);
    waiting.erase(waiting.begin(), waiting.begin() + count);
}

// The cut of a file at its own speed, pass after pass when it repeats.
class FileSamples final : public SampleSource {
public:
    FileSamples(const SoundChain& chain, AudioFormat format, int64_t position, std::stop_token stop,
                SpareReaders& spares)
        : timing_(chain.timing), format_(format), position_(position) {
        reader_ = spares.take(chain.path, fileSample());
        if (!reader_) reader_ = std::make_unique<AudioReader>(chain.path, format, std::move(stop));
    }

    // Works in pieces that stop at the end of a pass or of the span. With a repeating cut of one
    // second at 48000 Hz, position 100000 lies in pass 2, which ends at 144000, so one piece gives
    // at most 44000 samples before the file is read from the cut's start again.
    void read(std::span<float> samples) override {
        const int64_t length = timing_.sourceLength();
        while (!samples.empty()) {
            // A cut below kShortestCut is silent, which also keeps a length of zero out of the
            // division in passAt().
            const int64_t pass = length >= kShortestCut ? passAt(length) : 0;
            if (length < kShortestCut || (pass > 0 && !timing_.repeat)) break;
            // Passes begin where their time says, so that rounding to samples never adds up.
            const int64_t passEnd = format_.sampleAt((pass + 1) * length);
            const int64_t count = std::min(std::ssize(samples) / format_.channels, passEnd - position_);
            // fileSample() depends on position_, so position_ may move on only after this read.
            reader_->read(fileSample(), samples.first(count * format_.channels));
            position_ += count;
            samples = samples.subspan(count * format_.channels);
        }
        std::ranges::fill(samples, 0.0f);
    }

    std::unique_ptr<AudioReader> giveUpReader() override { return std::move(reader_); }

private:
    static constexpr int64_t kShortestCut = kMillisecond;

    // Where the next sample lies in the file.
    int64_t fileSample() const {
        const int64_t length = timing_.sourceLength();
        const int64_t pass = length >= kShortestCut ? passAt(length) : 0;
        // For a one-second cut that starts at 5 s, at 48000 Hz and position 100000, this is 240000
        // + 100000 - 96000 = 244000, which is 4000 samples into its pass.
        return format_.sampleAt(timing_.cutStart) + position_ - format_.sampleAt(pass * length);
    }

    int64_t passAt(int64_t length) const {
        // Rounding to a time can put a pass's first sample just before that pass, so the boundary
        // is checked again in samples. Otherwise read() could get a count of zero and never move
        // on.
        const int64_t pass = format_.timeOf(position_) / length;
        return position_ >= format_.sampleAt((pass + 1) * length) ? pass + 1 : pass;
    }

    TimeMap timing_;
    AudioFormat format_;
    std::unique_ptr<AudioReader> reader_;
    int64_t position_;
};

// Converts popped frames to the mix's format and keeps what a span cannot take for the next read.
// When the feed has no frame, the rest of the span is silent and the next read asks again, so late
// sound is delayed, not dropped.
class PushedSamples final : public SampleSource {
public:
    PushedSamples(std::shared_ptr<SampleFeed> feed, AudioFormat format) : feed_(std::move(feed)), resampler_(format) {}

    void read(std::span<float> samples) override {
        while (waiting_.size() < samples.size()) {
            const FramePtr frame = feed_->pop();
            if (!frame) break;
            resampler_.append(frame.get(), waiting_);
        }
        takeOrSilence(waiting_, samples);
    }

private:
    std::shared_ptr<SampleFeed> feed_;
    Resampler resampler_;
    std::vector<float> waiting_;
};

// Empties the graph before it feeds another block. The graph is never told that its input ends; it
// gets the input's silence instead, so an echo can ring on after a cut is over.
class FilteredSamples final : public SampleSource {
public:
    FilteredSamples(SampleSourcePtr input, FilterGraph graph, AudioFormat format, int64_t position)
        : input_(std::move(input)), format_(format), graph_(std::move(graph)), position_(position) {}

    void read(std::span<float> samples) override {
        // A chain may swallow its input for ever, as one that removes silence does.
        const int64_t giveUpAt = position_ + std::ssize(samples) * kMaxInputPerOutput + format_.sampleAt(kMaxDelay);
        // Each read has a budget of its own. For 1024 stereo samples at 48000 Hz, which are 2048
        // floats, it is 204800 + 240000 = 444800 input samples; after that the span is filled up
        // with silence.
        while (waiting_.size() < samples.size() && !graph_.hasEnded() && position_ < giveUpAt) {
            if (const FramePtr frame = graph_.pull()) {
                requireMixFormat(*frame);
                const auto* first = reinterpret_cast<const float*>(frame->data[0]);
                waiting_.insert(waiting_.end(), first, first + frame->nb_samples * format_.channels);
            } else {
                feed();
            }
        }
        takeOrSilence(waiting_, samples);
    }

private:
    static constexpr int kBlockSize = 1024;
    static constexpr int kMaxInputPerOutput = 100;
    static constexpr int64_t kMaxDelay = 5 * kSecond;

    // The chain ends in a conversion to the mix's format; a sink that gives anything else is not read.
    void requireMixFormat(const AVFrame& frame) const {
        if (frame.format != AV_SAMPLE_FMT_FLT || frame.ch_layout.nb_channels != format_.channels ||
            frame.nb_samples < 0) {
            fail(ErrorKind::CannotDecode, "a filter chain gives sound in another format than the mix's");
        }
    }

    void feed() {
        const FramePtr frame = newAudioFrame(format_, AV_SAMPLE_FMT_FLT, kBlockSize);
        input_->read({reinterpret_cast<float*>(frame->data[0]), static_cast<size_t>(kBlockSize) * format_.channels});
        // The timestamp is the position of the block's first sample, so filters that go by time
        // stay right when playing starts midway.
        frame->pts = std::exchange(position_, position_ + kBlockSize);
        graph_.push(frame.get());
    }

    SampleSourcePtr input_;
    AudioFormat format_;
    FilterGraph graph_;
    int64_t position_;
    std::vector<float> waiting_;
};

// Position and timing do not apply to a feed. TimeStretch chooses for itself where the file opens,
// and calls openFile only in its constructor; the lambda refers to this function's parameters and
// must not outlive the call.
SampleSourcePtr openInput(const SoundChain& chain, AudioFormat format, int64_t position, std::stop_token stop,
                          SpareReaders& spares) {
    if (chain.feed) return std::make_unique<PushedSamples>(chain.feed, format);
    const auto openFile = [&](int64_t from) {
        return std::make_unique<FileSamples>(chain, format, from, stop, spares);
    };
    if (!chain.timing.changesSpeed()) return openFile(position);
    return std::make_unique<TimeStretch>(openFile, chain.timing, format, position);
}

// The host's own chain was tried on the format of its time. One that does not fit the format of now, as a swap of
// channels does not fit mono, is left out, and the sound's other filters stay.
std::optional<FilterGraph> graphFor(const SoundChain& chain, AudioFormat format, const std::stop_token& stop) {
    const std::string filters = filterChainOf(chain, format.sampleRate);
    if (filters.empty()) return std::nullopt;
    try {
        return FilterGraph{filters, format, stop};
    } catch (const Failure& failure) {
        // The second call has no filterText, so a failure there is thrown on and the recursion
        // ends after one step.
        if (chain.filterText.empty() || errorKind(failure.code) != ErrorKind::Invalid) throw;
        logLine(kEngineLogWarning, "filter chain \"%s\" does not fit %d channels at %d Hz and is left out\n",
                chain.filterText.c_str(), format.channels, format.sampleRate);
        SoundChain without = chain;
        without.filterText.clear();
        return graphFor(without, format, stop);
    }
}

}  // namespace

SampleSourcePtr openSound(const SoundChain& chain, AudioFormat format, int64_t position, std::stop_token stop,
                          SpareReaders& spares) {
    SampleSourcePtr input = openInput(chain, format, position, stop, spares);
    std::optional<FilterGraph> graph = graphFor(chain, format, stop);
    if (!graph) return input;
    return std::make_unique<FilteredSamples>(std::move(input), std::move(*graph), format, position);
}

}  // namespace tervyn::engine
