/*
 * Runs one background thread that calls the interrupts of the open sections about every 10
 * milliseconds and sleeps while there are none. A WatchedSection registers the address of its own
 * interrupt when constructed and removes it when destroyed. Closing refuses new sections, but the
 * thread keeps interrupting the open ones until the last has left, and only then can the join
 * return.
 */
#include "script/runtime/watchdog.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace tervyn::qjs {
namespace {

constexpr std::chrono::milliseconds kInterruptPeriod{10};

class Watchdog {
public:
    using Interrupt = std::function<void()>;

    // Never destroyed: render threads may outlive the static destructors.
    static Watchdog& instance() {
        static Watchdog* const watchdog = new Watchdog;
        return *watchdog;
    }

    bool enter(const Interrupt& interrupt) {
        const std::lock_guard lock(mutex_);
        if (closing_) {
            return false;
        }
        sections_.push_back(&interrupt);
        if (idle_) {
            changed_.notify_one();
        }
        return true;
    }

    // The thread calls interrupts with the mutex held, so this waits for a running round, after
    // which the interrupt can be destroyed. For the same reason an interrupt must not open or
    // close a section itself.
    void leave(const Interrupt& interrupt) {
        const std::lock_guard lock(mutex_);
        std::erase(sections_, &interrupt);
    }

    void close() {
        {
            const std::lock_guard lock(mutex_);
            closing_ = true;
        }
        changed_.notify_one();
        thread_.join();
    }

    bool closing() const { return closing_; }

private:
    void watch() {
        std::unique_lock lock(mutex_);
        for (;;) {
            idle_ = true;
            changed_.wait(lock, [this] { return closing_ || !sections_.empty(); });
            idle_ = false;
            // Without sections the wait can only have ended because of closing.
            if (sections_.empty()) {
                return;
            }
            changed_.wait_for(lock, kInterruptPeriod);
            for (const Interrupt* interrupt : sections_) {
                if (*interrupt) {
                    (*interrupt)();
                }
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<const Interrupt*> sections_;
    bool idle_ = false;
    std::atomic<bool> closing_ = false;
    // Must stay the last member: the thread starts right here and uses all the others.
    std::thread thread_{[this] { watch(); }};
};

}  // namespace

WatchedSection::WatchedSection(std::function<void()> interrupt)
    : interrupt_(std::move(interrupt)), admitted_(Watchdog::instance().enter(interrupt_)) {}

WatchedSection::~WatchedSection() {
    if (admitted_) {
        Watchdog::instance().leave(interrupt_);
    }
}

void WatchedSection::closeEngine() {
    Watchdog::instance().close();
}

bool WatchedSection::engineIsClosing() {
    return Watchdog::instance().closing();
}

}  // namespace tervyn::qjs
