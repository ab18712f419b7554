#include "render/context/gl_turn.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace tervyn::gl_turn {
namespace {

// A ticket lock: each taker draws the next number and waits until it is called.
struct Turns {
    std::mutex mutex;
    std::condition_variable called;
    uint64_t nextTicket = 0;
    uint64_t serving = 0;
};

Turns& turns() {
    static auto* instance = new Turns;  // outlives the threads that run while the process exits
    return *instance;
}

thread_local bool held = false;

}  // namespace

void take() {
    if (held) return;
    Turns& all = turns();
    std::unique_lock lock(all.mutex);
    const uint64_t ticket = all.nextTicket++;
    all.called.wait(lock, [&] { return all.serving == ticket; });
    held = true;
}

void letGo() {
    if (!held) return;
    held = false;
    Turns& all = turns();
    {
        std::scoped_lock lock(all.mutex);
        ++all.serving;
    }
    all.called.notify_all();
}

}  // namespace tervyn::gl_turn
