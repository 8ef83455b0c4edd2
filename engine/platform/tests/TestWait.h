#pragma once

// The one way the tests that drive the real programs wait: for something
// they can observe (a window mapped, a capture that settled, a log line, a
// file's text, a program's signal that it took the input), polled until it
// holds or the wait's budget, stretched by this machine's time factor
// (TestDeadline.h), has passed. A wait that fails says on standard error what
// it waited for and for how long, so that a road's failure names its cause.
// The roads and their helpers wait through here only: scripts/check-waits.py
// rejects a plain sleep anywhere else in them.

#include "TestDeadline.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace testwait {

// Why the last failed wait failed, for a test's own message.
inline std::string& LastFailure() {
    static std::string failure;
    return failure;
}

// Polls holds every pollMs until it is true (true) or budgetMs, stretched,
// have passed (false). It is asked once more at the deadline: a condition
// that came true during the last interval counts. Silent: for a poll that
// may well come up empty (the next message of a stream).
inline bool PollUntil(int budgetMs, const std::function<bool()>& holds, int pollMs = 100) {
    const auto until = testdeadline::DeadlineIn(budgetMs);
    for (;;) {
        if (holds()) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= until) return false;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(std::chrono::milliseconds(pollMs), until - now));
    }
}

// PollUntil for a condition the test waits on: a failure says on standard
// error what it waited for and for how long.
inline bool WaitUntil(const std::string& what, int budgetMs, const std::function<bool()>& holds,
                      int pollMs = 100) {
    const auto began = std::chrono::steady_clock::now();
    if (PollUntil(budgetMs, holds, pollMs)) return true;
    const long waited =
        long(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began)
                 .count());
    LastFailure() = "waited " + std::to_string(waited) + " ms for " + what + ": not seen";
    std::fprintf(stderr, "%s\n", LastFailure().c_str());
    return false;
}

// Whether holds stays true over the whole span (polled every pollMs): a
// window that stays still, a file that stays unwritten.
inline bool HoldsFor(int ms, const std::function<bool()>& holds, int pollMs = 100) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        if (!holds()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
    return holds();
}

// Time itself, where the time is what the test observes: a sound that
// plays out, an idle program's cost over a span. Never a stand-in for a
// condition the test could see instead.
inline void LetTimePass(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace testwait
