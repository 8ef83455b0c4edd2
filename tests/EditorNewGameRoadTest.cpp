// A new author's first game in the real editor and player on the screen of
// a small laptop: the home page's "New game from a template" into an empty
// folder named in the desktop's chooser, the Game page showing the game's
// active character, and F5 playing it in the real player.

#include "DemoRun.h"
#include "DesktopChooser.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/TestDeadline.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace editortest;

constexpr const char* kSaveChooser = "Save File";
constexpr const char* kFreshGame = "adv";

// The home page's left column: "New game" over its description, then "New
// game from a template" over its own; each pair is one band of text.
std::vector<std::pair<int, int>> HomeLeftRows(const playertest::TWindowShot& shot) {
    return TextRows(shot, 20, shot.width / 3, shot.height / 2, shot.height - 25);
}

// The share of the window's pixels that are not black: a scene's picture
// fills the player's window, an empty scene leaves it black.
double Lit(const playertest::TWindowShot& shot) {
    size_t lit = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            lit += (shot.At(x, y) & 0xF0F0F0) != 0 ? 1 : 0;
    return shot.width * shot.height > 0 ? double(lit) / double(shot.width * shot.height) : 0;
}

// The Game page's first column: the captions "First scene" and "Active
// character" on its first rows, the active character's name in light text
// right of its caption (an empty link box shows a dim "<none>").
bool ActiveCharacterShown(const playertest::TWindowShot& shot) {
    constexpr int kCaptionsRight = 125, kValuesLeft = 130, kValuesRight = 320, kTop = 65, kBottom = 200;
    const std::vector<std::pair<int, int>> captions = TextRows(shot, 0, kCaptionsRight, kTop, kBottom);
    if (captions.size() < 5) return false;
    const std::pair<int, int> active = captions[1];
    return !TextRows(shot, kValuesLeft, kValuesRight, active.first, active.second + 1).empty();
}

// Captures the player's window until its scene's picture fills most of it.
bool RoomShown(const char* title, int timeoutMs) {
    const auto until = testdeadline::DeadlineIn(timeoutMs);
    playertest::TWindowShot shot;
    while (std::chrono::steady_clock::now() < until) {
        if (playertest::CaptureWindowTitled(title, shot) && Lit(shot) > 0.6) break;
        shot = {};
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    demotest::SaveShot(shot, "newproject-template-played");
    return Lit(shot) > 0.6;
}

// A new author's first game on the screen of a small laptop: the home page's
// "New game from a template" into an empty folder named in the desktop's
// chooser gives a game with a scene, its background and walkable area and an
// active character; F5 plays it in the real player, which loads it and shows
// the template's room.
TEST(EditorNewGameRoad, ATemplateGameMadeInAnEmptyFolderIsPlayedByF5) {
    ScratchDir home;
    const std::string empty = home / "adv";
    std::filesystem::create_directories(empty);
    const std::string fresh = empty + "/" + kFreshGame + ".ked";
    const std::string settings = home / "data/Tessarline Editor/teseditor.ini";
    std::filesystem::create_directories(std::filesystem::path(settings).parent_path());
    std::ofstream(settings, std::ios::app) << "[General]\nHideNewGameInfo=1\nPlayerLogLevel=Info\n";

    playertest::PlayerRun run = EditorRun(home, empty, {});
    run.timeoutMs = 180000;
    const std::string log = run.dataHome + "/TessarlineStudio/" + kFreshGame + "/messages.log";
    bool done = false, chosen = false, loaded = false, shown = false;
    std::string saved;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        const bool homeShown = CaptureUntil(
            30000, [](const playertest::TWindowShot& s) { return HomeLeftRows(s).size() >= 2; }, &shot);
        demotest::SaveShot(shot, "newproject-home");
        EXPECT_TRUE(homeShown) << "the home page's new-game column";
        if (!homeShown) return true;
        // The label is the band's upper line.
        const std::pair<int, int> fromTemplate = HomeLeftRows(shot)[1];
        ClickAt(shot, 120, fromTemplate.first + 5);
        chosen = TypeInDesktopChooser(kSaveChooser, fresh);
        EXPECT_TRUE(chosen) << "the desktop's save chooser";
        if (!chosen) return true;
        saved = FileWhen(fresh, 30000, [](const std::string& t) {
            return t.find("GameFirstCharacter") != std::string::npos;
        });
        EXPECT_TRUE(CaptureUntil(30000, ActiveCharacterShown, &shot))
            << "the new game opens on the Game page, its active character named";
        demotest::SaveShot(shot, "newproject-template-game");
        ClickAt(shot, 1000, 20);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_F5, 0);
        loaded = FileHolds(
            log,
            [](const std::string& t) { return t.find("Time needed for loading game") != std::string::npos; },
            60000);
        shown = playertest::WaitForWindowTitled(kFreshGame, 30000) && RoomShown(kFreshGame, 30000);
        // The player ends with its window.
        playertest::WaitForWindowTitled(kFreshGame, 5000, true);
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_TRUE(loaded) << "the player loaded the new game: " << playertest::FileText(log);
    EXPECT_TRUE(shown) << "the player's window shows the template's room";
    EXPECT_NE(saved.find("graphics/room.png"), std::string::npos)
        << "the background relative to the new folder";
    EXPECT_TRUE(std::filesystem::exists(empty + "/graphics/room.png"));
}

} // namespace
