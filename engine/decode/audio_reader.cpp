/*
 * Delivers a file's sound from any sample position, with silence where the file has none. read()
 * copies from one decoded chunk at a time, decodeChunk() replaces that chunk with the next, and
 * seek() empties it when the position is not close ahead. Positions count samples per channel,
 * while spans and chunk_ hold interleaved floats.
 */
#include "engine/decode/audio_reader.h"

namespace tervyn::engine {
namespace {
// Decoders need some frames to settle after a seek.
constexpr int64_t kPreroll = 300 * kMillisecond;
// Smaller disagreements between timestamps and the count of samples are rounding, not gaps.
constexpr int64_t kDriftAllowed = 20 * kMillisecond;
}  // namespace

AudioReader::AudioReader(std::string path, AudioFormat format, std::stop_token stop)
    : path_(std::move(path)),
      format_(format),
      decoder_(path_, AVMEDIA_TYPE_AUDIO, std::move(stop)),
      resampler_(format) {}

void AudioReader::read(int64_t position, std::span<float> samples) {
    if (!readsOnTo(position)) seek(position);
    position_ = position;
    while (!samples.empty()) {
        // Chunks that end before the position are dropped here, which also skips the preroll.
        if (position_ >= chunkEnd() && !ended_) {
            decodeChunk();
            continue;
        }
        const int64_t wanted = std::ssize(samples) / format_.channels;
        const bool inChunk = position_ >= chunkStart_ && position_ < chunkEnd();
        // With position 100, a chunk from 150 to 400 and 500 wanted, this gives 50 of silence,
        // then 250 copied, then decodes on. After the end the rest is silence.
        const int64_t count =
            position_ < chunkEnd() ? std::min(wanted, (inChunk ? chunkEnd() : chunkStart_) - position_) : wanted;
        const std::span<float> part = samples.first(count * format_.channels);
        if (inChunk) {
            std::copy_n(chunk_.begin() + (position_ - chunkStart_) * format_.channels, part.size(), part.begin());
        } else {
            std::ranges::fill(part, 0.0f);
        }
        position_ += count;
        samples = samples.subspan(part.size());
    }
}

// A seek decodes from a preroll before the position, so decoding on over as much costs no more.
bool AudioReader::readsOnTo(int64_t position) const {
    return position >= position_ && position - position_ <= format_.sampleAt(kPreroll);
}

void AudioReader::seek(int64_t position) {
    decoder_.seek(std::max<int64_t>(format_.timeOf(position) - kPreroll, 0));
    resampler_.reset();
    chunk_.clear();
    // An empty chunk at the position makes chunkEnd() equal to it, so read() decodes at once.
    chunkStart_ = position_ = position;
    placed_ = ended_ = false;
}

void AudioReader::decodeChunk() {
    const FramePtr frame = decoder_.next(-kEndless);
    if (!frame && decoder_.isCutShort()) fail(ErrorKind::CannotDecode, path_ + " is cut short");
    ended_ = !frame;
    chunkStart_ = chunkEnd();
    // At 48000 Hz, if the last chunk ended at 1 s, a frame stamped 1.01 s follows on directly; one
    // stamped 1.05 s starts at sample 50400 and leaves 2400 samples of silence.
    if (frame && (!placed_ || std::abs(frame->pts - format_.timeOf(chunkStart_)) > kDriftAllowed)) {
        chunkStart_ = format_.sampleAt(frame->pts);
        placed_ = true;
    }
    chunk_.clear();
    resampler_.append(frame.get(), chunk_);
}

}  // namespace tervyn::engine
