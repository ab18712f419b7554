/*
 * Brings up a project's preview: sound output, engine callbacks, built pictures, then the render
 * thread. QZPreviewInit drives the order and goes on to the render thread only when the slide was
 * prepared. The engine then delivers frames to QZPreviewVideoCallback, which draws them on the
 * render object that prepareRenderObject set up. Without a preview window the drawn pixels also go
 * through a sink to the host's callbacks.
 */
#include "api/build/build.h"
#include "api/guard.h"
#include "api/preview/host_callbacks.h"
#include "api/project/engine_callbacks.h"
#include "api/project/playback.h"
#include "api/project/playback_state.h"
#include "core/log.h"
#include "tervyn_base/preview.h"
#include "tervyn_base/slide.h"

using namespace tervyn;

namespace {

// The user pointer is looked up with findProject rather than cast, and a missing project, frame or
// render object just drops the frame with kOk.
int32_t QZPreviewVideoCallback(FrameInfo* frame, void* user) {
    return guarded([&] {
        const auto project = findProject(user);
        const auto object = project && frame ? previewRenderObject(*project) : nullptr;
        if (!object) return kOk;
        publishLayerLimits(*project, *object);
        return apiOpenGLPreviewRenderFrame(*object, frame);
    });
}

// Without a sound output the preview runs silent.
void openAudioDevice(VirtualVideoObj& project) {
    PreviewState& preview = previewOf(project);
    if (preview.audioPlayDisabled || preview.audioDevice.get()) return;
    preview.audioDevice.exchange(apiOpenAudioDecive(project.audioChannels, project.sampleRate));
}

// What fails to build here is reported by QZPreview, which builds again.
int32_t prepareSlide(VirtualVideoObj& project) {
    const PixelSize size = project.renderSize();
    apiSetFrameSize(project.slide, size.width, size.height);
    apiSetLoadBigImageCallback(project.slide, QZLoadBigImageCallback, &project);
    project.previewBuilt = true;
    buildAllPictures(project);
    return apiPreviewInit(project.slide);
}

// Runs as the render thread's prepare step. Lock state and background colour may have been set
// while no render object existed, so the stored values are applied here.
void prepareRenderObject(VirtualVideoObj& project, OpenglCtx& object) {
    PreviewState& preview = previewOf(project);
    attachRenderObject(project, object);
    apiOpenGLFreezeFrame(object, preview.lockState != 0);
    if (preview.backgroundColor) apiOpenGLSetBackgroundColor(object, *preview.backgroundColor);
    if (project.previewWindow) return;

    // The format is read once, at this point. QZ_FRAME_NV12 also reads back as RGBA, which is the
    // order PreviewingImage::fetch() can convert from.
    const bool blueFirst = preview.callbacks.get().frameFormat == QZ_FRAME_BGRA;
    apiOpenGLSetFrameSink(object, blueFirst ? ReadBackFormat::Bgra : ReadBackFormat::Rgba,
                          [&project](const PreviewFrame& frame) { CB_QZ_PLAYBACK_DATA_IMP(frame, project); });
    // Lets size() answer before the first frame has been drawn.
    preview.image.expect(project.renderSize());
}

int32_t startRenderThread(VirtualVideoObj& project) {
    const PixelSize size = project.renderSize();
    return previewOf(project).renderThread.start({
        .window = project.previewWindow,
        .width = size.width,
        .height = size.height,
        .preview = true,
        .displayRatio = project.displayRatio,
        .prepare = [&project](OpenglCtx& object) { prepareRenderObject(project, object); },
    });
}

}  // namespace

int32_t QZPreviewInit(QZProject* hVirtualVideo) {
    const char* const name = __func__;
    QZLogPrint(SdkLogLevel::Debug, "%s IN obj:%p\n", name, hVirtualVideo);
    return withProject(hVirtualVideo, [&](VirtualVideoObj& project) {
        // An existing render object means an earlier call succeeded, so repeating the call changes
        // nothing.
        if (previewRenderObject(project)) return kOk;
        openAudioDevice(project);
        apiSetPreviewCallback(project.slide, QZPreviewVideoCallback, callback_preview_audio, &project);
        // With neither a window nor a size there is nothing to render into yet. The render object
        // stays absent, so a later call gets past the check above and completes the work.
        if (!project.previewWindow && project.frameWidth <= 0 && project.frameHeight <= 0) return kOk;

        int32_t result = prepareSlide(project);
        if (result > 0) result = startRenderThread(project);
        // Zero counts as a failure here too, unlike in the playback calls, where only negative
        // results do.
        if (result <= 0) {
            QZLogPrint(SdkLogLevel::Debug, "%s obj:%p failed:%d\n", name, hVirtualVideo, result);
            return result;
        }
        startCallbackThreads(project);
        if (!project.playing) project.paused = true;
        QZLogPrint(SdkLogLevel::Debug, "%s OUT obj:%p hOpenglPreview:%p hSlide:%p\n", name, hVirtualVideo,
                   previewRenderObject(project).get(), project.slide);
        return kOk;
    });
}
