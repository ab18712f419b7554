/*
 * Sets up, starts and controls the export of a slide, and takes still pictures of it. Setters
 * write into the slide's export settings, of which apiEditMedia() takes a copy when it starts the
 * job, so later changes count for the next export only. Progress, pausing and stopping go to the
 * job itself, and snapshots go to an object of their own.
 */
#include "tervyn_base/export.h"

#include "engine/exports/slide_handle.h"

namespace tervyn {

using namespace engine;

namespace {

// The default argument is evaluated where this is called, so the location is that of the API
// function and not of this helper. It has to be handed on explicitly to keep it.
template <class Change>
int32_t changeSettings(Slide* slide, bool valid, Change&& change,
                       std::source_location where = std::source_location::current()) {
    return changeSettingsOf(slide, &Slide::exportSettings, valid, std::forward<Change>(change), where);
}

// Changes nothing: the result tells only whether the slide was accepted. The calls that use it
// leave the export settings as they are.
int32_t accept(Slide* slide) {
    return withSlide(slide, [](Slide&) {});
}

int32_t takeSnapshot(Slide* slide, int64_t time, PixelSize size, uint8_t* pixels, Snapshots::Decoders decoders) {
    return withSlide(slide, [&](Slide& owner) { owner.snapshots.takeFrame(time, size, pixels, decoders); });
}

}  // namespace

int32_t apiSetOutPath(Slide* slide, const char* path) {
    // No condition is given up front, because checkedPath() examines the path within the change.
    return changeSettings(slide, true, [&](ExportSettings& settings) { settings.output.path = checkedPath(path); });
}

int32_t apiSetVideoCodec(Slide* slide, const char* name) {
    // The pointer itself is the condition, so null is not valid. The name is not compared with any
    // list of codecs here.
    return changeSettings(slide, name, [&](ExportSettings& settings) { settings.output.video.codec = name; });
}

int32_t apiSetAudioCodec(Slide* slide, const char* name) {
    return changeSettings(slide, name, [&](ExportSettings& settings) { settings.output.audio.codec = name; });
}

int32_t apiSetVideoProfile(Slide* slide, const char* name) {
    return changeSettings(slide, name, [&](ExportSettings& settings) { settings.output.video.profile = name; });
}

int32_t apiSetVideoBitrate(Slide* slide, int32_t bitsPerSecond) {
    // 0 is let through; only negative rates are invalid.
    return changeSettings(slide, bitsPerSecond >= 0,
                          [&](ExportSettings& settings) { settings.output.video.bitRate = bitsPerSecond; });
}

int32_t apiSetAudioBitrate(Slide* slide, int32_t bitsPerSecond) {
    return changeSettings(slide, bitsPerSecond >= 0,
                          [&](ExportSettings& settings) { settings.output.audio.bitRate = bitsPerSecond; });
}

int32_t apiSetGifFps(Slide* slide, double framesPerSecond) {
    // The rate is stored with the general video settings, not in a place for GIF alone.
    return changeSettings(slide, FrameGrid::isValidRate(framesPerSecond),
                          [&](ExportSettings& settings) { settings.output.video.frameRate = framesPerSecond; });
}

int32_t apiSetKeyFrameTime(Slide* slide, int64_t interval) {
    return changeSettings(slide, interval >= 0, [&](ExportSettings& settings) {
        settings.output.video.keyFrameInterval = clampTime(interval);
    });
}

int32_t apiSetLimitOutTime(Slide* slide, int64_t start, int64_t end) {
    // An end of 0 goes with any start that is not negative. Otherwise the end must be later: 5 s
    // to 5 s is invalid, 5 s to 0 is valid.
    return changeSettings(slide, start >= 0 && (end == 0 || end > start),
                          [&](ExportSettings& settings) { settings.limit = TimeRange::clamped(start, end); });
}

int32_t apiSetFrameAppendBlackSize(Slide* slide, int32_t width, int32_t height) {
    // The smaller side tests the lower bound for both and the larger side the upper one: -2 and 10
    // fail the first test, and a side equal to kMaxFrameSide fails the second.
    return changeSettings(slide, std::min(width, height) >= 0 && std::max(width, height) < kMaxFrameSide,
                          [&](ExportSettings& settings) {
                              settings.padding = {width, height};
                          });
}

int32_t apiSetOptimizeForNet(Slide* slide) {
    return changeSettings(slide, true, [](ExportSettings& settings) { settings.output.indexFirst = true; });
}

int32_t apiSetTasksThreads(Slide* slide, int32_t threads) {
    // The limit is part of the range, and so is 0, the value that apiEditMedia() puts back.
    return changeSettings(slide, threads >= 0 && threads <= VideoSettings::kMaxThreads,
                          [&](ExportSettings& settings) { settings.output.video.threads = threads; });
}

int32_t apiEnableHWEncoder(Slide* slide, int32_t) {
    return accept(slide);
}

int32_t apiEnableHWDecoder(Slide* slide, int32_t) {
    return accept(slide);
}

int32_t apiEditMediaUseAgentProcess(Slide* slide) {
    return accept(slide);
}

int32_t apiEditMedia(Slide* slide) {
    return withSlide(slide, [](Slide& owner) {
        // Copied before the next line resets the thread count, so this export still gets the
        // number that was set. A later export has to be given it again.
        const ExportSettings settings = owner.exportSettings.copy();
        owner.exportSettings.lock()->output.video.threads = 0;
        // The preparation refers to this call's own variables, so it must have run before they go.
        // The message callback holds a copy of the state instead and does not depend on them.
        owner.exportJob.start([&] { return prepareExport(owner.state, settings); },
                              [state = owner.state](int32_t message, int32_t error) { state->post(message, error); });
    });
}

int32_t apiEditProgress(Slide* slide) {
    return withSlide(slide, [](Slide& owner) { return owner.exportJob.progress(); });
}

int32_t apiEditMediaIsRunning(Slide* slide) {
    // Turned into 1 or 0, as the result is a number.
    return withSlide(slide, [](Slide& owner) { return owner.exportJob.isRunning() ? 1 : 0; });
}

int32_t apiEditMediaPause(Slide* slide) {
    // Pausing and continuing set the same flag on the job, so repeating either one asks for the
    // same state again.
    return withSlide(slide, [](Slide& owner) { owner.exportJob.setPaused(true); });
}

int32_t apiEditMediaContinue(Slide* slide) {
    return withSlide(slide, [](Slide& owner) { owner.exportJob.setPaused(false); });
}

int32_t apiStopEdit(Slide* slide) {
    return withSlide(slide, [](Slide& owner) { owner.exportJob.stop(); });
}

int32_t apiGetSnapShot(Slide* slide, int64_t time, int32_t width, int32_t height, uint8_t* pixels) {
    // Differs from apiGetSnapShotEx() only in asking to keep the decoders, where that one asks to
    // close them.
    return takeSnapshot(slide, time, {width, height}, pixels, Snapshots::Decoders::Keep);
}

int32_t apiGetSnapShotEx(Slide* slide, int64_t time, int32_t width, int32_t height, uint8_t* pixels) {
    return takeSnapshot(slide, time, {width, height}, pixels, Snapshots::Decoders::Close);
}

int32_t apiStopSnapshot(Slide* slide) {
    // Concerns snapshots alone; a running export is stopped by apiStopEdit().
    return withSlide(slide, [](Slide& owner) { owner.snapshots.stop(); });
}

}  // namespace tervyn
