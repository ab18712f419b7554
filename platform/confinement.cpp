/*
 * Lets a process cut down its own address space, processor time and system calls, the first two by
 * resource limits and the last by a seccomp filter. limitProcess comes before confineProcess: it
 * sets no_new_privs, which an unprivileged process needs to install a filter, and it opens a file
 * in /proc, which the filter refuses. The filter still admits prlimit64 on the process itself, so
 * limitProcessorTime can move its limit afterwards.
 */
#include "platform/confinement.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <vector>

namespace tervyn {
namespace {

#if defined(__x86_64__)
// Call numbers differ between architectures, so the filter compares this before it looks at a
// number.
constexpr unsigned kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_AARCH64;
#else
#error "no system call filter for this architecture"
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kReservesAddressSpace = true;
#elif defined(__has_feature)
// Clang tells of its sanitizers through __has_feature, GCC through the macros above.
constexpr bool kReservesAddressSpace = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kReservesAddressSpace = false;
#endif

// Computing, memory, the clocks, the descriptors already held, and the end of the process; also what the C library and
// the sanitizers' runtimes do on their own while a program computes.
constexpr long kAllowedCalls[] = {
    SYS_read,
    SYS_write,
    SYS_readv,
    SYS_writev,
    SYS_pread64,
    SYS_lseek,
    SYS_close,
    SYS_fstat,
    SYS_newfstatat,
    SYS_recvfrom,
    SYS_sendto,
    SYS_recvmsg,
    SYS_sendmsg,
    SYS_ftruncate,
    SYS_mmap,
    SYS_munmap,
    SYS_mremap,
    SYS_mprotect,
    SYS_madvise,
    SYS_brk,
    SYS_futex,
    SYS_sched_yield,
    SYS_sched_getaffinity,
    SYS_nanosleep,
    SYS_clock_nanosleep,
    SYS_clock_gettime,
    SYS_clock_getres,
    SYS_gettimeofday,
    SYS_getrusage,
    SYS_getrandom,
    SYS_getpid,
    SYS_gettid,
    SYS_rt_sigreturn,
    SYS_rt_sigprocmask,
    SYS_rt_sigaction,
    SYS_sigaltstack,
    SYS_exit,
    SYS_exit_group,
};

constexpr sock_filter statement(unsigned short code, unsigned value) {
    return BPF_STMT(code, value);
}
// The offsets count the instructions to skip: 0 goes on with the next one, 1 leaves it out.
constexpr sock_filter jump(unsigned value, unsigned char ifEqual, unsigned char otherwise) {
    return BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, ifEqual, otherwise);
}
// The filter loads 32 bits at a time, so a 64-bit argument is read as two words. Those of argument
// 0 lie at offsets 16 and 20.
constexpr unsigned argumentWord(int argument, int word) {
    return static_cast<unsigned>(offsetof(seccomp_data, args) + argument * sizeof(__u64) + word * sizeof(__u32));
}

std::vector<sock_filter> callFilter() {
    const sock_filter allow = statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    // A refused call returns EPERM to its caller, and the process goes on.
    const sock_filter refuse = statement(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA));
    // A matching architecture skips the kill; any other ends the process. The call number is
    // loaded after that and stays in the accumulator for the comparisons that follow.
    std::vector<sock_filter> program = {
        statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        jump(kArchitecture, 1, 0),
        statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (const long call : kAllowedCalls) {
        // A match falls into the allow, and a mismatch skips it to reach the next pair.
        program.push_back(jump(static_cast<unsigned>(call), 0, 1));
        program.push_back(allow);
    }
    // Limits of this process only: its first argument, the process, is 0.
    program.insert(program.end(), {
                                      jump(SYS_prlimit64, 0, 5),
                                      statement(BPF_LD | BPF_W | BPF_ABS, argumentWord(0, 0)),
                                      jump(0, 0, 3),
                                      statement(BPF_LD | BPF_W | BPF_ABS, argumentWord(0, 1)),
                                      jump(0, 0, 1),
                                      allow,
                                      refuse,
                                  });
    // The prlimit64 test has to come last, since its loads overwrite the call number. Both words
    // of its first argument must be 0. Each mismatch lands on the final refuse: the first jumps 5
    // ahead, over two loads, two jumps and the allow.
    return program;
}

// The size of the process's address space, the first number of its statm.
std::optional<std::size_t> mappedBytes() {
    std::FILE* const file = std::fopen("/proc/self/statm", "re");
    if (!file) return std::nullopt;
    unsigned long long pages = 0;
    const bool read = std::fscanf(file, "%llu", &pages) == 1;
    std::fclose(file);
    if (!read) return std::nullopt;
    // The file counts pages: 1000 pages of 4096 bytes are 4,096,000 bytes.
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

bool limitProcess(std::size_t moreBytes) {
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
    // Only the cap is left out under the sanitizers; the loss of new privileges above still holds.
    if (kReservesAddressSpace) return true;
    const std::optional<std::size_t> mapped = mappedBytes();
    if (!mapped) return false;
    // Soft and hard limit are the same, so without privileges the process cannot raise the cap
    // again, and a later call that needs a higher one fails.
    const rlimit space{*mapped + moreBytes, *mapped + moreBytes};
    return setrlimit(RLIMIT_AS, &space) == 0;
}

bool limitProcessorTime(std::chrono::seconds allowance) {
    rusage used{};
    rlimit limit{};
    if (getrusage(RUSAGE_SELF, &used) != 0 || getrlimit(RLIMIT_CPU, &limit) != 0) return false;
    // The system counts this limit from the start of the process, not from now, so the time
    // already used is added. With 3 seconds spent, an allowance of 10 sets 14.
    const rlim_t spent = static_cast<rlim_t>(used.ru_utime.tv_sec + used.ru_stime.tv_sec);
    // Only the soft limit moves, which lets a later call raise it. It stays within the hard limit,
    // as setrlimit would refuse more.
    limit.rlim_cur = std::min(spent + static_cast<rlim_t>(allowance.count()) + 1, limit.rlim_max);
    return setrlimit(RLIMIT_CPU, &limit) == 0;
}

bool confineProcess() {
    std::vector<sock_filter> program = callFilter();
    // The kernel copies the program during the call, so the vector need not outlive this function.
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter, 0, 0) == 0;
}

}  // namespace tervyn
