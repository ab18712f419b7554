/*
 * Serves the host's calls that create, configure and destroy a project, along with a few stubs and
 * two pixel scalers. Creation makes the engine's slide first, connects the callbacks, registers
 * the project and hands out the handle last. Destruction starts by unregistering the handle and
 * closing the project to edits; the teardown then runs on the calling thread or, when that could
 * block for good, through the queue in teardown.cpp. The setters reach their project through
 * withProject, while the scalers work on plain buffers and need no project.
 */
#include <libyuv.h>

#include <algorithm>

#include "api/guard.h"
#include "api/project/engine_callbacks.h"
#include "api/project/playback.h"
#include "api/project/playback_state.h"
#include "api/project/process_exit.h"
#include "api/project/teardown.h"
#include "core/log.h"
#include "pipeline/threads/render_waits.h"
#include "render/base/pixel_scaling.h"
#include "tervyn_base/image.h"

using namespace tervyn;

// Hosts fill this block themselves, so its field offsets are part of the binary interface. A
// change of packing or field order stops the build here instead of shifting what is read.
static_assert(offsetof(QZTestBlock, t1) == 4 && offsetof(QZTestBlock, t2) == 20);

void QZInit() {}

int32_t QZEditInit() {
    return kOk;
}

QZProject* QZVirtualVideoCreate() {
    return guarded([]() -> QZProject* {
        static std::once_flag announced;
        std::call_once(announced, QZLogWrite, SdkLogLevel::Info, "Tervyn Build Date: 2024-11-19\n");

        const auto project = std::make_shared<VirtualVideoObj>();
        project->slide = apiCreateSlide();
        // Leaving here comes before registration, so the new object dies with the local pointer
        // and the caller gets null.
        if (!project->slide) {
            QZLogWrite(SdkLogLevel::Debug, "DEBUG: QZVirtualVideoCreate apiCreateSlide error! ");
            return nullptr;
        }
        apiSetLogCallback(QZEngineLogCallback);
        // Both loader callbacks keep the raw project pointer, so the object has to live as long as
        // the slide can call them. The local shared_ptr ends with this function; the registration
        // below is what carries the object on.
        apiSetLoadImageCallback(project->slide, QZLoadImageCallback, project.get());
        apiSetLoadVideoCallback(project->slide, QZLoadVideoCallback, project.get());
        registerProject(project);
        haltProjectsAtExit();
        QZLogPrint(SdkLogLevel::Debug, "QZVirtualVideoCreate(version:2024-09-23) obj:%p\n", address(*project));
        return handleOf(*project);
    });
}

int32_t QZVirtualVideoDestory(QZProject* hVirtualVideo) {
    if (!hVirtualVideo) return invalidError();
    // From here on the handle serves as a lookup key and as an address to print; nothing is read
    // through it.
    const void* handle = hVirtualVideo;
    return guarded([&, name = __func__] {
        const auto project = unregisterProject(handle);
        // A handle that was destroyed before is no longer registered and gives kOk, whereas null
        // was refused above. Otherwise the pointer taken out of the registry keeps the object
        // alive for the rest of the call.
        if (!project) {
            QZLogPrint(SdkLogLevel::Debug, "%s(%p) destoryed\n", name, handle);
            return kOk;
        }
        closeToEdits(*project);
        logDestroyStart(name, *project);
        // The teardown waits for the render threads, which a callback cannot do when one of them waits for it.
        const RenderThreadWait wait{&previewOf(*project).renderThread, &exportOf(*project).renderThread};
        // A refused wait skips the second check. Either condition queues the project, and the host
        // gets kOk before the teardown has run, so the code of closing the slide does not reach
        // it.
        if (!wait || QZCheckEventTimeOut(*project)) {
            // The host frees what it handed over as soon as this returns, so only its stuck callbacks outlast it.
            stopDrawing(*project);
            destroyLater(project);
            QZLogPrint(SdkLogLevel::Debug, "QZVirtualVideoDestory(%p) OUT(async)\n", handle);
            return kOk;
        }
        // With nullopt the callback threads may take as long as they need, unlike the queued
        // teardown, which gives them 1000 ms.
        const int32_t result = QZVirtualVideoDestoryInner(*project, std::nullopt);
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) OUT ret:%d\n", name, handle, result);
        return result;
    });
}

// Closing is destroying: the handle is unregistered here too and no longer names a project
// afterwards.
int32_t QZCloseMediaEditor(QZProject* hVirtualVideo) {
    return QZVirtualVideoDestory(hVirtualVideo);
}

int32_t QZSetErrorNotifyCB(QZProject* hVirtualVideo, QZErrorCallback cbError) {
    return withProject(hVirtualVideo, [&](VirtualVideoObj& project) { project.errorCallback = cbError; });
}

int32_t QZEnableVirtualStudio(QZProject* hVirtualVideo) {
    return withProject(hVirtualVideo, [](VirtualVideoObj& project) { apiSetLiveStreamMode(project.slide, 1); });
}

void QZTest(const QZTestBlock* pBlock) {
    QZLogPrint(SdkLogLevel::Debug, "QZTest");
    if (!pBlock) return;
    const int32_t* t1 = pBlock->t1;
    QZLogPrint(SdkLogLevel::Debug, "QZTest t2.t1:%p t2:%d\n", static_cast<const void*>(t1), pBlock->t2);
    QZLogPrint(SdkLogLevel::Debug, "QZTest t2.t1:%p t2:%d t1:%d\n", static_cast<const void*>(t1), pBlock->t2,
               t1 ? *t1 : -1);
}

int32_t QZSetMediaGrayPng(QZMedia*, const char*) {
    return kOk;
}

int32_t QZSetMediaGrayValue(QZMedia*, int32_t) {
    return kOk;
}

int32_t QZSetCaptionNormalAniamtionParam(QZCaption*, const void*) {
    return 0;
}

// Gives 0 on success and -1 for refused arguments. The source height may be negative, the
// destination height may not.
int32_t QZARGBScale(const uint8_t* pSrc, int32_t nSrcStride, int32_t nSrcWidth, int32_t nSrcHeight, uint8_t* pDst,
                    int32_t nDstStride, int32_t nDstWidth, int32_t nDstHeight, int32_t nFilter) {
    constexpr int32_t kLongestSide = 32768;  // libyuv's own limit for a source, here for every side
    constexpr int32_t kRefused = -1;
    const auto fits = [](int32_t stride, int32_t width, int32_t height) {
        // At four bytes per ARGB pixel, a row of 100 pixels needs a stride of at least 400. A
        // negative stride fails the same test, because the product is positive.
        return width > 0 && height > 0 && width <= kLongestSide && height <= kLongestSide &&
               stride >= int64_t{width} * kBytesPerPixel;
    };
    // A negative source height reads the source bottom-up.
    const int32_t sourceHeight = nSrcHeight == INT32_MIN ? 0 : std::abs(nSrcHeight);
    // INT32_MIN has no positive counterpart, so it became 0 above and is refused here like a real
    // height of 0.
    if (!pSrc || !pDst || !fits(nSrcStride, nSrcWidth, sourceHeight) || !fits(nDstStride, nDstWidth, nDstHeight)) {
        return kRefused;
    }
    // Negative filter values land here too. Anything above kFilterNone takes the one path below,
    // whichever filter was asked for.
    if (nFilter <= libyuv::kFilterNone) {
        return libyuv::ARGBScale(pSrc, nSrcStride, nSrcWidth, nSrcHeight, pDst, nDstStride, nDstWidth, nDstHeight,
                                 libyuv::kFilterNone);
    }
    // The filtering ones are ours: libyuv's weights along a row add up to a little less than one.
    const bool upward = nSrcHeight < 0;
    // A bottom-up source is read from its last row with a negative step. With height -3 and stride
    // 400 the start is pSrc + 800, and the rows follow at 800, 400 and 0.
    const uint8_t* top = upward ? pSrc + ptrdiff_t{nSrcStride} * (sourceHeight - 1) : pSrc;
    return guarded([&] {
        scalePixels(top, {{nSrcWidth, sourceHeight}, upward ? -ptrdiff_t{nSrcStride} : nSrcStride}, pDst,
                    {{nDstWidth, nDstHeight}, nDstStride});
        return 0;
    });
}

int32_t QZStretchRGB32(int32_t nSrcWidth, int32_t nSrcHeight, const uint8_t* pSrc, int32_t nSrcStride,
                       int32_t nDstWidth, int32_t nDstHeight, uint8_t* pDst, int32_t nDstStride) {
    return apiStretchRGB32(nSrcWidth, nSrcHeight, pSrc, nSrcStride, nDstWidth, nDstHeight, pDst, nDstStride);
}
