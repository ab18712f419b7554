#pragma once

#include <array>
#include <atomic>
#include <optional>

#include "api/preview/callback_thread.h"
#include "api/preview/previewing_image.h"
#include "api/preview/window_watcher.h"
#include "pipeline/sound/audio_device.h"
#include "pipeline/threads/render_thread.h"
#include "platform/synchronized.h"
#include "tervyn/preview.h"
#include "tervyn/project.h"

namespace tervyn {

template <typename Function>
struct HostCallback {
    Function function = nullptr;
    void* user = nullptr;

    explicit operator bool() const { return function != nullptr; }
};

struct HostCallbacks {
    QZDrawVideoCallback drawVideo = nullptr;
    HostCallback<QZDrawVideoCallback2> drawVideo2;
    HostCallback<QZAudioFrameCallback> audioFrame;
    HostCallback<QZMessageCallback> message;
    HostCallback<QZPlayFinishCallback> playFinish;
    int32_t frameFormat = QZ_FRAME_RGBA;
};

// What the message thread has still to tell the host. A newer message replaces one that it has not taken yet.
struct PendingNotices {
    std::optional<int32_t> messageType;
    uint64_t previewFramesBefore = 0;  // taken for drawing before the message came; it follows their hand-over
    bool playFinished = false;
};

// The preview of one project.
struct PreviewState {
    // Under the project's edit lock.
    std::optional<std::array<float, 4>> backgroundColor;
    bool audioPlayDisabled = false;

    // For any thread.
    RenderThread renderThread;
    WindowWatcher windowWatcher;
    Synchronized<std::shared_ptr<AudioDevice>> audioDevice;
    Synchronized<HostCallbacks> callbacks;
    PreviewingImage image;
    std::atomic<int32_t> lockState = 0;
    // Held while playback is started, and while its end is noted, which happens without the edit lock.
    std::mutex startLock;

    CallbackThread drawVideoThread;
    std::atomic<int32_t> drawVideoStartCount = 0;
    std::atomic<std::chrono::steady_clock::time_point> drawVideoCallStart;  // the epoch while no call runs

    CallbackThread messageThread;
    Synchronized<PendingNotices> notices;
    std::atomic<int64_t> lastSeekTime = 0;  // these two are for the log
    std::atomic<int64_t> lastSeekClockMs = 0;

    // For the render thread.
    std::vector<uint8_t> nv12Frame;
};

}  // namespace tervyn
