// The scene canvas in the real editor on a copy of the demo: the Scenes
// page shows a scene chosen in its list, Ctrl+wheel zooms it by the
// wheel rule, a drag moves the savegame menu's first area by one command,
// Ctrl+S saves it, the real player saves a game into the moved area, and
// Ctrl+Z with Ctrl+S gives the original file. With its play button down
// the Garden's canvas plays the butterfly by itself, the pointer still, at
// a quarter of one processor at most; stopped, it costs what an idle
// editor does.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "ProcessorTime.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include <chrono>
#include <map>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

namespace {

using namespace editortest;

constexpr unsigned kControlMask = 4;
// The page's places at the editor's first layout: the Scenes workspace's
// button, the scene list's rows, the savegame area tool of the page's
// toolbar, the zoom label at its right end; the canvas's sky is looked for
// right of the lists.
constexpr int kScenesButtonX = 157, kTopButtonY = 15;
constexpr int kRowX = 30, kGardenRowY = 95, kSavesRowY = 116;
constexpr int kAreasButtonX = 439, kCanvasButtonY = 47;
constexpr int kZoomLabelLeft = 1455, kZoomLabelTop = 38, kZoomLabelRight = 1515, kZoomLabelBottom = 58;
constexpr int kSkyColumn = 600;
// The moved area: (40, 40, 160, 90) 30 units to the right.
const std::string kMovedArea = "<rect top=\"40\" left=\"70\" bottom=\"129\" right=\"229\"/>";

std::vector<uint8_t> ZoomLabel(const playertest::TWindowShot& shot) {
    std::vector<uint8_t> area;
    for (int y = kZoomLabelTop; y <= kZoomLabelBottom; ++y)
        for (int x = kZoomLabelLeft; x <= kZoomLabelRight; ++x) {
            const uint32_t p = shot.At(x, y);
            area.insert(area.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        }
    return area;
}

// The saved place's picture: the garden made small, sky in its upper left
// (the menu's note covers its top right), the inventory's brown bar at its
// bottom.
bool GardenThumbnailIn(const playertest::TWindowShot& shot, int left, int top) {
    const demotest::TRgb sky = demotest::PixelAt(shot, left + 10, top + 20);
    const demotest::TRgb bar = demotest::PixelAt(shot, left + 150, top + 82);
    return sky.b > 150 && sky.b > sky.r + 40 && bar.r > bar.b + 20 && bar.b < 100;
}

// The real player on the saved project: the savegame menu, a click into
// the moved area (right of where it was), and the save key.
struct PlayerOutcome {
    bool saved = false;
    bool thumbnail = false;
    std::string log;
};
PlayerOutcome SaveInThePlayer(const std::string& folder) {
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-ll", "Info"});
    const auto logged = [&log](const std::string& text, int ms) {
        return FileHolds(
            log, [&text](const std::string& logged) { return logged.find(text) != std::string::npos; }, ms);
    };
    PlayerOutcome outcome;
    if (playertest::WaitForWindowTitled(demotest::kTitle, 30000) &&
        logged("Time needed for loading game: ", 30000)) {
        demotest::InputTaken();
        playertest::PressKeyInWindowTitled(demotest::kTitle, XK_m);
        demotest::InputTaken();
        demotest::ClickInGame(215, 85);
        demotest::InputTaken();
        playertest::PressKeyInWindowTitled(demotest::kTitle, XK_v);
        outcome.saved = logged("Demo: the game was saved", 10000);
        outcome.thumbnail =
            outcome.saved && demotest::CaptureUntil(5000, [](const playertest::TWindowShot& s) {
                return GardenThumbnailIn(s, 70, 40);
            });
        playertest::TWindowShot menu;
        if (playertest::CaptureWindowTitled(demotest::kTitle, menu))
            demotest::SaveShot(menu, "canvas-player-menu");
    }
    StopRealPlayer(child);
    outcome.log = playertest::FileText(log);
    return outcome;
}

TEST(EditorCanvasDemo, ASavegameAreaDraggedOnTheCanvasIsWhereThePlayerSaves) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    bool done = false;
    PlayerOutcome played;
    std::string savedMoved, savedBack;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        const bool shown = WaitForGamePage(shot);
        EXPECT_TRUE(shown) << "the Game page under the top bar";
        if (!shown) return true;
        ClickAt(shot, kScenesButtonX, kTopButtonY);
        ClickAt(shot, kRowX, kGardenRowY);
        int left = 0, top = 0;
        EXPECT_TRUE(CaptureUntil(
            5000, [&](const playertest::TWindowShot& s) { return FindCanvas(s, left, top, kSkyColumn); }, &shot))
            << "the garden on the canvas";
        demotest::SaveShot(shot, "canvas-garden");
        // Ctrl+wheel up over the garden: 100 % becomes 110 % (the step of 10);
        // down again the label reads as before.
        const std::vector<uint8_t> atOne = ZoomLabel(shot);
        playertest::CtrlWheelInWindowTitled(kTitle, left + 200, top + 100, false);
        EXPECT_TRUE(CaptureUntil(
            5000, [&](const playertest::TWindowShot& s) { return ZoomLabel(s) != atOne; }, &shot))
            << "the zoom label after Ctrl+wheel up";
        demotest::SaveShot(shot, "canvas-zoomed");
        playertest::CtrlWheelInWindowTitled(kTitle, left + 200, top + 100, true);
        EXPECT_TRUE(CaptureUntil(5000, [&](const playertest::TWindowShot& s) {
            return ZoomLabel(s) == atOne;
        })) << "the zoom label back at 100 %";
        // The menu's scene (its view reset to 100 %), its savegame areas, and
        // a drag of canvas point (120, 85) to (150, 85).
        ClickAt(shot, kRowX, kSavesRowY);
        ClickAt(shot, kAreasButtonX, kCanvasButtonY);
        EXPECT_TRUE(CaptureUntil(
            5000, [&](const playertest::TWindowShot& s) { return FindCanvas(s, left, top, kSkyColumn); }, &shot));
        playertest::DragInWindowTitled(kTitle, left + 120, top + 85, left + 150, top + 85);
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "canvas-dragged");
        // Away from the canvas, so that the keys reach the frame's shortcuts.
        ClickAt(shot, 1000, 20);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        savedMoved = FileWhen(project, 10000, [](const std::string& text) {
            return text.find(kMovedArea) != std::string::npos;
        });
        if (savedMoved.find(kMovedArea) != std::string::npos) played = SaveInThePlayer(folder);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
        InputTaken();
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        savedBack = FileWhen(project, 10000, [](const std::string& text) {
            return text.find(kMovedArea) == std::string::npos;
        });
        if (const char* dir = std::getenv("TES_SHOT_DIR")) {
            std::ofstream(std::string(dir) + "/moved.ked") << savedMoved;
            std::ofstream(std::string(dir) + "/back.ked") << savedBack;
        }
        return true;
    };
    playertest::RunPlayer(run);
    if (const char* dir = std::getenv("TES_SHOT_DIR"))
        std::ofstream(std::string(dir) + "/editor.log")
            << playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
    EXPECT_NE(savedMoved.find(kMovedArea), std::string::npos) << "Ctrl+S wrote the moved area";
    EXPECT_NE(savedMoved.find("<rect top=\"40\" left=\"240\" bottom=\"129\" right=\"399\"/>"),
              std::string::npos);
    EXPECT_TRUE(played.saved) << "the player saved into the moved area\n" << played.log;
    EXPECT_TRUE(played.thumbnail) << "the garden's thumbnail in (70,40)-(229,129)";
    // The editor names the interface classes as it loads the demo, so the
    // original is its first save with the area where it was.
    std::string unmoved = savedMoved;
    const size_t at = unmoved.find(kMovedArea);
    if (at != std::string::npos)
        unmoved.replace(at, kMovedArea.size(), "<rect top=\"40\" left=\"40\" bottom=\"129\" right=\"199\"/>");
    EXPECT_TRUE(savedBack == unmoved) << "Ctrl+Z and Ctrl+S give the original bytes";
}

// The page toolbar's button that plays the scene's animations.
constexpr int kPlayAnimationsX = 1276;

// The window as the editor last drew it, without asking it to draw: what
// changes between two of these the editor drew by itself.
bool RawCapture(playertest::TWindowShot& shot) {
    return playertest::CaptureWindowTitled(kTitle, shot);
}

// The spans over which a playing and a stopped canvas are timed, and where
// the pointer rests meanwhile: on the status row, which answers no hover.
constexpr int kCostSpanMs = 5000;
constexpr int kRestX = 1000, kRestY = 1070;

TEST(EditorCanvasDemo, TheGardenCanvasPlaysTheButterflyWhilePlayIsDown) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::string log = home / "data/Tessarline Editor/teseditor.log";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 120000;
    run.environment.emplace_back("TES_TRACE_FRAMES", "1");
    bool done = false, garden = false, flapped = false, timed = false, stopped = false;
    TPreviewCost playing;
    double still = -1;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        if (!WaitForGamePage(shot)) return true;
        ClickAt(shot, kScenesButtonX, kTopButtonY);
        ClickAt(shot, kRowX, kGardenRowY);
        int left = 0, top = 0;
        garden = CaptureUntil(
            5000, [&](const playertest::TWindowShot& s) { return FindCanvas(s, left, top, kSkyColumn); },
            &shot);
        if (!garden) return true;
        const auto butterfly = [&](const playertest::TWindowShot& s) {
            return Area(s, left + kButterflyLeft, top + kButterflyTop, left + kButterflyRight,
                        top + kButterflyBottom);
        };
        // The click leaves the pointer on the button, off the canvas.
        ClickAt(shot, kPlayAnimationsX, kCanvasButtonY);
        playertest::TWindowShot first, later;
        if (!RawCapture(first)) return true;
        demotest::SaveShot(first, "canvas-playing");
        // The wings open and close every 250 ms while the button is down:
        // the canvas draws on by itself.
        const std::vector<uint8_t> opened = butterfly(first);
        const auto until = testdeadline::DeadlineIn(8000);
        while (!flapped && std::chrono::steady_clock::now() < until)
            flapped = RawCapture(later) && butterfly(later) != opened;
        demotest::SaveShot(later, "canvas-flapped");
        // The playing canvas costs what its frames do: drawn when a frame
        // is due, alone, not the whole window sixty times a second. The
        // pointer rests where nothing answers it, and the window's rest
        // has settled (the button's hover and tip played out, which the
        // editor's frames tell) before the span begins.
        const std::vector<pid_t> editors = ProcessesOf(TES_PLAYER, project);
        if (!flapped || editors.size() != 1) return true;
        playertest::PointInWindowTitled(kTitle, kRestX, kRestY);
        Settling<std::vector<uint8_t>> rest;
        CaptureUntil(
            15000,
            [&](const playertest::TWindowShot& s) {
                return rest.Settled(Area(s, 0, 0, s.width, top)) && butterfly(s) != opened;
            },
            nullptr, "the window around the canvas to settle");
        playing = PreviewCostOver(editors[0], log, kCostSpanMs);
        timed = true;
        // Stopped, it costs what an idle editor does.
        ClickAt(later, kPlayAnimationsX, kCanvasButtonY);
        stopped = ProcessorSettles(editors[0], 30000);
        still = ProcessorShare(editors[0], kCostSpanMs);
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(garden) << "the garden on the canvas";
    EXPECT_TRUE(flapped) << "the butterfly's wings move on the canvas with the pointer still";
    EXPECT_TRUE(timed) << "the playing canvas timed";
    if (timed) ExpectPreviewCost(playing, "the canvas plays");
    EXPECT_TRUE(stopped) << "the stopped canvas lets the editor rest";
    EXPECT_GE(still, 0);
    EXPECT_LE(still, 0.02) << "stopped, as an idle editor";
}

} // namespace
