#include "platform/early_exit.h"

#include <unistd.h>

#include <atomic>
#include <bit>
#include <cstdlib>

#include "platform/system.h"

namespace tervyn {
namespace {

constexpr uint64_t kEagerCalls = 256;

std::atomic<void (*)()> earlyHandler = nullptr;
std::atomic<pid_t> owningProcess = 0;

struct MainThreadExit {
    ~MainThreadExit() { runEarlyExitHandler(); }
};

}  // namespace

// exit() begins with the thread-local objects of its thread, and nothing else destroys the main thread's.
void setEarlyExitHandler(void (*handler)()) {
    earlyHandler = handler;
    owningProcess = getpid();
    if (currentThreadId() != getpid()) return;
    thread_local const MainThreadExit watch;
}

void runEarlyExitHandler() {
    if (owningProcess.exchange(0) == getpid()) earlyHandler.load()();
}

// A registration cannot be taken back, so after the first few they come at ever longer intervals.
void keepExitHandlerEarly() {
    static std::atomic<uint64_t> calls = 0;
    const uint64_t call = ++calls;
    if (call < kEagerCalls || std::has_single_bit(call)) std::atexit(runEarlyExitHandler);
}

}  // namespace tervyn
