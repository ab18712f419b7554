/*
 * Writes a slide to an output as one piece of work for a job. prepareExport reads the timeline,
 * settles sizes, rate and sound format, and builds the Export that does the writing. With video,
 * drawn frames pass through drawn_ to the encoding thread, which passes the time it has reached
 * through soundDue_ to the sound thread; without video, the job's thread steps through the sound
 * alone. The queues are bounded, so a slow encoder holds back the drawing, and whichever side ends
 * first closes its queue so that the other isn't left waiting.
 */
#include "engine/control/export.h"

#include <libyuv/planar_functions.h>

#include <cstring>
#include <future>

#include "engine/audio/mixer.h"
#include "engine/frames/frame_producer.h"
#include "engine/output/media_writer.h"
#include "platform/files.h"

extern "C" {
#include <libavutil/imgutils.h>
}

namespace tervyn::engine {
namespace {

// The order that GL stores, so reading a frame back is a plain copy.
constexpr AVPixelFormat kDrawnFormat = AV_PIX_FMT_RGBA;
constexpr size_t kFramesBehind = 2;
constexpr size_t kFramesOfSoundBehind = 8;
constexpr int64_t kSoundStep = 100 * kMillisecond;

// The callback wrote I420 into the start of the frame's block, which is large enough for it.
void viewAsI420(AVFrame& frame) {
    // The pixels stay where they are; only their description changes. encodeFrames reads this
    // format to tell that no conversion is needed.
    frame.format = AV_PIX_FMT_YUV420P;
    av_image_fill_arrays(frame.data, frame.linesize, frame.buf[0]->data, AV_PIX_FMT_YUV420P, frame.width, frame.height,
                         1);
}

// Readers decode ahead of the job's thread, which has each frame drawn; a second thread converts
// and encodes behind it, and a third mixes and encodes the sound up to the same time.
class Export final : public Work {
public:
    Export(std::shared_ptr<SlideState> slide, const ExportSettings& settings, TimeRange range, PixelSize frameSize)
        : slide_(std::move(slide)),
          range_(range),
          grid_(settings.output.video.frameRate, range.start),
          frameSize_(frameSize),
          outputSize_(settings.output.video.size),
          live_(settings.live),
          writer_(settings.output) {}

    void run(JobControl& control) override {
        if (writer_.audio())
            mixer_.emplace(*slide_, writer_.audio()->format(), Mixer::OnFailure::Throw, control.stop());
        if (writer_.video()) {
            writeMovie(control);
        } else {
            writeSoundOnly(control);
        }
        mixer_.reset();
        writer_.finish(control.stop());
    }

private:
    using Clock = std::chrono::steady_clock;

    void writeMovie(JobControl& control) {
        std::future<void> sound = std::async(std::launch::async, [&] {
            const Closing input(soundDue_);
            while (const std::optional<int64_t> time = soundDue_.pop()) writeSoundUntil(*time);
        });
        // Should the second thread fail to start, the first must not wait for it.
        const Closing unfed(soundDue_);
        std::future<void> video = std::async(std::launch::async, [&] {
            const Closing input(drawn_);
            const Closing output(soundDue_);
            encodeFrames(control);
        });
        {
            const Closing output(drawn_);
            drawFrames(control);
        }
        // A failure on either thread closes its queue, which makes push return false and
        // drawFrames return without an error of its own. The cause is thrown here, by get.
        video.get();
        sound.get();
    }

    void drawFrames(JobControl& control) {
        FrameProducer producer(*slide_, FrameProducer::Purpose::Output);
        FramePool pool;
        for (int64_t index = 0; index < grid_.countUntil(range_.end); ++index) {
            const int64_t time = grid_.timeOf(index);
            waitFor(time, control);
            const auto list =
                producer.produce({.time = time, .size = frameSize_, .ahead = grid_, .stop = control.stop()});
            FramePtr frame = pool.get(frameSize_, kDrawnFormat);
            if (slide_->draw(list->info(), drawnKind(), frame->data[0])) viewAsI420(*frame);
            if (!drawn_.push(std::move(frame))) return;
        }
    }

    void encodeFrames(JobControl& control) {
        VideoEncoder& video = *writer_.video();
        const int64_t frameCount = grid_.countUntil(range_.end);
        for (int64_t done = 1; std::optional<FramePtr> frame = drawn_.pop(); ++done) {
            throwIfStopped(control.stop());
            const bool ready = (*frame)->format == AV_PIX_FMT_YUV420P;
            video.write(ready ? std::move(*frame) : video.convert(*padded(std::move(*frame))));
            // Sound is due up to the start of the next frame: at 25 frames a second, 40 ms after
            // the first one. The last frame takes it to the end of the range, which need not lie
            // on the grid.
            if (!soundDue_.push(done == frameCount ? range_.end : grid_.timeOf(done))) return;
            control.report(done, frameCount);
        }
    }

    // A frame that the library hands over in I420 skips the conversion, unless it must be padded first.
    ElementKind drawnKind() {
        const bool i420 = writer_.video()->takesI420() && outputSize_ == frameSize_;
        return i420 ? ElementKind::RgbaOrI420 : ElementKind::Rgba;
    }

    FramePtr padded(FramePtr frame) {
        if (outputSize_ == frameSize_) return frame;
        FramePtr canvas = paddingPool_.get(outputSize_, kDrawnFormat);
        // The copy below covers only the middle of the canvas, so the border must be cleared
        // first.
        std::memset(canvas->data[0], 0, outputSize_.byteCount());
        // A picture 1280 wide in an output of 1300 starts 10 pixels from the left.
        const int left = (outputSize_.width - frameSize_.width) / 2;
        const int top = (outputSize_.height - frameSize_.height) / 2;
        libyuv::ARGBCopy(frame->data[0], frame->linesize[0],
                         canvas->data[0] + top * canvas->linesize[0] + left * kBytesPerPixel, canvas->linesize[0],
                         frame->width, frame->height);
        return canvas;
    }

    void writeSoundOnly(JobControl& control) {
        for (int64_t time = range_.start; time < range_.end;) {
            waitFor(time, control);
            // The last step is cut at the end of the range: 250 ms are written as 100, 100 and 50.
            time = std::min(time + kSoundStep, range_.end);
            writeSoundUntil(time);
            control.report(time - range_.start, range_.length());
        }
    }

    void writeSoundUntil(int64_t time) {
        // Without sound in the output there is no mixer, but the times are still taken from the
        // queue, so encodeFrames isn't held up.
        if (!mixer_) return;
        AudioEncoder& audio = *writer_.audio();
        // Counting from the samples written, not from the last time asked for, keeps rounding from
        // adding up to gaps or overlaps. At 44100 from a start of 0, a time of 40000 asks for 1764
        // samples, and 80000 then asks for the 1764 after them.
        const int64_t position = audio.format().sampleAt(range_.start) + audio.samplesWritten();
        const int64_t count = audio.format().sampleAt(time) - position;
        if (count > 0) audio.write(mixer_->mix(position, count));
    }

    // Waits out a pause and, when live, until the time has come.
    void waitFor(int64_t time, JobControl& control) {
        const Clock::time_point beforePause = Clock::now();
        control.checkpoint();
        if (!live_) return;
        // The start moves on by as long as checkpoint held the thread, so frames after a pause
        // keep their spacing instead of being rushed out to catch up. The first call sets the
        // start.
        liveStart_ = liveStart_ ? *liveStart_ + (Clock::now() - beforePause) : Clock::now();
        control.sleepUntil(*liveStart_ + std::chrono::microseconds(time - range_.start));
    }

    std::shared_ptr<SlideState> slide_;
    TimeRange range_;
    FrameGrid grid_;
    PixelSize frameSize_;
    PixelSize outputSize_;
    bool live_;
    std::optional<Clock::time_point> liveStart_;
    MediaWriter writer_;
    std::optional<Mixer> mixer_;
    FramePool paddingPool_;
    BoundedQueue<FramePtr> drawn_{kFramesBehind};
    BoundedQueue<int64_t> soundDue_{kFramesOfSoundBehind};
};

void checkFilesExist(SlideState& slide, const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        slide.reading(path, [&] {
            if (!isRtmpAddress(path) && !fileExists(path)) fail(ErrorKind::CannotOpen, "no such file: " + path);
        });
    }
}

}  // namespace

std::unique_ptr<Work> prepareExport(std::shared_ptr<SlideState> slide, ExportSettings settings) {
    OutputSettings& output = settings.output;
    require(!output.path.empty());
    TimeRange range = settings.limit;
    PixelSize frameSize;
    std::vector<std::string> files;
    std::vector<std::string> inputs;
    {
        // Read under one lock, so that duration, size and files belong to the same state of the
        // timeline.
        const auto timeline = slide->timeline.lock();
        // An end of 0 or less means no limit: for a slide of 8 s, a limit of 5 s ends at 5 s,
        // while 0 or 20 s ends at 8 s.
        range.end = std::min(range.end > 0 ? range.end : kEndless, timeline->duration());
        frameSize = timeline->frameSize.even();
        output.hasSound = timeline->hasSound();
        files = timeline->files();
        inputs = timeline->inputs();
    }
    output.refuseToReplace(inputs);
    if (range.length() <= 0) fail(ErrorKind::NothingToExport, "there is nothing to export");
    checkFilesExist(*slide, files);
    output.video.size =
        PixelSize{frameSize.width + settings.padding.width, frameSize.height + settings.padding.height}.even();
    require(output.video.size.isValid());
    // The rate and the sound format must be settled before the Export is constructed, because its
    // grid and writer are built from them.
    output.limitFrameRate();
    output.audio.format = slide->audioFormat.copy();
    return std::make_unique<Export>(std::move(slide), settings, range, frameSize);
}

}  // namespace tervyn::engine
