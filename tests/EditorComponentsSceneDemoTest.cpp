// The component panels on the Scenes page of the real editor, on a copy of
// the demo: the garden's Bee chosen in the objects list shows its
// "Behaviour" panel with the class "BeeFlight" and the speed 40, which
// showing stores nothing (Ctrl+S leaves the file as it was); 80 typed into
// the speed, Tab and Ctrl+S make the real player fly the bee twice as
// fast; a Transform added from the "Add Component" overlay shows its
// defaults; Ctrl+Z until the file is the original.

#include "BeeFlightLog.h"
#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace editortest;

constexpr unsigned kControlMask = 4;
// The page's places at the editor's first layout (1920 × 1080): the Scenes
// workspace's button, the Garden row of the scenes list, the Bee row of the
// objects list, the right dock's Components tab, its add button and the
// first panel's speed field.
constexpr int kScenesButtonX = 157, kTopButtonY = 15;
constexpr int kGardenX = 30, kGardenY = 95;
constexpr int kBeeX = 200, kBeeY = 221;
constexpr int kComponentsTabX = 1717, kComponentsTabY = 45;
constexpr int kAddX = 1527, kAddY = 62;
constexpr int kSpeedX = 1605, kSpeedY = 150;
// The dock's column, where the panels' rows are.
constexpr int kDockLeft = 1525, kDockRight = 1915;
constexpr const char* kFast = "'speed':80.0";
constexpr const char* kTransformed = "ComponentType=\"0\"";

// The bee's stripes in the player's window, as the demo's own test finds
// them; -1 when they are not shown.
int BeeMiddle(const playertest::TWindowShot& shot) {
    int left = shot.width, right = -1;
    for (int y = 168; y < 192; ++y)
        for (int x = 430; x < 630; ++x) {
            const demotest::TRgb p = demotest::PixelAt(shot, x, y);
            if (std::abs(p.r - 225) < 16 && std::abs(p.g - 110) < 16 && p.b < 40) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    return right < 0 ? -1 : (left + right) / 2;
}

// The bee's speed in the real player on the folder, in pixels a second of
// the player's own time (BeeFlightLog.h), once it has shown on screen and
// moved there; -1 when it never showed, never moved or logged no stretch
// of flight between its turns.
double BeeFlightPerSecond(const std::string& folder) {
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child =
        StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-ll", "Info"}, {beeflight::TraceVariable()});
    int firstSeen = -1;
    const bool moved =
        playertest::WaitForWindowTitled(demotest::kTitle, 30000) &&
        demotest::CaptureUntil(30000, [&](const playertest::TWindowShot& shot) {
            const int middle = BeeMiddle(shot);
            if (firstSeen < 0) firstSeen = middle;
            return middle >= 0 && firstSeen >= 0 && middle != firstSeen;
        });
    double speed = -1;
    if (moved)
        testwait::WaitUntil("a second of the bee's flight between its turns in " + log, 60000, [&] {
            speed = beeflight::SpeedInGameTime(playertest::FileText(log), 1.0);
            return speed >= 0;
        });
    StopRealPlayer(child);
    return speed;
}

// Rows of text in the dock's column below its tabs.
size_t DockRows(const playertest::TWindowShot& shot) {
    return TextRows(shot, kDockLeft, kDockRight, kAddY + 12, 600).size();
}

// The "Add Component" overlay with "Transform" typed: its one item chosen
// and OK pressed.
bool AddTransform(playertest::TWindowShot& shot) {
    ClickAt(shot, kAddX, kAddY);
    std::vector<std::pair<int, int>> rows;
    const bool listed = SearchedOverlayRows(shot, "Transform", rows);
    demotest::SaveShot(shot, "components-scene-overlay");
    if (!listed) return false;
    // Title, search, the group, its one item; OK is the lowest row's first
    // button, lit once the item is chosen.
    ClickAt(shot, shot.width / 2 - 400 + 60, (rows[3].first + rows[3].second) / 2);
    int okX = 0;
    if (!LitOkButton(shot, rows.back(), okX)) return false;
    ClickAt(shot, okX, (rows.back().first + rows.back().second) / 2);
    return true;
}

TEST(EditorComponentsSceneDemo, TheBeesSpeedTypedOnTheScenesPageFliesItInThePlayerAndUndoGivesTheOriginal) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 120000;
    bool done = false, panelShown = false, transformShown = false;
    double flight = -1;
    std::string baseline, shown, fast, transformed, back;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        if (!WaitForGamePage(shot)) return true;
        SaveProject(shot);
        baseline = FirstSave(project, 5000);
        ClickAt(shot, kScenesButtonX, kTopButtonY);
        ClickAt(shot, kGardenX, kGardenY);
        ClickAt(shot, kBeeX, kBeeY);
        ClickAt(shot, kComponentsTabX, kComponentsTabY);
        // The panel's header, its class and its speed.
        panelShown = CaptureUntil(
            5000, [](const playertest::TWindowShot& s) { return DockRows(s) >= 3; }, &shot);
        demotest::SaveShot(shot, "components-scene-panel");
        SaveProject(shot);
        InputTaken();
        shown = playertest::FileText(project);
        ClickAt(shot, kSpeedX, kSpeedY);
        playertest::PressKeyInWindowTitled(kTitle, XK_End);
        for (int i = 0; i < 6; ++i)
            playertest::PressKeyInWindowTitled(kTitle, XK_BackSpace);
        playertest::TypeTextInWindowTitled(kTitle, "80");
        playertest::PressKeyInWindowTitled(kTitle, XK_Tab);
        InputTaken();
        SaveProject(shot);
        fast = FileWhen(project, 10000,
                        [](const std::string& text) { return text.find(kFast) != std::string::npos; });
        if (fast.find(kFast) != std::string::npos) flight = BeeFlightPerSecond(folder);
        Capture(shot);
        const size_t rowsBefore = DockRows(shot);
        if (AddTransform(shot)) {
            // Its header and its rows of defaults below the bee's panel.
            transformShown = CaptureUntil(
                5000, [&](const playertest::TWindowShot& s) { return DockRows(s) >= rowsBefore + 3; }, &shot);
            demotest::SaveShot(shot, "components-scene-transform");
            SaveProject(shot);
            transformed = FileWhen(project, 5000, [](const std::string& text) {
                return text.find(kTransformed) != std::string::npos;
            });
        }
        for (int step = 0; step < 8 && back != baseline; ++step) {
            playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
            InputTaken();
            playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
            back = FileWhen(project, 2000, [&](const std::string& text) { return text == baseline; });
        }
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(panelShown) << "the bee's Behaviour panel in the Components tab";
    EXPECT_TRUE(!baseline.empty() && shown == baseline) << "showing the panel stores nothing";
    EXPECT_NE(fast.find(kFast), std::string::npos) << "Tab and Ctrl+S stored the typed speed";
    EXPECT_NEAR(flight, 80, 1.5) << "the player flies the bee 80 pixels a second of its own time";
    EXPECT_TRUE(transformShown) << "the added Transform's panel with its defaults";
    EXPECT_NE(transformed.find(kTransformed), std::string::npos) << "Ctrl+S stored the Transform";
    EXPECT_TRUE(back == baseline) << "Ctrl+Z and Ctrl+S give the original bytes";
}

} // namespace

namespace {

// The savegame menu's places framed on its picture, in the player's 640 x 360
// game: the frame's left edge halfway down each place.
int FramedPlaces(const playertest::TWindowShot& shot) {
    const int places[4][2] = {{40, 40}, {240, 40}, {40, 180}, {240, 180}};
    int framed = 0;
    for (const auto& [x, y] : places)
        if (demotest::Near(shot.At(x, y + 45), 200, 160, 110, 19)) ++framed;
    return framed;
}

// The player's window shows the menu; then it is closed as a player closes
// it, and gone.
bool PlayerShowsTheMenu(const char* name) {
    if (!playertest::WaitForWindowTitled(demotest::kTitle, 30000)) return false;
    playertest::TWindowShot last;
    const bool menu = demotest::CaptureUntil(20000, [&](const playertest::TWindowShot& shot) {
        last = shot;
        return FramedPlaces(shot) == 4;
    });
    demotest::SaveShot(last, name);
    playertest::WaitForWindowTitled(demotest::kTitle, 1000, true);
    testwait::WaitUntil("the player's window to close", 20000,
                        [] { return !playertest::WaitForWindowTitled(demotest::kTitle, 50); });
    return menu;
}

// F8 (saved first) and Ctrl+F8 (a copy) on the Saves scene of the Scenes
// page: the player the editor starts shows the savegame menu's four places.
TEST(EditorSceneRun, F8AndCtrlF8OnTheSavesSceneStartThePlayerThere) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    playertest::PlayerRun run = EditorRun(home, folder, {folder + "/game.ked"});
    run.timeoutMs = 150000;
    bool done = false, listed = false, saved = false, copied = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        if (!WaitForGamePage(shot)) return true;
        ClickAt(shot, kScenesButtonX, kTopButtonY);
        ClickAt(shot, kGardenX, kGardenY);
        Capture(shot);
        // Garden, then Saves, in the scenes list.
        const std::vector<std::pair<int, int>> rows = TextRows(shot, 10, 150, kGardenY - 10, kGardenY + 80);
        listed = rows.size() >= 2;
        if (!listed) return true;
        ClickAt(shot, kGardenX, (rows[1].first + rows[1].second) / 2);
        playertest::PressKeyInWindowTitled(kTitle, XK_F8);
        saved = PlayerShowsTheMenu("scene-run-f8");
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_F8, kControlMask);
        copied = PlayerShowsTheMenu("scene-run-ctrl-f8");
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(listed) << "Garden and Saves in the scenes list";
    EXPECT_TRUE(saved) << "F8 runs the player on the Saves scene";
    EXPECT_TRUE(copied) << "Ctrl+F8 runs the player on the Saves scene";
}

} // namespace
