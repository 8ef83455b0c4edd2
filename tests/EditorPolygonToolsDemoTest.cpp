// The polygon tool in the real editor on a copy of the demo: the Scenes
// page's way-systems tree puts the garden's walkable border on the
// canvas, two drags lift its top corners by 30 units, Ctrl+S saves it, and
// the real player walks Robin onto lawn that was outside the border before;
// on an unedited copy he stops at the old border. Two Ctrl+Z and Ctrl+S give
// the original file. With the graphics tool on, a click on the polygon tool
// and one on the canvas in one burst put the tree's first polygon point
// where the canvas showed the garden once the tool's row had gone.

#include "DemoGarden.h"
#include "DemoRun.h"
#include "DesktopDevices.h"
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
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace editortest;

constexpr unsigned kControlMask = 4;
// The page's places at the editor's first layout: the Scenes workspace's
// button, the garden's row in the scene list, the way-systems tree's tab
// and the rows of the garden's way system in it.
constexpr int kScenesButtonX = 157, kTopButtonY = 15;
constexpr int kRowX = 30, kGardenRowY = 95;
constexpr int kWayTabX = 320, kTabY = 46;
constexpr int kTreeRowX = 290, kBordersRowY = 143, kPointsRowY = 166;
// The lawn above the walkable border's top edge (y 205), inside it once the
// edge is at y 175.
constexpr int kLawnX = 300, kLawnY = 185;
const std::string kLiftedLeft = "<point x=\"20\" y=\"175\"/>";
const std::string kLiftedRight = "<point x=\"620\" y=\"175\"/>";
const std::string kLeft = "<point x=\"20\" y=\"205\"/>";
const std::string kRight = "<point x=\"620\" y=\"205\"/>";

// Right of the buttons and labels above the canvas.
constexpr int kSkyColumn = 760;

void ClickAt(const playertest::TWindowShot& shot, int x, int y) {
    playertest::ClickInWindowTitled(kTitle, (x + 0.5) / shot.width, (y + 0.5) / shot.height);
    InputTaken();
}

bool Logged(const std::string& log, const std::string& text, int ms) {
    return testwait::WaitUntil("the player's log to hold \"" + text + "\"", ms, [&] {
        if (playertest::FileText(log).find(text) != std::string::npos) return true;
        playertest::TWindowShot shot;
        // A capture raises the window: a player without the focus pauses.
        playertest::CaptureWindowTitled(demotest::kTitle, shot);
        return false;
    });
}

// The real player on the folder: after the start action's walk, a click on
// the lawn above the old border; whether Robin's feet reach it.
struct WalkOutcome {
    bool arrived = false;
    int x = -1, feet = -1;
    std::string log;
};
WalkOutcome WalkInThePlayer(const std::string& folder, int waitMs) {
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-ll", "Info"});
    WalkOutcome outcome;
    if (playertest::WaitForWindowTitled(demotest::kTitle, 30000) &&
        Logged(log, "Demo walk: Robin stands at 580,300", 30000)) {
        demotest::ClickInGame(kLawnX, kLawnY);
        testwait::WaitUntil(
            "Robin's feet on the lawn", waitMs,
            [&] {
                playertest::TWindowShot shot;
                int bottom = 0;
                if (playertest::CaptureWindowTitled(demotest::kTitle, shot) &&
                    demotest::garden::FindShirt(shot, outcome.x, bottom)) {
                    outcome.feet = bottom + demotest::garden::kShirtAboveFeet;
                    outcome.arrived =
                        std::abs(outcome.x - kLawnX) <= 3 && std::abs(outcome.feet - kLawnY) <= 3;
                }
                return outcome.arrived;
            },
            50);
    }
    StopRealPlayer(child);
    outcome.log = playertest::FileText(log);
    return outcome;
}

// The graphics tool of the page's tool bar and the polygon tool left of it;
// the tree's row in the objects list; a point of the garden's sky.
constexpr int kPolygonToolX = 407, kGraphicsToolX = 423, kToolsY = 47;
constexpr int kObjectRowX = 200, kTreeObjectRowY = 152;
constexpr int kPointX = 700, kPointY = 300;

// The first point of the tree's polygon in a saved project; false without one.
bool TreesFirstPoint(const std::string& project, int& x, int& y) {
    const size_t tree = project.find("<Object name=\"Tree\"");
    const size_t polygon = project.find("<ObjectPolygon>", tree);
    const size_t point = project.find("<point x=\"", polygon);
    if (tree == std::string::npos || polygon == std::string::npos || point == std::string::npos ||
        point > project.find("</ObjectPolygon>", polygon))
        return false;
    return std::sscanf(project.c_str() + point, "<point x=\"%d\" y=\"%d\"", &x, &y) == 2;
}

// The graphics tool's row above the canvas goes with the click on the
// polygon tool that ends the graphics tool; a click on the canvas that comes
// in one burst with it, before the editor has drawn again, lands where the
// canvas lies without the row: the tree's first point is the garden's point
// under the pointer, not one the row's height away.
TEST(EditorPolygonToolsDemo, APointClickedRightAfterThePolygonToolLandsWhereTheCanvasShowsIt) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    bool done = false, rowShown = false, pointSaved = false;
    int rowTop = 0, left = 0, top = 0, x = -1, y = -1;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        if (!WaitForGamePage(shot)) return true;
        ClickAt(shot, kScenesButtonX, kTopButtonY);
        ClickAt(shot, kRowX, kGardenRowY);
        ClickAt(shot, kObjectRowX, kTreeObjectRowY);
        int plainTop = 0;
        CaptureUntil(
            10000,
            [&](const playertest::TWindowShot& s) { return FindCanvas(s, left, plainTop, kSkyColumn); },
            &shot, "the garden on the canvas");
        ClickAt(shot, kGraphicsToolX, kToolsY);
        rowShown = CaptureUntil(
            10000,
            [&](const playertest::TWindowShot& s) {
                return FindCanvas(s, left, rowTop, kSkyColumn) && rowTop > plainTop;
            },
            &shot, "the graphics tool's row above the canvas");
        if (!rowShown) return true;
        desktoptest::TScreenRect window;
        desktoptest::WindowRectTitled(kTitle, window);
        desktoptest::ClicksInOneBurst(
            {{window.x + kPolygonToolX, window.y + kToolsY}, {window.x + kPointX, window.y + kPointY}});
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "polygon-burst");
        FindCanvas(shot, left, top, kSkyColumn);
        playertest::ClickInWindowTitled(kTitle, 1000.5 / shot.width, 20.5 / shot.height);
        InputTaken();
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        testwait::WaitUntil("the tree's polygon saved", 10000,
                            [&] { return TreesFirstPoint(playertest::FileText(project), x, y); });
        pointSaved = TreesFirstPoint(playertest::FileText(project), x, y);
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    ASSERT_TRUE(rowShown) << "the graphics tool's row";
    EXPECT_LT(top, rowTop) << "the row went with the polygon tool";
    ASSERT_TRUE(pointSaved) << "the tree's polygon point";
    // The canvas shows the garden at its original size.
    EXPECT_NEAR(x, kPointX - left, 1);
    EXPECT_NEAR(y, kPointY - top, 1) << "the point where the canvas showed it, not the row's height off";
}

bool SavedHolds(const std::string& project, const std::string& text, bool holds, int ms) {
    return testwait::WaitUntil(
        "the saved project to " + std::string(holds ? "hold " : "lose ") + text, ms,
        [&] { return (playertest::FileText(project).find(text) != std::string::npos) == holds; }, 200);
}

TEST(EditorPolygonToolsDemo, AWayBorderLiftedOnTheCanvasLetsThePlayerWalkRobinOntoTheLawn) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string unedited = home / "unedited";
    std::filesystem::copy(folder, unedited, std::filesystem::copy_options::recursive);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 240000;
    bool done = false;
    WalkOutcome edited, original;
    std::string savedLifted, savedBack;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        const bool shown = WaitForGamePage(shot);
        EXPECT_TRUE(shown) << "the Game page under the top bar";
        if (!shown) return true;
        // On a busy machine the first click may land before the top bar's
        // last layout: the page is asked for again until the garden shows.
        int left = 0, top = 0;
        bool garden = false;
        for (int attempt = 0; attempt < 4 && !garden; ++attempt) {
            ClickAt(shot, kScenesButtonX, kTopButtonY);
            ClickAt(shot, kRowX, kGardenRowY);
            garden = CaptureUntil(
                5000, [&](const playertest::TWindowShot& s) { return FindCanvas(s, left, top, kSkyColumn); },
                &shot);
        }
        EXPECT_TRUE(garden) << "the garden on the canvas";
        demotest::SaveShot(shot, "polygon-garden");
        // The way system's way points in the tree put its two points on
        // the canvas, each a sized marker in the point colour.
        ClickAt(shot, kWayTabX, kTabY);
        ClickAt(shot, kTreeRowX, kPointsRowY);
        EXPECT_TRUE(CaptureUntil(
            5000,
            [&](const playertest::TWindowShot& s) {
                return s.At(left + 400, top + 222) == 0xFFFFFFu && s.At(left + 530, top + 222) == 0xFFFFFFu;
            },
            &shot))
            << "the way points' markers";
        demotest::SaveShot(shot, "polygon-way-points");
        ClickAt(shot, kTreeRowX, kBordersRowY);
        EXPECT_TRUE(CaptureUntil(
            5000, [&](const playertest::TWindowShot& s) { return FindCanvas(s, left, top, kSkyColumn); },
            &shot));
        demotest::SaveShot(shot, "polygon-border");
        // The border's corners carry their handles in the point colour.
        EXPECT_EQ(shot.At(left + 20, top + 205), 0xFFFFFFu) << "the handle of the border's first point";
        EXPECT_EQ(shot.At(left + 620, top + 205), 0xFFFFFFu) << "the handle of the border's second point";
        playertest::DragInWindowTitled(kTitle, left + 20, top + 205, left + 20, top + 175);
        InputTaken();
        playertest::DragInWindowTitled(kTitle, left + 620, top + 205, left + 620, top + 175);
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "polygon-lifted");
        // Away from the canvas, so that the keys reach the frame's shortcuts.
        ClickAt(shot, 1000, 20);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        SavedHolds(project, kLiftedRight, true, 10000);
        savedLifted = playertest::FileText(project);
        if (savedLifted.find(kLiftedRight) != std::string::npos) {
            edited = WalkInThePlayer(folder, 15000);
            original = WalkInThePlayer(unedited, 8000);
        }
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
        InputTaken();
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
        InputTaken();
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        SavedHolds(project, kLiftedLeft, false, 10000);
        savedBack = playertest::FileText(project);
        return true;
    };
    playertest::RunPlayer(run);
    if (const char* dir = std::getenv("TES_SHOT_DIR")) {
        std::ofstream(std::string(dir) + "/polygon-lifted.ked") << savedLifted;
        std::ofstream(std::string(dir) + "/polygon-back.ked") << savedBack;
        std::ofstream(std::string(dir) + "/polygon-editor.log")
            << playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
    }
    EXPECT_NE(savedLifted.find(kLiftedLeft), std::string::npos) << "Ctrl+S wrote the lifted left corner";
    EXPECT_NE(savedLifted.find(kLiftedRight), std::string::npos) << "Ctrl+S wrote the lifted right corner";
    EXPECT_TRUE(edited.arrived) << "Robin last seen at " << edited.x << "," << edited.feet << "\n"
                                << edited.log;
    EXPECT_FALSE(original.arrived) << "on the unedited copy Robin reached the lawn above the border";
    EXPECT_NE(original.log.find("Demo walk: Robin stands at 580,300"), std::string::npos) << original.log;
    // The editor names the interface classes as it loads the demo, so the
    // original is its first save with the corners where they were.
    std::string unlifted = savedLifted;
    for (const auto& [lifted, before] : {std::pair{kLiftedLeft, kLeft}, std::pair{kLiftedRight, kRight}}) {
        const size_t at = unlifted.find(lifted);
        if (at != std::string::npos) unlifted.replace(at, lifted.size(), before);
    }
    EXPECT_TRUE(savedBack == unlifted) << "two Ctrl+Z and Ctrl+S give the original bytes";
}

} // namespace
