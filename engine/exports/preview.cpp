/*
 * Passes playback commands to the Preview that a slide owns. Nearly all go through withPreview,
 * which finds the preview behind the handle and hands back the command's result; no playback state
 * is kept here.
 */
#include "tervyn_base/preview.h"

#include "engine/exports/slide_handle.h"

namespace tervyn {

using namespace engine;

namespace {

// The auto return type lets a command return nothing, or a status of its own.
template <class Control>
auto withPreview(Slide* slide, Control&& control) {
    return withSlide(slide, [&](Slide& owner) { return control(*owner.preview); });
}

}  // namespace

int32_t apiPreviewInit(Slide* slide) {
    // Cleared first, as in apiPreview, so that an error found afterwards does not date from an
    // earlier call.
    clearLastError();
    return withPreview(slide, [](Preview& preview) { preview.startThreads(); });
}

int32_t apiPreview(Slide* slide) {
    clearLastError();
    return withPreview(slide, [](Preview& preview) { preview.play(); });
}

int32_t apiPrewPause(Slide* slide) {
    return withPreview(slide, [](Preview& preview) { preview.pause(); });
}

int32_t apiPrewConintue(Slide* slide) {
    // A refused resume is no exception, so its false is turned into an error code here.
    return withPreview(slide, [](Preview& preview) { return preview.resume() ? kOk : invalidError(); });
}

int32_t apiStopView(Slide* slide) {
    return withPreview(slide, [](Preview& preview) { preview.stop(); });
}

int32_t apiGetSlidePlayStatus(Slide* slide) {
    return withPreview(slide, [](Preview& preview) { return preview.status(); });
}

int32_t apiPreviewSeek2(Slide* slide, int64_t time, int32_t notify) {
    return withPreview(slide, [&](Preview& preview) { preview.seek(time, notify != 0); });
}

int32_t apiPrewRefresh(Slide* slide) {
    return withPreview(slide, [](Preview& preview) { preview.refresh(); });
}

// Frozen and Locked are separate holds: this call names only the first and apiPreviewLock only the
// second.
int32_t apiPrewFreezeFrame(Slide* slide, int32_t frozen) {
    return withPreview(slide, [&](Preview& preview) { preview.setHold(Preview::Hold::Frozen, frozen != 0); });
}

int32_t apiPreviewLock(Slide* slide, int32_t locked) {
    return withPreview(slide, [&](Preview& preview) { preview.setHold(Preview::Hold::Locked, locked != 0); });
}

int32_t apiSetPreviewFps(Slide* slide, double framesPerSecond) {
    return withPreview(slide, [&](Preview& preview) { preview.setFrameRate(framesPerSecond); });
}

// Bypasses withPreview because the result is a 64-bit time; a null slide gives 0.
int64_t apiGetCurrentPlaybackTime(Slide* slide) {
    return slide ? slide->preview->currentTime() : 0;
}

}  // namespace tervyn
