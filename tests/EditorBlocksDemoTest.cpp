// The demo's block container in the real editor and the real player: the
// editor opens a copy of the demo (loading what every block container
// declares), Ctrl+S writes the containers and their blocks back as they
// were, and the real player on the saved copy runs the code the blocks
// generated: the class's static constructor logs its greeting.

#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace editortest;

constexpr unsigned kControlMask = 4;
constexpr const char* kGreeting =
    "Demo Blocks: 3 beds of roses and tulips and daisies, 5.0 m of path, lamps #FF7F00";

// The block containers and their blocks: the file's stretch from the first
// container to the end of the blocks table.
std::string BlockTables(const std::string& project) {
    const size_t start = project.find("<BlockContainers");
    const size_t end = project.find("</Blocks>");
    if (start == std::string::npos || end == std::string::npos || end < start) return {};
    return project.substr(start, end - start);
}

std::filesystem::file_time_type WrittenAt(const std::string& path) {
    std::error_code error;
    return std::filesystem::last_write_time(path, error);
}

bool WaitForRewrite(const std::string& path, std::filesystem::file_time_type before, int ms) {
    return testwait::WaitUntil(
        "a rewrite of " + path, ms,
        [&] { return WrittenAt(path) != before && !playertest::FileText(path).empty(); }, 200);
}

// The greeting in the player's messages.log, polled for up to 30 s.
std::string RunThePlayer(const std::string& folder) {
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-ll", "Info"});
    FileHolds(
        log, [](const std::string& text) { return text.find(kGreeting) != std::string::npos; }, 30000);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return playertest::FileText(log);
}

TEST(EditorBlocksDemo, TheEditorKeepsTheBlocksAndThePlayerRunsTheirCode) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::string original = playertest::FileText(project);
    ASSERT_NE(BlockTables(original).find("Greeting blocks"), std::string::npos);
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 120000;
    bool done = false, shown = false, saved = false;
    std::string played;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        shown = WaitForGamePage(shot);
        if (!shown) return true;
        const auto before = WrittenAt(project);
        // Away from the page, so that the keys reach the frame's shortcuts.
        ClickAt(shot, 1000, 20);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        saved = WaitForRewrite(project, before, 15000);
        if (saved) played = RunThePlayer(folder);
        return true;
    };
    playertest::RunPlayer(run);
    const std::string editorLog = playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
    if (const char* dir = std::getenv("TES_SHOT_DIR")) std::ofstream(std::string(dir) + "/blocks-editor.log") << editorLog;
    ASSERT_TRUE(shown) << "the Game page under the top bar";
    ASSERT_TRUE(saved) << "Ctrl+S wrote the project";
    EXPECT_EQ(editorLog.find("block declarations:"), std::string::npos)
        << "every container's declarations check in the editor\n" << editorLog;
    EXPECT_TRUE(BlockTables(playertest::FileText(project)) == BlockTables(original))
        << "the containers, their code and their blocks saved byte for byte";
    EXPECT_NE(played.find(kGreeting), std::string::npos) << "the player runs the blocks' code\n" << played;
}

} // namespace
