/*
 * Resamples sound into interleaved floats at a fixed rate and channel count, appending to the
 * caller's vector. Each frame first passes prepare, which builds a new swresample context when the
 * input's format, rate or channel count changes. The context holds samples back between calls, so
 * a null frame is needed at the end to get the rest.
 */
#include "engine/base/resampler.h"

#include <numbers>

extern "C" {
#include <libavutil/opt.h>
}

namespace tervyn::engine {

void Resampler::append(const AVFrame* frame, std::vector<float>& samples) {
    if (frame) prepare(*frame);
    // Reached without a context only for a null frame with nothing held back.
    if (!context_) return;
    const int inputCount = frame ? frame->nb_samples : 0;
    // An upper bound, kept at 1 or more so that an error code cannot turn into a huge size below.
    const int room = std::max(swr_get_out_samples(context_.get(), inputCount), 1);
    const size_t oldSize = samples.size();
    samples.resize(oldSize + static_cast<size_t>(room) * format_.channels);
    auto* output = reinterpret_cast<uint8_t*>(samples.data() + oldSize);
    const int count = swr_convert(context_.get(), &output, room,
                                  frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inputCount);
    check(count, ErrorKind::CannotDecode, "resampling");
    // Counts are per channel: 1000 stereo samples keep 2000 floats, and the unused room is cut
    // off.
    samples.resize(oldSize + static_cast<size_t>(count) * format_.channels);
}

void Resampler::prepare(const AVFrame& frame) {
    const int channels = frame.ch_layout.nb_channels;
    const std::tuple input{frame.format, frame.sample_rate, channels};
    if (context_ && input == input_) return;
    // One frame of a file that claims a few Hz would become hours of sound at once.
    constexpr int kLowestRate = 100;
    if (frame.sample_rate < kLowestRate) fail(ErrorKind::CannotDecode, "the sample rate is too low");

    AVChannelLayout from = frame.ch_layout;
    if (from.order != AV_CHANNEL_ORDER_NATIVE) av_channel_layout_default(&from, channels);
    AVChannelLayout to;
    av_channel_layout_default(&to, format_.channels);
    SwrContext* created = nullptr;
    check(swr_alloc_set_opts2(&created, &to, AV_SAMPLE_FMT_FLT, format_.sampleRate, &from,
                              static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr),
          ErrorKind::CannotDecode, "resampling");
    Owned<SwrContext, swr_free> context(created);
    // A down-mix must not clip, and mono must not lose 3 dB on its way to two speakers.
    av_opt_set_double(created, "rematrix_maxval", 1, 0);
    // Mono reaches each of two speakers at about 0.707; times the square root of 2 that is 1.
    if (channels == 1 && format_.channels == 2) av_opt_set_double(created, "rematrix_volume", std::numbers::sqrt2, 0);
    check(swr_init(created), ErrorKind::CannotDecode, "resampling");
    // Stored only once swr_init has succeeded, so a failure leaves the previous context and its
    // key together.
    context_ = std::move(context);
    input_ = input;
}

}  // namespace tervyn::engine
