// A new author's first game in the real editor and player on the screen of
// a small laptop: the home page's "New game from a template" into an empty
// folder named in the desktop's chooser, the Game page showing the game's
// active character, an object added on the Scene page with its picture from
// the desktop's chooser, Ctrl+S, and F5 playing it in the real player.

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
constexpr const char* kOpenChooser = "Open File";
constexpr unsigned kControlMask = 4;
// In the player's window, the figure's shirt of an object at (0, 0).
constexpr int kShirtX = 20, kShirtY = 40;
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

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// The first column at or right of x in the band from top to bottom that
// holds light pixels (a button's picture); -1 without one before right.
int FirstLit(const playertest::TWindowShot& shot, int x, int right, int top, int bottom) {
    for (; x < right; ++x)
        for (int y = top; y <= bottom; ++y)
            if (IsText(shot.At(x, y))) return x;
    return -1;
}

// Where the Scene page of the 1366 x 768 window has its parts: the scene
// list at the left, the object list's tool row right of it (its add button
// first), and the Object tab's "Picture" row with its browse button.
constexpr int kSceneListRight = 170, kSceneRowsTop = 85, kSceneRowsBottom = 110;
constexpr int kObjectToolsLeft = 180, kObjectToolsRight = 260, kObjectToolsTop = 70, kObjectToolsBottom = 86;
constexpr int kObjectRowsLeft = 182, kObjectRowsRight = 400, kObjectRowsTop = 100, kObjectRowsBottom = 125;
constexpr int kPictureRowTop = 508, kPictureRowBottom = 526, kBrowseLeft = 930, kBrowseRight = 950;

// The Scenes button of the top bar: the one after the Game button, which
// follows home, back and forward (dark while there is nowhere to go back).
int ScenesButton(const playertest::TWindowShot& shot) {
    const std::vector<int> buttons = TopBarButtons(shot);
    if (buttons.size() < 6) return -1;
    const bool arrowsLit = buttons[1] - buttons[0] <= 2 * (buttons[3] - buttons[2]);
    return buttons[arrowsLit ? 4 : 2];
}

// The Scene page through the top bar, the template's room chosen in its
// list, a new object added with the object list's button and the template's
// figure chosen as its picture in the desktop's chooser: each step waits
// for what it shows.
bool AddObjectWithPicture(playertest::TWindowShot shot, const std::string& picture) {
    const int scenes = ScenesButton(shot);
    if (scenes < 0) return false;
    ClickAt(shot, scenes, 18);
    playertest::PointInWindowTitled(kTitle, shot.width / 2, shot.height - 30);
    const auto roomListed = [](const playertest::TWindowShot& s) {
        return !TextRows(s, 0, kSceneListRight, kSceneRowsTop, kSceneRowsBottom).empty();
    };
    if (!CaptureUntil(20000, roomListed, &shot)) return false;
    const std::pair<int, int> room = TextRows(shot, 0, kSceneListRight, kSceneRowsTop, kSceneRowsBottom)[0];
    ClickAt(shot, 26, (room.first + room.second) / 2);
    int left = 0, top = 0;
    const bool canvas = CaptureUntil(
        20000, [&](const playertest::TWindowShot& s) { return FindCanvas(s, left, top, 680); }, &shot);
    demotest::SaveShot(shot, "newproject-scene");
    if (!canvas) return false;
    const int add = FirstLit(shot, kObjectToolsLeft, kObjectToolsRight, kObjectToolsTop, kObjectToolsBottom);
    if (add < 0) return false;
    ClickAt(shot, add + 4, (kObjectToolsTop + kObjectToolsBottom) / 2);
    const auto objectListed = [](const playertest::TWindowShot& s) {
        return !TextRows(s, kObjectRowsLeft, kObjectRowsRight, kObjectRowsTop, kObjectRowsBottom).empty();
    };
    const bool listed = CaptureUntil(10000, objectListed, &shot);
    demotest::SaveShot(shot, "newproject-object");
    if (!listed) return false;
    // The new row's name is being edited: Return keeps it.
    playertest::PressKeyInWindowTitled(kTitle, XK_Return);
    const int browse = FirstLit(shot, kBrowseLeft, kBrowseRight, kPictureRowTop, kPictureRowBottom);
    if (browse < 0) return false;
    ClickAt(shot, browse + 5, (kPictureRowTop + kPictureRowBottom) / 2);
    return TypeInDesktopChooser(kOpenChooser, picture);
}

// Captures the player's window until its scene's picture fills most of it.
bool RoomShown(const char* title, int timeoutMs, playertest::TWindowShot& shot) {
    const auto until = testdeadline::DeadlineIn(timeoutMs);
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
// active character; an object added on the Scene page takes its picture from
// the new folder; Ctrl+S saves it and F5 plays it in the real player, which
// loads it and shows the room with the object.
TEST(EditorNewGameRoad, ATemplateGameWithAnAddedObjectIsPlayedByF5) {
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
    bool done = false, chosen = false, loaded = false, shown = false, objectMade = false, objectSaved = false,
         objectPlayed = false;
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
        objectMade = AddObjectWithPicture(shot, empty + "/graphics/hero.png");
        const size_t heroes = Count(saved, "graphics/hero.png");
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        saved = FileWhen(fresh, 20000,
                         [&](const std::string& t) { return Count(t, "graphics/hero.png") > heroes; });
        objectSaved =
            Count(saved, "graphics/hero.png") > heroes && saved.find("Object0") != std::string::npos;
        ClickAt(shot, 1000, 20);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_F5, 0);
        loaded = FileHolds(
            log,
            [](const std::string& t) { return t.find("Time needed for loading game") != std::string::npos; },
            60000);
        playertest::TWindowShot played;
        shown = playertest::WaitForWindowTitled(kFreshGame, 30000) && RoomShown(kFreshGame, 30000, played);
        // The new object stands at the scene's origin: the figure's red
        // shirt below its head.
        objectPlayed = shown && demotest::Near(played.At(kShirtX, kShirtY), 190, 50, 50, 30);
        // The player ends with its window.
        playertest::WaitForWindowTitled(kFreshGame, 5000, true);
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_TRUE(objectMade)
        << "an object added on the scene page, its picture chosen in the desktop's chooser";
    EXPECT_TRUE(objectSaved) << "Ctrl+S saved the object with its picture relative to the new folder";
    EXPECT_TRUE(loaded) << "the player loaded the new game: " << playertest::FileText(log);
    EXPECT_TRUE(shown) << "the player's window shows the template's room";
    EXPECT_TRUE(objectPlayed) << "and the new object's figure in its corner";
    EXPECT_NE(saved.find("graphics/room.png"), std::string::npos)
        << "the background relative to the new folder";
    EXPECT_TRUE(std::filesystem::exists(empty + "/graphics/room.png"));
}

} // namespace
