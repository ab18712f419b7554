#include "api/project/process_exit.h"

#include <unistd.h>

#include <cstdlib>
#include <future>
#include <thread>

#include "api/guard.h"
#include "api/project/teardown.h"
#include "platform/system.h"
#include "tervyn/project.h"

namespace tervyn {
namespace {

// A host callback that never returns, perhaps because it is the one that exits, must not keep the process alive.
constexpr std::chrono::seconds kLongestWait{5};

// A forked child has the projects' records but none of their threads, and their files are its parent's.
std::atomic<pid_t> owningProcess = 0;

// Each project gets a thread, so that one that is stuck does not leave the others running.
void closeProjects() {
    if (owningProcess.exchange(0) != getpid()) return;
    guarded([] {
        const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
        std::vector<std::future<int32_t>> closed;
        for (const auto& project : liveProjects()) {
            std::packaged_task<int32_t(QZProject*)> close(QZVirtualVideoDestory);
            closed.push_back(close.get_future());
            std::thread(std::move(close), handleOf(*project)).detach();
        }
        for (const auto& result : closed) result.wait_until(deadline);
        waitForDeferredDestroys(deadline);
    });
}

struct MainThreadExit {
    ~MainThreadExit() { closeProjects(); }
};

// Covers hosts that make their projects on other threads.
[[gnu::constructor]] void onLoad() {
    closeProjectsWhenMainThreadExits();
}

}  // namespace

// exit() destroys the thread-local objects of its thread first, and nothing else destroys the main thread's.
void closeProjectsWhenMainThreadExits() {
    owningProcess = getpid();
    if (currentThreadId() != getpid()) return;
    thread_local const MainThreadExit watch;
}

void closeProjectsAtExit() {
    [[maybe_unused]] static const int registered = std::atexit(closeProjects);
}

}  // namespace tervyn
