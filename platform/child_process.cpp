/*
 * Starts a program with posix_spawn, hands it chosen descriptors and collects its exit status
 * once. The constructor builds a list of file actions, which the child carries out in order before
 * the program begins. Reaping polls first and kills only when patience runs out; the result is
 * kept in ending_, and reaped_ makes later calls answer from there.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <thread>

extern char** environ;

namespace tervyn {
namespace {

// Numbers 0 to 2 are the standard streams, which become /dev/null.
constexpr int kFirstPassedDescriptor = 3;

// Owns the list of actions. It cannot be copied, since two owners would destroy the same list.
class SpawnActions {
public:
    SpawnActions() { check(posix_spawn_file_actions_init(&actions_)); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }

    // Each descriptor is first copied above all of them, so that none overwrites another before it has moved.
    void pass(std::span<const int> descriptors) {
        const int count = static_cast<int>(descriptors.size());
        const int highest = descriptors.empty() ? 0 : std::ranges::max(descriptors);
        // For descriptors 5 and 3 this is max(3 + 2, 5 + 1) = 6: they are copied to 6 and 7, then
        // to 3 and 4, and everything from 5 up is closed.
        const int aside = std::max(kFirstPassedDescriptor + count, highest + 1);
        for (int index = 0; index < count; ++index) {
            check(posix_spawn_file_actions_adddup2(&actions_, descriptors[index], aside + index));
        }
        // This waits until the copies are made, because a passed descriptor may itself be 0, 1 or
        // 2.
        for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
            check(posix_spawn_file_actions_addopen(&actions_, descriptor, "/dev/null", O_RDWR, 0));
        }
        for (int index = 0; index < count; ++index) {
            // Source and target always differ here, so dup2 makes a real copy, one without the
            // close-on-exec flag.
            check(posix_spawn_file_actions_adddup2(&actions_, aside + index, kFirstPassedDescriptor + index));
        }
        check(posix_spawn_file_actions_addclosefrom_np(&actions_, kFirstPassedDescriptor + count));
    }

    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    static void check(int result) {
        // These functions return the error number and do not set errno.
        if (result != 0) throw std::system_error(result, std::generic_category(), "posix_spawn");
    }

    posix_spawn_file_actions_t actions_{};
};

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program, std::span<const int> descriptors) {
    SpawnActions actions;
    actions.pass(descriptors);
    const std::string path = program.string();
    char* const arguments[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t id = 0;
    const int result = posix_spawn(&id, path.c_str(), actions.get(), nullptr, arguments, environ);
    if (result != 0) throw std::system_error(result, std::generic_category(), "posix_spawn " + path);
    id_ = id;
}

ChildProcess::~ChildProcess() {
    // With no patience the child gets one look and is then killed.
    if (!reaped_) reap(std::chrono::milliseconds(0));
}

std::string ChildProcess::reap(std::chrono::milliseconds patience) {
    if (reaped_) return ending_;
    constexpr auto kLook = std::chrono::milliseconds(1);
    int status = 0;
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    int found = 0;
    // The look comes before the clock, so even with zero patience a child that has already ended
    // reports its own status and not our signal.
    while ((found = waitpid(id_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(kLook);
    }
    if (found == 0) {
        end();
        // SIGKILL cannot be caught, so this wait needs no limit; it is only repeated when a signal
        // interrupts it.
        while ((found = waitpid(id_, &status, 0)) < 0 && errno == EINTR) {
        }
    }
    reaped_ = true;
    if (found < 0) {
        ending_ = "was lost";
    } else if (WIFSIGNALED(status)) {
        ending_ = "was ended by signal " + std::to_string(WTERMSIG(status));
    } else {
        ending_ = "exited with " + std::to_string(WEXITSTATUS(status));
    }
    return ending_;
}

bool ChildProcess::isRunning() const {
    if (reaped_) return false;
    siginfo_t ended{};
    // WNOWAIT leaves the status for reap to collect. With WNOHANG, success and a process number of
    // 0 mean that the child has not ended.
    return waitid(P_PID, static_cast<id_t>(id_), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == 0;
}

// Until the child is reaped its number cannot go to another process.
void ChildProcess::end() noexcept {
    if (!reaped_) ::kill(id_, SIGKILL);
}

}  // namespace tervyn
