/*
 * Tears projects down, either on the calling thread or one after another on a single background
 * thread. Both ways lead to QZVirtualVideoDestoryInner, which stops rendering, closes the slide,
 * releases the records and stops the host's callbacks last. The queue, its counter and its start
 * flag share one mutex, and one condition variable signals both new and finished work. A project
 * should already be unregistered and closed to edits when it arrives.
 */
#include "api/project/teardown.h"

#include <condition_variable>
#include <deque>
#include <thread>

#include "api/captions/caption_edit.h"
#include "api/guard.h"
#include "api/project/playback.h"
#include "core/log.h"
#include "platform/system.h"
#include "tervyn_base/slide.h"

namespace tervyn {
namespace {

constexpr char kTeardown[] = "QZVirtualVideoDestoryInner";
// Queued projects share one thread, so this limits how long a stuck callback thread can hold up
// those behind it.
constexpr std::chrono::milliseconds kDeferredTimeout{1000};

void trace(const VirtualVideoObj& project, const char* step) {
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) %s\n", kTeardown, address(project), step);
}

void releaseRecords(VirtualVideoObj& project) {
    const std::scoped_lock lock(project.editLock);
    for (auto* scenes : {&project.scenes, &project.imageCaptions}) {
        // Clearing the list drops just its own references, and others may still hold a scene, so
        // the release is done explicitly first.
        for (const auto& scene : *scenes) releaseScene(*scene);
        scenes->clear();
    }
    trace(project, "pSceneList over ");
    for (const auto& audio : project.music) releaseAudioMedia(*audio);
    project.music.clear();
    trace(project, "pMusicList over ");
    releaseCaptions(project);
    trace(project, "QZClearCaptions over ");
}

// Its thread starts with the first project that needs it and lasts as long as the process.
class DeferredDestroyer {
public:
    static DeferredDestroyer& instance() {
        // Never deleted: the detached thread uses the mutex and the queue until the process ends,
        // and a static object would be destroyed under it during exit.
        static auto* const destroyer = new DeferredDestroyer;
        return *destroyer;
    }

    void add(std::shared_ptr<VirtualVideoObj> project) {
        const std::scoped_lock lock(mutex_);
        // The exchange returns the old flag under the lock, so one call alone starts the thread.
        // That thread then blocks in take() until this lock is released.
        if (!std::exchange(started_, true)) {
            std::thread(&DeferredDestroyer::ThreadFreeVirtualVideoObj, this).detach();
            QZLogPrint(SdkLogLevel::Debug, "%s pthread_create\n", "apiFreeVirtualVideoObj");
        }
        queue_.push_back(std::move(project));
        QZLogPrint(SdkLogLevel::Debug, "%s obj:%p nb_counts:%d\n", "apiFreeVirtualVideoObj", address(*queue_.back()),
                   static_cast<int>(queue_.size()));
        ++unfinished_;
        // The worker and the callers of waitUntilIdle() sleep on the same variable. Waking just
        // one could pick a caller that is still waiting for zero and leave the worker asleep.
        changed_.notify_all();
    }

    // Returns at the deadline even if work is left, without telling which of the two happened.
    void waitUntilIdle(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(mutex_);
        changed_.wait_until(lock, deadline, [this] { return unfinished_ == 0; });
    }

private:
    [[noreturn]] void ThreadFreeVirtualVideoObj() {
        setThreadName("tervyn-destroy");
        for (int destroyed = 1;; ++destroyed) {
            // The mutex is free while a project is destroyed, so add() need not wait for a
            // teardown. The pointer from take() ends inside the lambda, before the count goes
            // down.
            guarded([this] { return QZVirtualVideoDestoryInner(*take(), kDeferredTimeout); });
            const std::scoped_lock lock(mutex_);
            QZLogPrint(SdkLogLevel::Debug, "%s nb_fifo_counts:%d nb_total_counts:%d\n", __func__,
                       static_cast<int>(queue_.size()), destroyed);
            --unfinished_;
            changed_.notify_all();
        }
    }

    std::shared_ptr<VirtualVideoObj> take() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !queue_.empty(); });
        auto project = std::move(queue_.front());
        queue_.pop_front();
        return project;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool started_ = false;
    // Counts the queued projects and the one in hand. After take() the queue can be empty while
    // this is still 1, and an exit has to wait for that one too.
    int unfinished_ = 0;
    std::deque<std::shared_ptr<VirtualVideoObj>> queue_;
};

}  // namespace

void closeToEdits(VirtualVideoObj& project) {
    project.exiting = true;
    // Taking the lock waits out an edit that got in before the flag was set; a later one meets the
    // flag. Setting the flag after this wait would leave a gap for a new edit.
    const std::scoped_lock lock(project.editLock);
}

int32_t QZVirtualVideoDestoryInner(VirtualVideoObj& project, std::optional<std::chrono::milliseconds> timeout) {
    logDestroyStart(kTeardown, project);
    stopRendering(project);

    trace(project, "apiCloseMediaEditor start ");
    // The result is kept rather than returned at once, so a slide that fails to close still has
    // its records released.
    const int32_t result = apiCloseMediaEditor(project.slide);
    trace(project, "apiCloseMediaEditor end ");

    releaseRecords(project);
    // If the callbacks have not stopped, kOk replaces the slide's result and the final "OUT" line
    // is missing from the log.
    if (!stopHostCallbacks(project, timeout)) return kOk;
    trace(project, "OUT");
    return result;
}

void destroyLater(std::shared_ptr<VirtualVideoObj> project) {
    DeferredDestroyer::instance().add(std::move(project));
}

void waitForDeferredDestroys(std::chrono::steady_clock::time_point deadline) {
    DeferredDestroyer::instance().waitUntilIdle(deadline);
}

void logDestroyStart(const char* function, VirtualVideoObj& project) {
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) IN nPlaying:%d hSlide:%p hOpenglPreview:%p\n", function, address(project),
               project.playing.load(), static_cast<void*>(project.slide),
               static_cast<void*>(previewRenderObject(project).get()));
}

}  // namespace tervyn
