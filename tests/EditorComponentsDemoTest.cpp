// The component editors in the real editor on a copy of the demo: the Game
// page's Components tab adds the garden clock as a behaviour of the game
// from the "Add Component" overlay, its panel shows its kind and its class,
// Ctrl+S stores the component, the real player runs the saved game (the
// stored component wakes the clock before the start action runs, which wakes
// one of its own), and Ctrl+Z with Ctrl+S gives the original bytes.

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
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace editortest;

constexpr unsigned kControlMask = 4;
constexpr const char* kStored = "ComponentData=\"{'sh':'GardenClock'}\"";
constexpr const char* kAwake = "Demo Orlin: the garden clock is awake";
constexpr const char* kOpens = "Demo start action: the garden opens";
// The dock's tab captions lie under the top bar.
constexpr int kTabsTop = 38, kTabsBottom = 55, kWordSpace = 12;

using Span = std::pair<int, int>;

// Runs of lit columns in a band of rows, words closer than kWordSpace joined.
std::vector<Span> LitColumns(const playertest::TWindowShot& shot, int top, int bottom, int left, int right) {
    std::vector<Span> spans;
    for (int x = left; x < right && x < shot.width; ++x) {
        bool lit = false;
        for (int y = top; y < bottom && !lit; ++y)
            lit = IsText(shot.At(x, y));
        if (!lit) continue;
        if (spans.empty() || x - spans.back().second > kWordSpace)
            spans.push_back({x, x});
        else
            spans.back().second = x;
    }
    return spans;
}

bool FileHolds(const std::string& path, const std::function<bool(const std::string&)>& test, int ms) {
    return testwait::WaitUntil(
        "the file " + path + " to hold its text", ms, [&] { return test(playertest::FileText(path)); }, 200);
}

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// The real player on the folder until its start action woke the clock, or
// 30 s; its log.
std::string RunThePlayer(const std::string& folder) {
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-ll", "Info"});
    if (playertest::WaitForWindowTitled(demotest::kTitle, 30000))
        FileHolds(
            log, [](const std::string& t) { return Count(t, kAwake) >= 2; }, 30000);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return playertest::FileText(log);
}

TEST(EditorComponentsDemo, TheGamePageAddsABehaviourThePlayerRunsAndUndoGivesTheOriginal) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    bool done = false;
    std::string original, saved, savedBack, played;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        const bool shown = WaitForGamePage(shot);
        EXPECT_TRUE(shown) << "the Game page under the top bar";
        if (!shown) return true;
        original = SaveBaseline(project);
        // The last tab is the Components window.
        const std::vector<Span> tabs = LitColumns(shot, kTabsTop, kTabsBottom, 0, shot.width / 2);
        EXPECT_GE(tabs.size(), 5u) << "the Game page's tabs";
        if (tabs.size() < 5) return true;
        ClickAt(shot, (tabs.back().first + tabs.back().second) / 2, (kTabsTop + kTabsBottom) / 2);
        Capture(shot);
        demotest::SaveShot(shot, "components-tab");
        // The add button is the toolbar's first picture, top left of the window.
        const std::vector<Span> tools = LitColumns(shot, kTabsBottom + 6, kTabsBottom + 32, 0, 80);
        EXPECT_FALSE(tools.empty()) << "the add button's picture";
        if (tools.empty()) return true;
        ClickAt(shot, (tools.front().first + tools.front().second) / 2, kTabsBottom + 19);
        // The overlay takes the typing in its search box.
        std::vector<Span> rows;
        const bool listed = SearchedOverlayRows(shot, "Garden", rows);
        demotest::SaveShot(shot, "components-overlay");
        EXPECT_TRUE(listed) << "title, search, the group, the class and the buttons";
        if (!listed) return true;
        // The class is the row under the "Behaviours" group; OK is the
        // first button of the lowest row.
        const int left = shot.width / 2 - 400;
        ClickAt(shot, left + 60, (rows[3].first + rows[3].second) / 2);
        int okX = 0;
        const bool lit = LitOkButton(shot, rows.back(), okX);
        demotest::SaveShot(shot, "components-selected");
        EXPECT_TRUE(lit) << "the chosen class lights OK";
        if (!lit) return true;
        ClickAt(shot, okX, (rows.back().first + rows.back().second) / 2);
        // The panel's header with its kind, and the class row below it.
        const bool panel = CaptureUntil(10000, [&](const playertest::TWindowShot& s) {
            return TextRows(s, 0, 300, kTabsBottom + 34, 400).size() >= 2;
        }, &shot);
        demotest::SaveShot(shot, "components-added");
        EXPECT_TRUE(panel) << "the new component's panel";
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        EXPECT_TRUE(FileHolds(project, [](const std::string& t) { return t.find(kStored) != std::string::npos; }, 15000))
            << "Ctrl+S stored the component";
        saved = playertest::FileText(project);
        if (saved.find(kStored) != std::string::npos) played = RunThePlayer(folder);
        for (int attempt = 0; attempt < 3 && savedBack != original; ++attempt) {
            playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
            InputTaken();
            playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
            FileHolds(project, [&](const std::string& t) { return t == original; }, 5000);
            savedBack = playertest::FileText(project);
        }
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_NE(saved.find(kStored), std::string::npos);
    EXPECT_GE(Count(played, kAwake), 2u) << "the component's clock and the start action's\n" << played;
    EXPECT_LT(played.find(kAwake), played.find(kOpens)) << "the component wakes before the start action\n"
                                                        << played;
    EXPECT_TRUE(!original.empty() && savedBack == original) << "Ctrl+Z and Ctrl+S give the original bytes";
}

} // namespace
