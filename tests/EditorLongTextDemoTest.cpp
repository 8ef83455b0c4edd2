// A long text in a project stalls nothing: in the real editor the demo
// with a game description of 1 MiB shows its Game page as soon as the demo
// itself does, give or take 2 s, and the page answers a click on its Mouse
// tab at once; a key typed into a Lua script of 1 MiB echoes at once, each
// key reading again only the statements it touched.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "ProcessorTime.h"
#include "ScriptsPageRoad.h"
#include "game/control/tests/player/PlayerRun.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/TestDeadline.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace editortest;

constexpr size_t kDescriptionBytes = 1 << 20;
// The dock's tab captions, under the top bar; two captions stand further
// apart than two words of one.
constexpr int kTabsTop = 38, kTabsBottom = 55, kWordSpace = 12;

// The middles of the tab captions, left to right.
std::vector<int> TabCaptions(const playertest::TWindowShot& shot) {
    return LitSpanMiddles(shot, 0, shot.width / 2, kTabsTop, kTabsBottom, kWordSpace);
}

struct PageRun {
    bool shown = false;
    long shownMs = 0;
    bool mouseTabAnswered = false;
    playertest::TWindowShot before, after;
};

// The editor on the project until its Game page shows, and then, when
// asked, a click on the page's second tab, Mouse.
PageRun OpenGamePage(const ScratchDir& home, const std::string& folder, bool clickMouseTab) {
    playertest::PlayerRun run = EditorRun(home, folder, {folder + "/game.ked"});
    run.timeoutMs = 180000;
    PageRun page;
    bool done = false;
    const auto started = std::chrono::steady_clock::now();
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        page.shown = WaitForGamePage(page.before);
        page.shownMs = long(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
                .count());
        if (!page.shown || !clickMouseTab) return true;
        const std::vector<int> tabs = TabCaptions(page.before);
        if (tabs.size() < 2) return true;
        const std::vector<uint8_t> shownPage =
            Area(page.before, 0, kTabsBottom, page.before.width, page.before.height);
        ClickAt(page.before, tabs[1], (kTabsTop + kTabsBottom) / 2);
        page.mouseTabAnswered = CaptureUntil(
            10000,
            [&](const playertest::TWindowShot& s) {
                return Area(s, 0, kTabsBottom, s.width, s.height) != shownPage;
            },
            &page.after, "the Mouse tab to show");
        return true;
    };
    playertest::RunPlayer(run);
    return page;
}

TEST(EditorLongTextDemo, AMebibyteDescriptionShowsWithTheProjectAndThePageAnswersAClick) {
    ScratchDir plainHome;
    const PageRun plain = OpenGamePage(plainHome, CopyDemo(plainHome), false);
    ASSERT_TRUE(plain.shown) << "the demo's own Game page";

    ScratchDir home;
    const std::string folder = CopyDemo(home);
    std::string project = playertest::FileText(folder + "/game.ked");
    const std::string empty = "GameDescription=\"\"";
    const size_t at = project.find(empty);
    ASSERT_NE(at, std::string::npos);
    project.replace(at, empty.size(), "GameDescription=\"" + std::string(kDescriptionBytes, 'x') + "\"");
    std::ofstream(folder + "/game.ked", std::ios::binary | std::ios::trunc) << project;
    const PageRun described = OpenGamePage(home, folder, true);
    demotest::SaveShot(described.before, "long-text-game-page");
    demotest::SaveShot(described.after, "long-text-mouse-tab");
    ASSERT_TRUE(described.shown) << "the Game page of the demo with the long description";
    EXPECT_LE(described.shownMs, plain.shownMs + testdeadline::ScaledMs(2000))
        << "the demo's page showed after " << plain.shownMs << " ms";
    EXPECT_TRUE(described.mouseTabAnswered);
}

// The mark typed into the new script, which the saved project then holds
// in place of its text.
constexpr const char* kScriptMark = "--echo mark";
constexpr size_t kScriptBytes = 1 << 20;
// The end of the first function's "return count", the script's sixth line,
// a line being 16 pixels; the keys typed there lengthen the name. The
// scripts list's first row.
constexpr int kReturnLineY = 159, kLineEndX = 1500;
constexpr int kFirstScriptY = 95;
const unsigned long kEchoKeys[] = {XK_x, XK_y, XK_z, XK_w};
// A key's processor time in the sanitized editor's main thread, which takes
// it and draws it: a whole parse of the mebibyte, and the text's line breaks
// turned to their stored form in place, took it seconds a key.
constexpr double kKeySecondsAtMost = 1.0;

// Functions with locals, loops, conditions, tables and calls, in the form
// of the project's XML (no character it would escape), as many lines as
// fill the bytes.
std::string LongScript(size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        const std::string lines[] = {"function room" + n + ".enter(actor, ...)",
                                     "  local count, name = 0, actor.name .. '" + n + "'",
                                     "  for k, v in pairs(items" + n + ") do",
                                     "    if v.visible and k ~= name then count = count + 2 end",
                                     "  end",
                                     "  return count",
                                     "end"};
        for (const std::string& line : lines)
            text += line + "&lt;br/&gt;";
    }
    return text;
}

// The project with a new script holding the mark, as the editor saved it.
std::string ProjectWithMarkedScript(const ScratchDir& home, const std::string& folder) {
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    std::string saved;
    bool done = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        if (!WaitForGamePage(shot)) return true;
        AddScript(shot);
        ClickAt(shot, kScriptEditorX, kScriptEditorY);
        playertest::TypeTextInWindowTitled(kTitle, kScriptMark);
        InputTaken();
        saved = SaveAndRead(shot, project);
        return true;
    };
    playertest::RunPlayer(run);
    return saved;
}

struct TKeyEcho {
    std::vector<double> seconds;
    bool echoed = false;
    playertest::TWindowShot before, after;
};

// The editor on the project with the long script: the Scripts page, the
// script chosen, and the keys typed at the end of a name in its first
// function, each timed in the editor's main thread from its press until the
// editor has drawn it.
TKeyEcho TypeIntoLongScript(const ScratchDir& home, const std::string& folder) {
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 300000;
    TKeyEcho echo;
    bool done = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        if (!WaitForGamePage(shot)) return true;
        const std::vector<pid_t> editors = ProcessesOf(TES_PLAYER, project);
        if (editors.size() != 1) return true;
        ClickAt(shot, kScriptsButtonX, kScriptsButtonY);
        ClickAt(shot, kScriptListRight / 2, kFirstScriptY);
        // The script's text drawn in its editor: lines of text reach far.
        CaptureUntil(
            60000, [](const playertest::TWindowShot& s) { return !TextRows(s, 600, 1200, 60, 400).empty(); },
            &shot, "the long script's text");
        ClickAt(shot, kLineEndX, kReturnLineY);
        ProcessorSettles(editors[0], 60000);
        echo.before = shot;
        for (const unsigned long key : kEchoKeys) {
            const double before = MainThreadSeconds(editors[0]);
            playertest::PressKeyInWindowTitled(kTitle, key);
            InputTaken();
            echo.seconds.push_back(MainThreadSeconds(editors[0]) - before);
        }
        const auto line = [](const playertest::TWindowShot& s) {
            return Area(s, 180, kReturnLineY - 8, 1900, kReturnLineY + 8);
        };
        echo.echoed = CaptureUntil(
            10000, [&](const playertest::TWindowShot& s) { return line(s) != line(echo.before); }, &echo.after,
            "the typed keys on the script's line");
        return true;
    };
    playertest::RunPlayer(run);
    return echo;
}

TEST(EditorLongTextDemo, AKeyInAMebibyteLuaScriptEchoesAtOnce) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    std::string project = ProjectWithMarkedScript(home, folder);
    const size_t at = project.find(kScriptMark);
    ASSERT_NE(at, std::string::npos) << "the new script with its mark saved";
    project.replace(at, std::string(kScriptMark).size(), LongScript(kScriptBytes));
    std::ofstream(folder + "/game.ked", std::ios::binary | std::ios::trunc) << project;
    const TKeyEcho echo = TypeIntoLongScript(home, folder);
    demotest::SaveShot(echo.before, "long-script-before");
    demotest::SaveShot(echo.after, "long-script-typed");
    ASSERT_EQ(echo.seconds.size(), std::size(kEchoKeys)) << "the keys were typed";
    EXPECT_TRUE(echo.echoed) << "the keys show on the line";
    for (const double seconds : echo.seconds) std::fprintf(stderr, "a key: %.3f s of the editor's main thread\n", seconds);
    EXPECT_LE(*std::max_element(echo.seconds.begin(), echo.seconds.end()), kKeySecondsAtMost)
        << "each key read little of the script";
}

} // namespace
