/*
 * Turns interleaved float samples into one encoded sound stream. The constructor settles a format
 * the codec takes, opens the encoder and adds the stream, so it has to run before the muxer
 * starts. write gathers samples and cuts them into blocks for encodeBlock, which converts each and
 * passes it to the muxer; finish sends the short rest and drains the encoder.
 */
#include "engine/output/audio_encoder.h"

#include "engine/output/encoder_names.h"

namespace tervyn::engine {
namespace {

constexpr int kDefaultBlockSize = 1024;
constexpr int kDefaultBitsPerChannel = 64000;
constexpr int kMaxDefaultBitsPerSample = 3;
constexpr AudioFormat kAmrNarrowBand{1, 8000};
constexpr AudioFormat kAmrWideBand{1, 16000};

// An empty list means that the codec states no limit. From 48000 and 24000, a wanted 44100 gives
// 48000; of two equally near values the earlier in the list wins.
int nearest(int wanted, const std::vector<int>& allowed) {
    return allowed.empty() ? wanted
                           : std::ranges::min(allowed, {}, [&](int value) { return std::abs(value - wanted); });
}

AudioFormat nearestFormat(const AVCodec& codec, AudioFormat wanted) {
    if (codec.id == AV_CODEC_ID_AMR_NB) return kAmrNarrowBand;
    if (codec.id == AV_CODEC_ID_AMR_WB) return kAmrWideBand;
    std::vector<int> rates;
    for (const int* rate = codec.supported_samplerates; rate && *rate; ++rate) rates.push_back(*rate);
    std::vector<int> channels;
    for (const AVChannelLayout* layout = codec.ch_layouts; layout && layout->nb_channels; ++layout) {
        channels.push_back(layout->nb_channels);
    }
    return {nearest(wanted.channels, channels), nearest(wanted.sampleRate, rates)};
}

}  // namespace

AudioEncoder::AudioEncoder(Muxer& muxer, const AudioSettings& settings) : muxer_(muxer) {
    const AVCodec& codec = findEncoder(AVMEDIA_TYPE_AUDIO, settings.codec, muxer.defaultAudioCodec());
    format_ = nearestFormat(codec, settings.format);
    encoder_.reset(allocated(avcodec_alloc_context3(&codec)));
    av_channel_layout_default(&encoder_->ch_layout, format_.channels);
    encoder_->sample_rate = format_.sampleRate;
    encoder_->sample_fmt = codec.sample_fmts[0];
    encoder_->time_base = {1, format_.sampleRate};
    // Low sample rates are capped by bits per sample: 48000 Hz stereo gets 2 * 64000 = 128000, but
    // 8000 Hz mono only 8000 * 3 = 24000.
    const int defaultRate =
        format_.channels * std::min(kDefaultBitsPerChannel, format_.sampleRate * kMaxDefaultBitsPerSample);
    encoder_->bit_rate = settings.bitRate > 0 ? settings.bitRate : defaultRate;
    if (muxer.wantsGlobalHeaders()) encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(encoder_.get(), &codec, nullptr), ErrorKind::AudioEncoderRefused, codec.name);

    SwrContext* converter = nullptr;
    // Layout and rate are the same on both sides, so as many samples come out as go in;
    // encodeBlock relies on that.
    check(swr_alloc_set_opts2(&converter, &encoder_->ch_layout, encoder_->sample_fmt, format_.sampleRate,
                              &encoder_->ch_layout, AV_SAMPLE_FMT_FLT, format_.sampleRate, 0, nullptr),
          ErrorKind::AudioEncoderRefused, codec.name);
    converter_.reset(converter);
    check(swr_init(converter), ErrorKind::AudioEncoderRefused, codec.name);
    stream_ = &muxer.addStream(*encoder_);
}

void AudioEncoder::write(std::span<const float> samples) {
    waiting_.insert(waiting_.end(), samples.begin(), samples.end());
    // Counts floats, not samples per channel: 1024 in stereo is 2048. A frame_size of 0, as PCM
    // has, means that the encoder takes blocks of differing length.
    const size_t blockSize = (encoder_->frame_size > 0 ? encoder_->frame_size : kDefaultBlockSize) * format_.channels;
    std::span<const float> rest = waiting_;
    for (; rest.size() >= blockSize; rest = rest.subspan(blockSize)) encodeBlock(rest.first(blockSize));
    // rest points into waiting_, so the encoded part is erased only after the loop.
    waiting_.erase(waiting_.begin(), waiting_.end() - std::ssize(rest));
}

void AudioEncoder::finish() {
    if (!waiting_.empty()) encodeBlock(waiting_);
    waiting_.clear();
    muxer_.encode(*encoder_, *stream_, nullptr);
}

void AudioEncoder::encodeBlock(std::span<const float> samples) {
    const int count = static_cast<int>(samples.size()) / format_.channels;
    const FramePtr frame = newAudioFrame(format_, encoder_->sample_fmt, count);
    const auto* input = reinterpret_cast<const uint8_t*>(samples.data());
    check(swr_convert(converter_.get(), frame->extended_data, count, &input, count), ErrorKind::EncodingFailed,
          "converting samples");
    // The time base is one sample, so blocks of 1024 start at 0, 1024, 2048.
    frame->pts = encodedCount_;
    encodedCount_ += count;
    muxer_.encode(*encoder_, *stream_, frame.get());
}

}  // namespace tervyn::engine
