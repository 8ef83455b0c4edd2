#pragma once

// How many system calls a piece of work makes: the work runs in a child
// process that this one traces, stopping at every system call. For tests
// that a reader does not pay a call into the kernel per byte it reads.

#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <functional>

// The system calls of work (true when its result was right); -1 when the
// work failed or the child could not be traced.
inline int64_t CountSystemCalls(const std::function<bool()>& work) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(2);
        raise(SIGSTOP);
        _exit(work() ? 0 : 3);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return -1;
    ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
    int64_t stops = 0;
    int signal = 0;
    while (ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(intptr_t(signal))) == 0) {
        if (waitpid(child, &status, 0) != child) break;
        if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? stops / 2 : -1;
        if (WIFSIGNALED(status)) return -1;
        // A stop at a system call's entry or exit, or a signal to pass on.
        signal = WSTOPSIG(status) == (SIGTRAP | 0x80) ? 0 : WSTOPSIG(status);
        if (signal == 0) ++stops;
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}
