// The demo's butterfly talks: a first click has Robin say a line above his
// head, a second one opens a dialog of three options in the dialog area on
// the lawn; a click on the second option has the butterfly's answer logged
// and the dialog shown again, "Goodbye." ends it.

#include "DemoGarden.h"
#include "DemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace demotest::garden;
using demotest::WaitLogged;

using demotest::ClickInGame;
using demotest::kTitle;
using playertest::FileText;
using playertest::TWindowShot;

// A point of the sky where nothing reacts to the pointer.
constexpr int kClearX = 600, kClearY = 20;
const std::string kAnswer = "Demo: the butterfly answers: Wherever the wind goes.";
const std::string kFarewell = "Demo: the butterfly answers: Fare well, Robin.";

struct TRegion {
    int left, top, right, bottom; // inclusive
};
// Above Robin, who stands at the right edge (580, 300) once his walk is done.
constexpr TRegion kAboveRobin{380, 130, 639, 214};
// Above the butterfly (200, 120 to 248, 152), clear of the particles that
// drift from the top left.
constexpr TRegion kAboveButterfly{210, 84, 360, 118};
// The dialog area of demo.txt.
constexpr TRegion kDialogArea{16, 200, 415, 299};

bool NearWhite(uint32_t pixel) {
    return (pixel >> 16) > 215 && ((pixel >> 8) & 0xFF) > 215 && (pixel & 0xFF) > 215;
}

// The rows of the region that gained text pixels over the baseline.
std::vector<int> TextRows(const TWindowShot& shot, const TWindowShot& before, const TRegion& r, int& count) {
    std::vector<int> rows;
    count = 0;
    for (int y = r.top; y <= r.bottom; ++y) {
        int inRow = 0;
        for (int x = r.left; x <= r.right; ++x)
            if (NearWhite(shot.At(x, y)) && !NearWhite(before.At(x, y))) ++inRow;
        count += inRow;
        if (inRow > 0) rows.push_back(y);
    }
    return rows;
}

// Runs of neighbouring rows: the text lines.
std::vector<std::pair<int, int>> Bands(const std::vector<int>& rows) {
    std::vector<std::pair<int, int>> bands;
    for (int y : rows) {
        if (!bands.empty() && y <= bands.back().second + 2)
            bands.back().second = y;
        else
            bands.emplace_back(y, y);
    }
    return bands;
}

// The savegame menu shows the garden's picture without its objects: sky
// where the tree's crown is in the garden.
bool MenuShown(const TWindowShot& shot) {
    const demotest::TRgb crown = demotest::PixelAt(shot, 144, 130);
    return crown.b > 150 && crown.b > crown.r + 40;
}

// Shots every 50 ms until the test holds of one (or the time is up).
bool ShotUntil(int ms, TWindowShot& shot, const std::function<bool(const TWindowShot&)>& test) {
    return testwait::WaitUntil(
        "the dialog to show it", ms,
        [&] { return playertest::CaptureWindowTitled(kTitle, shot) && test(shot); }, 50);
}

// The road a new player takes: Robin's line, the dialog, an option that
// brings the dialog back, then "Goodbye.", which ends it; afterwards the
// game's keys work again and M opens the savegame menu.
TEST(DemoDialog, RobinSpeaksThenTalksWithTheButterflyUntilGoodbyeEndsTheDialog) {
    ScratchDir home;
    playertest::PlayerRun run = demotest::DemoRun(home);
    std::atomic<bool> done = false;
    run.stopWhen = [&done] { return done.load(); };
    run.timeoutMs = 150000;
    bool spoke = false, spokeInside = false, silentAgain = false, optionsShown = false, highlighted = false,
         answered = false,
         answerShown = false, shownAgain = false, farewell = false, ended = false, stayedEnded = false, menuShown = false;
    int lines = 0;
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    [&] {
        ASSERT_TRUE(playertest::WaitForWindowTitled(kTitle, 30000));
        demotest::WaitLogged(run, kRobinStands, 60000);
        TWindowShot before, shot;
        ASSERT_TRUE(playertest::CaptureWindowTitled(kTitle, before));
        ClickInGame(kButterflyX, kButterflyY);
        int count = 0;
        spoke = ShotUntil(10000, shot, [&](const TWindowShot& s) {
            TextRows(s, before, kAboveRobin, count);
            return count > 40;
        });
        if (spoke) {
            // The line is pushed left of the window's right edge, not cut:
            // its last column of text lies inside the window.
            int rightmost = -1;
            for (int y = kAboveRobin.top; y <= kAboveRobin.bottom; ++y)
                for (int x = kAboveRobin.left; x <= kAboveRobin.right; ++x)
                    if (NearWhite(shot.At(x, y)) && !NearWhite(before.At(x, y))) rightmost = std::max(rightmost, x);
            spokeInside = rightmost > 560 && rightmost < 639;
        }
        silentAgain = ShotUntil(15000, shot, [&](const TWindowShot& s) {
            TextRows(s, before, kAboveRobin, count);
            return count < 5;
        });
        ClickInGame(kButterflyX, kButterflyY);
        std::vector<std::pair<int, int>> bands;
        auto optionsUp = [&](const TWindowShot& s) {
            bands = Bands(TextRows(s, before, kDialogArea, count));
            return bands.size() >= 3 && count > 100;
        };
        optionsShown = ShotUntil(10000, shot, optionsUp);
        lines = int(bands.size());
        demotest::SaveShot(shot, "dialog-1-options");
        if (!optionsShown || lines != 3) return;
        const std::vector<std::pair<int, int>> optionBands = bands;
        // The option under the pointer is drawn in the dialog font's yellow.
        playertest::PointInWindowTitled(kTitle, kDialogArea.left + 20, (bands[0].first + bands[0].second) / 2);
        highlighted = ShotUntil(5000, shot, [&](const TWindowShot& s) {
            int yellow = 0;
            for (int y = optionBands[0].first; y <= optionBands[0].second; ++y)
                for (int x = kDialogArea.left; x <= kDialogArea.right; ++x) {
                    const demotest::TRgb p = demotest::PixelAt(s, x, y);
                    if (p.r > 200 && p.g > 200 && p.b < 90) ++yellow;
                }
            return yellow > 40;
        });
        demotest::SaveShot(shot, "dialog-1-highlight");
        playertest::PointInWindowTitled(kTitle, kClearX, kClearY);
        auto choose = [&](int option) {
            const int y = (optionBands[size_t(option)].first + optionBands[size_t(option)].second) / 2;
            ClickInGame(kDialogArea.left + 20, y);
            // Off the options again once the click is taken: the one under
            // the pointer is drawn in the highlight colour.
            demotest::InputTaken();
            playertest::PointInWindowTitled(kTitle, kClearX, kClearY);
        };
        choose(1);
        answerShown = ShotUntil(15000, shot, [&](const TWindowShot& s) {
            TextRows(s, before, kAboveButterfly, count);
            return count > 40;
        });
        demotest::SaveShot(shot, "dialog-2-answer");
        answered = WaitLogged(run, kAnswer, 15000);
        shownAgain = ShotUntil(20000, shot, optionsUp);
        demotest::SaveShot(shot, "dialog-3-again");
        if (!shownAgain) return;
        choose(2);
        farewell = WaitLogged(run, kFarewell, 15000);
        auto noOptions = [&](const TWindowShot& s) {
            TextRows(s, before, kDialogArea, count);
            return count < 5;
        };
        ended = ShotUntil(20000, shot, noOptions);
        stayedEnded = testwait::HoldsFor(
            2000, [&] { return playertest::CaptureWindowTitled(kTitle, shot) && noOptions(shot); });
        demotest::SaveShot(shot, "dialog-4-ended");
        playertest::PressKeyInWindowTitled(kTitle, XK_m);
        menuShown = ShotUntil(10000, shot, MenuShown);
        demotest::SaveShot(shot, "dialog-5-menu");
    }();
    done = true;
    player.get();
    EXPECT_TRUE(spoke) << "no line above Robin";
    EXPECT_TRUE(spokeInside) << "the line is cut at the window's edge";
    EXPECT_TRUE(silentAgain) << "the line stayed";
    EXPECT_TRUE(optionsShown) << "option lines shown: " << lines;
    EXPECT_EQ(lines, 3);
    EXPECT_TRUE(highlighted) << "the option under the pointer is yellow";
    EXPECT_TRUE(answerShown) << "the butterfly's answer shows above the butterfly";
    EXPECT_TRUE(answered) << "the butterfly's answer to the second option";
    EXPECT_TRUE(shownAgain) << "the dialog after an option that stays in it";
    EXPECT_TRUE(farewell) << "the butterfly's answer to \"Goodbye.\"";
    EXPECT_TRUE(ended && stayedEnded) << "\"Goodbye.\" ends the dialog";
    EXPECT_TRUE(menuShown) << "M opens the savegame menu after the dialog";
    EXPECT_TRUE(run.stopped) << run.output << FileText(run.logFile);
}

} // namespace
