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
        // The pointer stays where the first click put it: the game reads
        // what lies under it from the window once the scene is shown.
        while (!done) {
            playertest::ClickInWindowTitled(kTitle, (x + 0.5) / kWidth, (y + 0.5) / kHeight);
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
        }
    }
    player.get();
    return run;
}

constexpr int kButterflyX = 224, kButterflyY = 136;
const std::string kButterflyClicked = "Demo: the butterfly was clicked";

TEST(DemoClick, AClickOnTheButterflyRunsItsAction) {
    ScratchDir home;
    const playertest::PlayerRun run = ClickUntilLogged(home, kButterflyX, kButterflyY, kButterflyClicked);
    EXPECT_TRUE(run.stopped) << run.output << FileText(run.logFile);
}

// While the game loads, the window moves under the resting pointer (as a
// window manager may move it) until the butterfly's place lies under it: no
// pointer motion tells the player so. Once the garden shows, clicks that do
// not move the pointer hit the butterfly all the same.
TEST(DemoClick, AClickUnderAPointerAtRestSinceTheSceneCameHitsTheButterfly) {
    ScratchDir home;
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.stopWhenLogged = kButterflyClicked;
    run.timeoutMs = 40000;
    std::atomic<bool> done = false;
    auto player = std::async(std::launch::async, [&] {
        playertest::RunPlayer(run);
        done = true;
    });
    bool movedWhileLoading = false;
    if (playertest::WaitForWindowTitled(kTitle, 30000) && playertest::PointInWindowTitled(kTitle, 500, 300) &&
        playertest::MoveWindowTitledUnderPointer(kTitle, kButterflyX, kButterflyY)) {
        const std::string loaded = "Time needed for loading game: ";
        movedWhileLoading = FileText(run.logFile).find(loaded) == std::string::npos;
        while (!done && FileText(run.logFile).find(loaded) == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        while (!done) {
            playertest::ClickWherePointerIsInWindowTitled(kTitle);
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
        }
    }
    player.get();
    EXPECT_TRUE(movedWhileLoading) << "the garden showed before the window moved";
    EXPECT_TRUE(run.stopped) << run.output << FileText(run.logFile);
}

} // namespace
