/*
 * Writes a cut of a file backwards, picture and sound. prepareReversal checks the paths, probes
 * the input, clips the cut and fills in the output settings, and only then builds the Reversal,
 * whose writer_ is made from those settings. run() writes the frames and lets the sound catch up
 * before each one, then writes the rest of the sound and finishes the file. Output times count
 * from 0, and the matching input time is cut.end minus the output time.
 */
#include "engine/control/reversal.h"

#include <cmath>

#include "engine/decode/audio_reader.h"
#include "engine/decode/probe.h"
#include "engine/decode/video_cursor.h"
#include "engine/output/media_writer.h"

namespace tervyn::engine {
namespace {

// Every step back makes the reader seek, since it starts before the last read; long steps keep
// those seeks few.
constexpr int64_t kSoundStep = 5 * kSecond;
constexpr double kHighestInputRate = 240;

// Decoders only run forwards, so the input is taken in runs from its end to its start; each run is
// as long as the cache allows and is written backwards.
class Reversal final : public Work {
public:
    // grid_ and writer_ are built from settings_, so settings_ has to stay declared before them.
    explicit Reversal(ReversalSettings settings)
        : settings_(std::move(settings)), grid_(settings_.output.video.frameRate), writer_(settings_.output) {}

    void run(JobControl& control) override {
        // Without sound in the input sound_ stays empty, and writeSoundUntil returns at once.
        if (writer_.audio() && settings_.output.hasSound) {
            sound_.emplace(settings_.input, writer_.audio()->format(), control.stop());
        }
        if (writer_.video()) writeFrames(control);
        writeSoundUntil(settings_.cut.length());
        writer_.finish(control.stop());
    }

private:
    void writeFrames(JobControl& control) {
        VideoCursor cursor(settings_.input, control.stop());
        const int64_t frameCount = grid_.countUntil(settings_.cut.length());
        // With frames of 3,110,400 bytes the default cache holds 86. At least 1, or done would
        // never advance and the loop would not end.
        const int64_t runLength = std::max<int64_t>(settings_.cacheSize / writer_.video()->frameBytes(), 1);
        for (int64_t done = 0; done < frameCount;) {
            std::vector<FramePtr> run;
            // A higher output index is an earlier input time, so counting down moves the cursor
            // forwards. With runs of 3 out of 8 frames it decodes 2, 1, 0, then 5, 4, 3, then 7,
            // 6.
            for (int64_t index = std::min(done + runLength, frameCount) - 1; index >= done; --index) {
                control.checkpoint();
                run.push_back(frameFor(index, cursor));
            }
            for (; !run.empty(); run.pop_back()) {
                control.checkpoint();
                writeSoundUntil(grid_.timeOf(done));
                writer_.video()->write(std::move(run.back()));
                control.report(++done, frameCount);
            }
        }
    }

    // Taken at the middle of its span, which no rounding of timestamps moves into a neighbour.
    FramePtr frameFor(int64_t index, VideoCursor& cursor) {
        // At 25 frames a second, frame 0 spans 0 to 40 ms; with the cut ending at 10 s it shows
        // the input at 9.98 s. The middle of the last frame may lie past the cut's length, hence
        // the bound at cut.start.
        const int64_t fromEnd = (grid_.timeOf(index) + grid_.timeOf(index + 1)) / 2;
        const AVFrame& frame = cursor.frameAt(std::max(settings_.cut.end - fromEnd, settings_.cut.start));
        const PixelSize size = settings_.output.video.size;
        const FramePtr upright = pool_.get(size, AV_PIX_FMT_BGRA);
        drawUpright(scaler_, frame, cursor.rotation(), size, upright->data[0]);
        return writer_.video()->convert(*upright);
    }

    void writeSoundUntil(int64_t time) {
        if (!sound_) return;
        AudioEncoder& audio = *writer_.audio();
        const AudioFormat format = audio.format();
        const int64_t end = format.sampleAt(settings_.cut.end);
        const int64_t total = format.sampleAt(settings_.cut.length());
        while (audio.samplesWritten() < std::min(format.sampleAt(time), total)) {
            // Bounded by the total, not by the time asked for, so a step may run up to 5 s ahead
            // and the next calls then write nothing.
            const int64_t count = std::min(format.sampleAt(kSoundStep), total - audio.samplesWritten());
            std::vector<float> samples(count * format.channels);
            sound_->read(end - audio.samplesWritten() - count, samples);
            // This also swaps the channels: L1 R1 L2 R2 becomes R2 L2 R1 L1. The loop below turns
            // each group round again, to L2 R2 L1 R1.
            std::ranges::reverse(samples);
            for (auto at = samples.begin(); at != samples.end(); at += format.channels) {
                std::reverse(at, at + format.channels);
            }
            audio.write(samples);
        }
    }

    ReversalSettings settings_;
    FrameGrid grid_;
    MediaWriter writer_;
    std::optional<AudioReader> sound_;
    Scaler scaler_;
    FramePool pool_;
};

void completeFrom(const MediaFacts& input, OutputSettings& output) {
    VideoSettings& video = output.video;
    if (video.size == PixelSize{}) {
        // The copy has square pixels.
        const double width = std::min<double>(input.video.height * input.video.aspectRatio, kMaxFrameSide);
        video.size = {static_cast<int>(std::lround(width)), input.video.height};
    }
    // Adding 1 makes an even() that rounds down round up instead: 1079 becomes 1080, and 1080
    // stays as it is.
    video.size = PixelSize{video.size.width + 1, video.size.height + 1}.even();
    if (video.frameRate == 0) {
        const bool known = FrameGrid::isValidRate(input.video.frameRate);
        video.frameRate = known ? std::min(input.video.frameRate, kHighestInputRate) : FrameGrid::kDefaultRate;
    }
    output.limitFrameRate();
    output.hasSound = input.hasAudio();
    const AudioFormat format{input.audio.channels, input.audio.sampleRate};
    if (format.isValid()) output.audio.format = format;
}

}  // namespace

std::unique_ptr<Work> prepareReversal(ReversalSettings settings) {
    require(!settings.input.empty() && !settings.output.path.empty() && !isRtmpAddress(settings.input));
    settings.output.refuseToReplace({settings.input});
    const MediaFacts input = probe(settings.input);
    if (!input.hasVideo()) fail(ErrorKind::CannotDecode, "no video in " + settings.input);
    TimeRange& cut = settings.cut;
    // An end of 0 or less means the end of the input, and a later end is pulled back to it. A
    // still picture has duration 0 and so fails below.
    cut.end = std::min(cut.end > 0 ? cut.end : kEndless, input.duration);
    if (cut.length() <= 0) fail(ErrorKind::NothingToExport, "there is nothing to reverse");
    completeFrom(input, settings.output);
    return std::make_unique<Reversal>(std::move(settings));
}

}  // namespace tervyn::engine
