// The editor's debugger on a copy of the demo: F5 starts the real player
// under the debugger (the status row turns the connection's colour), F6
// stops it and shows the Debug page, F11 steps into the demo's draw
// function, whose local the variables dock lists and the pointer on it
// shows in a tip; a margin click sets a breakpoint (kept beside the
// project) that F5 runs on to, a second click clears it and the player runs
// on; Shift+F5 ends the session. The Profiler
// page's frame run charts frames whose bar picks a frame's zones; its Lua
// run's call tree, sent as the player closes, replaces them.

#include "DemoRun.h"
#include "DesktopDevices.h"
#include "EditorDemoRun.h"
#include "ProcessorTime.h"
#include "StoredOrlinUnit.h"
#include "application/DebugFields.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "files/ProjectFiles.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/PrivateXServer.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/TFileStream.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace editortest;

constexpr int kMaxSteps = 40;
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

// F5 from the top bar, away from any field: the frame's shortcut starts
// the player under the debugger.
void PressF5(const playertest::TWindowShot& shot) {
    ClickAt(shot, 1000, 20);
    playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_F5, 0);
}

// Shift+F5 until the status row no longer shows a connection: a stopped
// player takes the first press as a resume.
bool EndSession(playertest::TWindowShot& shot) {
    for (int press = 0; press < 3; ++press) {
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_F5, 1);
        if (CaptureUntil(20000, [](const playertest::TWindowShot& s) { return !ShowsConnected(s); }, &shot))
            return true;
    }
    return false;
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
constexpr int kZoneTreeTop = 300, kZoneTreeBottom = 700;

int TreeTextPixels(const playertest::TWindowShot& shot) {
    int lit = 0;
    for (int y = kZoneTreeTop; y < kZoneTreeBottom && y < shot.height; ++y)
        for (int x = 0; x < 600; ++x)
            if (IsText(shot.At(x, y))) ++lit;
    return lit;
}

bool LogHolds(const std::string& path, const std::string& text, int ms) {
    return FileHolds(path, [&](const std::string& log) { return log.find(text) != std::string::npos; }, ms);
}

size_t Occurrences(const std::string& text, const std::string& word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++count;
    return count;
}

// The source view's margin, where a click sets or clears a line's
// breakpoint; the line numbers stand at its right edge.
constexpr int kMarginX = 10;
constexpr int kMarkRight = 22, kNumbersLeft = 20, kNumbersRight = 42;
constexpr int kSourceTop = 70, kSourceBottom = 600;
constexpr int kSourceBackgroundX = 600, kSourceBackgroundY = 400, kLetterGap = 6;
// The value tip's corner lies this far right of and below the pointer.
constexpr int kTipOffset = 17;
// The right column's docks: the variables on the Debug page, the frame
// list on the Profiler page.
constexpr int kDockLeft = 1672, kDockRight = 1910;
constexpr int kVariablesTop = 565, kFramesTop = 58;
constexpr int kLuaButtonX = 224, kButtonsY = 58;

// The rows of the current line's mark, the light triangle in the margin.
bool LineMark(const playertest::TWindowShot& shot, int& top, int& bottom) {
    const std::vector<std::pair<int, int>> mark = TextRows(shot, 0, kMarkRight, kSourceTop, kSourceBottom);
    if (mark.empty()) return false;
    top = mark.front().first;
    bottom = mark.front().second;
    return true;
}

// The middle of the second word in the rows: the code's glyphs stand out
// from the view's background, a space parts two words.
bool SecondWord(const playertest::TWindowShot& shot, int top, int bottom, int& x, int& y) {
    const uint32_t background = shot.At(kSourceBackgroundX, kSourceBackgroundY);
    std::vector<std::pair<int, int>> words;
    for (int column = kNumbersRight + 2; column < shot.width / 2; ++column) {
        bool ink = false;
        for (int row = top; row <= bottom && !ink; ++row) {
            const uint32_t pixel = shot.At(column, row);
            ink = pixel != background && (pixel >> 16) + (pixel >> 8 & 0xFF) + (pixel & 0xFF) > 200;
        }
        if (!ink) continue;
        if (!words.empty() && column - words.back().second <= kLetterGap)
            words.back().second = column;
        else
            words.push_back({column, column});
    }
    if (words.size() < 2) return false;
    x = (words[1].first + words[1].second) / 2;
    y = (top + bottom) / 2;
    return true;
}

// The value tip drawn beside the pointer: a box of its own fill.
bool ShowsValueTip(const playertest::TWindowShot& shot, int x, int y) {
    int fill = 0;
    for (int row = y + kTipOffset; row < y + kTipOffset + 12; ++row)
        for (int column = x + kTipOffset; column < x + kTipOffset + 40; ++column)
            if (demotest::Near(shot.At(column, row), 0x2B, 0x2D, 0x30, 3)) ++fill;
    return fill > 100;
}

// The middle of the line number the given count of lines below the marked
// line (a long line's wrapped rows carry no number).
bool NumberRowBelowMark(const playertest::TWindowShot& shot, int markBottom, size_t lines, int& y) {
    size_t passed = 0;
    for (const auto& [top, bottom] : TextRows(shot, kNumbersLeft, kNumbersRight, markBottom + 2, kSourceBottom))
        if (++passed == lines) {
            y = (top + bottom) / 2;
            return true;
        }
    return false;
}

size_t DockRows(const playertest::TWindowShot& shot, int top) {
    return TextRows(shot, kDockLeft, kDockRight, top, shot.height - 40).size();
}

// The innermost row of a stop that runs one of the game's objects (its
// source key "(table,id)"), with its locals' names.
struct StopRow {
    std::string key;
    std::string name;
    int32_t line = -1;
    std::vector<std::string> locals;
    std::vector<std::string> values;
    // The rows of the whole stop.
    size_t depth = 0;
};

void ReadVariables(const std::string& block, StopRow& row) {
    size_t q = 0;
    std::string name, value;
    int32_t type = 0;
    while (q + 1 < block.size() && ReadCountedField(block, q, name)) {
        ParseSemicolonInt(type, block, q);
        ReadCountedField(block, q, value);
        row.locals.push_back(name);
        row.values.push_back(value);
    }
}

// Lua's unnamed slots (in parentheses) are not listed.
size_t NamedLocals(const StopRow& row) {
    return size_t(std::count_if(row.locals.begin(), row.locals.end(),
                                [](const std::string& name) { return name.empty() || name[0] != '('; }));
}

std::string ValueOf(const StopRow& row, const std::string& name) {
    for (size_t i = 0; i < row.locals.size(); ++i)
        if (row.locals[i] == name) return row.values[i];
    return "(none)";
}

// The editor logs every message of the player (at its debug level): the
// last "LSTA" is the stop the Debug page shows.
StopRow LastStop(const std::string& log) {
    const size_t at = log.rfind("LSTA ");
    if (at == std::string::npos) return {};
    const std::string payload = log.substr(at + 5);
    size_t p = 0;
    std::string message;
    ReadCountedField(payload, p, message);
    StopRow found;
    size_t depth = 0;
    while (p + 1 < payload.size()) {
        StopRow row;
        std::string upvalues, locals;
        if (!ReadCountedField(payload, p, row.key)) break;
        ReadCountedField(payload, p, row.name);
        ParseSemicolonInt(row.line, payload, p);
        ReadCountedField(payload, p, upvalues);
        ReadCountedField(payload, p, locals);
        ++depth;
        if (!found.key.empty() || row.key.empty() || row.key[0] != '(') continue;
        ReadVariables(locals, row);
        found = row;
    }
    found.depth = depth;
    return found;
}

// The lines of the first entry of a ".breakpoints" text.
std::vector<int32_t> BreakpointLines(const std::string& text) {
    std::vector<int32_t> lines;
    size_t p = 0;
    std::string entry, key;
    if (!ReadCountedField(text, p, entry)) return lines;
    size_t q = 0;
    if (!ReadCountedField(entry, q, key)) return lines;
    int32_t line = 0;
    while (q < entry.size() && ParseSemicolonInt(line, entry, q)) lines.push_back(line);
    return lines;
}

bool HoldsLine(const std::vector<int32_t>& lines, int32_t line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Presses the key in the editor and waits for the player's next stop: an
// "LBRK" follows every "LSTA".
bool StopAgain(const std::string& editorLog, unsigned long key) {
    const size_t breaks = Occurrences(playertest::FileText(editorLog), "LBRK");
    playertest::PressKeyWithModifiersInWindowTitled(kTitle, key, 0);
    return FileHolds(editorLog, [&](const std::string& log) { return Occurrences(log, "LBRK") > breaks; }, 15000);
}

bool StopsIn(const StopRow& row, const char* function, int32_t line) {
    return row.name == function && row.line == line;
}

std::string Describe(const StopRow& row) {
    return row.key + " " + row.name + ":" + std::to_string(row.line);
}

TEST(EditorDebuggerDemo, F5RunsThePlayerUnderTheDebuggerF6StopsItAndShiftF5EndsIt) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    std::filesystem::create_directories(run.dataHome + "/Tessarline Editor");
    {
        std::FILE* ini = std::fopen((run.dataHome + "/Tessarline Editor/teseditor.ini").c_str(), "a");
        ASSERT_NE(ini, nullptr);
        std::fputs("[General]\nDebug=1\n", ini);
        std::fclose(ini);
    }
    run.timeoutMs = 120000;
    const std::string editorLog = run.dataHome + "/Tessarline Editor/teseditor.log";
    const std::string playerLog = run.dataHome + "/Tessarline/Tessarline Demo/messages.log";
    bool done = false, shown = false, connected = false, started = false, stopped = false, ended = false;
    bool charted = false, picked = false;
    bool variablesShown = false, breakpointSet = false, breakpointHit = false, breakpointRemoved = false;
    bool valueTip = false, runsOn = false, framesListed = false, luaRun = false, luaSummary = false, luaTree = false;
    StopRow atSky, atBreakpoint;
    const std::string breakpoints = project + ".breakpoints";
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        shown = WaitForGamePage(shot);
        if (!shown) return true;
        PressF5(shot);
        connected = CaptureUntil(30000, ShowsConnected, &shot);
        demotest::SaveShot(shot, "debugger-connected");
        started = LogHolds(playerLog, kStarted, 30000);
        if (!connected || !started) return true;
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_F6, 0);
        stopped = LogHolds(editorLog, "LBRK", 15000);
        Capture(shot);
        demotest::SaveShot(shot, "debugger-stopped");
        const auto stepThrough = [&] {
            // Steps until the demo's draw function stands on the line after its
            // local: wherever F6 stopped, the next frame's drawing comes by.
            for (int step = 0; stopped && step < kMaxSteps; ++step) {
                atSky = LastStop(playertest::FileText(editorLog));
                if (StopsIn(atSky, "demoDraw", 3) || !StopAgain(editorLog, XK_F11)) break;
            }
            atSky = LastStop(playertest::FileText(editorLog));
            Capture(shot);
            demotest::SaveShot(shot, "debugger-stepped");
            if (!StopsIn(atSky, "demoDraw", 3)) return;
            // The variables dock lists the stop's locals, sky first.
            variablesShown = DockRows(shot, kVariablesTop) == NamedLocals(atSky);
            int markTop = 0, markBottom = 0, lineY = 0, skyX = 0, skyY = 0;
            if (!LineMark(shot, markTop, markBottom)) return;
            // The pointer on the line's "sky" shows its value in a tip.
            if (SecondWord(shot, markTop, markBottom, skyX, skyY)) {
                playertest::PointInWindowTitled(kTitle, skyX, skyY);
                valueTip = CaptureUntil(10000, [&](const playertest::TWindowShot& s) {
                    return ShowsValueTip(s, skyX, skyY);
                }, &shot);
                demotest::SaveShot(shot, "debugger-value-tip");
            }
            // A margin click beside line 5 sets a breakpoint, kept beside the
            // project; F5 runs on to it.
            if (!NumberRowBelowMark(shot, markBottom, 2, lineY)) return;
            ClickAt(shot, kMarginX, lineY);
            breakpointSet = FileHolds(
                breakpoints, [](const std::string& t) { return HoldsLine(BreakpointLines(t), 5); }, 10000);
            if (!breakpointSet) return;
            breakpointHit = StopAgain(editorLog, XK_F5);
            atBreakpoint = LastStop(playertest::FileText(editorLog));
            Capture(shot);
            demotest::SaveShot(shot, "debugger-breakpoint");
            if (!StopsIn(atBreakpoint, "demoDraw", 5)) return;
            // Clicked again, the breakpoint goes; F5 lets the player run on,
            // and it answers its own keys again.
            ClickAt(shot, kMarginX, lineY);
            breakpointRemoved = FileHolds(breakpoints, [](const std::string& t) {
                return !t.empty() && !HoldsLine(BreakpointLines(t), 5);
            }, 10000);
            playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_F5, 0);
            runsOn = playertest::PressKeyInWindowTitled(demotest::kTitle, XK_p) &&
                     LogHolds(playerLog, "Demo state: Robin at", 20000);
        };
        stepThrough();
        // Shift+F5 ends a running player; one left stopped by a failed step
        // resumes at the first press.
        ended = EndSession(shot);
        demotest::SaveShot(shot, "debugger-ended");
        if (!ended) return true;
        // The Profiler page from the right bar (its middle button), then a
        // frame-profiling run from its first button.
        ClickAt(shot, shot.width - 124, 14);
        InputTaken();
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
            InputTaken();
            playertest::ClickWherePointerIsInWindowTitled(kTitle);
            picked = CaptureUntil(3000, [&](const playertest::TWindowShot& s) {
                return TreeTextPixels(s) > before + 50;
            }, &shot);
        }
        demotest::SaveShot(shot, "profiler-zones");
        framesListed = DockRows(shot, kFramesTop) > 1;
        if (!EndSession(shot)) return true;
        // A Lua-profiling run from the second button: the player sends its
        // call tree as it closes, and the page's tree shows it.
        ClickAt(shot, kLuaButtonX, kButtonsY);
        luaRun = CaptureUntil(30000, ShowsConnected, &shot) &&
                 LogHolds(playerLog, "Demo walk: Robin stands at", 60000);
        const std::vector<uint8_t> zoneTree = Area(shot, 0, kZoneTreeTop, 600, kZoneTreeBottom);
        // Closed, not ended by Shift+F5: only a player that shuts down
        // sends its call tree.
        playertest::WaitForWindowTitled(demotest::kTitle, 5000, true);
        luaSummary = FileHolds(editorLog, [](const std::string& t) {
            const size_t at = t.rfind("PFLU ");
            return at != std::string::npos && t.find("demoDraw", at) != std::string::npos;
        }, 30000);
        luaTree = luaSummary && CaptureUntil(10000, [&](const playertest::TWindowShot& s) {
            return TreeTextPixels(s) > 50 && !Alike(Area(s, 0, kZoneTreeTop, 600, kZoneTreeBottom), zoneTree);
        }, &shot);
        demotest::SaveShot(shot, "profiler-lua");
        EndSession(shot);
        return true;
    };
    playertest::RunPlayer(run);
    const std::string log = playertest::FileText(editorLog);
    if (const char* dir = std::getenv("TES_SHOT_DIR")) std::ofstream(std::string(dir) + "/debugger-editor.log") << log;
    EXPECT_TRUE(shown) << "the Game page under the top bar";
    EXPECT_TRUE(connected) << "the status row in the connection's colour\n" << log;
    EXPECT_TRUE(started) << playertest::FileText(playerLog);
    EXPECT_TRUE(stopped) << "F6 stopped the player\n" << log;
    EXPECT_TRUE(StopsIn(atSky, "demoDraw", 3)) << "F11 steps into the draw function: " << Describe(atSky);
    EXPECT_NE(std::find(atSky.locals.begin(), atSky.locals.end(), "sky"), atSky.locals.end())
        << "the stop's locals hold sky";
    EXPECT_TRUE(variablesShown) << "the variables dock lists the stop's locals";
    EXPECT_TRUE(valueTip) << "the pointer on sky shows its value";
    EXPECT_TRUE(breakpointSet) << "a margin click at line 5 is kept beside the project\n"
                               << playertest::FileText(breakpoints);
    EXPECT_TRUE(breakpointHit && StopsIn(atBreakpoint, "demoDraw", 5))
        << "F5 runs on to the breakpoint: " << Describe(atBreakpoint);
    EXPECT_TRUE(breakpointRemoved) << "a second click clears it\n" << playertest::FileText(breakpoints);
    EXPECT_TRUE(runsOn) << "the player runs on and answers P\n" << playertest::FileText(playerLog);
    EXPECT_TRUE(ended) << "Shift+F5 ended the session\n" << log;
    EXPECT_TRUE(charted) << "the frame chart shows the profiled frames";
    EXPECT_TRUE(picked) << "a bar's click fills the zone tree\n" << log;
    EXPECT_TRUE(framesListed) << "the frame list beside the chart";
    EXPECT_TRUE(luaRun) << "the Lua-profiling run plays the demo\n" << playertest::FileText(playerLog);
    EXPECT_TRUE(luaSummary) << "the player's call tree names the draw function";
    EXPECT_TRUE(luaTree) << "the page's tree shows the call tree";
}

// A port no program of this machine listens on now, for an editor to name
// through its environment.
int FreePort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof where;
    const bool bound = bind(probe, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0 &&
                       getsockname(probe, reinterpret_cast<sockaddr*>(&where), &size) == 0;
    close(probe);
    return bound ? ntohs(where.sin_port) : 0;
}

// The real editor on the project in debug mode (Debug=1 in its fresh
// settings), its debugger on a port no other program listens on; false
// when no port was free.
bool DebugEditorRun(const ScratchDir& home, const std::string& folder, const std::string& project,
                    playertest::PlayerRun& run) {
    const int port = FreePort();
    if (port == 0) return false;
    run = EditorRun(home, folder, {project});
    run.environment.emplace_back("TESSARLINE_DEBUG_PORT", std::to_string(port));
    std::filesystem::create_directories(run.dataHome + "/Tessarline Editor");
    std::ofstream(run.dataHome + "/Tessarline Editor/teseditor.ini", std::ios::app) << "[General]\nDebug=1\n";
    return true;
}

// The ".breakpoints" field of one key with its lines.
std::string BreakpointField(const std::string& key, const std::vector<int32_t>& lines) {
    std::string block = std::to_string(key.size()) + ";" + key + ";";
    for (const int32_t line : lines)
        block += std::to_string(line) + ";";
    return std::to_string(block.size()) + ";" + block + ";";
}

// The key "(40,id)" of the demo's block container whose source holds the
// text, and that source.
std::string ContainerKey(const std::string& project, const std::string& text, std::string* source = nullptr) {
    TTessarlineGame root;
    if (!LoadProject(&root, wxString::FromStdString(project), wxString(), 0, 2, nullptr, nullptr, nullptr))
        return "";
    TObjectVector containers;
    if (!root.GetObjects(eBlockContainers, containers, false)) return "";
    for (const TTesObjRef& container : containers) {
        const std::string held = container.GetString(xn::BlockContainerSource).c_str();
        if (held.find(text) == std::string::npos) continue;
        if (source) *source = held;
        return "(" + std::to_string(container.GetRef().tableIndex) + "," +
               std::to_string(container.GetRef().objectId) + ")";
    }
    return "";
}

// The demo's Orlin script under the debugger, on the port the test names:
// breakpoints in the garden's Line() and in the part that asks Visits()
// stop the interpreted game with its variables by name; F10 steps over,
// F11 into Visits() and Shift+F11 back to the part; F6 pauses the bee's
// behaviour; Shift+F5 on the stopped player ends it.
TEST(EditorDebuggerDemo, OrlinBreakpointsStepsAndPausesStopThePlayerAndStopEndsIt) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::string garden = ContainerKey(project, "class Garden");
    const std::string asking = ContainerKey(project, "return Garden.Visits() == 1;");
    ASSERT_FALSE(garden.empty() || asking.empty()) << "the demo's garden script and its IfOrlin part";
    // Line 19 of Garden.Line() (path's declaration) and the part's one line.
    std::ofstream(project + ".breakpoints", std::ios::binary)
        << BreakpointField(garden, {19}) + BreakpointField(asking, {1}) + "\r\n";
    playertest::PlayerRun run;
    ASSERT_TRUE(DebugEditorRun(home, folder, project, run)) << "a free port for the debugger";
    run.timeoutMs = 150000;
    const std::string editorLog = run.dataHome + "/Tessarline Editor/teseditor.log";
    const std::string playerLog = run.dataHome + "/Tessarline/Tessarline Demo/messages.log";
    bool done = false, shown = false, stopped = false, bedsBefore = true, marked = false, listed = false;
    bool stepped = false, reachedPart = false, paused = false, ended = false, gone = false;
    StopRow atLine, atNext, atPart, inCallee, backOut, inBee;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        shown = WaitForGamePage(shot);
        if (!shown) return true;
        PressF5(shot);
        stopped = LogHolds(editorLog, "LBRK", 60000);
        atLine = LastStop(playertest::FileText(editorLog));
        bedsBefore = playertest::FileText(playerLog).find("3 beds") != std::string::npos;
        int top = 0, bottom = 0;
        marked = CaptureUntil(
            10000, [&](const playertest::TWindowShot& s) { return LineMark(s, top, bottom); }, &shot);
        listed = DockRows(shot, kVariablesTop) == NamedLocals(atLine);
        demotest::SaveShot(shot, "debugger-orlin-breakpoint");
        if (!stopped || !StopsIn(atLine, "Garden.Line", 19)) return true;
        stepped = StopAgain(editorLog, XK_F10);
        atNext = LastStop(playertest::FileText(editorLog));
        // On to the part that asks Visits(), past Line()'s other callers.
        for (int stop = 0; stop < 4 && !reachedPart; ++stop) {
            if (!StopAgain(editorLog, XK_F5)) break;
            atPart = LastStop(playertest::FileText(editorLog));
            reachedPart = atPart.key == asking;
        }
        if (!reachedPart) return true;
        // Into the call on the part's line, and out again to the part.
        if (StopAgain(editorLog, XK_F11)) inCallee = LastStop(playertest::FileText(editorLog));
        const size_t breaks = Occurrences(playertest::FileText(editorLog), "LBRK");
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_F11, 1);
        if (FileHolds(
                editorLog, [&](const std::string& log) { return Occurrences(log, "LBRK") > breaks; }, 15000))
            backOut = LastStop(playertest::FileText(editorLog));
        Capture(shot);
        demotest::SaveShot(shot, "debugger-orlin-stepped");
        // The bee's behaviour runs every frame: a pause, then steps, reach
        // it wherever the pause stops first (the demo's Lua drawing and
        // Line()'s last caller run too).
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_F5, 0);
        paused = StopAgain(editorLog, XK_F6);
        for (int step = 0; paused && step < kMaxSteps; ++step) {
            inBee = LastStop(playertest::FileText(editorLog));
            if (inBee.name == "BeeFlight.Update" || !StopAgain(editorLog, XK_F11)) break;
        }
        inBee = LastStop(playertest::FileText(editorLog));
        Capture(shot);
        demotest::SaveShot(shot, "debugger-orlin-paused");
        // Stop on the stopped player ends it.
        const std::vector<pid_t> players = ProcessesOf("tesplayer", folder);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_F5, 1);
        gone = players.size() == 1 && testwait::WaitUntil("the player to end", 2000,
                                                          [&] { return ProcessEnding(players[0]); }, 50);
        ended = CaptureUntil(
            10000, [](const playertest::TWindowShot& s) { return !ShowsConnected(s); }, &shot);
        demotest::SaveShot(shot, "debugger-orlin-ended");
        return true;
    };
    playertest::RunPlayer(run);
    const std::string log = playertest::FileText(editorLog);
    const std::string played = playertest::FileText(playerLog);
    if (const char* dir = std::getenv("TES_SHOT_DIR"))
        std::ofstream(std::string(dir) + "/debugger-orlin-editor.log") << log;
    EXPECT_TRUE(shown) << "the Game page under the top bar";
    ASSERT_TRUE(stopped) << "F5 ran the player to the breakpoint\n" << log << "\n" << played;
    EXPECT_TRUE(StopsIn(atLine, "Garden.Line", 19)) << Describe(atLine);
    EXPECT_EQ(atLine.key, garden);
    EXPECT_FALSE(bedsBefore) << "the stop comes before the garden's line is logged";
    EXPECT_NE(ValueOf(atLine, "beds"), "(none)") << "the stop's locals hold beds";
    EXPECT_EQ(ValueOf(atLine, "path"), "(none)") << "path is declared on the line not yet run";
    EXPECT_TRUE(marked) << "the current line's arrow";
    EXPECT_TRUE(listed) << "the variables dock lists the stop's locals";
    EXPECT_TRUE(stepped && StopsIn(atNext, "Garden.Line", 20)) << Describe(atNext);
    EXPECT_EQ(ValueOf(atNext, "path"), "(3,4)");
    ASSERT_TRUE(reachedPart) << "F5 ran on to the part's breakpoint: " << Describe(atPart);
    EXPECT_EQ(atPart.line, 1);
    EXPECT_TRUE(StopsIn(inCallee, "Garden.Visits", 12)) << "F11 goes into the callee: " << Describe(inCallee);
    EXPECT_EQ(inCallee.depth, atPart.depth + 1);
    EXPECT_EQ(backOut.key, asking) << "Shift+F11 comes back to the caller's row: " << Describe(backOut);
    EXPECT_EQ(backOut.depth, atPart.depth);
    EXPECT_TRUE(paused) << "F6 paused the running player";
    EXPECT_EQ(inBee.name, "BeeFlight.Update") << Describe(inBee);
    EXPECT_NE(played.find("Demo Orlin: 3 beds"), std::string::npos) << "the garden's line ran on\n" << played;
    EXPECT_TRUE(gone) << "Shift+F5 on the stopped player ends it within 2 s";
    EXPECT_TRUE(ended) << "the status row no longer shows the connection";
}

// The demo with a Lua local integer and float in its draw function and an
// Orlin int[] in the garden's Line(), each on a line that was there, so
// that no line moves: line 3 of the draw function follows n = 42 and
// x = 1.5, line 19 of Line() follows pair = [3, 4]. Empty when it could
// not be made.
struct ValuesFixture {
    std::string folder, project, luaKey, gardenKey;
};

bool ReplaceOnce(std::string& text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    if (at == std::string::npos || text.find(what, at + 1) != std::string::npos) return false;
    text.replace(at, what.size(), with);
    return true;
}

ValuesFixture ValuesCopy(const ScratchDir& home) {
    ValuesFixture fixture;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    std::string source;
    const std::string gardenKey = ContainerKey(project, "class Garden", &source);
    const std::string beds = "string[] beds = \"roses,tulips,daisies\".Split(\",\");";
    const std::string pair = " int[] pair = [3, 4];";
    if (!ReplaceOnce(source, beds, beds + pair)) return fixture;
    const std::string unit = StoredOrlinUnit(home.Path(), source);
    std::string ked = playertest::FileText(project);
    const size_t garden = ked.find("<BlockContainer name=\"garden\"");
    const size_t code = ked.find("BlockContainerCode=\"", garden);
    if (unit.empty() || unit[0] != '#' || garden == std::string::npos || code == std::string::npos) return fixture;
    const size_t start = code + std::string("BlockContainerCode=\"").size();
    ked.replace(start, ked.find('"', start) - start, unit);
    const std::string escapedBeds =
        "string[] beds = &quot;roses,tulips,daisies&quot;.Split(&quot;,&quot;);";
    if (!ReplaceOnce(ked, escapedBeds, escapedBeds + pair) ||
        !ReplaceOnce(ked, "local sky = demoSky", "local n, x = 42, 1.5 local sky = demoSky"))
        return fixture;
    std::ofstream(project, std::ios::binary) << ked;
    fixture.folder = folder;
    fixture.project = project;
    fixture.gardenKey = gardenKey;
    // The start action's part that defines the demo's draw function.
    fixture.luaKey = "(8,24)";
    return fixture;
}

// The stretches of the accent blue along a row of the window.
std::vector<std::pair<int, int>> AccentSpans(const playertest::TWindowShot& shot, int y) {
    std::vector<std::pair<int, int>> spans;
    for (int x = 0; x < shot.width; ++x) {
        const uint32_t pixel = shot.At(x, y);
        if (pixel != kAccent && pixel != kAccentHovered) continue;
        if (!spans.empty() && x - spans.back().second == 1)
            spans.back().second = x;
        else
            spans.push_back({x, x});
    }
    return spans;
}

// The Debug page's toolbar buttons "Diag" and "Remote Console": the
// stretches of the accent blue along a row near their top, where their
// rounded corners part them; the middle of the second.
bool RemoteConsoleButton(const playertest::TWindowShot& shot, int& x, int& y) {
    constexpr int kButtonsTopY = 41, kButtonsY = 54;
    const std::vector<std::pair<int, int>> spans = AccentSpans(shot, kButtonsTopY);
    if (spans.size() < 2) return false;
    x = (spans[1].first + spans[1].second) / 2;
    y = kButtonsY;
    return true;
}

// The right end of the status row's text, dark on the row's colour (the
// orange of a connection), or -1.
int StatusTextEnd(const playertest::TWindowShot& shot) {
    int end = -1;
    for (int y = shot.height - 24; y < shot.height - 6; ++y) {
        const uint32_t row = shot.At(shot.width - 300, y);
        for (int x = 0; x < shot.width - 300; ++x) {
            const uint32_t pixel = shot.At(x, y);
            if (pixel != row && (pixel >> 16 & 0xFF) < 0x80) end = std::max(end, x);
        }
    }
    return end;
}

// The editor has taken the stop its log names: the network thread logs
// the stop before the editor's own loop shows it, takes the keyboard back
// from the player's window and lists the call stack, whose first row is
// then selected. A key typed before that reaches the player's window, or
// an editor that does not know yet that the player stands still.
bool StopTaken(playertest::TWindowShot& shot) {
    constexpr int kCallStackRowX = 1900, kCallStackRowY = 67;
    return CaptureUntil(
        15000,
        [](const playertest::TWindowShot& s) {
            return s.At(kCallStackRowX, kCallStackRowY) == kAccent && desktoptest::WindowTitledHasFocus(kTitle);
        },
        &shot, "the editor to list the stop's call stack and have the keyboard");
}

// The next stop after a key typed on the X server's keyboard, where the
// input focus is: the stop must have brought the editor forward.
bool StopAfterTyped(const std::string& editorLog, unsigned long key) {
    const size_t breaks = Occurrences(playertest::FileText(editorLog), "LBRK");
    desktoptest::PressKey(key);
    return FileHolds(editorLog, [&](const std::string& log) { return Occurrences(log, "LBRK") > breaks; }, 20000);
}

struct StepOutcome {
    bool focused = false;
    bool stopped = false;
    StopRow next;
    int markMoved = 0;
    // Where the status row's text ends at the stop after the step.
    int statusEnd = -1;
};

// The status row's text at a stop with the Remote Console on, which names
// the break keys left to the editor, ends beyond this; "Client from ...
// connected" and "Remote Console off: ..." end before it.
constexpr int kStoppedConsoleStatusEnd = 500;

// F10 typed right after a stop at the draw function's line 3: the editor
// has the keyboard, the player stops on line 4, and the arrow moves down
// by one line of the source view.
StepOutcome StepOverTyped(const std::string& editorLog, playertest::TWindowShot& shot) {
    StepOutcome outcome;
    outcome.focused = testwait::WaitUntil("the editor to have the keyboard", 10000,
                                          [] { return desktoptest::WindowTitledHasFocus(kTitle); });
    // Where the arrow stands once the page shows the stop's source.
    const auto settledMark = [&](int& top, const std::function<bool(int)>& wanted) {
        Settling<int> mark;
        int bottom = 0;
        return CaptureUntil(15000, [&](const playertest::TWindowShot& s) {
            return LineMark(s, top, bottom) && wanted(top) && mark.Settled(top);
        }, &shot, "the arrow to settle");
    };
    int top = 0, nextTop = 0;
    if (!settledMark(top, [](int) { return true; })) return outcome;
    outcome.stopped = StopAfterTyped(editorLog, XK_F10);
    outcome.next = LastStop(playertest::FileText(editorLog));
    if (settledMark(nextTop, [&](int at) { return at != top; })) outcome.markMoved = nextTop - top;
    outcome.statusEnd = StatusTextEnd(shot);
    return outcome;
}

// A fixture's stops as the editor shows them: the Lua integer as written,
// the float with six decimals, the Orlin array by its length and elements.
// F10 typed right after a stop steps one line, with the Remote Console
// off and then on: the editor takes the keyboard back at the stop, and a
// stopped player leaves the break keys to it.
TEST(EditorDebuggerDemo, AStopShowsItsValuesAsWrittenAndF10StepsWithTheRemoteConsoleOffOrOn) {
    ScratchDir home;
    const ValuesFixture fixture = ValuesCopy(home);
    ASSERT_FALSE(fixture.project.empty()) << "the fixture's script and values";
    ASSERT_FALSE(fixture.gardenKey.empty());
    std::ofstream(fixture.project + ".breakpoints", std::ios::binary)
        << BreakpointField(fixture.luaKey, {3}) + BreakpointField(fixture.gardenKey, {19}) + "\r\n";
    playertest::PlayerRun run;
    ASSERT_TRUE(DebugEditorRun(home, fixture.folder, fixture.project, run)) << "a free port for the debugger";
    run.timeoutMs = 180000;
    const std::string editorLog = run.dataHome + "/Tessarline Editor/teseditor.log";
    bool done = false, shown = false, started = false, consoleOn = false, ended = false;
    StopRow lua, orlin;
    StepOutcome off, on;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        shown = WaitForGamePage(shot);
        if (!shown) return true;
        PressF5(shot);
        started = LogHolds(editorLog, "LBRK", 60000);
        // Each stop of the two breakpoints, in the order the game reaches
        // them, until both are read and F10 was typed at line 3 with the
        // console off and on.
        for (int stop = 0; started && stop < 12 && !(orlin.depth > 0 && on.stopped); ++stop) {
            const StopRow at = LastStop(playertest::FileText(editorLog));
            if (at.key == fixture.gardenKey && at.line == 19) orlin = at;
            if (at.key == fixture.luaKey && at.line == 3) {
                lua = at;
                StepOutcome& step = consoleOn ? on : off;
                step = StepOverTyped(editorLog, shot);
                demotest::SaveShot(shot, consoleOn ? "debugger-values-console" : "debugger-values");
                if (!consoleOn) {
                    int x = 0, y = 0;
                    if (!RemoteConsoleButton(shot, x, y)) break;
                    ClickAt(shot, x, y);
                    // The status row says what the console does with the keys
                    // of the stopped game.
                    consoleOn = CaptureUntil(10000, [](const playertest::TWindowShot& s) {
                        return StatusTextEnd(s) > kStoppedConsoleStatusEnd;
                    }, &shot);
                    demotest::SaveShot(shot, "debugger-values-console-on");
                    if (!consoleOn) break;
                }
            }
            if (!StopTaken(shot) || !StopAfterTyped(editorLog, XK_F5)) break;
        }
        Capture(shot);
        demotest::SaveShot(shot, "debugger-values-end");
        // Shift+F5 on the stopped player ends it, the console on.
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_F5, 1);
        ended = CaptureUntil(15000, [](const playertest::TWindowShot& s) { return !ShowsConnected(s); }, &shot);
        return true;
    };
    playertest::RunPlayer(run);
    const std::string log = playertest::FileText(editorLog);
    if (const char* dir = std::getenv("TES_SHOT_DIR")) std::ofstream(std::string(dir) + "/debugger-values.log") << log;
    ASSERT_TRUE(shown) << "the Game page under the top bar";
    ASSERT_TRUE(started) << "F5 ran the player to a breakpoint\n" << log;
    EXPECT_EQ(ValueOf(lua, "n"), "42") << "a Lua integer as written";
    EXPECT_EQ(ValueOf(lua, "x"), "1.500000") << "a float with six decimals";
    EXPECT_EQ(ValueOf(orlin, "pair"), "length 2: {3, 4}") << "an Orlin int[] by its length and elements";
    for (const auto& [name, step] : {std::pair<const char*, const StepOutcome&>{"console off", off},
                                     std::pair<const char*, const StepOutcome&>{"console on", on}}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(step.focused) << "the stop brought the editor forward";
        EXPECT_TRUE(step.stopped) << "F10 stepped the player";
        EXPECT_TRUE(step.next.key == fixture.luaKey && step.next.line == 4) << "one line on: " << Describe(step.next);
        EXPECT_GT(step.markMoved, 5) << "the arrow one line down";
        EXPECT_LT(step.markMoved, 40);
    }
    EXPECT_LT(off.statusEnd, kStoppedConsoleStatusEnd) << "no word of the console while it is off";
    EXPECT_GT(on.statusEnd, kStoppedConsoleStatusEnd) << "the status row names the keys left to the editor";
    EXPECT_TRUE(consoleOn) << "the Remote Console button, and the status row's word of it";
    EXPECT_TRUE(ended) << "Shift+F5 ended the session with the console on";
}

// The Extras column's "Options" row (its heading is row 0); the Options
// dialog's Display tab and its "ShowVolumesInPercent" box, and its OK and
// Cancel buttons: the first two stretches of the accent blue along a row
// near their top, where their rounded corners part them, clicked lower
// down.
constexpr size_t kExtrasColumn = 2, kOptionsRow = 6;
constexpr int kDisplayTabX = 758, kDisplayTabY = 301;
constexpr int kVolumesBoxX = 625, kVolumesBoxY = 393;
constexpr int kDialogButtonsTopY = 791, kDialogButtonsY = 799;

// Opens Extras > Options and clicks its OK (index 0) or Cancel (1), after
// the body had the dialog; false when the dialog or the button was not
// found.
bool AnswerOptions(size_t button, const std::function<void(const playertest::TWindowShot&)>& body,
                   const char* shotName) {
    playertest::TWindowShot shot, dialog;
    Capture(shot);
    if (!ClickMenuRow(shot, kExtrasColumn, kOptionsRow, shot)) return false;
    if (!CaptureUntil(10000, [button](const playertest::TWindowShot& s) {
            return AccentSpans(s, kDialogButtonsTopY).size() > button;
        }, &dialog))
        return false;
    body(dialog);
    Capture(dialog);
    demotest::SaveShot(dialog, shotName);
    const std::vector<std::pair<int, int>> spans = AccentSpans(dialog, kDialogButtonsTopY);
    if (spans.size() <= button) return false;
    ClickAt(dialog, (spans[button].first + spans[button].second) / 2, kDialogButtonsY);
    return CaptureUntil(10000, [](const playertest::TWindowShot& s) {
        return AccentSpans(s, kDialogButtonsTopY).empty();
    }, &dialog);
}

// F5's player and its command line; the player is ended with Shift+F5.
std::string PlayerCommandLine(const std::string& folder) {
    playertest::TWindowShot shot;
    Capture(shot);
    PressF5(shot);
    std::vector<pid_t> players;
    if (!testwait::WaitUntil("the player to start", 30000, [&] {
            players = ProcessesOf("tesplayer", folder);
            return players.size() == 1;
        }) ||
        !CaptureUntil(30000, ShowsConnected, &shot))
        return std::string();
    std::string line = playertest::FileText("/proc/" + std::to_string(players[0]) + "/cmdline");
    std::replace(line.begin(), line.end(), '\0', ' ');
    if (!EndSession(shot) || !testwait::WaitUntil("the player to end", 30000,
                                                  [&] { return ProcessesOf("tesplayer", folder).empty(); }))
        return std::string();
    return line;
}

// A fresh settings file names no player log level, and F5 gives the player
// none; Options answered with OK, nothing picked, writes none and the next
// F5 runs the same command line. A box ticked and then cancelled leaves the
// settings file as it was.
TEST(EditorDebuggerDemo, AnOptionsOkThatPickedNothingLeavesF5sCommandLineAndCancelLeavesTheSettings) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run;
    ASSERT_TRUE(DebugEditorRun(home, folder, project, run)) << "a free port for the debugger";
    const std::string settingsFile = run.dataHome + "/Tessarline Editor/teseditor.ini";
    run.timeoutMs = 180000;
    bool done = false, shown = false, cancelled = false, confirmed = false;
    std::string first, second, beforeCancel, afterCancel, afterOk;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        shown = WaitForGamePage(shot);
        if (!shown) return true;
        first = PlayerCommandLine(folder);
        if (first.empty()) return true;
        beforeCancel = playertest::FileText(settingsFile);
        cancelled = AnswerOptions(1, [](const playertest::TWindowShot& dialog) {
            ClickAt(dialog, kDisplayTabX, kDisplayTabY);
            ClickAt(dialog, kVolumesBoxX, kVolumesBoxY);
        }, "options-cancelled");
        afterCancel = playertest::FileText(settingsFile);
        confirmed = AnswerOptions(0, [](const playertest::TWindowShot&) {}, "options-ok");
        afterOk = FileWhen(settingsFile, 10000, [&](const std::string& t) { return t != beforeCancel; });
        second = PlayerCommandLine(folder);
        return true;
    };
    playertest::RunPlayer(run);
    ASSERT_TRUE(shown) << "the Game page under the top bar";
    ASSERT_FALSE(first.empty()) << "F5 started the player and Shift+F5 ended it";
    EXPECT_EQ(first.find(" -ll "), std::string::npos) << first;
    EXPECT_TRUE(cancelled) << "the Options dialog, ticked and cancelled";
    EXPECT_EQ(afterCancel, beforeCancel) << "Cancel wrote nothing";
    EXPECT_TRUE(confirmed) << "the Options dialog answered with OK";
    EXPECT_NE(afterOk.find("ShowVolumesInPercent"), std::string::npos) << "OK wrote the settings\n" << afterOk;
    EXPECT_EQ(afterOk.find("PlayerLogLevel"), std::string::npos) << "no level was picked\n" << afterOk;
    EXPECT_EQ(second, first) << "F5 after the OK";
}

// Runs the body with the test's X calls on another display.
void OnDisplay(const std::string& display, const std::function<void()>& body) {
    const char* own = std::getenv("DISPLAY");
    const std::string kept = own ? own : "";
    setenv("DISPLAY", display.c_str(), 1);
    body();
    setenv("DISPLAY", kept.c_str(), 1);
}

// Two editors on this machine, each in a window of its own, each with a
// debug run of its own player (F5): the second one's debugger cannot take
// the first one's port, listens on one the system gives, and its player
// connects to it. Each stops at its own breakpoint with its own stack.
TEST(EditorDebuggerDemo, TwoEditorsEachDebugTheirOwnPlayer) {
    playertest::PrivateXServer second("1920x1080x24");
    ASSERT_FALSE(second.Display().empty()) << "a second X server";
    struct Editor {
        ScratchDir home;
        std::string folder, project, log, key;
        playertest::PlayerRun run;
    };
    Editor editors[2];
    // Both name the same port: the second finds it taken.
    const int port = FreePort();
    ASSERT_NE(port, 0);
    for (int i = 0; i < 2; ++i) {
        Editor& e = editors[i];
        e.folder = CopyDemo(e.home);
        e.project = e.folder + "/game.ked";
        e.key = ContainerKey(e.project, i == 0 ? "class Garden" : "return Garden.Visits() == 1;");
        ASSERT_FALSE(e.key.empty());
        std::ofstream(e.project + ".breakpoints", std::ios::binary)
            << BreakpointField(e.key, {i == 0 ? 19 : 1}) + "\r\n";
        e.run = EditorRun(e.home, e.folder, {e.project});
        e.run.environment.emplace_back("TESSARLINE_DEBUG_PORT", std::to_string(port));
        std::filesystem::create_directories(e.run.dataHome + "/Tessarline Editor");
        std::ofstream(e.run.dataHome + "/Tessarline Editor/teseditor.ini", std::ios::app)
            << "[General]\nDebug=1\n";
        e.run.timeoutMs = 150000;
        e.log = e.run.dataHome + "/Tessarline Editor/teseditor.log";
    }
    editors[1].run.display = second.Display();
    std::atomic<bool> over{false};
    editors[1].run.stopWhen = [&over] { return over.load(); };
    bool shown[2] = {false, false}, connected[2] = {false, false}, stopped[2] = {false, false};
    StopRow stops[2];
    std::future<void> secondRun;
    bool done = false;
    editors[0].run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        shown[0] = WaitForGamePage(shot);
        // The first editor holds its port before the second one starts.
        secondRun = std::async(std::launch::async, [&] { playertest::RunPlayer(editors[1].run); });
        OnDisplay(second.Display(), [&] { shown[1] = WaitForGamePage(shot); });
        if (!shown[0] || !shown[1]) return true;
        const std::string displays[2] = {std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "",
                                         second.Display()};
        for (int i = 0; i < 2; ++i)
            OnDisplay(displays[i], [&] {
                PressF5(shot);
                connected[i] = CaptureUntil(30000, ShowsConnected, &shot);
                demotest::SaveShot(shot, i == 0 ? "debugger-first-editor" : "debugger-second-editor");
            });
        for (int i = 0; i < 2; ++i) {
            stopped[i] = LogHolds(editors[i].log, "LBRK", 60000);
            stops[i] = LastStop(playertest::FileText(editors[i].log));
        }
        for (int i = 0; i < 2; ++i)
            OnDisplay(displays[i], [&] { EndSession(shot); });
        return true;
    };
    playertest::RunPlayer(editors[0].run);
    over = true;
    if (secondRun.valid()) secondRun.get();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "the first editor" : "the second editor");
        EXPECT_TRUE(shown[i]);
        EXPECT_TRUE(connected[i]) << "its player connected\n" << playertest::FileText(editors[i].log);
        EXPECT_TRUE(stopped[i]);
        EXPECT_EQ(stops[i].key, editors[i].key) << Describe(stops[i]);
    }
    EXPECT_NE(playertest::FileText(editors[1].log)
                  .find("The debugger cannot listen on 127.0.0.1:" + std::to_string(port)),
              std::string::npos)
        << "the second editor found the port taken";
}

} // namespace
