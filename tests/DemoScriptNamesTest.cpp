// The player on a demo copy whose scripts need more distinct names than the
// symbol table takes: it ends at once with the one message and a failure
// status, its log short, the project as it was.

#include "DemoRun.h"
#include "ScriptNamesProject.h"
#include "game/control/tests/player/PlayerRun.h"

#include <gtest/gtest.h>

namespace {

TEST(DemoGame, ScriptsThatRunOutOfNamesEndThePlayerWithOneMessage) {
    ScratchDir home;
    const std::string project = scriptnames::AddUnits(home);
    ASSERT_FALSE(project.empty()) << "the demo copy with the two stored units";
    const std::string original = playertest::FileText(project);
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.workDir = home / "demo";
    run.timeoutMs = 60000;
    playertest::RunPlayer(run);
    const std::string log = playertest::FileText(run.logFile);
    EXPECT_FALSE(run.stopped);
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_EQ(run.status, 255) << run.output;
    EXPECT_EQ(scriptnames::Occurrences(log, scriptnames::kRefused), 1u) << log.substr(0, 4000);
    EXPECT_EQ(log.find("Demo Orlin"), std::string::npos) << "no script ran\n" << log.substr(0, 4000);
    EXPECT_LT(log.size(), size_t(1) << 20);
    EXPECT_NE(run.output.find(scriptnames::kRefused), std::string::npos) << "the start failure says why\n"
                                                                         << run.output.substr(0, 4000);
    EXPECT_TRUE(playertest::FileText(project) == original) << "the project changed";
}

} // namespace
