// The demo game played with the mouse: the pointer moved into the real
// player's window and a click as the X server reports it reach the game,
// which runs the action of the object under the pointer; the inventory bar's
// commands take the net into a slot, from where it is used on the butterfly.

#include "DemoGarden.h"
#include "DemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace {

using namespace demotest::garden;

using playertest::FileText;

using demotest::kTitle;
// The game's resolution, which the window shows whole.
constexpr double kWidth = 640, kHeight = 360;

// The player in the demo's folder, ended once its log holds the text (or
// after 40 s); meanwhile, once its window is there, the test acts on it
// until the player is done.
playertest::PlayerRun PlayUntilLogged(
    const ScratchDir& home, const std::string& logged,
    const std::function<void(const playertest::PlayerRun&, const std::atomic<bool>& done)>& meanwhile) {
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.stopWhenLogged = logged;
    run.timeoutMs = 40000;
    std::atomic<bool> done = false;
    auto player = std::async(std::launch::async, [&] {
        playertest::RunPlayer(run);
        done = true;
    });
    if (playertest::WaitForWindowTitled(kTitle, 30000)) meanwhile(run, done);
    player.get();
    return run;
}

// One click every 700 ms (slower than a double click) until the player is done.
void ClickEvery700Ms(const std::atomic<bool>& done, const std::function<void()>& click) {
    while (!done) {
        click();
        // The gap is the point: two clicks closer would be a double click.
        testwait::LetTimePass(700);
    }
}

// Clicks at the butterfly from the first frame on, those before the garden
// shows too. The pointer stays where the first click put it: the game reads
// what lies under it from the window once the scene is shown.
TEST(DemoClick, AClickOnTheButterflyRunsItsAction) {
    ScratchDir home;
    const playertest::PlayerRun run = PlayUntilLogged(
        home, kButterflyClicked, [](const playertest::PlayerRun&, const std::atomic<bool>& done) {
            ClickEvery700Ms(done, [] {
                playertest::ClickInWindowTitled(kTitle, (kButterflyX + 0.5) / kWidth,
                                                (kButterflyY + 0.5) / kHeight);
            });
        });
    EXPECT_TRUE(run.stopped) << run.output << FileText(run.logFile);
}

// While the game loads, the window moves under the resting pointer (as a
// window manager may move it) until the butterfly's place lies under it: no
// pointer motion tells the player so. Once the garden shows, clicks that do
// not move the pointer hit the butterfly all the same.
TEST(DemoClick, AClickUnderAPointerAtRestSinceTheSceneCameHitsTheButterfly) {
    ScratchDir home;
    bool movedWhileLoading = false;
    const playertest::PlayerRun run = PlayUntilLogged(
        home, kButterflyClicked, [&](const playertest::PlayerRun& player, const std::atomic<bool>& done) {
            // Near the display's top left corner, where other tests' windows
            // (they open centred) do not come between the pointer and ours.
            if (!playertest::PointInWindowTitled(kTitle, 60, 60) ||
                !playertest::MoveWindowTitledUnderPointer(kTitle, kButterflyX, kButterflyY))
                return;
            const std::string loaded = "Time needed for loading game: ";
            movedWhileLoading = FileText(player.logFile).find(loaded) == std::string::npos;
            testwait::WaitUntil(
                "the log to hold " + std::string(loaded), 60000,
                [&] { return done || FileText(player.logFile).find(loaded) != std::string::npos; }, 50);
            ClickEvery700Ms(done, [] { playertest::ClickWherePointerIsInWindowTitled(kTitle); });
        });
    EXPECT_TRUE(movedWhileLoading) << "the garden showed before the window moved";
    EXPECT_TRUE(run.stopped) << run.output << FileText(run.logFile);
}

void ClickAt(int x, int y) {
    playertest::ClickInWindowTitled(kTitle, (x + 0.5) / kWidth, (y + 0.5) / kHeight);
    demotest::InputTaken();
}

// "Take" and a click on the net put it into the first slot; "Use", a click
// on the slot and one on the butterfly use it there.
TEST(DemoClick, TheInventoryTakesTheNetIntoASlotAndUsesItOnTheButterfly) {
    ScratchDir home;
    bool shownBefore = true, shownAfter = false;
    const playertest::PlayerRun run = PlayUntilLogged(
        home, kNetUsed, [&](const playertest::PlayerRun& player, const std::atomic<bool>& done) {
            const std::string loaded = "Time needed for loading game: ";
            testwait::WaitUntil(
                "the log to hold " + std::string(loaded), 60000,
                [&] { return done || FileText(player.logFile).find(loaded) != std::string::npos; }, 50);
            demotest::InputTaken();
            shownBefore = NetShownInFirstSlot();
            while (!done && FileText(player.logFile).find(kNetTaken) == std::string::npos) {
                ClickAt(kTakeX, kCommandY);
                ClickAt(kNetX, kNetY);
            }
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!done && !shownAfter && std::chrono::steady_clock::now() < until)
                shownAfter = NetShownInFirstSlot();
            while (!done) {
                ClickAt(kUseX, kCommandY);
                ClickAt(kSlotX, kSlotY);
                ClickAt(kButterflyX, kButterflyY);
            }
        });
    EXPECT_FALSE(shownBefore) << "the slot was empty at first";
    EXPECT_TRUE(shownAfter) << "the net never showed in the slot";
    EXPECT_NE(FileText(run.logFile).find(kNetTaken), std::string::npos);
    EXPECT_TRUE(run.stopped) << run.output << FileText(run.logFile);
}

} // namespace
