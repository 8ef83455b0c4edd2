#include "platform/IsolatedRun.h"

#include "platform/Clock.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TES_SANITIZER_SHADOW 1
#endif
#endif

namespace {

constexpr int kWorkFailed = 1;

// The sanitizers reserve terabytes of address space for their shadow: any
// limit on it would fail the child's first allocation.
constexpr bool kCanBoundAddressSpace =
#ifdef TES_SANITIZER_SHADOW
    false;
#else
    true;
#endif

// The address space the child inherits, from the kernel's count of its
// pages: read with plain system calls, as the child of a threaded process
// should.
int64_t InheritedAddressSpace() {
    const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char text[64] = {};
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return -1;
    return std::strtoll(text, nullptr, 10) * sysconf(_SC_PAGESIZE);
}

// In the child, before the work: it dies with the thread that waits for it,
// a crash ends it without the program's own handling of one, its output
// goes nowhere, and its processor time and memory are bounded.
// The C library's fork leaves its allocator usable in the child, and the
// work runs in a library the parent has loaded but never entered, so that
// no lock of it can be held by a thread the fork left behind; should one
// be all the same, the time limit ends the child.
void BoundChild(const TIsolatedLimits& limits) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, SIG_DFL);
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing >= 0) {
        dup2(nothing, STDOUT_FILENO);
        dup2(nothing, STDERR_FILENO);
    }
    const rlim_t seconds = rlim_t(limits.milliseconds / 1000 + 1);
    const rlimit processor{seconds, seconds};
    setrlimit(RLIMIT_CPU, &processor);
    const int64_t inherited = InheritedAddressSpace();
    if (!kCanBoundAddressSpace || inherited < 0) return;
    const rlimit memory{rlim_t(inherited + limits.memoryBytes), rlim_t(inherited + limits.memoryBytes)};
    setrlimit(RLIMIT_AS, &memory);
}

// The child's whole life. Nothing the work throws may unwind into the
// frames the fork copied (a test runner's, a loop of the program's), where
// it would go on as a second copy of the program: an exception ends the
// child here (noexcept), as an abort would.
[[noreturn]] void RunChild(const std::function<bool()>& work, const TIsolatedLimits& limits) noexcept {
    BoundChild(limits);
    // No exit handlers, no flushing of what the parent buffered.
    _exit(work() ? 0 : kWorkFailed);
}

TIsolatedEnd EndOf(int status) {
    if (WIFSIGNALED(status)) return {TIsolatedEnd::kKilled, WTERMSIG(status)};
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {TIsolatedEnd::kDone, 0};
    return {TIsolatedEnd::kFailed, 0};
}

} // namespace

TSharedBlock::TSharedBlock(size_t size) {
    if (size == 0) return;
    void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED) return;
    m_data = static_cast<uint8_t*>(data);
    m_size = size;
}

TSharedBlock::~TSharedBlock() {
    if (m_data != nullptr) munmap(m_data, m_size);
}

TIsolatedEnd RunIsolated(const std::function<bool()>& work, const TIsolatedLimits& limits) {
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) RunChild(work, limits);
    // Polled: a signal handler for SIGCHLD would be the whole program's.
    const uint64_t until = GetTicksMs() + uint64_t(std::max(limits.milliseconds, 0));
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) return EndOf(status);
        if (ended < 0 && errno != EINTR) return {TIsolatedEnd::kFailed, 0};
        if (GetTicksMs() >= until) break;
        SleepMs(1);
    }
    kill(child, SIGKILL);
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return {TIsolatedEnd::kTimedOut, 0};
}
