// The last declarations of its error header lack C linkage.
extern "C" {
#include <alsa/asoundlib.h>
}

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio_output.h"

namespace tervyn {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The longest that write goes on without the device taking a frame before it drops the rest. The
// destructor allows twice this, 1 s, for the queue to play out.
constexpr auto kStallTime = 500ms;
// The stream is opened non-blocking, so a full queue is polled at this step.
constexpr auto kWaitStep = 10ms;
// Playing starts with this much queued, which is what sound lags behind its writer.
constexpr int kStartMs = 80;

using Pcm = std::unique_ptr<snd_pcm_t, decltype(&snd_pcm_close)>;

// ALSA prints to the host's standard error when there is no sound card, which is no fault of anybody's.
class QuietErrors {
public:
    // The handler is set for the calling thread alone, and the one before it is kept. That lets
    // these objects nest: the destructor of the output holds one while flush makes another.
    QuietErrors()
        : previous_(snd_lib_error_set_local([](const char*, int, const char*, int, const char*, va_list) {})) {}
    ~QuietErrors() { snd_lib_error_set_local(previous_); }

private:
    snd_local_error_handler_t previous_;
};

// Reads the current software parameters, changes the threshold alone and writes them back. After a
// failure the remaining steps are skipped, but the structure is still freed.
int setStartThreshold(snd_pcm_t* pcm, snd_pcm_uframes_t frames) {
    snd_pcm_sw_params_t* parameters = nullptr;
    int result = snd_pcm_sw_params_malloc(&parameters);
    if (result < 0) return result;
    result = snd_pcm_sw_params_current(pcm, parameters);
    if (result >= 0) result = snd_pcm_sw_params_set_start_threshold(pcm, parameters, frames);
    if (result >= 0) result = snd_pcm_sw_params(pcm, parameters);
    snd_pcm_sw_params_free(parameters);
    return result;
}

int configure(snd_pcm_t* pcm, int channels, int sampleRate, int queuedFrames) {
    // The product needs 64 bits: 4800 frames at 48000 Hz pass through 4,800,000,000 on the way to
    // 100,000 microseconds.
    const auto latencyUs = static_cast<unsigned>(int64_t{queuedFrames} * std::micro::den / sampleRate);
    const int result =
        snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, channels, sampleRate, 1, latencyUs);
    if (result < 0) return result;
    // The latency above is a request, so the size of the queue that ALSA chose is read back.
    snd_pcm_uframes_t queue = 0;
    snd_pcm_uframes_t period = 0;
    snd_pcm_get_params(pcm, &queue, &period);
    // Half the queue bounds the threshold, so that it is reached before the queue is full. At
    // 48000 Hz 80 ms are 3840 frames, but a queue of 4800 starts at 2400.
    return setStartThreshold(pcm, std::min<snd_pcm_uframes_t>(queue / 2, sampleRate * kStartMs / std::milli::den));
}

class AlsaOutput final : public AudioOutput {
public:
    AlsaOutput(Pcm pcm, int channels) : pcm_(std::move(pcm)), channels_(channels) {}

    ~AlsaOutput() override {
        const QuietErrors quiet;
        const auto deadline = Clock::now() + 2 * kStallTime;
        // Not snd_pcm_drain: a sound server's plug-in blocks in it, non-blocking mode or not.
        flush();
        while (isPlaying() && Clock::now() < deadline) std::this_thread::sleep_for(kWaitStep);
        // Closed here rather than with the members, which go after `quiet` has already put the old
        // handler back.
        pcm_.reset();
    }

    void write(std::span<const int16_t> samples) override {
        const QuietErrors quiet;
        // Once stalled, the device gets one try a call, so that it cannot hold the picture back.
        auto deadline = Clock::now() + (stalled_ ? 0ms : kStallTime);
        // Only whole frames are written: of 5 samples for 2 channels, 4 go out and the last is
        // left.
        while (samples.size() >= channels_) {
            const snd_pcm_sframes_t frames = snd_pcm_writei(pcm_.get(), samples.data(), samples.size() / channels_);
            if (frames > 0) {
                samples = samples.subspan(frames * channels_);
                // Each success renews the deadline, so it limits the time without progress and not
                // the whole call.
                deadline = Clock::now() + kStallTime;
                stalled_ = false;
                continue;
            }
            const bool full = frames == 0 || frames == -EAGAIN;
            // Any other error, such as the underrun -EPIPE, stops the stream until it is prepared
            // again. When that succeeds the same samples are tried again without a pause.
            const bool broken = !full && snd_pcm_prepare(pcm_.get()) < 0;
            stalled_ = broken || Clock::now() >= deadline;
            if (stalled_) return;
            if (full) std::this_thread::sleep_for(kWaitStep);
        }
    }

    void flush() override {
        const QuietErrors quiet;
        // Prepared means that the start threshold has not been reached. A stream that is already
        // running is left alone.
        if (snd_pcm_state(pcm_.get()) == SND_PCM_STATE_PREPARED) snd_pcm_start(pcm_.get());
    }

private:
    bool isPlaying() const {
        // A stream that has played everything underruns and leaves the running state, which ends
        // the destructor's wait as surely as an empty queue does.
        snd_pcm_sframes_t queued = 0;
        return snd_pcm_state(pcm_.get()) == SND_PCM_STATE_RUNNING && snd_pcm_delay(pcm_.get(), &queued) == 0 &&
               queued > 0;
    }

    Pcm pcm_;
    size_t channels_;
    bool stalled_ = false;
};

}  // namespace

std::vector<AudioOutputName> AudioOutput::list() {
    const QuietErrors quiet;
    std::vector<AudioOutputName> outputs;
    // The search begins at -1, and ALSA sets the card to -1 again after the last one.
    for (int card = -1; snd_card_next(&card) == 0 && card >= 0;) {
        char* name = nullptr;
        snd_card_get_name(card, &name);
        // The plughw device converts format, rate and channels where the card does not take them
        // itself.
        outputs.push_back({"plughw:" + std::to_string(card), name ? name : ""});
        std::free(name);
    }
    return outputs;
}

std::unique_ptr<AudioOutput> AudioOutput::open(const std::string& id, int channels, int sampleRate, int queuedFrames,
                                               std::string& error) {
    const QuietErrors quiet;
    snd_pcm_t* opened = nullptr;
    int result = snd_pcm_open(&opened, id.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    // On failure the pointer is null, and a null unique_ptr does not call its deleter. If
    // configure fails instead, the stream is closed on return.
    Pcm pcm(result < 0 ? nullptr : opened, snd_pcm_close);
    if (pcm) result = configure(pcm.get(), channels, sampleRate, queuedFrames);
    if (result >= 0) return std::make_unique<AlsaOutput>(std::move(pcm), channels);
    error = snd_strerror(result);
    return nullptr;
}

}  // namespace tervyn
