/*
 * Creates and closes slides and sets what belongs to a slide as a whole: callbacks, frame size,
 * audio format and live mode. Timeline values go through withTimeline, while callbacks and formats
 * sit behind locks of their own in the shared state. A slide made by apiCreateSlide stays alive
 * until apiCloseMediaEditor, which silences it, stops its work and then deletes it.
 */
#include "tervyn_base/slide.h"

#include "engine/base/filter_graph.h"
#include "engine/exports/slide_handle.h"

namespace tervyn {

using namespace engine;

namespace {

// The member pointer selects the callback to replace. Function and user pointer are stored under
// one lock, so a reader holding it cannot see a new function with an old user pointer.
template <class Function>
int32_t setCallback(Slide* slide, Callback<Function> Callbacks::*member, Function function, void* user) {
    return withSlide(slide, [&](Slide& owner) { (*owner.state->callbacks.lock()).*member = {function, user}; });
}

int32_t setAudioFormat(Slide* slide, int AudioFormat::*member, int32_t value) {
    return withSlide(slide, [&](Slide& owner) {
        // Held from reading to writing, so that setting channels and sample rate at the same time
        // cannot undo either change.
        const auto current = owner.state->audioFormat.lock();
        AudioFormat format = *current;
        format.*member = value;
        // Tests the complete format on a copy; a refused value leaves the current format in force.
        require(format.isValid());
        *current = format;
    });
}

}  // namespace

// A project's first filter text then finds a worker started.
Slide* apiCreateSlide() {
    clearLastError();
    FilterGraph::prepareWorker();
    return guarded([] { return new Slide; });
}

int32_t apiCloseMediaEditor(Slide* slide) {
    return withSlide(slide, [](Slide& owner) {
        // Takes ownership at once, so the slide is deleted on leaving the function even if a step
        // below throws. Deletion still comes last, after export and preview threads have been told
        // to end.
        const std::unique_ptr<Slide> closing(&owner);
        // Removed before anything is stopped, so messages raised by the shutdown no longer find a
        // callback.
        owner.state->callbacks.lock()->message = {};
        owner.exportJob.stop();
        owner.preview->endThreads();
    });
}

int32_t apiSetLoadImageCallback(Slide* slide, LoadImageCallback callback, void* user) {
    return setCallback(slide, &Callbacks::loadImage, callback, user);
}

int32_t apiSetLoadBigImageCallback(Slide* slide, LoadImageCallback callback, void* user) {
    return setCallback(slide, &Callbacks::loadBigImage, callback, user);
}

int32_t apiSetLoadVideoCallback(Slide* slide, LoadVideoCallback callback, void* user) {
    return setCallback(slide, &Callbacks::loadVideo, callback, user);
}

int32_t apiSetMsgCallbak(Slide* slide, MessageCallback callback, void* user) {
    return setCallback(slide, &Callbacks::message, callback, user);
}

// Both callbacks share one user pointer. They are stored under two successive locks, and the
// preview is told only after both are in place.
int32_t apiSetPreviewCallback(Slide* slide, PreviewVideoCallback video, PreviewAudioCallback audio, void* user) {
    return withSlide(slide, [&](Slide& owner) {
        owner.state->callbacks.lock()->previewVideo = {video, user};
        owner.state->callbacks.lock()->previewAudio = {audio, user};
        owner.preview->waitForVideoCallback();
    });
}

int32_t apiSetEncodeCallback(Slide* slide, EncodeCallback callback, void* user) {
    return setCallback(slide, &Callbacks::encode, callback, user);
}

int32_t apiSetFrameSize(Slide* slide, int32_t width, int32_t height) {
    return withTimeline(slide, [&](Timeline& timeline) {
        const PixelSize size{width, height};
        // Besides being valid, both sides must reach kMinFrameSide; otherwise the old frame size
        // stays.
        require(size.isValid() && width >= kMinFrameSide && height >= kMinFrameSide);
        timeline.frameSize = size;
    });
}

int32_t apiGetFrameWidth(Slide* slide) {
    return withTimeline(slide, [](Timeline& timeline) { return timeline.frameSize.width; });
}

int32_t apiGetFrameHeight(Slide* slide) {
    return withTimeline(slide, [](Timeline& timeline) { return timeline.frameSize.height; });
}

int32_t apiSetAudioChannels(Slide* slide, int32_t channels) {
    return setAudioFormat(slide, &AudioFormat::channels, channels);
}

int32_t apiSetAudioSamples(Slide* slide, int32_t sampleRate) {
    return setAudioFormat(slide, &AudioFormat::sampleRate, sampleRate);
}

int32_t apiSetLiveStreamMode(Slide* slide, int32_t enabled) {
    return withSlide(slide, [&](Slide& owner) { owner.exportSettings.lock()->live = enabled != 0; });
}

// A null slide gives 0 rather than an error code, which could be mistaken for a time.
int64_t apiGetTotalPlaybackTime(Slide* slide) {
    return slide ? slide->state->timeline.lock()->duration() : 0;
}

int32_t apiSetTextTimeline(Slide* slide, int64_t end) {
    return withTimeline(slide, [&](Timeline& timeline) { timeline.captionEnd = clampTime(end); });
}

int32_t apiGetLoadFailedFilePath(Slide* slide, char path[kFailedPathSize]) {
    return withSlide(slide, [&](Slide& owner) {
        require(path);
        // copy writes no terminator but returns the number of characters written, which is the
        // index for the zero. Limiting it to one less than the buffer leaves room: a longer path
        // is cut off, and an empty one gives an empty string.
        path[owner.state->failedPath.lock()->copy(path, kFailedPathSize - 1)] = '\0';
    });
}

}  // namespace tervyn
