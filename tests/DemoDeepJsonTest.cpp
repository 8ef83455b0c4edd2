// The player on a demo copy whose audio bus settings or component data are
// nested 400,000 levels deep: it refuses that setting with a log line, plays
// on, and leaves the project as it was.

#include "DeepJsonProject.h"
#include "DemoRun.h"
#include "game/control/tests/player/PlayerRun.h"

#include <gtest/gtest.h>

namespace {

TEST(DemoGame, ASettingNestedTooDeeplyIsRefusedAndTheGamePlaysOn) {
    for (const char* attribute : {"AudioBusSettings", "ComponentData"}) {
        ScratchDir home;
        const std::string project = deepjson::DeepCopy(home, attribute);
        const std::string original = playertest::FileText(project);
        playertest::PlayerRun run = demotest::DemoRun(home);
        run.workDir = home / "demo";
        // The demo's own script has run past its first wait.
        run.stopWhenLogged = "Demo Orlin: a first visit by the script";
        run.timeoutMs = 60000;
        playertest::RunPlayer(run);
        const std::string log = playertest::FileText(run.logFile);
        EXPECT_TRUE(run.stopped) << attribute << "\n" << run.output;
        EXPECT_EQ(run.signal, 0) << attribute << "\n" << run.output;
        EXPECT_NE(log.find(deepjson::kRefused), std::string::npos) << attribute << "\n" << log;
        EXPECT_TRUE(playertest::FileText(project) == original) << attribute << ": the project changed";
    }
}

} // namespace
