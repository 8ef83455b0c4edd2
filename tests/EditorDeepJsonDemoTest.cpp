// The editor on a demo copy whose block configuration is nested 400,000
// levels deep: it opens the project, refuses that configuration with a log
// line, and leaves the project as it was.

#include "DeepJsonProject.h"
#include "EditorDemoRun.h"

#include <gtest/gtest.h>

namespace {

using namespace editortest;

TEST(EditorDeepJsonDemo, ABlockConfigurationNestedTooDeeplyIsRefusedAndTheProjectOpens) {
    ScratchDir home;
    const std::string project = deepjson::DeepCopy(home, "BlockConfig");
    const std::string original = playertest::FileText(project);
    playertest::PlayerRun run = EditorRun(home, home / "demo", {project});
    run.logFile = home / "data/Tessarline Editor/teseditor.log";
    run.stopWhen = [&] {
        return playertest::FileText(run.logFile).find(deepjson::kRefused) != std::string::npos &&
               playertest::WaitForWindowTitled(kTitle, 100);
    };
    run.timeoutMs = 90000;
    playertest::RunPlayer(run);
    const std::string log = playertest::FileText(run.logFile);
    ASSERT_TRUE(run.stopped) << "the editor's window with the refusal logged\n" << run.output << "\n" << log;
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_TRUE(playertest::FileText(project) == original) << "the project changed";
}

} // namespace
