// The editor's window on a scratch copy of the demo: the window titled
// "Tessarline Studio" shows the Game page tree, a row renamed with F2 shows
// its new name, Ctrl+Z brings back the tree as it was and Ctrl+Y the renamed
// one, Ctrl+S saves the new name, and SIGTERM ends the editor through its
// normal shut-down (status 0, the settings written); the frame's bars,
// drop-down and schemes; a whole session of editing, saving, running the
// player and closing.

#include "EditorDemoRun.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "files/ProjectFiles.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/PrivateXServer.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"
#include "workspaces/GamePage.h"

#include <X11/keysym.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace editortest;

constexpr unsigned kControlMask = 4;
bool IsSelection(uint32_t pixel) {
    return pixel == kAccent;
}

// The saved project in the real player: its window opens and draws the game
// (not a black screen) until SIGTERM ends it.
bool PlayerDrawsProject(const std::string& folder, const std::string& dataHome) {
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, dataHome);
    bool drawn = false;
    if (playertest::WaitForWindowTitled("Tessarline Demo", 30000)) {
        drawn = testwait::WaitUntil(
            "the player to draw the game", 20000,
            [] {
                playertest::TWindowShot shot;
                if (!playertest::CaptureWindowTitled("Tessarline Demo", shot)) return false;
                return std::any_of(shot.rgb.begin(), shot.rgb.end(),
                                   [](uint8_t channel) { return channel > 40; });
            },
            200);
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return drawn;
}

TEST(EditorWindowDemo, TheTreeRenamesUndoesRedoesAndSavesAndSigtermEndsCleanly) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::vector<std::string> rows = RowsOf(project);
    size_t garden = rows.size();
    size_t saves = rows.size();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] == "Garden" && garden == rows.size()) garden = i;
        if (rows[i] == "Saves" && saves == rows.size()) saves = i;
    }
    std::string all;
    for (const std::string& row : rows)
        all += row + "|";
    ASSERT_LT(garden, rows.size()) << "the demo's tree has a scene Garden: " << all;
    ASSERT_LT(saves, rows.size()) << "the demo's tree has a scene Saves";

    playertest::PlayerRun run = TreePageRun(home, folder, {project});
    run.timeoutMs = 90000;
    bool done = false;
    // The whole session runs in the first poll; the editor gets SIGTERM after it.
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        EXPECT_TRUE(ShowTreePage()) << "the tree page under the Texts button";
        playertest::TWindowShot shot;
        std::vector<std::pair<int, int>> bands;
        const bool shown = CaptureUntil(30000, [&](const playertest::TWindowShot& s) {
            shot = s;
            bands = TextBands(s);
            // The rows down to Saves fit on the screen; the rest may not.
            return bands.size() > saves;
        }, &shot);
        EXPECT_TRUE(shown) << "a text band for each row down to Saves (" << saves + 1 << "); seen " << bands.size();
        if (!shown) return true;
        const int gardenY = (bands[garden].first + bands[garden].second) / 2;
        playertest::PointInWindowTitled(kTitle, 60, gardenY);
        InputTaken();
        playertest::ClickInWindowTitled(kTitle, 60.5 / shot.width, (gardenY + 0.5) / shot.height);
        // Away from the rows, so no row shows the hover look in what follows.
        playertest::PointInWindowTitled(kTitle, 1000, shot.height - 20);
        playertest::TWindowShot before;
        EXPECT_TRUE(CaptureUntil(5000, [&](const playertest::TWindowShot& s) {
            for (int x = 0; x < kTreeRight; ++x)
                if (IsSelection(s.At(x, gardenY))) return true;
            return false;
        }, &before)) << "the selection colour on the Garden row";
        const int rowTop = bands[garden].first - 4;
        const int rowBottom = bands[garden].second + 4;
        playertest::TWindowShot steady;
        CaptureSteady(steady);
        const std::vector<uint8_t> beforeRow = TreeArea(steady, rowTop, rowBottom);
        playertest::PressKeyInWindowTitled(kTitle, XK_F2);
        InputTaken();
        playertest::TypeTextInWindowTitled(kTitle, " 2");
        playertest::PressKeyInWindowTitled(kTitle, XK_Return);
        playertest::TWindowShot after;
        EXPECT_TRUE(CaptureUntil(5000, [&](const playertest::TWindowShot& s) {
            return TreeArea(s) != TreeArea(before);
        }, &after)) << "the renamed row";
        CaptureSteady(steady);
        const std::vector<uint8_t> afterRow = TreeArea(steady, rowTop, rowBottom);
        EXPECT_FALSE(Alike(afterRow, beforeRow)) << "the Garden row shows its new name";
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
        EXPECT_TRUE(CaptureUntil(8000, [&](const playertest::TWindowShot& s) {
            return Alike(TreeArea(s, rowTop, rowBottom), beforeRow);
        })) << "after Ctrl+Z the row as before the rename";
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_y, kControlMask);
        EXPECT_TRUE(CaptureUntil(5000, [&](const playertest::TWindowShot& s) {
            return Alike(TreeArea(s, rowTop, rowBottom), afterRow);
        })) << "after Ctrl+Y the renamed row";
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        FileWhen(project, 5000,
                 [](const std::string& text) { return text.find("name=\"Garden 2\"") != std::string::npos; });
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string saved = playertest::FileText(project);
    EXPECT_NE(saved.find("<?xml"), std::string::npos);
    EXPECT_NE(saved.find("name=\"Garden 2\""), std::string::npos) << "Ctrl+S saved the new name";
    EXPECT_TRUE(PlayerDrawsProject(folder, home / "player")) << "the player shows the saved project";
    const std::string settings = playertest::FileText(run.dataHome + "/Tessarline Editor/teseditor.ini");
    EXPECT_NE(settings.find("UsedActionParts"), std::string::npos) << "the teardown wrote the settings";
}

// The main frame on the demo: the top bar in its colour with the project
// path drawn over the spacer, the four scheme buttons at the end of the
// status row, the menu button opening the drop-down whose Save writes the
// file, and the third scheme button colouring the top bar as skin2 does
// while the tree still shows its scenes.
constexpr uint32_t kTopBar = 0x2B2D31;
constexpr uint32_t kTopBarSkin2 = 0x3A2D47;
constexpr uint32_t kSchemeButton2 = 0x2A2033;

int CountTextPixels(const playertest::TWindowShot& shot, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += IsText(shot.At(x, y)) ? 1 : 0;
    return count;
}

TEST(EditorWindowDemo, TheFrameShowsItsBarsOpensTheMenuSavesAndChangesTheScheme) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(project, old);
    playertest::PlayerRun run = TreePageRun(home, folder, {project});
    run.timeoutMs = 90000;
    bool done = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        EXPECT_TRUE(ShowTreePage()) << "the tree page under the Texts button";
        playertest::TWindowShot shot;
        const bool shown = CaptureUntil(30000, [&](const playertest::TWindowShot& s) {
            return TextBands(s).size() > 10 && s.At(1000, 20) == kTopBar;
        }, &shot);
        EXPECT_TRUE(shown) << "the top bar over the Game page's tree";
        if (!shown) return true;
        EXPECT_GT(CountTextPixels(shot, 50, 0, 700, 38), 50) << "the project path as title over the spacer";
        // The title's letters (#aeb1b8) blend into the bar: an edge mixed with a
        // lighter colour than the bar's shows brighter than the letters.
        int brightest = 0;
        for (int y = 0; y < 38; ++y)
            for (int x = 460; x < 700; ++x) {
                const uint32_t p = shot.At(x, y);
                brightest = std::max({brightest, int(p >> 16), int((p >> 8) & 0xFF), int(p & 0xFF)});
            }
        EXPECT_LE(brightest, 0xb8 + 4) << "the title's edges are mixed with the bar's colour";
        int button2 = -1;
        for (int x = shot.width - 1; x > shot.width - 200 && button2 < 0; --x)
            if (shot.At(x, shot.height - 12) == kSchemeButton2) button2 = x - 8;
        EXPECT_GT(button2, 0) << "the third scheme button at the end of the status row";
        playertest::ClickInWindowTitled(kTitle, 12.5 / shot.width, 20.5 / shot.height);
        playertest::TWindowShot open;
        EXPECT_TRUE(CaptureUntil(5000, [&](const playertest::TWindowShot& s) { return s.At(3, 60) == kOverlay; },
                                 &open))
            << "the drop-down under the top bar";
        const std::vector<std::pair<int, int>> rows = MenuRows(open);
        EXPECT_EQ(MenuColumnStarts(open).size(), 4u) << "File, Tools, Extras and Help";
        EXPECT_EQ(rows.size(), 10u) << "the File head and its nine entries";
        if (rows.size() >= 4) {
            const int saveY = (rows[3].first + rows[3].second) / 2;
            playertest::ClickInWindowTitled(kTitle, 30.5 / shot.width, (saveY + 0.5) / shot.height);
            testwait::WaitUntil("Save to write the project", 5000,
                                [&] { return std::filesystem::last_write_time(project) != old; });
            EXPECT_NE(std::filesystem::last_write_time(project), old) << "Save wrote the file";
        }
        if (button2 < 0) return true;
        playertest::PointInWindowTitled(kTitle, 1000, 500);
        InputTaken();
        playertest::ClickInWindowTitled(kTitle, (button2 + 0.5) / shot.width, (shot.height - 11.5) / shot.height);
        playertest::TWindowShot schemed;
        EXPECT_TRUE(CaptureUntil(8000, [&](const playertest::TWindowShot& s) {
            return s.At(1000, 20) == kTopBarSkin2 && TextBands(s).size() > 10;
        }, &schemed)) << "the top bar in skin2's colour over the tree";
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string settings = playertest::FileText(run.dataHome + "/Tessarline Editor/teseditor.ini");
    EXPECT_NE(settings.find("ColorScheme=2"), std::string::npos) << "the scheme button stored its scheme";
}

// The pixels of a rectangle of the capture, for before-and-after checks.
std::vector<uint8_t> Area(const playertest::TWindowShot& shot, int left, int top, int right, int bottom) {
    std::vector<uint8_t> area;
    for (int y = top; y < bottom && y < shot.height; ++y)
        for (int x = left; x < right && x < shot.width; ++x) {
            const uint32_t p = shot.At(x, y);
            area.insert(area.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        }
    return area;
}

bool IsLightPicture(uint32_t pixel) {
    return pixel == 0xDCDDE0;
}

// The runs of at least minimum pixels that hold in row y, as first and
// one-past-last x.
std::vector<std::pair<int, int>> RunsInRow(const playertest::TWindowShot& shot, int y, int left, int right,
                                           const std::function<bool(uint32_t)>& test, int minimum) {
    std::vector<std::pair<int, int>> runs;
    int start = -1;
    for (int x = left; x <= right; ++x) {
        const bool in = x < right && test(shot.At(x, y));
        if (in && start < 0) start = x;
        if (!in && start >= 0) {
            if (x - start >= minimum) runs.push_back({start, x});
            start = -1;
        }
    }
    return runs;
}

// The player processes started on the project; each is ended.
int EndPlayersOf(const std::string& project) {
    int ended = 0;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string cmdline = playertest::FileText(entry.path().string() + "/cmdline");
        if (cmdline.find("tesplayer") == std::string::npos || cmdline.find(project) == std::string::npos) continue;
        kill(pid_t(std::stoi(name)), SIGTERM);
        ++ended;
    }
    return ended;
}

// A whole session on a copy of the demo: typing into the game object's name
// marks the title unsaved, undo and redo give the field's texts back, Ctrl+S
// saves with a backup and clears the mark, the run button starts the player
// on the saved project, and with nothing unsaved the close button ends the
// editor with status 0. (The close question's answers are the frame's own
// tests: under Xvfb a click into a dialog after another window came and
// went is not always delivered.)
TEST(EditorWindowDemo, ASessionEditsUndoesSavesRunsThePlayerAndCloses) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::string original = playertest::FileText(project);
    playertest::PlayerRun run = TreePageRun(home, folder, {project});
    run.timeoutMs = 120000;
    // The session ends the editor itself, through its close button.
    run.stopBy = [](pid_t) {};
    bool done = false;
    int playersEnded = 0;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        EXPECT_TRUE(ShowTreePage()) << "the tree page under the Texts button";
        playertest::TWindowShot shot;
        const bool shown = CaptureUntil(30000, [&](const playertest::TWindowShot& s) {
            return TextBands(s).size() > 10 && s.At(1000, 20) == kTopBar;
        }, &shot);
        EXPECT_TRUE(shown) << "the Game page under the top bar";
        if (!shown) return true;
        // The title over the spacer and the game object's name field, the
        // first row of the property area.
        const auto title = [](const playertest::TWindowShot& s) { return Area(s, 455, 0, 900, 38); };
        // The name field's lit pixels: its caret, shown while it has the
        // focus, adds fewer than a typed character does.
        const auto nameField = [](const playertest::TWindowShot& s) { return CountTextPixels(s, 600, 58, 1000, 82); };
        CaptureSteady(shot);
        const std::vector<uint8_t> savedTitle = title(shot);
        const int emptyName = nameField(shot);
        playertest::ClickInWindowTitled(kTitle, 800.5 / shot.width, 70.5 / shot.height);
        InputTaken();
        // One character: each keystroke is an undo step of its own.
        playertest::TypeTextInWindowTitled(kTitle, "2");
        playertest::PressKeyInWindowTitled(kTitle, XK_Return);
        playertest::TWindowShot edited;
        EXPECT_TRUE(CaptureUntil(5000, [&](const playertest::TWindowShot& s) {
            return !Alike(title(s), savedTitle) && nameField(s) > emptyName + 8;
        }, &edited)) << "the typed name, and the title marked unsaved";
        // Away from the field (its caret goes): the keys go to the frame's
        // shortcuts.
        playertest::ClickInWindowTitled(kTitle, 1000.5 / shot.width, 20.5 / shot.height);
        InputTaken();
        Capture(edited);
        // Halfway between the empty field and the typed character.
        const int typed = (emptyName + nameField(edited)) / 2;
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
        EXPECT_TRUE(CaptureUntil(8000, [&](const playertest::TWindowShot& s) {
            return nameField(s) < typed;
        })) << "after Ctrl+Z the name field as at the start";
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_y, kControlMask);
        EXPECT_TRUE(CaptureUntil(8000, [&](const playertest::TWindowShot& s) {
            return nameField(s) > typed;
        })) << "after Ctrl+Y the typed name again";
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        EXPECT_TRUE(CaptureUntil(8000, [&](const playertest::TWindowShot& s) {
            return std::filesystem::exists(project + ".bak") && Alike(title(s), savedTitle);
        })) << "Ctrl+S leaves a backup and the title without its mark";
        EXPECT_EQ(playertest::FileText(project + ".bak"), original) << "the backup holds the file as it was";
        EXPECT_NE(playertest::FileText(project).find("<Game name=\"2\""), std::string::npos) << "the saved name";
        Capture(shot);
        int closeX = -1;
        for (int x = shot.width - 1; x > shot.width - 60 && closeX < 0; --x)
            for (int y = 5; y < 30 && closeX < 0; ++y)
                if (IsLightPicture(shot.At(x, y))) closeX = x - 5;
        EXPECT_GT(closeX, 0) << "the close button's picture";
        if (closeX < 0) return true;
        // The run buttons stand left of the search box.
        Capture(shot);
        const std::vector<std::pair<int, int>> search =
            RunsInRow(shot, 15, 900, shot.width, [](uint32_t p) { return p == 0x1C1D20; }, 100);
        EXPECT_FALSE(search.empty()) << "the search box in the top bar";
        if (search.empty()) return true;
        int runX = -1;
        for (int x = search.front().first - 200; x < search.front().first && runX < 0; ++x)
            for (int y = 5; y < 30 && runX < 0; ++y)
                if (IsLightPicture(shot.At(x, y))) runX = x + 5;
        EXPECT_GT(runX, 0) << "the run button's picture";
        if (runX < 0) return true;
        playertest::ClickInWindowTitled(kTitle, (runX + 0.5) / shot.width, 15.5 / shot.height);
        EXPECT_TRUE(playertest::WaitForWindowTitled("Tessarline Demo", 30000)) << "the player's window";
        playersEnded = EndPlayersOf(project);
        // Nothing unsaved: the close button ends the editor without a question.
        InputTaken();
        playertest::ClickInWindowTitled(kTitle, (closeX + 0.5) / shot.width, 15.5 / shot.height);
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_EQ(run.status, 0) << "the close button ends the editor\n" << run.output;
    EXPECT_GE(playersEnded, 1) << "the run button started the player on the project";
    EXPECT_NE(playertest::FileText(project).find("<Game name=\"2\""), std::string::npos) << "the saved name stays";
}

// With "General/DPI=1.5" in the settings the top bar is 1.5 times as high:
// 60 pixels instead of 40.
TEST(EditorWindowDemo, TheDpiSettingScalesTheTopBar) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    playertest::PlayerRun run = TreePageRun(home, folder, {folder + "/game.ked"});
    std::filesystem::create_directories(run.dataHome + "/Tessarline Editor");
    {
        std::FILE* ini = std::fopen((run.dataHome + "/Tessarline Editor/teseditor.ini").c_str(), "a");
        ASSERT_NE(ini, nullptr);
        std::fputs("[General]\nDPI=1.5\n", ini);
        std::fclose(ini);
    }
    run.timeoutMs = 180000;
    bool done = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        EXPECT_TRUE(ShowTreePage()) << "the tree page under the Texts button";
        // What the last capture showed, for the failure message.
        uint32_t above = 0, below = 0;
        size_t rows = 0;
        int width = 0, height = 0;
        EXPECT_TRUE(CaptureUntil(30000, [&](const playertest::TWindowShot& s) {
            width = s.width;
            height = s.height;
            above = s.At(1000, 55);
            below = s.At(1000, 62);
            rows = TextBands(s).size();
            return above == kTopBar && below != kTopBar && rows > 5;
        })) << "a top bar of 60 pixels over the tree; last capture " << width << "x" << height << ", at (1000, 55) "
            << std::hex << above << ", at (1000, 62) " << below << std::dec << ", " << rows << " text rows";
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

} // namespace

namespace {

// The X server going away under the editor ends it without a fault: the
// pictures its statics hold (the cursors) leave the picture list during the
// exit Xlib calls, whatever the order the statics go in.
TEST(EditorWindowDemo, AnEditorWhoseXServerDiesEndsWithoutAFault) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    playertest::PrivateXServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    playertest::PlayerRun run = TreePageRun(home, folder, {folder + "/game.ked"});
    run.display = server.Display();
    run.logFile = run.dataHome + "/Tessarline Editor/teseditor.log";
    run.stopWhenLogged = "SortLinks finished";
    run.stopDelayMs = 2000;
    run.stopBy = [&server](pid_t) { server.Stop(); };
    run.timeoutMs = 60000;
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_EQ(run.output.find("AddressSanitizer"), std::string::npos) << run.output;
    // It ends by itself: killed at the time limit, a hang at its exit passed
    // for an end.
    EXPECT_EQ(run.signal, 0) << run.output;
}

// The command line's build request: "-b" without a project changes nothing;
// an unknown platform is logged and the editor stays open (ended here by
// SIGTERM), having built nothing: status 1. No platform, or an empty one, is
// Windows, and a known one starts the build, whose refusal (no target)
// ends the editor with status 1.
TEST(EditorCommandLineDemo, TheBuildSwitchWithAndWithoutAPlatform) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        bool withProject;
        const char* logged;
        bool staysOpen;
        int status;
    };
    const Case cases[] = {
        {"no project", {}, false, "Initializing graphics interface", true, 0},
        {"-b alone", {"-b"}, false, "Initializing graphics interface", true, 0},
        {"no platform option", {"-b"}, true, "build: no target file given (-t)", false, 1},
        {"unknown platform", {"-b", "-p", "Amiga"}, true, "no platform Amiga found", true, 1},
        {"empty platform", {"-b", "-p", ""}, true, "build: no target file given (-t)", false, 1},
        {"Linux without a target", {"-b", "-p", "LINUX"}, true, "build: no target file given (-t)", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir home;
        const std::string folder = CopyDemo(home);
        playertest::PlayerRun run = TreePageRun(home, folder, c.options);
        if (c.withProject) run.args.push_back(folder + "/game.ked");
        run.logFile = run.dataHome + "/Tessarline Editor/teseditor.log";
        // An editor that ends by itself is left to end: stopping it soon
        // after its line would race its own exit on a loaded machine.
        if (c.staysOpen) {
            run.stopWhenLogged = c.logged;
            run.stopDelayMs = 500;
        }
        run.timeoutMs = 60000;
        playertest::RunPlayer(run);
        if (c.staysOpen) EXPECT_TRUE(run.stopped) << "still open until SIGTERM; " << run.output;
        EXPECT_EQ(run.status, c.status) << run.output;
        const std::string log = playertest::FileText(run.logFile);
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        if (std::string(c.name) == "-b alone") EXPECT_EQ(log.find("no platform"), std::string::npos) << log;
        // The reason reaches a caller's standard error too (merged into the output here).
        if (std::string(c.name) == "unknown platform")
            EXPECT_NE(run.output.find("build: no platform Amiga found"), std::string::npos) << run.output;
    }
}

} // namespace
