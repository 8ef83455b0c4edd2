// File > New in the real editor on a copy of the demo, the new-project note
// switched off: the desktop's save chooser takes "fresh.ked", the new
// project is saved there and named in the recent files, and the real player
// opens it in a window of the new game's 640 x 480 titled "fresh".

#include "DesktopChooser.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace editortest;

constexpr const char* kSaveChooser = "Save File";
constexpr const char* kNewGame = "fresh";
// The File column's rows after its head: New project first.
constexpr size_t kNewRow = 1;

TEST(EditorNewProjectDemo, ANewProjectNamedInTheChooserIsSavedAndThePlayerOpensIt) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::string fresh = folder + "/" + kNewGame + ".ked";
    const std::string settings = home / "data/Tessarline Editor/teseditor.ini";
    std::filesystem::create_directories(std::filesystem::path(settings).parent_path());
    std::ofstream(settings, std::ios::app) << "[General]\nHideNewGameInfo=1\n";

    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 120000;
    bool done = false, chosen = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot page, open;
        EXPECT_TRUE(WaitForGamePage(page)) << "the Game page of the demo";
        EXPECT_TRUE(ClickMenuRow(page, 0, kNewRow, open)) << "File > New project";
        chosen = ChooseInDesktop(kSaveChooser, fresh);
        EXPECT_TRUE(chosen) << "the desktop's save chooser";
        EXPECT_TRUE(FileHolds(fresh, [](const std::string& t) { return !t.empty(); }, 20000)) << "the new project saved";
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    if (!chosen) return;
    EXPECT_NE(playertest::FileText(settings).find(fresh), std::string::npos)
        << "the first save names the new project among the recent files";
    EXPECT_TRUE(playertest::FileText(project) == playertest::FileText(std::string(TES_SOURCE_DIR) + "/data/demo/game.ked"))
        << "the demo itself is left as it was";

    // The new game is empty: its window opens before the player stops on the
    // missing character.
    ScratchDir playerHome;
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-w", fresh});
    EXPECT_TRUE(playertest::WaitForWindowTitled(kNewGame, 30000)) << "the player's window titled after the game";
    const std::string log = playerHome / "TessarlineStudio/fresh/messages.log";
    EXPECT_TRUE(FileHolds(log, [](const std::string& t) { return t.find("render size: 640x480") != std::string::npos; },
                          30000))
        << playertest::FileText(log);
    StopRealPlayer(child);
}

// File > New into an empty folder named by its whole path: the first save
// already holds the names of the interface classes, so Ctrl+S on the
// unchanged project writes the same bytes again; and the real player, which
// cannot start a game without a first scene (nor without a character), says
// so in its box, in the words of the load's first error, instead of only
// pointing at its log.
TEST(EditorNewProjectDemo, ANewProjectInAnEmptyFolderSavesItsOwnBytesAgainAndThePlayerSaysWhyItStops) {
    constexpr unsigned kControlMask = 4;
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string empty = home / "adv";
    std::filesystem::create_directories(empty);
    const std::string fresh = empty + "/adv.ked";
    const std::string settings = home / "data/Tessarline Editor/teseditor.ini";
    std::filesystem::create_directories(std::filesystem::path(settings).parent_path());
    std::ofstream(settings, std::ios::app) << "[General]\nHideNewGameInfo=1\n";

    playertest::PlayerRun run = EditorRun(home, folder, {folder + "/game.ked"});
    run.timeoutMs = 120000;
    bool done = false, chosen = false;
    std::string first, again;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot page, open;
        EXPECT_TRUE(WaitForGamePage(page)) << "the Game page of the demo";
        EXPECT_TRUE(ClickMenuRow(page, 0, kNewRow, open)) << "File > New project";
        chosen = TypeInDesktopChooser(kSaveChooser, fresh);
        EXPECT_TRUE(chosen) << "the desktop's save chooser";
        EXPECT_TRUE(FileHolds(
            fresh, [](const std::string& t) { return !t.empty(); }, 20000))
            << "the new project";
        first = playertest::FileText(fresh);
        // The new project shows and the save's job lets go of it first: a key
        // sent while a job holds the project is lost.
        playertest::InputTaken(kTitle);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        // A save keeps the file it replaces as ".bak".
        EXPECT_TRUE(FileHolds(
            fresh + ".bak", [](const std::string& t) { return !t.empty(); }, 20000))
            << "Ctrl+S saved again";
        again = playertest::FileText(fresh);
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    if (!chosen) return;
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(first == again) << "the unchanged new project saves to its own bytes";
    EXPECT_EQ(first.find("<InterfaceClass name=\"\""), std::string::npos)
        << "its interface classes are named";

    ScratchDir playerHome;
    playertest::PlayerRun player;
    player.args = {"-w", fresh};
    player.workDir = empty;
    player.dataHome = playerHome.Path();
    player.program = TES_REAL_PLAYER;
    playertest::RunPlayer(player);
    EXPECT_EQ(player.status, 255) << player.output;
    EXPECT_NE(
        player.output.find(
            "could not be set up (see the log).\n\nThe game has no first scene to show: choose one as \"First "
            "scene\" on the Game page"),
        std::string::npos)
        << player.output;
}

} // namespace
