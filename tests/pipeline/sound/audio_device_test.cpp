/*
 * Hands samples to an AudioDevice whose output records them, then checks the size of the buffers
 * that arrive and the values in them.
 */
#include "pipeline/sound/audio_device.h"

#include <gmock/gmock.h>

namespace tervyn::test {
namespace {

using Writes = std::vector<std::vector<int16_t>>;

class RecordingOutput final : public AudioOutput {
public:
    explicit RecordingOutput(Writes& writes) : writes_(writes) {}
    void write(std::span<const int16_t> samples) override { writes_.emplace_back(samples.begin(), samples.end()); }
    void flush() override {}

private:
    // Owned by the test, since the recorder goes with its device before the result is read.
    Writes& writes_;
};

TEST(AudioDevice, PassesOnWholeBuffersAndLosesNothingOfAHugeChunk) {
    Writes writes;
    std::vector<int16_t> chunk(600'000);
    for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<int16_t>(i * 7);
    {
        // 600,000 samples fill 146 buffers of 4096; the other 1984 arrive only when the device is
        // destroyed, hence the inner scope.
        AudioDevice device(std::make_unique<RecordingOutput>(writes), 2);
        device.write(std::span(chunk).first(50));
        EXPECT_TRUE(writes.empty());
        device.write(std::span(chunk).subspan(50));
        EXPECT_THAT(writes, testing::Each(testing::SizeIs(4096)));
    }
    std::vector<int16_t> played;
    for (const auto& buffer : writes) played.insert(played.end(), buffer.begin(), buffer.end());
    EXPECT_EQ(played, chunk);
}

TEST(AudioDevice, VolumeTruncatesTowardZero) {
    Writes writes;
    AudioDevice device(std::make_unique<RecordingOutput>(writes), 2);
    device.setVolume(0.5f);
    device.write(std::vector<int16_t>{1001, -1001});
    // Two samples do not fill a buffer, so they need the flush. Rounding down would turn -500.5
    // into -501.
    device.flush();
    EXPECT_EQ(writes, (Writes{{500, -500}}));
    EXPECT_FALSE(apiOpenAudioDecive(0, 44100));
}

}  // namespace
}  // namespace tervyn::test
