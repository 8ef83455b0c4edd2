// The Blocks workspace in the real editor on a copy of the demo: the list
// shows the game's two block containers, "Greeting blocks" draws its blocks
// and wires without an error frame, "garden" shows its source in the code
// view, where Ctrl+F and F3 find "Visits". A line typed into the source is
// saved and run by the real player; undo gives the original bytes back.

#include "BlocksPageRoad.h"
#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace editortest;

constexpr unsigned kControlMask = 4;
// The canvas and code view right of the list of containers.
constexpr int kViewLeft = 200, kViewRight = 1900, kViewTop = 80, kViewBottom = 1000;
// Right of the code view's first line.
constexpr int kFirstLineEndX = 1500, kFirstLineY = 64;
constexpr const char* kTypedWords = " seen again";
constexpr const char* kTyped = "once, seen again";
constexpr const char* kOrlinLine = "Demo Orlin: the garden waits";

// Pixels of the block pictures: the error frame's red and the title bars'
// tints stand out of the canvas's dark background.
int Count(const playertest::TWindowShot& shot, const std::function<bool(uint32_t)>& test) {
    int count = 0;
    for (int y = kViewTop; y < kViewBottom && y < shot.height; y += 2)
        for (int x = kViewLeft; x < kViewRight && x < shot.width; x += 2)
            count += test(shot.At(x, y)) ? 1 : 0;
    return count;
}

bool IsErrorRed(uint32_t p) {
    const int r = int(p >> 16), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
    return r > 150 && g < 70 && b < 70;
}

// Saturated colour: a tinted title bar or a coloured pin.
bool IsTint(uint32_t p) {
    const int r = int(p >> 16), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
    return std::max({r, g, b}) - std::min({r, g, b}) > 60 && !IsErrorRed(p);
}

std::string RunThePlayer(const std::string& folder, const std::string& wanted) {
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-ll", "Info"});
    FileHolds(log, [&](const std::string& text) { return text.find(wanted) != std::string::npos; }, 30000);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return playertest::FileText(log);
}

struct Road {
    bool shown = false;
    bool page = false;
    std::vector<std::pair<int, int>> rows;
    int blockTints = 0;
    int blockErrors = 0;
    int codeText = 0;
    bool searchMoved = false;
    std::string baseline, edited, back, played;
};

TEST(EditorBlockCanvasDemo, ContainersShowAsBlocksOrCodeAndAnEditRoundTrips) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    bool done = false;
    Road road;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        road.shown = WaitForGamePage(shot);
        if (!road.shown) return true;
        SaveProject(shot);
        road.baseline = FirstSave(project, 5000);
        // The save runs behind a dimmed window: the button is pressed again
        // until the page shows.
        road.page = ShowBlocksPage(shot, road.rows);
        demotest::SaveShot(shot, "blocks-list");
        if (road.rows.size() < 3) return true;
        // Rows: the list's caption, then the containers in the game's order
        // ("garden" first, "Greeting blocks" second).
        const int gardenY = (road.rows[1].first + road.rows[1].second) / 2;
        const int greetingY = (road.rows[2].first + road.rows[2].second) / 2;
        ClickAt(shot, 40, greetingY);
        playertest::PointInWindowTitled(kTitle, 1000, 1060);
        CaptureUntil(
            10000, [&](const playertest::TWindowShot& s) { return Count(s, IsTint) > 200; }, &shot);
        road.blockTints = Count(shot, IsTint);
        road.blockErrors = Count(shot, IsErrorRed);
        demotest::SaveShot(shot, "blocks-greeting");
        ClickAt(shot, 40, gardenY);
        CaptureUntil(
            10000,
            [&](const playertest::TWindowShot& s) {
                return TextRows(s, kViewLeft, kViewRight, kViewTop, kViewBottom).size() > 20;
            },
            &shot);
        road.codeText = int(TextRows(shot, kViewLeft, kViewRight, kViewTop, kViewBottom).size());
        demotest::SaveShot(shot, "blocks-garden");
        // Into the code view, then find "Visits" twice.
        ClickAt(shot, 700, 300);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_f, kControlMask);
        InputTaken();
        playertest::TypeTextInWindowTitled(kTitle, "Visits");
        playertest::PressKeyInWindowTitled(kTitle, XK_F3);
        InputTaken();
        playertest::TWindowShot first;
        Capture(first);
        demotest::SaveShot(first, "blocks-find-1");
        playertest::PressKeyInWindowTitled(kTitle, XK_F3);
        road.searchMoved = CaptureUntil(
            5000,
            [&](const playertest::TWindowShot& s) {
                return Area(s, kViewLeft, kViewTop, kViewRight, kViewBottom) !=
                       Area(first, kViewLeft, kViewTop, kViewRight, kViewBottom);
            },
            &shot);
        demotest::SaveShot(shot, "blocks-find-2");
        playertest::PressKeyInWindowTitled(kTitle, XK_Escape);
        InputTaken();
        // Words at the end of the source's first line, a comment.
        ClickAt(shot, kFirstLineEndX, kFirstLineY);
        playertest::PressKeyInWindowTitled(kTitle, XK_End);
        playertest::TypeTextInWindowTitled(kTitle, kTypedWords);
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "blocks-edited");
        SaveProject(shot);
        road.edited = FileWhen(project, 10000,
                               [](const std::string& text) { return text.find(kTyped) != std::string::npos; });
        if (road.edited.find(kTyped) != std::string::npos) road.played = RunThePlayer(folder, kOrlinLine);
        // Undo step by step until the saved file is the baseline again.
        road.back = UndoUntilSaved(shot, project, road.baseline, 5, 60);
        return true;
    };
    playertest::RunPlayer(run);
    if (const char* dir = std::getenv("TES_SHOT_DIR")) {
        std::ofstream(std::string(dir) + "/blockcanvas-baseline.ked") << road.baseline;
        std::ofstream(std::string(dir) + "/blockcanvas-back.ked") << road.back;
    }
    if (const char* dir = std::getenv("TES_SHOT_DIR"))
        std::ofstream(std::string(dir) + "/blockcanvas-editor.log")
            << playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
    ASSERT_TRUE(road.shown) << "the Game page under the top bar";
    ASSERT_TRUE(road.page) << "the Blocks workspace shows";
    EXPECT_GE(road.rows.size(), 3u) << "the list's caption and the two containers";
    EXPECT_GT(road.blockTints, 200) << "Greeting blocks draws tinted blocks and wires";
    EXPECT_LT(road.blockErrors, 20) << "and no error frame";
    EXPECT_GT(road.codeText, 20) << "garden shows its source";
    EXPECT_TRUE(road.searchMoved) << "F3 selects the next match";
    EXPECT_NE(road.edited.find(kTyped), std::string::npos) << "Ctrl+S wrote the typed line";
    EXPECT_NE(road.played.find(kOrlinLine), std::string::npos) << "the player runs the edited code\n" << road.played;
    EXPECT_TRUE(road.back == road.baseline) << "undo gives the original bytes";
}

} // namespace
