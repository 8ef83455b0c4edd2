#pragma once

// A piece of work in a child process of its own, and the child's peak
// resident memory (wait4): what a long script's check or parse takes,
// measured apart from the test process. The peaks mean something only for
// the optimised programs the test command's Release phase runs; a sanitized
// build skips the measuring tests (TES_SANITIZED_TOOL).

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TES_SANITIZED_TOOL 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define TES_SANITIZED_TOOL 1
#endif

struct ChildRun {
    int status = -1;    // the exit status; -1 when it did not exit normally
    long peakBytes = 0; // the child's peak resident memory
};

// work runs in the child, which exits with its result without running the
// test process's exit handlers.
inline ChildRun RunInChild(const std::function<int()>& work) {
    ChildRun run;
    const pid_t child = fork();
    if (child < 0) return run;
    if (child == 0) _exit(work());
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakBytes = usage.ru_maxrss * 1024L;
    return run;
}
