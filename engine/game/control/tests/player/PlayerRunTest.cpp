// The test's side of a started program: its output reaches the test while
// the test drives it, however long the test's own steps take.

#include "game/control/tests/player/PlayerRun.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/TestWait.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

} // namespace
