// The test's side of a started program: its output reaches the test while
// the test drives it, however long the test's own steps take.

#include "game/control/tests/player/PlayerRun.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/TestWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A program that writes far more than a pipe holds before it can go on: a
// test whose stop condition waits on its next step, without reading, once
// saw the editor block in a debug run's log for minutes.
TEST(PlayerRun, AProgramWritingMoreThanAPipeHoldsGoesOnWhileTheTestWaits) {
    ScratchDir work;
    const std::string done = work / "written";
    constexpr size_t kBytes = 1 << 20;
    playertest::PlayerRun run;
    run.program = "/bin/sh";
    run.args = {"-c", "head -c " + std::to_string(kBytes) + " /dev/zero; touch '" + done + "'"};
    run.workDir = work.Path();
    run.dataHome = work.Path();
    run.withDisplay = false;
    bool went = false;
    run.stopWhen = [&] {
        went = testwait::WaitUntil("the program to go on past its output", 10000,
                                   [&] { return std::filesystem::exists(done); });
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(went) << "the program went on after writing " << kBytes << " bytes";
    EXPECT_EQ(run.output.size(), kBytes);
}

// A watched text is timed when the program printed it, a text split over
// two writes included, and not at all when it never comes.
TEST(PlayerRun, AWatchedTextIsTimedWhenItComesAndNotWhenItDoesNot) {
    struct Case {
        const char* name;
        std::string script;
        bool seen;
    };
    const Case cases[] = {
        {"printed at once", "printf 'the end is near\\n'", true},
        {"printed in two parts", "printf 'the end'; sleep 0.2; printf ' is near\\n'", true},
        {"never printed", "printf 'the end is far\\n'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir work;
        playertest::PlayerRun run;
        run.program = "/bin/sh";
        run.args = {"-c", c.script};
        run.workDir = work.Path();
        run.dataHome = work.Path();
        run.withDisplay = false;
        run.watchedOutput = "the end is near";
        const auto started = std::chrono::steady_clock::now();
        playertest::RunPlayer(run);
        const auto ended = started + std::chrono::milliseconds(run.milliseconds);
        if (!c.seen) {
            EXPECT_EQ(run.watchedOutputAt, std::chrono::steady_clock::time_point{});
            continue;
        }
        EXPECT_GT(run.watchedOutputAt, started);
        EXPECT_LE(run.watchedOutputAt, ended);
    }
}

// The run's environment as the program sees it: the test's own, the run's
// variables over it, the display as the run says, the leak checker's options
// with the fast unwinder last.
TEST(PlayerRun, TheProgramSeesTheRunsEnvironment) {
    struct Case {
        const char* name;
        bool withDisplay;
        std::string display;
        std::string expectedDisplay;
    };
    const char* own = std::getenv("DISPLAY");
    const Case cases[] = {
        {"the test's display", true, "", own != nullptr ? own : "unset"},
        {"a display of the run's", true, ":42", ":42"},
        {"no display", false, "", "unset"},
    };
    const char* leakOptions = std::getenv("LSAN_OPTIONS");
    const std::string given =
        leakOptions != nullptr && *leakOptions != '\0' ? std::string(leakOptions) + ":" : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir work;
        playertest::PlayerRun run;
        run.program = "/bin/sh";
        run.args = {"-c", "printf '%s|%s|%s|%s|%s' \"$PWD\" \"$XDG_DATA_HOME\" \"${DISPLAY-unset}\" "
                          "\"$LSAN_OPTIONS\" \"$TES_RUN_EXTRA\""};
        run.workDir = work.Path();
        run.dataHome = work / "data";
        run.withDisplay = c.withDisplay;
        run.display = c.display;
        run.environment.emplace_back("TES_RUN_EXTRA", "given");
        playertest::RunPlayer(run);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, std::filesystem::canonical(work.Path()).string() + "|" + run.dataHome + "|" +
                                  c.expectedDisplay + "|" + given + "fast_unwind_on_malloc=1|given");
    }
}

// A child of a test whose other threads allocate meanwhile still becomes its
// program: one that allocated between fork and exec could inherit the
// allocator's lock held by another thread, and waited on it for good.
TEST(PlayerRun, ProgramsStartWhileTheTestsThreadsAllocate) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> allocating;
    for (int i = 0; i < 4; ++i)
        allocating.emplace_back([&stop, i] {
            for (size_t size = 16; !stop; size = size * 3 % 70000 + 16 + i)
                std::make_unique<char[]>(size)[0] = 1;
        });
    ScratchDir work;
    // One round in two or three dozen caught a child on the held lock.
    constexpr int kRounds = 100;
    int started = 0;
    for (int round = 0; round < kRounds; ++round) {
        playertest::PlayerRun run;
        run.program = "/bin/true";
        run.workDir = work.Path();
        run.dataHome = work.Path();
        run.withDisplay = false;
        run.timeoutMs = 10000;
        playertest::RunPlayer(run);
        started += run.status == 0 ? 1 : 0;
    }
    stop = true;
    for (std::thread& thread : allocating)
        thread.join();
    EXPECT_EQ(started, kRounds);
}

} // namespace
