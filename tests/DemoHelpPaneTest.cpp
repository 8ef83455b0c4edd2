// The demo's help: the key H opens a script's text scroll pane framed by the
// item slot at the garden's right; its lines are clipped to the pane, and
// its last line (green) lies below until the wheel over the pane scrolls
// the help down to it.

#include "DemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace {

using demotest::CaptureUntil;
using demotest::kTitle;
using demotest::PixelAt;
using demotest::TRgb;
using playertest::FileText;

// The pane's rectangle in demo.txt and its padding.
constexpr int kPaneLeft = 400, kPaneTop = 16, kPaneWidth = 224, kPaneHeight = 150, kPanePadding = 6;

// The slot's light rim (200, 160, 110) on the pane's left edge, and its dark
// ground (70, 45, 25) in the padding, past the rim's filtered edge.
bool PaneShown(const playertest::TWindowShot& shot) {
    const TRgb rim = PixelAt(shot, kPaneLeft, kPaneTop + kPaneHeight / 2);
    const TRgb ground = PixelAt(shot, kPaneLeft + 5, kPaneTop + kPaneHeight / 2);
    return std::abs(rim.r - 200) < 16 && std::abs(rim.g - 160) < 16 && std::abs(rim.b - 110) < 16 &&
           std::abs(ground.r - 70) < 16 && std::abs(ground.g - 45) < 16 && std::abs(ground.b - 25) < 16;
}

// Pixels of the help's green last line inside the pane's text area.
int GreenPixels(const playertest::TWindowShot& shot) {
    int count = 0;
    for (int y = kPaneTop + kPanePadding; y < kPaneTop + kPaneHeight - kPanePadding; ++y)
        for (int x = kPaneLeft + kPanePadding; x < kPaneLeft + kPaneWidth - kPanePadding; ++x) {
            const TRgb p = PixelAt(shot, x, y);
            if (p.g > 180 && p.r < 90 && p.b < 90) ++count;
        }
    return count;
}

// Near-white pixels of the help's lines in a band just below the pane,
// where its seventh line would reach without the clipping.
int TextBelowThePane(const playertest::TWindowShot& shot) {
    int count = 0;
    for (int y = kPaneTop + kPaneHeight + 2; y < kPaneTop + kPaneHeight + 15; ++y)
        for (int x = kPaneLeft + kPanePadding; x < kPaneLeft + kPaneWidth - kPanePadding; ++x) {
            const TRgb p = PixelAt(shot, x, y);
            if (p.r > 225 && p.g > 225 && p.b > 225) ++count;
        }
    return count;
}

TEST(DemoHelpPane, TheWheelScrollsTheHelpDownToItsLastLine) {
    ScratchDir home;
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.timeoutMs = 40000;
    const std::string loaded = "Time needed for loading game: ";
    bool shown = false, hiddenAtFirst = false, scrolled = false;
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    if (playertest::WaitForWindowTitled(kTitle, 30000)) {
        demotest::WaitLogged(run, loaded, 30000);
        playertest::PressKeyInWindowTitled(kTitle, XK_h);
        shown = CaptureUntil(8000, PaneShown);
        hiddenAtFirst = CaptureUntil(2000, [](const playertest::TWindowShot& shot) {
            return PaneShown(shot) && GreenPixels(shot) == 0 && TextBelowThePane(shot) == 0;
        });
        playertest::PointInWindowTitled(kTitle, kPaneLeft + kPaneWidth / 2, kPaneTop + kPaneHeight / 2);
        demotest::InputTaken();
        // A step of the wheel between captures, until the last line shows:
        // the pane clamps at the content's end, so more steps do no harm.
        scrolled = CaptureUntil(8000, [](const playertest::TWindowShot& shot) {
            if (GreenPixels(shot) > 20) return true;
            playertest::WheelWherePointerIsInWindowTitled(kTitle, true);
            return false;
        });
        playertest::WaitForWindowTitled(kTitle, 1000, true);
    }
    player.get();
    const std::string log = FileText(run.logFile);
    EXPECT_TRUE(shown) << "the key H shows the framed pane\n" << log;
    EXPECT_TRUE(hiddenAtFirst) << "the lines below the pane are clipped, the last one among them";
    EXPECT_TRUE(scrolled) << "the wheel brings the last line into the pane";
    EXPECT_NE(log.find("Demo: the help is shown"), std::string::npos) << log;
    EXPECT_EQ(log.find("Failed to run string in Lua"), std::string::npos) << log;
}

} // namespace
