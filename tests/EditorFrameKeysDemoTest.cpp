// The main frame's keys in the real editor: the drop-down's four heads,
// Ctrl+T opening a second tab with the Game page, Ctrl+1 back to the first.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace editortest;

// X's state mask of the Ctrl key.
constexpr unsigned kControlMask = 4;

// Pixels that differ in the band under the top bar, where the tab bar shows
// from two tabs on.
int TabBandChanges(const playertest::TWindowShot& before, const playertest::TWindowShot& after) {
    int count = 0;
    for (int y = 38; y < 56; ++y)
        for (int x = 0; x < 200; ++x)
            count += before.At(x, y) != after.At(x, y) ? 1 : 0;
    return count;
}

TEST(EditorFrameKeysDemo, TheMenuHasFourHeadsAndCtrlTAndCtrl1SwitchTabs) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 90000;
    bool done = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot page;
        EXPECT_TRUE(WaitForGamePage(page)) << "the Game page of the demo";
        playertest::ClickInWindowTitled(kTitle, 12.5 / page.width, 20.5 / page.height);
        playertest::TWindowShot open;
        EXPECT_TRUE(CaptureUntil(5000, [](const playertest::TWindowShot& s) { return s.At(3, 60) == kOverlay; }, &open));
        demotest::SaveShot(open, "keys-menu");
        EXPECT_EQ(MenuColumnStarts(open).size(), 4u) << "File, Tools, Extras and Help";
        // The menu button closes it again.
        playertest::ClickInWindowTitled(kTitle, 12.5 / page.width, 20.5 / page.height);
        InputTaken();

        playertest::PointInWindowTitled(kTitle, 1000, 600);
        playertest::TWindowShot before;
        Capture(before);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_t, kControlMask);
        playertest::TWindowShot tabs;
        EXPECT_TRUE(CaptureUntil(5000, [&](const playertest::TWindowShot& s) { return TabBandChanges(before, s) > 50; },
                                 &tabs))
            << "Ctrl+T: two tabs in the tab bar";
        demotest::SaveShot(tabs, "keys-two-tabs");
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_1, kControlMask);
        playertest::TWindowShot first;
        EXPECT_TRUE(WaitForGamePage(first)) << "Ctrl+1: the first tab's Game page again";
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

} // namespace
