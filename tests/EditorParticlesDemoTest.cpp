// The Particles page in the real editor on a copy of the demo: "Garden
// lights" runs on the canvas with its statistics strip, and goes on with the
// pointer still at a quarter of one processor at most, a centre typed into
// the emitter page moves the dots, Ctrl+S stores the text that the real
// player then runs at the new place, and Ctrl+Z with Ctrl+S gives the
// original file back.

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

#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace editortest;

constexpr unsigned kControlMask = 4;
// The page's places at the editor's first layout on a 1920 × 1080 screen.
constexpr int kParticlesButtonX = 332, kTopButtonY = 15;
constexpr int kGardenRowX = 60, kGardenRowY = 95;
constexpr int kCentreXFieldX = 215, kCentreXFieldY = 108;
const std::string kMovedCentre = "center={300.000000,70.000000}";
// The span over which the playing lights are timed, and where the pointer
// rests meanwhile: on the status row, which answers no hover.
constexpr int kCostSpanMs = 5000;
constexpr int kRestX = 1000, kRestY = 1070;

// Light, reddish pixels of the particles in the area.
int BrightRed(const playertest::TWindowShot& shot, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom && y < shot.height; ++y)
        for (int x = left; x < right && x < shot.width; ++x)
            if (((shot.At(x, y) >> 16) & 0xFF) > 200) ++count;
    return count;
}

struct PlayerOutcome {
    bool shown = false;
    bool moving = false;
    std::string log;
};

// The real player on the saved project: captures 300 ms apart of the place
// the lights were moved to.
PlayerOutcome WatchTheLights(const std::string& folder) {
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-ll", "Info"});
    PlayerOutcome outcome;
    if (playertest::WaitForWindowTitled(demotest::kTitle, 30000)) {
        playertest::TWindowShot first;
        outcome.shown = demotest::CaptureUntil(30000, [](const playertest::TWindowShot& s) {
            return BrightRed(s, 250, 40, 350, 100) > 0;
        });
        if (outcome.shown && playertest::CaptureWindowTitled(demotest::kTitle, first)) {
            demotest::SaveShot(first, "particles-player");
            outcome.moving = testwait::WaitUntil(
                "the particles to move", 5000,
                [&] {
                    playertest::TWindowShot later;
                    if (!playertest::CaptureWindowTitled(demotest::kTitle, later)) return false;
                    return Area(later, 250, 40, 350, 100) != Area(first, 250, 40, 350, 100) &&
                           BrightRed(later, 250, 40, 350, 100) > 0;
                },
                300);
        }
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.log = playertest::FileText(log);
    return outcome;
}

// Whether the canvas area changes within ms: a later capture differs from
// the first; the area is in canvas pixels from the canvas's top-left corner.
bool Sparkles(int left, int top, int x0, int y0, int x1, int y1, int ms = 5000) {
    playertest::TWindowShot first;
    if (!Capture(first)) return false;
    const std::vector<uint8_t> before = Area(first, left + x0, top + y0, left + x1, top + y1);
    return CaptureUntil(
        ms,
        [&](const playertest::TWindowShot& s) {
            return Area(s, left + x0, top + y0, left + x1, top + y1) != before;
        },
        nullptr, "particles moving on the canvas");
}

// Whether the canvas area stays as it is while the editor draws the next
// frames (each probe is answered by a frame drawn after it).
bool Rests(int left, int top, int x0, int y0, int x1, int y1, int frames = 18) {
    playertest::TWindowShot first, later;
    if (!Capture(first)) return false;
    for (int i = 0; i < frames; ++i)
        if (!InputTaken()) return false;
    return Capture(later) &&
           Area(first, left + x0, top + y0, left + x1, top + y1) == Area(later, left + x0, top + y0, left + x1, top + y1);
}

// The statistics strip: white text on black at the canvas's bottom left.
bool StatisticsShown(const playertest::TWindowShot& shot, int left) {
    int white = 0, black = 0;
    for (int y = shot.height - 80; y < shot.height - 20; ++y)
        for (int x = left; x < left + 80; ++x) {
            if (((shot.At(x, y) >> 16) & 0xFF) > 200 && ((shot.At(x, y) >> 8) & 0xFF) > 200 &&
                (shot.At(x, y) & 0xFF) > 200)
                ++white;
            if ((shot.At(x, y) & 0xFFFFFF) == 0) ++black;
        }
    return white > 10 && black > 100;
}

TEST(EditorParticlesDemo, AMovedCentreRunsInThePlayerAndUndoGivesTheOriginalBack) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::string log = home / "data/Tessarline Editor/teseditor.log";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    run.environment.emplace_back("TES_TRACE_FRAMES", "1");
    bool done = false, canvasFound = false, statistics = false, atFirst = false, movedOnCanvas = false;
    bool leftOld = false, atRest = false, timed = false;
    TPreviewCost lightsCost;
    PlayerOutcome played;
    std::string baseline, moved, back;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        const bool shown = WaitForGamePage(shot);
        EXPECT_TRUE(shown) << "the Game page under the top bar";
        if (!shown) return true;
        // The editor's own save of the untouched demo is what undo must give back.
        SaveProject(shot);
        baseline = FirstSave(project, 5000);
        ClickAt(shot, kParticlesButtonX, kTopButtonY);
        ClickAt(shot, kGardenRowX, kGardenRowY);
        int left = 0, top = 0;
        canvasFound = CaptureUntil(
            10000, [&](const playertest::TWindowShot& s) { return FindCanvas(s, left, top, 700); }, &shot);
        demotest::SaveShot(shot, "particles-garden");
        if (!canvasFound) return true;
        statistics = StatisticsShown(shot, left);
        atFirst = Sparkles(left, top, 40, 30, 140, 110);
        // With the pointer still, once what the last click changed is
        // drawn, only the preview's own requests draw it on.
        InputTaken();
        atRest = Sparkles(left, top, 40, 30, 140, 110);
        // At a steady rate, only where the lights change: a quarter of one
        // processor at most, with the pointer where nothing answers it.
        const std::vector<pid_t> editors = ProcessesOf(TES_PLAYER, project);
        if (editors.size() == 1) {
            playertest::PointInWindowTitled(kTitle, kRestX, kRestY);
            Settling<std::vector<uint8_t>> around;
            CaptureUntil(
                15000, [&](const playertest::TWindowShot& s) { return around.Settled(Area(s, 0, 0, s.width, top)); },
                nullptr, "the window above the canvas to settle");
            lightsCost = PreviewCostOver(editors[0], log, kCostSpanMs);
            timed = true;
        }
        ClickAt(shot, kCentreXFieldX, kCentreXFieldY);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_a, kControlMask);
        playertest::TypeTextInWindowTitled(kTitle, "300");
        playertest::PressKeyInWindowTitled(kTitle, XK_Tab);
        movedOnCanvas = Sparkles(left, top, 250, 40, 350, 100, 10000);
        // The old particles live out their life; then the old place rests.
        leftOld = CaptureUntil(15000, [&](const playertest::TWindowShot&) {
            return Rests(left, top, 40, 30, 140, 110);
        }, nullptr, "the old place to rest");
        Capture(shot);
        demotest::SaveShot(shot, "particles-moved");
        SaveProject(shot);
        moved = FileWhen(project, 10000, [](const std::string& text) { return text.find(kMovedCentre) != std::string::npos; });
        if (moved.find(kMovedCentre) != std::string::npos) played = WatchTheLights(folder);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
        InputTaken();
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        back = FileWhen(project, 10000, [&](const std::string& text) { return text == baseline; });
        Capture(shot);
        demotest::SaveShot(shot, "particles-undone");
        return true;
    };
    playertest::RunPlayer(run);
    if (const char* dir = std::getenv("TES_SHOT_DIR"))
        std::ofstream(std::string(dir) + "/particles-editor.log")
            << playertest::FileText(log);
    EXPECT_TRUE(canvasFound) << "the preview scene behind the canvas";
    EXPECT_TRUE(statistics) << "the statistics strip at the canvas's bottom left";
    EXPECT_TRUE(atFirst) << "Garden lights sparkle around (90, 70)";
    EXPECT_TRUE(atRest) << "and go on with the pointer still";
    EXPECT_TRUE(timed) << "the playing lights timed";
    if (timed) ExpectPreviewCost(lightsCost, "the lights play");
    EXPECT_TRUE(movedOnCanvas) << "a centre of 300 moves them to x 250-350";
    EXPECT_TRUE(leftOld) << "and the old place rests";
    EXPECT_NE(moved.find(kMovedCentre), std::string::npos) << "Ctrl+S stored the moved centre";
    EXPECT_TRUE(played.shown) << "the player shows the lights at the new place\n" << played.log;
    EXPECT_TRUE(played.moving) << "and they move";
    EXPECT_TRUE(back == baseline) << "Ctrl+Z and Ctrl+S give the original bytes";
}

} // namespace
