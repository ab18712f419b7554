#pragma once

#include <atomic>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio_output.h"

namespace tervyn {

// The sound output of one project's preview. One thread writes to it; any thread may set the volume.
// Destroying it plays what is queued and closes the output.
class AudioDevice {
public:
    AudioDevice(std::unique_ptr<AudioOutput> output, int channels);
    ~AudioDevice();

    // From 0 to 1; it applies from the next chunk.
    void setVolume(float volume) { volume_ = volume; }

    // Takes a chunk of any length and passes it on in full buffers. It waits while the output is ten buffers behind.
    void write(std::span<const int16_t> samples);
    // Passes on the buffer that is being filled, so that the end of a sound is heard now and not before the next.
    void flush();

private:
    std::unique_ptr<AudioOutput> output_;
    size_t bufferSamples_;
    std::vector<int16_t> buffer_;
    std::atomic<float> volume_ = 1.0f;
};

// Opens the default output, or else the first sound card that works; null when there is none.
std::unique_ptr<AudioDevice> apiOpenAudioDecive(int channels, int sampleRate);

}  // namespace tervyn
