// The demo's plug-in in the real editor on a copy of the demo: the Greeter
// loads when the project opens (no failure box, its editor.lua runs), stays
// switched on through Ctrl+S, and the real player then runs its part Greet
// from the saved project.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using namespace editortest;

constexpr const char* kFailed = "One or more plugins have failed to load.";
constexpr const char* kGreeted = "Demo plug-in: Greet ran for Robin";

// The real player on the saved project until its start action ran Greet.
std::string RunGreet(const std::string& folder) {
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until && playertest::FileText(log).find(kGreeted) == std::string::npos)
        Pause(200);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return playertest::FileText(log);
}

TEST(EditorPluginsDemo, TheGreeterLoadsWithTheProjectAndThePlayerRunsItsPartFromTheSave) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::string demo = playertest::FileText(project);
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    std::filesystem::create_directories(run.dataHome + "/Tessarline Editor");
    {
        std::FILE* ini = std::fopen((run.dataHome + "/Tessarline Editor/teseditor.ini").c_str(), "w");
        ASSERT_NE(ini, nullptr);
        std::fputs("[General]\nDebug=1\n", ini);
        std::fclose(ini);
    }
    run.timeoutMs = 180000;
    const std::string editorLog = home / "data/Tessarline Editor/teseditor.log";
    bool done = false, shown = false;
    std::string saved, played;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        shown = WaitForGamePage(shot);
        demotest::SaveShot(shot, "plugins-opened");
        if (!shown) return true;
        SaveProject(shot);
        saved = FileWhen(project, 15000, [&](const std::string& text) { return text != demo; });
        if (saved != demo) played = RunGreet(folder);
        return true;
    };
    playertest::RunPlayer(run);
    const std::string log = playertest::FileText(editorLog);
    EXPECT_TRUE(shown) << "the Game page under the top bar";
    EXPECT_EQ(log.find(kFailed), std::string::npos) << log;
    EXPECT_EQ(log.find("Failed to load and run file"), std::string::npos) << log;
    EXPECT_NE(saved, demo) << "Ctrl+S wrote the project";
    EXPECT_NE(saved.find("PluginActive=\"T\" PluginDirectory=\"Greeter\""), std::string::npos)
        << "the Greeter stays switched on";
    EXPECT_NE(played.find(kGreeted), std::string::npos) << played;
}

} // namespace
