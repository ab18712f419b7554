// The preview's settings and the host's callbacks.
#include <algorithm>

#include "api/preview/host_callbacks.h"
#include "api/preview/live_project.h"
#include "api/project/playback.h"
#include "api/project/playback_state.h"
#include "core/log.h"
#include "tervyn_base/slide.h"

using namespace tervyn;

namespace {

// The value's type is taken from the field alone, because type_identity_t keeps the last parameter
// out of deduction. That is what lets callers pass a braced pair of function and user pointer. The
// pair is replaced in one step under the callbacks' lock, so a reader does not see a new function
// with an old user pointer.
template <typename Value>
int32_t setHostCallback(QZProject* handle, Value HostCallbacks::*field, std::type_identity_t<Value> value) {
    return withProject(handle, [&](VirtualVideoObj& project) {
        previewOf(project).callbacks.with([&](HostCallbacks& host) { host.*field = value; });
    });
}

}  // namespace

int32_t QZSetPreviewFullScreen(QZProject* hVirtualVideo, int32_t nFullScreen) {
    QZLogPrint(SdkLogLevel::Debug, "%s obj:%p nFullScreen:%d\n", __func__, hVirtualVideo, nFullScreen);
    return withLiveProject(hVirtualVideo, __func__,
                           [&](VirtualVideoObj& project) { project.fullScreen = nFullScreen > 0; });
}

int32_t QZSetBackGroundColor(QZProject* hVirtualVideo, int32_t bEnable, const float* pColor) {
    // Checked before the project is looked up, so a missing colour is an error even for a
    // destroyed project. When enabling, pColor must point to four floats.
    if (bEnable > 0 && !pColor) return invalidError();
    return withLiveProject(hVirtualVideo, __func__, [&](VirtualVideoObj& project) {
        std::array<float, 4> color{};
        if (bEnable > 0) std::copy_n(pColor, color.size(), color.begin());
        // Disabling forgets the stored colour, so a render object created later keeps its own
        // default, while one that exists now is set to all zeros.
        previewOf(project).backgroundColor = bEnable > 0 ? std::optional(color) : std::nullopt;
        if (const auto object = previewRenderObject(project)) apiOpenGLSetBackgroundColor(*object, color);
    });
}

int32_t QZDisableAudioPlay(QZProject* hVirtualVideo) {
    // The flag is read when QZPreviewInit opens the sound output. A device that is already open is
    // left running.
    return withProject(hVirtualVideo, [](VirtualVideoObj& project) { previewOf(project).audioPlayDisabled = true; });
}

int32_t QZSetVolume(QZProject* hVirtualVideo, double dVolume) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused along with
    // values such as -0.1 or 1.5.
    if (!(dVolume >= 0 && dVolume <= 1)) return invalidError();
    return withProject(hVirtualVideo, [&](VirtualVideoObj& project) {
        // The volume is not remembered: without an open device the call changes nothing, so it has
        // to follow QZPreviewInit.
        if (const auto device = previewOf(project).audioDevice.get()) device->setVolume(static_cast<float>(dVolume));
    });
}

int32_t QZSetDrawVideoFrameCallback(QZProject* hVirtualVideo, QZDrawVideoCallback cbDrawVideoFrame) {
    return setHostCallback(hVirtualVideo, &HostCallbacks::drawVideo, cbDrawVideoFrame);
}

int32_t QZSetDrawVideoFrameCallback2(QZProject* hVirtualVideo, QZDrawVideoCallback2 cbDrawVideoFrame, void* pUser) {
    return setHostCallback(hVirtualVideo, &HostCallbacks::drawVideo2, {cbDrawVideoFrame, pUser});
}

int32_t QZSetDrawVideoFramePixFmt(QZProject* hVirtualVideo, int32_t nFormat) {
    // Takes effect when the render object is prepared; a running preview keeps the read-back order
    // it started with.
    return setHostCallback(hVirtualVideo, &HostCallbacks::frameFormat, nFormat);
}

int32_t QZSetAudioFrameCallback(QZProject* hVirtualVideo, QZAudioFrameCallback cbAudioFrame, void* pUser) {
    return setHostCallback(hVirtualVideo, &HostCallbacks::audioFrame, {cbAudioFrame, pUser});
}

int32_t QZSetPreviewPlayFinishCallback(QZProject* hVirtualVideo, QZPlayFinishCallback cbPlayFinish, void* pUser) {
    const auto* address = reinterpret_cast<const void*>(cbPlayFinish);
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) IN cb_preview_play_finish:%p\n", __func__, hVirtualVideo, address);
    const int32_t result = setHostCallback(hVirtualVideo, &HostCallbacks::playFinish, {cbPlayFinish, pUser});
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) OUT cb_preview_play_finish:%p\n", __func__, hVirtualVideo, address);
    return result;
}

int32_t QZSetMessageNotifyCB(QZProject* hVirtualVideo, QZMessageCallback cbMessage, void* pUser) {
    return withProject(hVirtualVideo, [&](VirtualVideoObj& project) {
        // Stored before the engine is given its hook, so that the first message already finds the
        // host's function. This enters withProject() a second time on the same thread, which it
        // must allow.
        setHostCallback(hVirtualVideo, &HostCallbacks::message, {cbMessage, pUser});
        apiSetMsgCallbak(project.slide, CB_TERVYN_MESSAGE_IMP, &project);
    });
}

int32_t QZGetOpenGLVersion(char* szVersion) {
    if (!szVersion) return kOk;
    return guarded([&] {
        const std::string version = apiOpenGLGetVersion();
        if (version.empty()) return 0;
        // The buffer must hold QZ_GL_VERSION_SIZE characters. copy() returns how many it wrote, at
        // most one less than that, so the terminator fits. With an empty version the buffer is
        // left untouched.
        szVersion[version.copy(szVersion, QZ_GL_VERSION_SIZE - 1)] = '\0';
        return kOk;
    });
}
