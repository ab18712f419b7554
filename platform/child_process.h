// A program of ours run as a process of its own, which the process that started it may end at any time.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <span>
#include <string>

namespace tervyn {

// Started with posix_spawn, never by forking a process that has threads. The child gets the given descriptors as 3, 4,
// ... in that order, /dev/null as its standard input, output and error, and no other descriptor: nothing it writes
// there reaches this process's streams.
// `end` may be called from any thread, also while another waits for the child; the rest is for one thread.
class ChildProcess {
public:
    // Throws std::system_error when the program cannot be started.
    ChildProcess(const std::filesystem::path& program, std::span<const int> descriptors);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Ends the child and reaps it, so that none is left behind.
    ~ChildProcess();

    // Kills the child; it is reaped later.
    void end() noexcept;
    // False once the child has ended, reaped or not.
    bool isRunning() const;
    // Waits up to `patience` for the child to end, then kills it, and says how it ended: "exited with 1", "was
    // ended by signal 11". Later calls give the same.
    std::string reap(std::chrono::milliseconds patience);

private:
    int id_ = 0;
    std::atomic<bool> reaped_ = false;
    std::string ending_;
};

}  // namespace tervyn
