// The main frame's keys in the real editor: the drop-down's four heads,
// Ctrl+T opening a second tab with the Game page, Ctrl+1 back to the first;
// Escape closing every dialog the menus open, after which a click reaches
// the page, and Options holding the window while it is open.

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
#include <vector>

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

// The Game page's "Game name" field, and the rows its focused frame's
// accent underline takes.
constexpr int kGameNameX = 200, kGameNameY = 173;
constexpr int kGameNameLeft = 129, kGameNameRight = 329, kUnderlineTop = 182, kUnderlineBottom = 184;
// The menu button.
constexpr int kMenuButtonX = 12, kMenuButtonY = 20;

bool GameNameFocused(const playertest::TWindowShot& shot) {
    int accent = 0;
    for (int y = kUnderlineTop; y < kUnderlineBottom; ++y)
        for (int x = kGameNameLeft; x < kGameNameRight; ++x)
            accent += shot.At(x, y) == kAccent ? 1 : 0;
    return accent > 300;
}

// The page settled with nothing focused and the pointer off it.
void SettledPage(playertest::TWindowShot& page) {
    Capture(page);
    ClickAt(page, 1000, 20);
    playertest::PointInWindowTitled(kTitle, 960, 1070);
    InputTaken();
    CaptureSteady(page);
}

// A dialog over the page, at least 300 × 100 and settled, once the editor
// is done with what it opened (the integrity check's run holds the project).
bool DialogShown(const playertest::TWindowShot& page, playertest::TWindowShot& shot) {
    int box[4];
    if (!CaptureUntil(
            20000, [&](const playertest::TWindowShot& s) { return DialogBox(page, s, box, 300, 100); }, &shot,
            "the dialog"))
        return false;
    InputTaken();
    return CaptureSteady(shot) && DialogBox(page, shot, box, 300, 100);
}

// Every dialog the menus open closes with Escape, and a click after it
// reaches the page (the Game name field takes the focus), not the dialog's
// place; while Options is open, a click on the menu button opens nothing.
TEST(EditorFrameKeysDemo, EscapeClosesEveryDialogTheMenusOpenAndOptionsHoldsTheWindow) {
    struct Entry {
        const char* name;
        size_t column;
        size_t row;
    };
    // Columns File, Tools, Extras, Help; row 0 is the head.
    const Entry entries[] = {
        {"Command list", 1, 3},    {"Explorer", 1, 4},     {"Build game", 1, 5},
        {"Export texts", 2, 1},    {"Import texts", 2, 2}, {"Import speech files", 2, 3},
        {"Integrity check", 2, 4}, {"Options", 2, 6},      {"About", 3, 4},
    };
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 300000;
    bool done = false, optionsShown = false, menuBlocked = false, optionsStayed = false;
    std::vector<std::string> notShown, notClosed, clickLost;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot page, shot, open;
        if (!WaitForGamePage(page)) return true;
        for (const Entry& entry : entries) {
            SettledPage(page);
            if (!ClickMenuRow(page, entry.column, entry.row, open) || !DialogShown(page, shot)) {
                notShown.push_back(entry.name);
                continue;
            }
            demotest::SaveShot(shot, (std::string("keys-dialog-") + entry.name).c_str());
            if (std::string(entry.name) == "Options") {
                // The menu button under a modal dialog: no drop-down.
                optionsShown = true;
                ClickAt(shot, kMenuButtonX, kMenuButtonY);
                InputTaken();
                playertest::TWindowShot after;
                CaptureSteady(after);
                menuBlocked = after.At(3, 60) != kOverlay;
                int box[4];
                optionsStayed = DialogBox(page, after, box, 300, 100);
                demotest::SaveShot(after, "keys-options-menu-button");
            }
            playertest::PressKeyInWindowTitled(kTitle, XK_Escape);
            int box[4];
            if (!CaptureUntil(
                    10000, [&](const playertest::TWindowShot& s) { return !DialogBox(page, s, box, 20, 20); },
                    &shot, std::string("the page without ") + entry.name)) {
                notClosed.push_back(entry.name);
                demotest::SaveShot(shot, (std::string("keys-not-closed-") + entry.name).c_str());
                playertest::PressKeyInWindowTitled(kTitle, XK_Escape);
                continue;
            }
            ClickAt(shot, kGameNameX, kGameNameY);
            if (!CaptureUntil(10000, GameNameFocused, &shot, "the Game name field focused")) {
                clickLost.push_back(entry.name);
                demotest::SaveShot(shot, (std::string("keys-click-lost-") + entry.name).c_str());
            }
        }
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    const auto joined = [](const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& name : names)
            text += (text.empty() ? "" : ", ") + name;
        return text;
    };
    EXPECT_EQ(joined(notShown), "") << "dialogs that did not open";
    EXPECT_EQ(joined(notClosed), "") << "dialogs that Escape left open";
    EXPECT_EQ(joined(clickLost), "") << "dialogs after which a click missed the page";
    EXPECT_TRUE(optionsShown);
    EXPECT_TRUE(menuBlocked) << "the menu button under Options opened the drop-down";
    EXPECT_TRUE(optionsStayed) << "Options stays open";
}

} // namespace
