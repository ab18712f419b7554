#include "api/project/process_exit.h"

#include <future>
#include <thread>

#include "api/guard.h"
#include "api/project/playback.h"
#include "api/project/playback_state.h"
#include "api/project/teardown.h"
#include "platform/early_exit.h"

namespace tervyn {
namespace {

// A host callback that never returns must not keep the process alive.
constexpr std::chrono::seconds kLongestWait{10};
constexpr std::chrono::milliseconds kCallbackGrace{200};

// This is no destroy, which would wait for the engine's threads: the host may be exiting from a callback on one.
void halt(const std::shared_ptr<VirtualVideoObj>& project, bool exitsFromRenderThread) {
    closeToEdits(*project);
    exitsFromRenderThread ? stopFrames(*project) : stopRendering(*project);
    stopHostCallbacks(*project, kCallbackGrace);
}

// Each project gets a thread, so that one that is stuck does not leave the others running.
void haltProjects() {
    guarded([] {
        const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
        // Never destroyed: their idle threads still refer to them.
        static const auto* const projects = new std::vector(liveProjects());
        std::vector<std::future<void>> halted;
        for (const auto& project : *projects) {
            if (!unregisterProject(project.get())) continue;
            std::packaged_task task(halt);
            halted.push_back(task.get_future());
            std::thread(std::move(task), project, previewOf(*project).renderThread.isCurrentThread()).detach();
        }
        for (const auto& result : halted) result.wait_until(deadline);
        waitForDeferredDestroys(deadline);
    });
}

// Covers hosts that make their projects on other threads.
[[gnu::constructor]] void onLoad() {
    haltProjectsAtExit();
}

}  // namespace

void haltProjectsAtExit() {
    setEarlyExitHandler(haltProjects);
}

}  // namespace tervyn
