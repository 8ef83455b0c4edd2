// The animation editor in the real editor on a copy of the demo: the
// Scenes page lists the chosen object's animations beside the
// editor; a click on the second frame of "Butterfly flying" and Delete
// remove it by one command, Ctrl+S saves a butterfly that no longer flaps in
// the real player, Ctrl+Z with Ctrl+S gives the original file, and playing
// and stopping, or opening the animation studio and cancelling it, leaves
// the project unmodified. On the Characters page the 3D character's
// standing animation shows its model on the canvas, and Play turns it.

#include "DemoRun.h"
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
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace editortest;

constexpr unsigned kControlMask = 4;
// The page's places at the editor's first layout on a 1920 × 1080 screen:
// the Scenes workspace's button, the Garden row of the scenes list, the
// Butterfly row of the objects list, the tab of the object's animations
// below the canvas, the first row of their list, the second cell of the
// frame strip, the Play button, and the top bar's title.
constexpr int kScenesButtonX = 157, kTopButtonY = 15;
constexpr int kGardenRowX = 30, kGardenRowY = 95;
constexpr int kButterflyRowX = 200, kButterflyRowY = 133;
constexpr int kAnimationsTabX = 700, kTabsY = 782;
constexpr int kAnimationRowX = 455, kAnimationRowY = 832;
constexpr int kSecondCellX = 618, kStripY = 859;
constexpr int kPlayX = 685, kPlayY = 799;
// The studio's button, right of the centre toggle.
constexpr int kStudioX = 865;
constexpr int kTitleLeft = 450, kTitleRight = 1100, kTitleBottom = 30;
const std::string kSecondWing = "pictures/butterfly-2.png";

void ClickAt(const playertest::TWindowShot& shot, int x, int y) {
    playertest::ClickInWindowTitled(kTitle, (x + 0.5) / shot.width, (y + 0.5) / shot.height);
    InputTaken();
}

// The lowest row of button blue in the window's right half, which the page
// leaves without, and the middle of its last button: a dialog's Cancel.
bool LastButton(const playertest::TWindowShot& shot, int& x, int& y) {
    const auto blue = [&](int px, int py) {
        const uint32_t p = shot.At(px, py);
        return (p & 0xFF) > 200 && int(p >> 16) < 110 && int((p >> 8) & 0xFF) < 160;
    };
    for (y = shot.height - 45; y > 100; --y) {
        int right = -1;
        for (int px = shot.width - 1; px >= shot.width / 2 && right < 0; --px)
            if (blue(px, y)) right = px;
        if (right < 0) continue;
        int left = right;
        while (left > 0 && blue(left - 1, y)) --left;
        x = (left + right) / 2;
        return true;
    }
    return false;
}

struct PlayerOutcome {
    bool shown = false;
    bool still = false;
    std::string log;
};

// The real player on the saved project: a second of captures of the
// butterfly's box, which flaps while it has two frames.
PlayerOutcome WatchTheButterfly(const std::string& folder) {
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-ll", "Info"});
    PlayerOutcome outcome;
    playertest::TWindowShot first;
    if (playertest::WaitForWindowTitled(demotest::kTitle, 30000)) {
        outcome.shown = demotest::CaptureUntil(30000, ButterflyShown);
        if (outcome.shown && playertest::CaptureWindowTitled(demotest::kTitle, first)) {
            demotest::SaveShot(first, "anim-player");
            outcome.still = testwait::HoldsFor(1000, [&] {
                playertest::TWindowShot later;
                if (!playertest::CaptureWindowTitled(demotest::kTitle, later)) return true;
                return Area(later, kButterflyLeft, kButterflyTop, kButterflyRight, kButterflyBottom) ==
                       Area(first, kButterflyLeft, kButterflyTop, kButterflyRight, kButterflyBottom);
            });
        }
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.log = playertest::FileText(log);
    return outcome;
}

TEST(EditorAnimationDemo, ADeletedFrameStopsTheButterflyAndUndoGivesTheOriginalBack) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    bool done = false;
    PlayerOutcome played;
    std::string baseline, deleted, back;
    bool twoCells = false, oneCell = false, titleKept = false, studioShown = false, studioKept = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        const bool shown = WaitForGamePage(shot);
        EXPECT_TRUE(shown) << "the Game page under the top bar";
        if (!shown) return true;
        // The editor's own save of the untouched demo is what undo must
        // give back.
        SaveProject(shot);
        baseline = FirstSave(project, 5000);
        ClickAt(shot, kScenesButtonX, kTopButtonY);
        ClickAt(shot, kGardenRowX, kGardenRowY);
        ClickAt(shot, kButterflyRowX, kButterflyRowY);
        ClickAt(shot, kAnimationsTabX, kTabsY);
        ClickAt(shot, kAnimationRowX, kAnimationRowY);
        // Two cells: the second one's separator stands 9 pixels right of the first one's.
        const auto cellEdges = [](const playertest::TWindowShot& s) {
            int edges = 0;
            for (int x = kSecondCellX - 16; x < kSecondCellX + 24; ++x)
                if (s.At(x, kStripY) == 0x000000 && s.At(x - 1, kStripY) != 0x000000) ++edges;
            return edges;
        };
        twoCells = CaptureUntil(
            5000, [&](const playertest::TWindowShot& s) { return cellEdges(s) == 2; }, &shot);
        demotest::SaveShot(shot, "anim-flying");
        ClickAt(shot, kSecondCellX, kStripY);
        playertest::PressKeyInWindowTitled(kTitle, XK_Delete);
        oneCell = CaptureUntil(
            5000, [&](const playertest::TWindowShot& s) { return cellEdges(s) == 1; }, &shot);
        demotest::SaveShot(shot, "anim-deleted");
        SaveProject(shot);
        deleted = FileWhen(project, 10000, [](const std::string& text) {
            return text.find(kSecondWing) == std::string::npos;
        });
        if (deleted.find(kSecondWing) == std::string::npos) played = WatchTheButterfly(folder);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
        InputTaken();
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        back = FileWhen(project, 10000,
                        [](const std::string& text) { return text.find(kSecondWing) != std::string::npos; });
        // Saved: playing and stopping the animation leaves the title's "*"
        // off. The save runs behind a dimmed window: the title is read once
        // two captures in a row agree.
        std::vector<uint8_t> title;
        CaptureUntil(10000, [&](const playertest::TWindowShot& s) {
            const std::vector<uint8_t> now = Area(s, kTitleLeft, 0, kTitleRight, kTitleBottom);
            const bool settled = now == title;
            title = now;
            return settled;
        });
        ClickAt(shot, kPlayX, kPlayY);
        InputTaken();
        ClickAt(shot, kPlayX, kPlayY);
        playertest::PointInWindowTitled(kTitle, 1000, 500);
        titleKept = CaptureUntil(
            3000,
            [&](const playertest::TWindowShot& s) {
                return Area(s, kTitleLeft, 0, kTitleRight, kTitleBottom) == title;
            },
            &shot);
        if (!titleKept) Capture(shot);
        demotest::SaveShot(shot, "anim-stopped");
        // The studio opens over the page and, cancelled, leaves the project
        // unmarked: its mirror copy and its run-time objects are no edit.
        int cancelX = 0, cancelY = 0;
        const auto buttonShown = [&](const playertest::TWindowShot& s) { return LastButton(s, cancelX, cancelY); };
        for (int attempt = 0; attempt < 3 && !studioShown; ++attempt) {
            ClickAt(shot, kStudioX, kPlayY);
            studioShown = CaptureUntil(4000, buttonShown, &shot);
        }
        demotest::SaveShot(shot, "anim-studio");
        if (studioShown) ClickAt(shot, cancelX, cancelY);
        playertest::PointInWindowTitled(kTitle, 1000, 500);
        studioKept = CaptureUntil(
            5000,
            [&](const playertest::TWindowShot& s) {
                return Area(s, kTitleLeft, 0, kTitleRight, kTitleBottom) == title;
            },
            &shot);
        demotest::SaveShot(shot, "anim-studio-closed");
        return true;
    };
    playertest::RunPlayer(run);
    if (const char* dir = std::getenv("TES_SHOT_DIR"))
        std::ofstream(std::string(dir) + "/anim-editor.log")
            << playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
    EXPECT_TRUE(twoCells) << "Butterfly flying shows two cells";
    EXPECT_TRUE(oneCell) << "Delete on the second cell leaves one";
    EXPECT_EQ(deleted.find(kSecondWing), std::string::npos)
        << "Ctrl+S wrote the animation without its second frame";
    EXPECT_NE(deleted.find("pictures/butterfly-1.png"), std::string::npos);
    EXPECT_TRUE(played.shown) << "the player shows the butterfly\n" << played.log;
    EXPECT_TRUE(played.still) << "with one frame the butterfly no longer flaps";
    EXPECT_TRUE(back == baseline) << "Ctrl+Z and Ctrl+S give the original bytes";
    EXPECT_TRUE(titleKept) << "playing and stopping leave the project unmodified";
    EXPECT_TRUE(studioShown) << "the animation studio opens";
    EXPECT_TRUE(studioKept) << "the cancelled studio leaves the project unmodified";
}

// The Characters page: the Cube row, its outfit's expander and its
// standing animations' expander, their first row, and the animation
// editor's Play button; the canvas's middle, where the model stands.
constexpr int kCharactersButtonX = 182;
constexpr int kCubeRowX = 24, kCubeRowY = 116;
constexpr int kOutfitsRowX = 230, kOutfitsRowY = 95;
constexpr int kOutfitExpanderX = 196, kOutfitExpanderY = 104;
constexpr int kStandingExpanderX = 212, kStandingExpanderY = 150;
constexpr int kStandingRowX = 280, kStandingRowY = 173;
constexpr int kModelPlayX = 505, kModelPlayY = 63;
constexpr int kModelLeft = 860, kModelTop = 540, kModelRight = 1010, kModelBottom = 700;

// The cube's gold texture on the canvas.
int GoldPixels(const playertest::TWindowShot& shot) {
    int gold = 0;
    for (int y = kModelTop; y < kModelBottom; ++y)
        for (int x = kModelLeft; x < kModelRight; ++x) {
            const uint32_t p = shot.At(x, y);
            const int r = int(p >> 16), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
            gold += r > 170 && g > 120 && b < 100 ? 1 : 0;
        }
    return gold;
}

TEST(EditorAnimationDemo, AModelsAnimationShowsTheModelOnTheCanvasAndPlayTurnsIt) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    playertest::PlayerRun run = EditorRun(home, folder, {folder + "/game.ked"});
    run.timeoutMs = 120000;
    bool done = false, shown = false, turned = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        if (!WaitForGamePage(shot)) return true;
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{kCharactersButtonX, kTopButtonY},
                                                                   {kCubeRowX, kCubeRowY},
                                                                   {kOutfitsRowX, kOutfitsRowY},
                                                                   {kOutfitExpanderX, kOutfitExpanderY},
                                                                   {kStandingExpanderX, kStandingExpanderY},
                                                                   {kStandingRowX, kStandingRowY}}) {
            ClickAt(shot, x, y);
            WindowSettles(kTitle, 5000);
        }
        shown = CaptureUntil(
            10000, [](const playertest::TWindowShot& s) { return GoldPixels(s) > 100; }, &shot);
        demotest::SaveShot(shot, "anim-model");
        if (!shown) return true;
        // The click leaves the pointer on the button, off the canvas; what
        // changes then the editor drew by itself.
        ClickAt(shot, kModelPlayX, kModelPlayY);
        playertest::TWindowShot first, later;
        if (!playertest::CaptureWindowTitled(kTitle, first)) return true;
        const std::vector<uint8_t> standing = Area(first, kModelLeft, kModelTop, kModelRight, kModelBottom);
        const auto until = testdeadline::DeadlineIn(8000);
        while (!turned && std::chrono::steady_clock::now() < until)
            turned = playertest::CaptureWindowTitled(kTitle, later) &&
                     Area(later, kModelLeft, kModelTop, kModelRight, kModelBottom) != standing;
        demotest::SaveShot(later, "anim-model-turned");
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(shown) << "the cube's gold on the animation canvas";
    EXPECT_TRUE(turned) << "Play turns the cube on the canvas";
}

} // namespace
