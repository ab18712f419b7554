/*
 * Collects the settings for reversing a media file and runs that work as a job. The setters check
 * their arguments and change the guarded settings, apiMediaReverseEncode starts the job from a
 * copy of them, and progress and stop then address the job alone. Input and output have to be set
 * before encoding starts, since the run reads only what its copy holds.
 */
#include "engine/control/reversal.h"

#include "engine/exports/slide_handle.h"
#include "tervyn_base/media.h"

namespace tervyn {

using namespace engine;

// Members are destroyed in reverse order, so job goes before the settings that its start function
// refers to.
struct MediaReverse {
    Guarded<ReversalSettings> settings;
    Job job;
};

namespace {

// As a default argument, where is evaluated at the call, so it names the exported setter rather
// than this helper. It must be passed on explicitly to keep that.
template <class Change>
int32_t changeSettings(MediaReverse* job, bool valid, Change&& change,
                       std::source_location where = std::source_location::current()) {
    return changeSettingsOf(job, &MediaReverse::settings, valid, std::forward<Change>(change), where);
}

}  // namespace

MediaReverse* apiMediaReverseCreate() {
    return guarded([] { return new MediaReverse; });
}

int32_t apiMediaReverseSetInputFile(MediaReverse* job, const char* path) {
    // The validity flag is simply true because checkedPath does the checking inside the change.
    return changeSettings(job, true, [&](ReversalSettings& settings) { settings.input = checkedPath(path); });
}

int32_t apiMediaReverseSetCutTime(MediaReverse* job, int64_t start, int64_t end) {
    // An end of 0 is accepted beside any end later than start; a cut from 5 to 5 is refused.
    return changeSettings(job, start >= 0 && (end == 0 || end > start),
                          [&](ReversalSettings& settings) { settings.cut = TimeRange::clamped(start, end); });
}

int32_t apiMediaReverseSetMaxCacheSize(MediaReverse* job, int64_t bytes) {
    return changeSettings(job, bytes >= 0, [&](ReversalSettings& settings) {
        // Zero selects the default size, so the stored value is always positive.
        settings.cacheSize = bytes > 0 ? bytes : ReversalSettings::kDefaultCacheSize;
    });
}

int32_t apiMediaReverseSetOutputSize(MediaReverse* job, int32_t width, int32_t height) {
    const PixelSize size{width, height};
    // An empty size is allowed as well as a valid one, so a size set earlier can be taken back.
    return changeSettings(job, size.isValid() || size == PixelSize{},
                          [&](ReversalSettings& settings) { settings.output.video.size = size; });
}

int32_t apiMediaReverseSetOutputPath(MediaReverse* job, const char* path) {
    return changeSettings(job, true, [&](ReversalSettings& settings) { settings.output.path = checkedPath(path); });
}

int32_t apiMediaReverseSetFps(MediaReverse* job, double framesPerSecond) {
    // Zero is let through separately from the rates FrameGrid accepts.
    return changeSettings(job, framesPerSecond == 0 || FrameGrid::isValidRate(framesPerSecond),
                          [&](ReversalSettings& settings) { settings.output.video.frameRate = framesPerSecond; });
}

int32_t apiMediaReverseSetVideoBitrate(MediaReverse* job, int32_t bitsPerSecond) {
    return changeSettings(job, bitsPerSecond >= 0,
                          [&](ReversalSettings& settings) { settings.output.video.bitRate = bitsPerSecond; });
}

int32_t apiMediaReverseSetEnocdeThreads(MediaReverse* job, int32_t threads) {
    return changeSettings(job, threads >= 0 && threads <= VideoSettings::kMaxThreads,
                          [&](ReversalSettings& settings) { settings.output.video.threads = threads; });
}

int32_t apiMediaReverseEncode(MediaReverse* job) {
    // The settings are copied when the job calls this function, and setters used after that do not
    // affect the run. The function holds owner by reference, so the handle must stay open for as
    // long as it can be called.
    return withHandle(
        job, [](MediaReverse& owner) { owner.job.start([&] { return prepareReversal(owner.settings.copy()); }); });
}

int32_t apiMediaReverseGetProgress(MediaReverse* job) {
    return withHandle(job, [](MediaReverse& owner) { return owner.job.progress(); });
}

int32_t apiMediaReverseStop(MediaReverse* job) {
    return withHandle(job, [](MediaReverse& owner) { owner.job.stop(); });
}

// Destroys the job together with its settings; the handle must not be used again.
int32_t apiMediaReverseClose(MediaReverse* job) {
    return withHandle(job, [](MediaReverse& owner) { delete &owner; });
}

}  // namespace tervyn
