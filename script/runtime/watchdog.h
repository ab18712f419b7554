#pragma once

#include <functional>

namespace tervyn::qjs {

// Marks a stretch in which the calling thread is inside the script engine. For as long as it lasts,
// a background thread calls `interrupt` every few milliseconds, which is how a script that never
// returns gets checked against its limits.
class WatchedSection {
public:
    explicit WatchedSection(std::function<void()> interrupt = {});
    WatchedSection(const WatchedSection&) = delete;
    WatchedSection& operator=(const WatchedSection&) = delete;
    ~WatchedSection();

    // False when the engine is closed; it must not be touched then.
    bool admitted() const { return admitted_; }

    // Admits no further section and returns when the open ones have ended. For process exit, when
    // render threads that the host never stopped may still be running scripts.
    static void closeEngine();
    static bool engineIsClosing();

private:
    std::function<void()> interrupt_;
    bool admitted_;
};

}  // namespace tervyn::qjs
