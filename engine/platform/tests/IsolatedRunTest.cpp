#include "platform/IsolatedRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// However the work ends, the test's own process goes on: an exception
// thrown in the child ends the child, it never unwinds into the copy of
// this test, which would then run the rest of the suite a second time.
TEST(IsolatedRun, TheWorkEndsOnlyItsOwnProcess) {
    struct Case {
        const char* what;
        std::function<bool()> work;
        TIsolatedEnd::Kind kind;
        int signal;
    };
    const std::vector<Case> cases = {
        {"done", [] { return true; }, TIsolatedEnd::kDone, 0},
        {"failed", [] { return false; }, TIsolatedEnd::kFailed, 0},
        {"exited", []() -> bool { std::exit(3); }, TIsolatedEnd::kFailed, 0},
        {"aborted", []() -> bool { std::abort(); }, TIsolatedEnd::kKilled, SIGABRT},
        {"thrown", []() -> bool { throw std::runtime_error("out of the child"); }, TIsolatedEnd::kKilled,
         SIGABRT},
    };
    for (const Case& c : cases) {
        const TIsolatedEnd end = RunIsolated(c.work, {});
        EXPECT_EQ(end.kind, c.kind) << c.what;
        EXPECT_EQ(end.signal, c.signal) << c.what;
    }
}

TEST(IsolatedRun, WhatTheChildLeavesInASharedBlockIsTheParents) {
    TSharedBlock block(4096);
    ASSERT_NE(block.Data(), nullptr);
    EXPECT_EQ(block.Size(), 4096u);
    EXPECT_EQ(block.Data()[100], 0) << "zero-filled";
    uint8_t* data = block.Data();
    const TIsolatedEnd end = RunIsolated(
        [data] {
            std::strcpy(reinterpret_cast<char*>(data), "from the child");
            return true;
        },
        {});
    EXPECT_EQ(end.kind, TIsolatedEnd::kDone);
    EXPECT_STREQ(reinterpret_cast<const char*>(block.Data()), "from the child");
}

// A child that would never end is ended at its limit, whether it spins or
// waits; the limit's own processor bound ends a spinning one a second later.
TEST(IsolatedRun, AChildStillRunningAtItsLimitIsEnded) {
    const std::function<bool()> spins = [] {
        for (volatile int i = 0;; i = i + 1) {
        }
        return true;
    };
    const std::function<bool()> waits = [] {
        for (;;)
            pause();
        return true;
    };
    for (const auto& work : {spins, waits}) {
        const auto start = std::chrono::steady_clock::now();
        const TIsolatedEnd end = RunIsolated(work, {200, int64_t(1) << 30});
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(end.kind, TIsolatedEnd::kTimedOut);
        EXPECT_LT(took, std::chrono::seconds(20)) << "ended near its limit";
    }
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TES_TEST_SANITIZER_SHADOW 1
#endif
#endif

// Outside the sanitizer builds (whose shadow takes terabytes of address
// space) the child's memory is bounded: an allocation past it fails there.
TEST(IsolatedRun, TheChildsMemoryIsBounded) {
#ifdef TES_TEST_SANITIZER_SHADOW
    GTEST_SKIP() << "the sanitizers' shadow leaves no room for a bound";
#else
    const TIsolatedEnd end = RunIsolated(
        [] {
            void* block = std::malloc(size_t(256) << 20);
            return block != nullptr;
        },
        {10000, int64_t(64) << 20});
    EXPECT_EQ(end.kind, TIsolatedEnd::kFailed);
#endif
}

} // namespace
