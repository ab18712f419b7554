#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tervyn {

struct AudioOutputName {
    std::string id;
    std::string description;
};

// A sound output that plays interleaved 16-bit samples. One thread uses it at a time, and no call waits for ever.
class AudioOutput {
public:
    static constexpr const char* kDefaultId = "default";

    // One output for each sound card.
    static std::vector<AudioOutputName> list();

    // Null, with the reason in `error`, when the output does not open. It queues up to `queuedFrames`.
    static std::unique_ptr<AudioOutput> open(const std::string& id, int channels, int sampleRate, int queuedFrames,
                                             std::string& error);

    // Lets the queued samples play out first.
    virtual ~AudioOutput() = default;

    // Waits while the queue is full. What a stalled device does not take is dropped.
    virtual void write(std::span<const int16_t> samples) = 0;
    // Plays what is queued even if it is less than the output usually starts with.
    virtual void flush() = 0;
};

}  // namespace tervyn
