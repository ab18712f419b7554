#include "api/project/process_exit.h"

#include <future>
#include <thread>

#include "api/guard.h"
#include "api/project/teardown.h"
#include "platform/early_exit.h"
#include "tervyn/project.h"

namespace tervyn {
namespace {

// A host callback that never returns, perhaps because it is the one that exits, must not keep the process alive.
constexpr std::chrono::seconds kLongestWait{5};

// Each project gets a thread, so that one that is stuck does not leave the others running.
void closeProjects() {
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

// Covers hosts that make their projects on other threads.
[[gnu::constructor]] void onLoad() {
    closeProjectsAtExit();
}

}  // namespace

void closeProjectsAtExit() {
    setEarlyExitHandler(closeProjects);
}

}  // namespace tervyn
