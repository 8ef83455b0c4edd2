// The demo game with the graphical debug console: Tab shows it over the
// garden (the statistics bar and the dialog's sixteen tab buttons in a
// column at least 300 pixels wide), a typed letter switches tabs, the Lua
// prompt colours a typed keyword, its "display waysystem" check box draws the
// walkable area's borders, and Tab hides it again, after which clicks reach
// the game as before. In the Lua prompt, typing the start of a global opens
// the completion list, Tab inserts the selected name, and a known global and
// an unknown name are coloured apart.

#include "DemoConsole.h"
#include "DemoGarden.h"
#include "DemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace demotest::garden;
using namespace demotest::console;
using demotest::Near;

using demotest::kTitle;
using demotest::SaveShot;
using playertest::FileText;
using playertest::TWindowShot;

// The overlay's pure green, smoothed where the line meets the scene.
bool Green(uint32_t rgb) {
    return int(rgb >> 8 & 0xFF) > 200 && int(rgb >> 16 & 0xFF) < 90 && int(rgb & 0xFF) < 90;
}

// A line one pixel wide in the game is two in the window, where its exact
// place may shift by a pixel.
bool GreenNear(const TWindowShot& shot, int x, int y) {
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            if (Green(shot.At(x + dx, y + dy))) return true;
    return false;
}

// The width of the checked button, the tab column's.
int CheckedWidth(const TWindowShot& shot) {
    const int right = TabColumnX(shot) + 2;
    const int y = ReadTabColumn(shot).firstChecked + 2;
    int left = right;
    while (left > kDialogX && CheckedColour(shot.At(left - 1, y)))
        --left;
    return right - left + 1;
}

// Pixels of the skin's keyword colour right of the tab column, where the
// Lua prompt shows what was typed.
int KeywordPixels(const TWindowShot& shot) {
    int count = 0;
    for (int y = kDialogY + 30; y < kDialogY + kDialogH / 2; ++y)
        for (int x = TabColumnX(shot) + 10; x < kDialogX + kDialogW - 10; ++x)
            if (Near(shot.At(x, y), 0x7a, 0xa6, 0xf5, 24)) ++count;
    return count;
}

bool Capture(TWindowShot& shot) {
    return playertest::CaptureWindowTitled(kTitle, shot);
}

// Captures until the test holds (at most timeoutMs); the last shot stays.
bool CaptureUntil(TWindowShot& shot, int timeoutMs, const std::function<bool(const TWindowShot&)>& test) {
    return testwait::WaitUntil("the console to show it", timeoutMs,
                               [&] { return Capture(shot) && test(shot); });
}

// The walkable area's left and right borders (x 20 and 620 in game pixels)
// lie outside the console's dialog.
bool WaySystemShown(const TWindowShot& shot) {
    return GreenNear(shot, 20 * kScale, 260 * kScale) && GreenNear(shot, 620 * kScale, 260 * kScale);
}

TEST(DemoConsole, TabShowsTheConsoleWhoseCheckBoxDrawsTheWaySystemAndTabHidesIt) {
    ScratchDir home;
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.args.insert(run.args.end(), {"-r", std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight)});
    run.stopWhenLogged = kButterflyClicked;
    run.timeoutMs = 90000;
    std::atomic<bool> done = false;
    auto player = std::async(std::launch::async, [&] {
        playertest::RunPlayer(run);
        done = true;
    });
    ASSERT_TRUE(playertest::WaitForWindowTitled(kTitle, 30000));
    testwait::WaitUntil(
        "the log to hold " + std::string(kLoaded), 60000,
        [&] { return done || FileText(run.logFile).find(kLoaded) != std::string::npos; }, 50);
    demotest::InputTaken();

    TWindowShot shot;
    ASSERT_TRUE(Capture(shot));
    SaveShot(shot, "0-garden");
    EXPECT_FALSE(ConsoleShown(shot)) << "the console starts hidden";
    EXPECT_FALSE(WaySystemShown(shot)) << "the way system display starts off";

    playertest::PressKeyInWindowTitled(kTitle, XK_Tab);
    const bool shown = CaptureUntil(shot, 10000, ConsoleShown);
    SaveShot(shot, "1-console");
    EXPECT_TRUE(shown) << "bar " << std::hex << shot.At(1, 1) << std::dec << ", tabs "
                       << TabCount(shot);
    EXPECT_EQ(CheckedTab(shot), 0) << "Overview is checked on the first frame";
    EXPECT_GE(CheckedWidth(shot), 300) << "the tab column's minimum width";

    playertest::PressKeyInWindowTitled(kTitle, XK_x);
    EXPECT_TRUE(CaptureUntil(shot, 5000, [](const TWindowShot& s) { return CheckedTab(s) == 11; }))
        << "x selects Textures; checked " << CheckedTab(shot);
    SaveShot(shot, "2-textures");

    // The Lua prompt takes the focus and colours a typed keyword.
    playertest::PressKeyInWindowTitled(kTitle, XK_e);
    ASSERT_TRUE(CaptureUntil(shot, 5000, [](const TWindowShot& s) { return CheckedTab(s) == 12; }));
    EXPECT_EQ(KeywordPixels(shot), 0);
    playertest::PressKeyInWindowTitled(kTitle, XK_i);
    playertest::PressKeyInWindowTitled(kTitle, XK_f);
    EXPECT_TRUE(CaptureUntil(shot, 5000, [](const TWindowShot& s) { return KeywordPixels(s) > 3; }))
        << "\"if\" in the keyword colour";
    SaveShot(shot, "2-lua");
    // Letters now go to the prompt: the Overview is a click away.
    const int overviewY = TabRowY(shot, 0);
    ASSERT_GE(overviewY, 0);
    playertest::ClickInWindowTitled(kTitle, (TabColumnX(shot) - 100 + 0.5) / kWindowWidth, (overviewY + 0.5) / kWindowHeight);
    EXPECT_TRUE(CaptureUntil(shot, 5000, [](const TWindowShot& s) { return CheckedTab(s) == 0; }));

    // The Overview lists two labels, then the check boxes: the first box's
    // outlined square is "display waysystem".
    const int boxX = TabColumnX(shot) + 12;
    int boxY = -1;
    for (int y = kDialogY + 40; y < kDialogY + kDialogH && boxY < 0; ++y)
        if (Near(shot.At(boxX, y), 0x6a, 0x6e, 0x77, 6)) boxY = y + 6;
    ASSERT_GT(boxY, 0) << "no check box in the Overview";
    playertest::ClickInWindowTitled(kTitle, (boxX + 0.5) / kWindowWidth, (boxY + 0.5) / kWindowHeight);
    const bool drawn = CaptureUntil(shot, 5000, WaySystemShown);
    SaveShot(shot, "3-waysystem");
    EXPECT_TRUE(drawn) << "the check box switches the way system display on";
    // The skin's tick, a light picture, shows inside the box's square (its
    // outlined top edge from left to right).
    int left = boxX, right = boxX;
    while (Near(shot.At(left - 1, boxY - 6), 0x6a, 0x6e, 0x77, 6)) --left;
    while (Near(shot.At(right + 1, boxY - 6), 0x6a, 0x6e, 0x77, 6)) ++right;
    int tickPixels = 0;
    for (int y = boxY - 5; y <= boxY + 7; ++y)
        for (int x = left; x <= right; ++x)
            if (Near(shot.At(x, y), 0xff, 0xff, 0xff, 80)) ++tickPixels;
    EXPECT_GT(tickPixels, 8) << "the checked box shows its tick";

    playertest::PressKeyInWindowTitled(kTitle, XK_Tab);
    const bool hidden = CaptureUntil(shot, 5000, [](const TWindowShot& s) { return !ConsoleShown(s); });
    SaveShot(shot, "4-hidden");
    EXPECT_TRUE(hidden) << "Tab hides the console";
    EXPECT_TRUE(WaySystemShown(shot)) << "the switch outlives the console";

    // With the console hidden the game takes the clicks again.
    while (!done) {
        playertest::ClickInWindowTitled(kTitle, (kButterflyX + 0.5) / 640.0, (kButterflyY + 0.5) / 360.0);
        // The gap is the point: two clicks closer would be a double click.
        testwait::LetTimePass(700);
    }
    player.get();
    EXPECT_TRUE(run.stopped) << "the butterfly's click was not logged\n" << FileText(run.logFile);
    EXPECT_EQ(FileText(run.logFile).find("Refused to open"), std::string::npos)
        << "the console's own skin and font are the program's, not the game's\n" << FileText(run.logFile);
}

} // namespace

namespace {

// A close request is the player's whatever the console holds: the window
// closed with the console shown and a click on it ends the player.
TEST(DemoConsole, ClosingTheWindowWithTheConsoleShownEndsThePlayer) {
    ScratchDir home;
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.args.insert(run.args.end(), {"-r", std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight)});
    run.timeoutMs = 90000;
    // Ended from outside only when the close did not end it.
    std::atomic<bool> giveUp = false;
    run.stopWhen = [&giveUp] { return giveUp.load(); };
    std::atomic<bool> done = false;
    auto player = std::async(std::launch::async, [&] {
        playertest::RunPlayer(run);
        done = true;
    });
    bool shown = false, closed = false;
    [&] {
        ASSERT_TRUE(playertest::WaitForWindowTitled(kTitle, 30000));
        testwait::WaitUntil(
            "the log to hold " + std::string(kLoaded), 60000,
            [&] { return done || FileText(run.logFile).find(kLoaded) != std::string::npos; }, 50);
        playertest::PressKeyInWindowTitled(kTitle, XK_Tab);
        TWindowShot shot;
        shown = CaptureUntil(shot, 10000, ConsoleShown);
        playertest::ClickInWindowTitled(kTitle, 0.6, 0.6);
        demotest::InputTaken();
        closed = playertest::WaitForWindowTitled(kTitle, 1000, true);
    }();
    if (player.wait_for(std::chrono::seconds(10)) != std::future_status::ready) giveUp = true;
    player.get();
    EXPECT_TRUE(shown) << "the console did not show";
    EXPECT_TRUE(closed);
    EXPECT_FALSE(run.stopped) << "the player stayed after its window was closed";
    EXPECT_EQ(run.status, 0) << run.output;
}

// Pixels of a colour inside the dialog, right of the tab column.
int DialogPixels(const TWindowShot& shot, int r, int g, int b, int tolerance = 10) {
    int count = 0;
    for (int y = kDialogY + 30; y < kDialogY + kDialogH - 10; ++y)
        for (int x = TabColumnX(shot) + 10; x < kDialogX + kDialogW - 10; ++x)
            if (Near(shot.At(x, y), r, g, b, tolerance)) ++count;
    return count;
}

// Pixels of the prompt's empty lines that changed since the shot before:
// the completion list opens there, under the first line.
int ListPixels(const TWindowShot& shot, const TWindowShot& before) {
    int count = 0;
    for (int y = kDialogY + 57; y < kDialogY + 257; ++y)
        for (int x = kDialogX + 370; x < kDialogX + kDialogW - 50; ++x) {
            const uint32_t a = shot.At(x, y), b = before.At(x, y);
            if (!Near(a, int(b >> 16 & 0xFF), int(b >> 8 & 0xFF), int(b & 0xFF), 20)) ++count;
        }
    return count;
}

// The skin's script colours of a known global and of an unknown name.
int KnownGlobalPixels(const TWindowShot& shot) {
    return DialogPixels(shot, 0x56, 0xc2, 0xd6, 24);
}
int UnknownPixels(const TWindowShot& shot) {
    return DialogPixels(shot, 0xe5, 0x9a, 0x9a, 16);
}

// Keys without Shift only: their keysyms are their characters.
void TypeInGame(const std::string& keys) {
    for (char c : keys) {
        playertest::PressKeyInWindowTitled(kTitle, static_cast<unsigned long>(c));
        demotest::InputTaken();
    }
}

TEST(DemoConsole, TheLuaPromptCompletesAGlobalAndColoursNamesByWhatTheyAre) {
    ScratchDir home;
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.args.insert(run.args.end(), {"-r", std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight)});
    run.stopWhenLogged = "completed";
    run.timeoutMs = 90000;
    std::atomic<bool> done = false;
    auto player = std::async(std::launch::async, [&] {
        playertest::RunPlayer(run);
        done = true;
    });
    ASSERT_TRUE(playertest::WaitForWindowTitled(kTitle, 30000));
    testwait::WaitUntil(
        "the log to hold " + std::string(kLoaded), 60000,
        [&] { return done || FileText(run.logFile).find(kLoaded) != std::string::npos; }, 50);
    demotest::InputTaken();

    TWindowShot shot;
    playertest::PressKeyInWindowTitled(kTitle, XK_Tab);
    ASSERT_TRUE(CaptureUntil(shot, 10000, ConsoleShown));
    playertest::PressKeyInWindowTitled(kTitle, XK_x);
    ASSERT_TRUE(CaptureUntil(shot, 5000, [](const TWindowShot& s) { return CheckedTab(s) == 11; }));
    playertest::PressKeyInWindowTitled(kTitle, XK_e);
    ASSERT_TRUE(CaptureUntil(shot, 5000, [](const TWindowShot& s) { return CheckedTab(s) == 12; }));
    demotest::InputTaken();
    TWindowShot before;
    ASSERT_TRUE(Capture(before));

    TypeInGame("pri");
    EXPECT_TRUE(CaptureUntil(shot, 5000, [&](const TWindowShot& s) { return ListPixels(s, before) > 2000; }))
        << "the completion list under the prompt";
    SaveShot(shot, "5-lua-completion");

    playertest::PressKeyInWindowTitled(kTitle, XK_Tab);
    EXPECT_TRUE(CaptureUntil(shot, 5000, [&](const TWindowShot& s) {
        return ListPixels(s, before) < 50 && KnownGlobalPixels(s) > 3 && ConsoleShown(s);
    })) << "Tab inserts print, a known global, and closes the list";
    SaveShot(shot, "6-lua-accepted");

    TypeInGame(" = zzz;");
    EXPECT_TRUE(CaptureUntil(shot, 5000, [&](const TWindowShot& s) {
        return ListPixels(s, before) < 50 && KnownGlobalPixels(s) > 3 && UnknownPixels(s) > 3;
    })) << "print and zzz coloured apart";
    SaveShot(shot, "7-lua-colours");

    // Replaced by a line that logs the end of the test and runs on Enter.
    for (int i = 0; i < 12; ++i)
        playertest::PressKeyInWindowTitled(kTitle, XK_BackSpace);
    TypeInGame("print 'completed'");
    playertest::PressKeyInWindowTitled(kTitle, XK_Return);
    player.get();
    EXPECT_TRUE(run.stopped) << FileText(run.logFile);
}

} // namespace
