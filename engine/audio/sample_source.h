// The stages that a sound passes on its way into the mix. Each pulls from the one before it.
#pragma once

#include <memory>
#include <span>
#include <stop_token>

#include "engine/audio/spare_readers.h"
#include "engine/model/records.h"

namespace tervyn::engine {

class SampleSource {
public:
    virtual ~SampleSource() = default;
    // Fills all of the span with the next samples; silence follows the end.
    virtual void read(std::span<float> samples) = 0;
    // The reader of a file that is read as it is, for another sound to go on with; the source reads no more.
    virtual std::unique_ptr<AudioReader> giveUpReader() { return nullptr; }
};
using SampleSourcePtr = std::unique_ptr<SampleSource>;

// A sound before its volume and fades, from that many samples into its playing on. A file that is read as it is takes
// a spare reader that stands where it begins.
SampleSourcePtr openSound(const SoundChain& chain, AudioFormat format, int64_t position, std::stop_token stop,
                          SpareReaders& spares);

}  // namespace tervyn::engine
