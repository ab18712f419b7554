/*
 * Draws one frame of a project into a host's buffer or an image file. takeSnapshot does the work
 * in two steps: inside withProject it picks the preview or the timeline, reserves the wait for the
 * drawing thread and builds what is out of date; after that it draws, holding only shared
 * pointers. Timeline draws of one project take turns on its snapshotLock. Pixels leave
 * takeSnapshot premultiplied, and callers that promise straight alpha convert them afterwards.
 */
#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>

#include "api/build/build.h"
#include "api/export/export_renderer.h"
#include "api/guard.h"
#include "api/project/playback.h"
#include "api/project/playback_state.h"
#include "effects/face/landmarks.h"
#include "pipeline/threads/render_waits.h"
#include "platform/files.h"
#include "platform/image_file.h"
#include "tervyn/snapshot.h"
#include "tervyn_base/export.h"
#include "tervyn_base/preview.h"

using namespace tervyn;

namespace {

// `pixels` must have room for byteCount() bytes, in rows without padding.
struct Request {
    int64_t time;
    int32_t width;
    int32_t height;
    uint8_t* pixels;

    // Must hold before stride() or byteCount() is used: it rules out negative sides and bounds the
    // products.
    bool hasValidSize() const { return width > 0 && height > 0 && width <= kMaxFrameSide && height <= kMaxFrameSide; }
    int stride() const { return width * kBytesPerPixel; }
    size_t byteCount() const { return static_cast<size_t>(stride()) * height; }
};

// PreviewOrTimeline falls back to the timeline when the project has no preview object. The value
// also picks the engine's call in drawFromTimeline.
enum class Source { PreviewOrTimeline, Timeline };

// The renderer has to start before the pictures are built; if it fails, nothing is built.
int32_t buildForSnapshot(VirtualVideoObj& project) {
    const int32_t result = startExportRenderer(project);
    return result < 0 ? result : buildAllPictures(project);
}

int32_t drawFromTimeline(VirtualVideoObj& project, const Request& request, Source source) {
    // Held through the colour swap too, so a second timeline snapshot of this project waits until
    // this one is finished.
    const std::scoped_lock alone(playbackOf(project).snapshotLock);
    const auto draw = source == Source::Timeline ? apiGetSnapShot : apiGetSnapShotEx;
    const int32_t result = draw(project.slide, request.time, request.width, request.height, request.pixels);
    if (result < 0) return result;
    // The engine asks for red first; this swaps red and blue.
    libyuv::ARGBToABGR(request.pixels, request.stride(), request.pixels, request.stride(), request.width,
                       request.height);
    // The swap worked in place: bytes 10, 20, 30, 255 have become 30, 20, 10, 255.
    return result;
}

// The request's time is not used here; it applies to timeline draws only.
int32_t drawFromPreview(VirtualVideoObj& project, OpenglCtx& object, const Request& request) {
    finishLoadingFaceDetector();  // a preview does not wait for it by itself
    const int32_t result = apiOpenGLGetSnapShot(object, request.width, request.height, request.pixels,
                                                [&] { apiPrewRefresh(project.slide); });
    // Asked for whether or not the snapshot succeeded.
    previewOf(project).windowWatcher.requestRefresh();
    return result;
}

// The pixels come premultiplied, as they are drawn.
int32_t takeSnapshot(QZProject* handle, const Request& request, Source source) {
    if (!request.pixels || !request.hasValidSize()) return invalidError();
    std::shared_ptr<VirtualVideoObj> project;
    std::shared_ptr<OpenglCtx> preview;
    // Filled inside withProject, where the drawing thread becomes known. Being declared last, it
    // is released before the project and the preview it concerns.
    std::optional<RenderThreadWait> wait;
    const int32_t prepared = withProject(handle, [&](VirtualVideoObj& locked) {
        if (locked.scenes.empty()) return invalidError();
        // Keeps the project alive for the drawing below, which runs after withProject has
        // returned.
        project = locked.shared_from_this();
        if (source == Source::PreviewOrTimeline) preview = previewRenderObject(locked);
        // Refused when the thread that draws it is the caller, or in a callback that waits for the caller.
        const RenderThread* drawer = preview ? &previewOf(locked).renderThread : &exportOf(locked).renderThread;
        if (!wait.emplace({drawer})) return invalidError();
        if (!preview) return buildForSnapshot(locked);
        // Since an export, edits have been waiting for the next build.
        return locked.previewBuilt ? placeReplacedStills(locked) : buildAllPictures(locked);
    });
    if (prepared < 0) return prepared;

    return guarded([&] {
        // Covers the whole draw; if the slide cannot be taken into use, nothing is drawn.
        const SlideUse use(*project);
        if (!use) return invalidError();
        return preview ? drawFromPreview(*project, *preview, request) : drawFromTimeline(*project, request, source);
    });
}

}  // namespace

int32_t QZGetSnapShot(QZProject* hVirtualVideo, int64_t nTime, int32_t nWidth, int32_t nHeight, uint8_t* pBuffer) {
    return takeSnapshot(hVirtualVideo, {nTime, nWidth, nHeight, pBuffer}, Source::PreviewOrTimeline);
}

int32_t QZGetSnapShot2(QZProject* hVirtualVideo, int64_t nTime, int32_t nWidth, int32_t nHeight, const char* szPath) {
    // The buffer is added later, once the size has passed the check and can be allocated.
    Request request{nTime, nWidth, nHeight, nullptr};
    if (!request.hasValidSize() || isEmpty(szPath) || !fits(szPath, kPathSize) || !findProject(hVirtualVideo)) {
        return invalidError();
    }
    // A target that cannot be written fails with the kinds of an export's output.
    if (!canSaveImageAs(szPath)) return errorCode(ErrorKind::UnknownContainer);
    return guarded([&] {
        std::vector<uint8_t> pixels(request.byteCount());
        request.pixels = pixels.data();
        if (const int32_t result = takeSnapshot(hVirtualVideo, request, Source::PreviewOrTimeline); result < 0) {
            return result;
        }
        // Files keep straight alpha. JPEG keeps none, and premultiplied colours are the picture over black.
        if (!fileExtension(szPath).starts_with(".jp")) unpremultiplyAlpha(pixels);
        return GDIPlusSaveImageToFile(nWidth, nHeight, pixels.data(), szPath)
                   ? kOk
                   : errorCode(ErrorKind::CannotCreateOutput);
    });
}

int32_t QZGetSnapShotLite(QZProject* hVirtualVideo, int64_t nTime, int32_t nWidth, int32_t nHeight, uint8_t* pBuffer) {
    const Request request{nTime, nWidth, nHeight, pBuffer};
    const int32_t result = takeSnapshot(hVirtualVideo, request, Source::Timeline);
    // A positive result also means that takeSnapshot accepted the buffer and the size. A red of 64
    // at alpha 128 becomes about 128, its strength before multiplying.
    if (result > 0) unpremultiplyAlpha({pBuffer, request.byteCount()});
    return result;
}

// Does not take snapshotLock: a running timeline draw holds it to its end, so a stop that waited
// for it would come too late. The answer is kOk even for an unknown project.
int32_t QZStopSnapShot(QZProject* hVirtualVideo) {
    if (const auto project = findProject(hVirtualVideo)) {
        guarded([&] {
            if (const SlideUse use(*project); use) apiStopSnapshot(project->slide);
        });
    }
    return kOk;
}
