// The editor's debugger on a copy of the demo: F5 starts the real player
// under the debugger (the status row turns the connection's colour), F6
// stops it and shows the Debug page with the stop's stack, F5 continues it,
// Shift+F5 ends it and the status row says the session ended.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/DebuggerPortTurn.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using namespace editortest;

constexpr const char* kStarted = "Demo start action: done after a pause";

// The status row's connection colour (0x5599FF as the renderer takes it:
// red 0xFF, green 0x99, blue 0x55) somewhere in the window's last rows.
bool ShowsConnected(const playertest::TWindowShot& shot) {
    int hits = 0;
    for (int y = std::max(0, shot.height - 40); y < shot.height; ++y)
        for (int x = 0; x < shot.width; x += 4) {
            const uint32_t pixel = shot.At(x, y);
            if (demotest::Near(pixel, 0xFF, 0x99, 0x55, 20)) ++hits;
        }
    return hits > 20;
}

// A point near the foot of a frame bar at the chart's left: the bars'
// gradients start green, yellow or red at full strength.
bool FindFrameBar(const playertest::TWindowShot& shot, int& x, int& y) {
    for (int row = 40; row < 320 && row < shot.height; ++row)
        for (int column = 0; column < 600 && column < shot.width; ++column) {
            const uint32_t pixel = shot.At(column, row);
            if (demotest::Near(pixel, 0x00, 0xFF, 0x00, 40) || demotest::Near(pixel, 0xFF, 0xFF, 0x00, 40) ||
                demotest::Near(pixel, 0xFF, 0x00, 0x00, 40)) {
                // Every bar stands on the chart's bottom, where the tallest
                // one's column surely holds a bar however the chart scrolls.
                // (a bar's pixels have no blue; its frame number, drawn
                // over it, may have): the lowest such pixel below is it.
                int bottom = row;
                for (int below = row; below < row + 150 && below < shot.height; ++below) {
                    const uint32_t pixel2 = shot.At(column + 4, below);
                    const int r = int(pixel2 >> 16 & 0xFF), g = int(pixel2 >> 8 & 0xFF), b = int(pixel2 & 0xFF);
                    if (b < 40 && std::max(r, g) > 100) bottom = below;
                }
                x = column + 4;
                y = bottom - 3;
                return true;
            }
        }
    return false;
}

// Light pixels of text in the zone tree, under the chart, the scroll bar
// and the timeline (empty until a frame is picked).
int TreeTextPixels(const playertest::TWindowShot& shot) {
    int lit = 0;
    for (int y = 300; y < 700 && y < shot.height; ++y)
        for (int x = 0; x < 600; ++x)
            if (IsText(shot.At(x, y))) ++lit;
    return lit;
}

bool LogHolds(const std::string& path, const std::string& text, int ms) {
    return FileHolds(path, [&](const std::string& log) { return log.find(text) != std::string::npos; }, ms);
}

TEST(EditorDebuggerDemo, F5RunsThePlayerUnderTheDebuggerF6StopsItAndShiftF5EndsIt) {
    playertest::DebuggerPortTurn turn;
    ASSERT_TRUE(turn.Held()) << "another test holds the debugger's port";
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    std::filesystem::create_directories(run.dataHome + "/Tessarline Editor");
    {
        std::FILE* ini = std::fopen((run.dataHome + "/Tessarline Editor/teseditor.ini").c_str(), "w");
        ASSERT_NE(ini, nullptr);
        std::fputs("[General]\nDebug=1\n", ini);
        std::fclose(ini);
    }
    run.timeoutMs = 120000;
    const std::string editorLog = run.dataHome + "/Tessarline Editor/teseditor.log";
    const std::string playerLog = run.dataHome + "/Tessarline/Tessarline Demo/messages.log";
    bool done = false, shown = false, connected = false, started = false, stopped = false, ended = false;
    bool charted = false, picked = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        shown = WaitForGamePage(shot);
        if (!shown) return true;
        ClickAt(shot, 1000, 20);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_F5, 0);
        connected = CaptureUntil(30000, ShowsConnected, &shot);
        demotest::SaveShot(shot, "debugger-connected");
        started = LogHolds(playerLog, kStarted, 30000);
        if (!connected || !started) return true;
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_F6, 0);
        stopped = LogHolds(editorLog, "LSTA", 15000);
        Pause(500);
        Capture(shot);
        demotest::SaveShot(shot, "debugger-stopped");
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_F5, 0);
        Pause(500);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_F5, 1);
        ended = CaptureUntil(20000, [](const playertest::TWindowShot& s) { return !ShowsConnected(s); }, &shot);
        demotest::SaveShot(shot, "debugger-ended");
        if (!ended) return true;
        // The Profiler page from the right bar (its middle button), then a
        // frame-profiling run from its first button.
        ClickAt(shot, shot.width - 124, 14);
        Pause(500);
        ClickAt(shot, 75, 58);
        int barX = 0, barY = 0;
        charted = CaptureUntil(30000, [&](const playertest::TWindowShot& s) { return FindFrameBar(s, barX, barY); },
                               &shot);
        demotest::SaveShot(shot, "profiler-frames");
        // The chart follows the arriving frames, so a bar found on one
        // capture may have moved on by the click: a few tries.
        const int before = TreeTextPixels(shot);
        for (int attempt = 0; charted && !picked && attempt < 4; ++attempt) {
            if (attempt > 0 && (!Capture(shot) || !FindFrameBar(shot, barX, barY))) continue;
            // The chart finds the bar under the pointer as it draws: the
            // pointer rests there for a drawing before the click.
            playertest::PointInWindowTitled(kTitle, barX, barY);
            Pause(300);
            playertest::ClickWherePointerIsInWindowTitled(kTitle);
            picked = CaptureUntil(3000, [&](const playertest::TWindowShot& s) {
                return TreeTextPixels(s) > before + 50;
            }, &shot);
        }
        demotest::SaveShot(shot, "profiler-zones");
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_F5, 1);
        CaptureUntil(20000, [](const playertest::TWindowShot& s) { return !ShowsConnected(s); }, &shot);
        return true;
    };
    playertest::RunPlayer(run);
    const std::string log = playertest::FileText(editorLog);
    EXPECT_TRUE(shown) << "the Game page under the top bar";
    EXPECT_TRUE(connected) << "the status row in the connection's colour\n" << log;
    EXPECT_TRUE(started) << playertest::FileText(playerLog);
    EXPECT_TRUE(stopped) << "F6 stopped the player\n" << log;
    EXPECT_TRUE(ended) << "Shift+F5 ended the session\n" << log;
    EXPECT_TRUE(charted) << "the frame chart shows the profiled frames";
    EXPECT_TRUE(picked) << "a bar's click fills the zone tree\n" << log;
}

} // namespace
