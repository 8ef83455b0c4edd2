// The demo game played with the mouse: the pointer moved into the real
// player's window and a click as the X server reports it reach the game,
// which runs the action of the object under the pointer.

#include "DemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace {

using playertest::FileText;

using demotest::kTitle;
// The game's resolution, which the window shows whole.
constexpr double kWidth = 640, kHeight = 360;

// The player in the demo's folder, ended once its log holds the text; meanwhile
// the pointer clicks at the game point every 700 ms (slower than a double
// click), for the clicks before the scene was shown.
playertest::PlayerRun ClickUntilLogged(const ScratchDir& home, int x, int y, const std::string& logged) {
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.stopWhenLogged = logged;
    run.timeoutMs = 40000;
    std::atomic<bool> done = false;
    auto player = std::async(std::launch::async, [&] {
        playertest::RunPlayer(run);
        done = true;
    });
    if (playertest::WaitForWindowTitled(kTitle, 30000)) {
        // A pointer warped to where it already is makes no motion, and the
        // game learns what is under the pointer from motion: each click
        // lands one pixel beside the last.
        for (int click = 0; !done; ++click) {
            const int nudge = click % 2;
            playertest::ClickInWindowTitled(kTitle, (x + nudge + 0.5) / kWidth, (y + 0.5) / kHeight);
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
        }
    }
    player.get();
    return run;
}

TEST(DemoClick, AClickOnTheButterflyRunsItsAction) {
    ScratchDir home;
    const playertest::PlayerRun run = ClickUntilLogged(home, 224, 136, "Demo: the butterfly was clicked");
    EXPECT_TRUE(run.stopped) << run.output << FileText(run.logFile);
}

} // namespace
