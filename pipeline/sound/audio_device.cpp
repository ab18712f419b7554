/*
 * Opens a 16-bit sound output and feeds it in buffers of a fixed size. Opening tries the default
 * output first and then the listed cards in order, until one works. The device scales incoming
 * samples by the volume and gathers them across calls; a full buffer goes out at once, a partly
 * filled one only on a flush, which the destructor also does.
 */
#include "pipeline/sound/audio_device.h"

#include <algorithm>

#include "core/log.h"

namespace tervyn {
namespace {

constexpr int kBitsPerSample = 16;
// 8192 bytes hold 4096 samples, counted over all channels together.
constexpr int kBufferSamples = 8192 / sizeof(int16_t);
constexpr int kBufferCount = 10;

std::unique_ptr<AudioOutput> openOutput(const std::string& id, int channels, int sampleRate) {
    std::string error;
    // The queue length is given per channel: for stereo, 10 * 4096 / 2 = 20480.
    auto output = AudioOutput::open(id, channels, sampleRate, kBufferCount * kBufferSamples / channels, error);
    if (!output) QZLogPrint(SdkLogLevel::Debug, "%s: %s\n", id.c_str(), error.c_str());
    return output;
}

std::unique_ptr<AudioOutput> openFirstCard(int channels, int sampleRate) {
    const auto cards = AudioOutput::list();
    const int count = static_cast<int>(cards.size());
    QZLogPrint(SdkLogLevel::Debug, "apiOpenAudioDecive unable to open the default device. nWaveOutDevs:%d\n", count);
    for (int number = 0; number < count; ++number) {
        QZLogPrint(SdkLogLevel::Debug, "apiOpenAudioDecive device:%d  %s\n", number, cards[number].description.c_str());
        auto output = openOutput(cards[number].id, channels, sampleRate);
        if (!output) continue;
        QZLogPrint(SdkLogLevel::Debug, "apiOpenAudioDecive open suc! device:%d channels:%d samples:%d \n", number,
                   channels, sampleRate);
        return output;
    }
    return nullptr;
}

}  // namespace

// A buffer holds whole groups of one sample per channel: 6 channels give 4096 - 4 = 4092. This
// needs a channel count from 1 to kBufferSamples, which apiOpenAudioDecive checks beforehand.
AudioDevice::AudioDevice(std::unique_ptr<AudioOutput> output, int channels)
    : output_(std::move(output)), bufferSamples_(kBufferSamples - kBufferSamples % channels) {
    buffer_.reserve(bufferSamples_);
}

AudioDevice::~AudioDevice() {
    flush();
}

void AudioDevice::write(std::span<const int16_t> samples) {
    // Read once, so that a change from another thread cannot fall in the middle of a chunk.
    const float volume = volume_;
    for (const int16_t sample : samples) {
        buffer_.push_back(static_cast<int16_t>(sample * volume));
        if (buffer_.size() < bufferSamples_) continue;
        output_->write(buffer_);
        buffer_.clear();
    }
}

void AudioDevice::flush() {
    // An empty buffer is not written, but the output is flushed all the same, since full buffers
    // may have gone out before.
    if (!buffer_.empty()) output_->write(buffer_);
    buffer_.clear();
    output_->flush();
}

std::unique_ptr<AudioDevice> apiOpenAudioDecive(int channels, int sampleRate) {
    if (channels <= 0 || channels > kBufferSamples || sampleRate <= 0) {
        QZLogPrint(SdkLogLevel::Debug,
                   "apiOpenAudioDecive invalid params! Frequency:%d  BitsPerSample:%d Channel:%d  line :%d \n ",
                   sampleRate, kBitsPerSample, channels, __LINE__);
        return nullptr;
    }
    auto output = openOutput(AudioOutput::kDefaultId, channels, sampleRate);
    if (output) {
        QZLogPrint(SdkLogLevel::Debug, "apiOpenAudioDecive open suc! channels:%d samples:%d \n", channels, sampleRate);
    } else {
        output = openFirstCard(channels, sampleRate);
    }
    return output ? std::make_unique<AudioDevice>(std::move(output), channels) : nullptr;
}

}  // namespace tervyn
