// The real editor on a copy of the demo, as a new author meets it: on a
// screen smaller than its default size the window lies inside the screen
// with its top bar and the game panel's rows in reach; with nothing
// happening it costs next to no processor time; and after a window of its
// own (the player of a test run, the desktop's file chooser) came and went,
// the keys of the keyboard reach it again. The keyboard here is the X
// server's (XTest): its keys go where the input focus is, as a person's do.

#include "DesktopDevices.h"
#include "EditorDemoRun.h"
#include "ProcessorTime.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/PrivateXServer.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using editortest::BusyThreads;
using editortest::CopyDemo;
using editortest::InputTaken;
using editortest::IsText;
using editortest::kTitle;
using editortest::ProcessesOf;
using editortest::ProcessorSettles;
using editortest::ProcessorOver;
using editortest::ShowTreePage;
using editortest::ThreadTicks;
using editortest::TreePageRun;

constexpr const char* kPlayerTitle = "Tessarline Demo";
constexpr unsigned kControlMask = 4;
constexpr uint32_t kTopBar = 0x2B2D31;
// A docked panel's tab row and three field rows of 30 pixels, unscaled.
constexpr int kPanelMinimum = 23 + 3 * 30;

playertest::PlayerRun EditorOn(const ScratchDir& home, const std::string& project) {
    playertest::PlayerRun run = TreePageRun(home, std::filesystem::path(project).parent_path().string(), {project});
    run.timeoutMs = 120000;
    return run;
}

bool IsLightPicture(uint32_t pixel) {
    return pixel == 0xDCDDE0;
}

// The rows of the rectangle that hold text, as bands of rows a few pixels
// apart at most (the dot over an i stays in its band).
std::vector<std::pair<int, int>> TextBands(const playertest::TWindowShot& shot, int left, int right, int top,
                                           int bottom) {
    std::vector<std::pair<int, int>> bands;
    for (int y = top; y < bottom && y < shot.height; ++y) {
        bool text = false;
        for (int x = left; x < right && !text; ++x)
            text = IsText(shot.At(x, y));
        if (!text) continue;
        if (bands.empty() || y - bands.back().second > 4)
            bands.push_back({y, y});
        else
            bands.back().second = y;
    }
    return bands;
}

int CountTextPixels(const playertest::TWindowShot& shot, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += IsText(shot.At(x, y)) ? 1 : 0;
    return count;
}

bool CaptureUntil(int timeoutMs, const std::function<bool(const playertest::TWindowShot&)>& test,
                  playertest::TWindowShot* kept = nullptr, const char* title = kTitle) {
    return testwait::WaitUntil(
        std::string("the window \"") + title + "\" to show it", timeoutMs,
        [&] {
            playertest::TWindowShot shot;
            const bool held = playertest::CaptureWindowTitled(title, shot) && test(shot);
            if (kept != nullptr && shot.width > 0) *kept = shot;
            return held;
        },
        150);
}

// Two captures a second apart show the same picture.
bool Settled(int timeoutMs) {
    playertest::TWindowShot before;
    return testwait::WaitUntil(
        "the editor's window to settle", timeoutMs,
        [&] {
            playertest::TWindowShot now;
            if (!playertest::CaptureWindowTitled(kTitle, now)) return false;
            const bool same =
                now.width == before.width && now.height == before.height && now.rgb == before.rgb;
            before = std::move(now);
            return same;
        },
        1000);
}

// The Game page drawn under the top bar: its tree's rows at the left.
bool GamePageShown(const playertest::TWindowShot& shot) {
    return shot.At(5, 38) == kTopBar && shot.At(shot.width - 5, 38) == kTopBar &&
           TextBands(shot, 0, 280, 56, shot.height).size() > 8;
}

// With TES_SHOT_DIR set, the capture goes there as "<name>.ppm", for a
// person to look at.
void KeepShot(const playertest::TWindowShot& shot, const std::string& name) {
    const char* dir = std::getenv("TES_SHOT_DIR");
    if (dir == nullptr || dir[0] == '\0') return;
    std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
    out << "P6\n" << shot.width << " " << shot.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(shot.rgb.data()), std::streamsize(shot.rgb.size()));
}

// This process's X calls go to the display while it lives.
class DisplayOf {
public:
    explicit DisplayOf(const std::string& display) {
        const char* old = std::getenv("DISPLAY");
        if (old != nullptr) previous = old;
        setenv("DISPLAY", display.c_str(), 1);
    }
    ~DisplayOf() {
        if (previous.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", previous.c_str(), 1);
    }
    DisplayOf(const DisplayOf&) = delete;
    DisplayOf& operator=(const DisplayOf&) = delete;

private:
    std::string previous;
};

// At 1920x1080 the window used to open at its default size beyond the
// screen's edges (at -277,-156 on a 1366x768 screen: top bar, menu and close
// button out of reach), and the game panel, sharing its column with three
// fixed panels, got no height. On each screen: the window inside it, the top
// bar from the menu button to the close button, and the game panel its title
// and at least three field rows above the next panel's title.
TEST(EditorScreen, OnSmallScreensTheWindowAndTheGamePanelsRowsAreInReach) {
    for (const char* screen : {"1366x768x24", "1024x600x24"}) {
        SCOPED_TRACE(screen);
        playertest::PrivateXServer server(screen);
        ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
        const DisplayOf display(server.Display());
        ScratchDir home;
        const std::string project = CopyDemo(home) + "/game.ked";
        playertest::PlayerRun run = EditorOn(home, project);
        run.display = server.Display();
        bool done = false;
        run.stopWhen = [&] {
            if (done) return true;
            done = true;
            desktoptest::TScreenRect whole, window;
            EXPECT_TRUE(desktoptest::ScreenRect(whole));
            EXPECT_TRUE(playertest::WaitForWindowTitled(kTitle, 30000)) << "the editor's window";
            // Read before any capture moves the window.
            EXPECT_TRUE(desktoptest::WindowRectTitled(kTitle, window));
            EXPECT_GE(window.x, 0);
            EXPECT_GE(window.y, 0);
            EXPECT_LE(window.x + window.width, whole.width) << window.width;
            EXPECT_LE(window.y + window.height, whole.height) << window.height;
            EXPECT_TRUE(ShowTreePage()) << "the tree page under the Texts button";
            playertest::TWindowShot shot;
            const bool shown = CaptureUntil(30000, GamePageShown, &shot);
            EXPECT_TRUE(shown) << "the Game page";
            if (!shown) KeepShot(shot, std::string("failed-") + screen);
            if (!shown) return true;
            editortest::CaptureSteady(shot);
            KeepShot(shot, std::string("editor-") + screen);
            EXPECT_GT(CountTextPixels(shot, 0, 0, 40, 38), 20)
                << "the menu button at the left of the top bar";
            int closeRight = -1;
            for (int x = shot.width - 1; x > shot.width - 60 && closeRight < 0; --x)
                for (int y = 5; y < 30 && closeRight < 0; ++y)
                    if (IsLightPicture(shot.At(x, y))) closeRight = x;
            EXPECT_GT(closeRight, 0) << "the close button's picture at the right end of the top bar";
            EXPECT_LT(closeRight, shot.width - 2) << "the whole close button inside the window";
            // The game panel stands beside the tree, which is 300 wide; its
            // tab row has the colour of the row just under the top bar.
            const int x = 320;
            const uint32_t tabRow = shot.At(x, 42);
            int nextTitle = -1;
            for (int y = 42 + 23; y < shot.height && nextTitle < 0; ++y)
                if (shot.At(x, y) == tabRow && shot.At(x + 100, y) == tabRow) nextTitle = y;
            EXPECT_GE(nextTitle - 40, kPanelMinimum)
                << "the game panel's height down to the next panel's title";
            const size_t rows =
                TextBands(shot, 305, 420, 40 + 23, nextTitle > 0 ? nextTitle : shot.height).size();
            EXPECT_GE(rows, 3u) << "field rows of the game panel";
            return true;
        };
        playertest::RunPlayer(run);
        EXPECT_TRUE(run.stopped) << run.output;
        EXPECT_EQ(run.status, 0) << run.output;
    }
}

// The editor once used about 1.6 processors with nothing changing, drawing
// every pass. Once the project is shown and the start-up's workers are done,
// ten idle seconds cost at most 2 % of one processor (the whole process:
// the loop, its threads, the sound thread).
TEST(EditorIdle, TenIdleSecondsCostAtMostTwoPercentOfAProcessor) {
    ScratchDir home;
    const std::string project = CopyDemo(home) + "/game.ked";
    playertest::PlayerRun run = EditorOn(home, project);
    bool done = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        EXPECT_TRUE(ShowTreePage()) << "the tree page under the Texts button";
        EXPECT_TRUE(CaptureUntil(30000, GamePageShown)) << "the Game page";
        const std::vector<pid_t> editors = ProcessesOf(TES_PLAYER, project);
        EXPECT_EQ(editors.size(), 1u);
        if (editors.size() != 1) return true;
        // The pointer away from every control: nothing hovers, nothing animates.
        playertest::PointInWindowTitled(kTitle, 1000, 700);
        // The splash's animation runs for a number of drawn frames, longer
        // where drawing is slow: until two captures a second apart agree.
        EXPECT_TRUE(Settled(60000)) << "the window still changes";
        EXPECT_TRUE(ProcessorSettles(editors[0], 60000)) << "the editor still works after a minute";
        const std::map<std::string, long> threadsBefore = ThreadTicks(editors[0]);
        // The idle editor's cost over ten seconds.
        const editortest::TProcessorSpan idle = ProcessorOver(editors[0], 10000);
        EXPECT_GE(idle.ticks, 0);
        EXPECT_LE(idle.Share(), 0.02) << idle.ticks << " ticks in " << idle.seconds
                                      << " s: " << BusyThreads(threadsBefore, ThreadTicks(editors[0]));
        // And it still answers: the close button ends it.
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}


// Without a window manager a window that opens takes the input focus for
// itself and leaves it to nobody when it closes: the editor then silently
// heard no more keys. After the player of a test run ended, and after the
// desktop's file chooser was closed, a name typed on the keyboard reaches
// the game object's name field.
TEST(EditorFocus, TheKeyboardReachesTheEditorAfterThePlayerAndTheFileChooserClosed) {
    ScratchDir home;
    const std::string project = CopyDemo(home) + "/game.ked";
    playertest::PlayerRun run = EditorOn(home, project);
    bool done = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        EXPECT_TRUE(ShowTreePage()) << "the tree page under the Texts button";
        playertest::TWindowShot shot;
        EXPECT_TRUE(CaptureUntil(30000, GamePageShown, &shot)) << "the Game page";
        if (shot.width == 0) return true;
        // The name field, the game panel's first row.
        const auto nameField = [](const playertest::TWindowShot& s) {
            return CountTextPixels(s, 600, 58, 1000, 82);
        };
        // Clicks into the name field and types with the mouse and the
        // keyboard alone (a capture would give the editor the focus), then
        // tells whether the field's text grew from what it was before.
        const auto typed = [&](const char* text, int before, const char* after) {
            desktoptest::ClickAt(800, 70);
            editortest::InputTaken();
            desktoptest::TypeText(text);
            EXPECT_TRUE(CaptureUntil(
                5000, [&](const playertest::TWindowShot& s) { return nameField(s) > before + 8; }))
                << "the typed name after " << after;
        };
        editortest::CaptureSteady(shot);
        const int empty = nameField(shot);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_F8, kControlMask);
        EXPECT_TRUE(playertest::WaitForWindowTitled(kPlayerTitle, 30000)) << "the player's window";
        testwait::WaitUntil("the player to take the focus", 10000,
                            [] { return desktoptest::WindowTitledHasFocus(kPlayerTitle); });
        // The run from the scene plays a copy beside the project.
        const std::string folder = std::filesystem::path(project).parent_path().string();
        const std::vector<pid_t> players = ProcessesOf("tesplayer", folder);
        EXPECT_EQ(players.size(), 1u) << "the player on the project's folder";
        for (const pid_t player : players)
            kill(player, SIGTERM);
        testwait::WaitUntil("the player to end", 20000,
                            [&] { return ProcessesOf("tesplayer", folder).empty(); });
        testwait::WaitUntil("the focus back in the editor", 5000,
                            [] { return desktoptest::WindowTitledHasFocus(kTitle); });
        EXPECT_TRUE(desktoptest::WindowTitledHasFocus(kTitle)) << "the focus back after the player ended";
        typed("2", empty, "the player ended");
        editortest::CaptureSteady(shot);
        const int withTwo = nameField(shot);
        // Saved, so that Load asks no question about the changes first.
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        InputTaken();

        // File > Open: the File head, New, then Open. A click while the
        // save still finishes is lost, and the menu button is clicked again.
        playertest::TWindowShot open;
        const bool menu = editortest::ClickMenuRow(shot, 0, 2, open);
        EXPECT_TRUE(menu) << "File > Open in the drop-down under the top bar";
        if (!menu) return true;
        const bool chooser = playertest::WaitForWindowTitled("Open project", 30000);
        EXPECT_TRUE(chooser) << "the file chooser";
        if (!chooser) KeepShot(open, "failed-menu");
        editortest::WindowSettles("Open project", 10000);
        EXPECT_TRUE(playertest::WaitForWindowTitled("Open project", 1000, true));
        testwait::WaitUntil("the chooser to close", 10000,
                            [] { return !playertest::WaitForWindowTitled("Open project", 50); });
        testwait::WaitUntil("the focus back in the editor", 5000,
                            [] { return desktoptest::WindowTitledHasFocus(kTitle); });
        EXPECT_TRUE(desktoptest::WindowTitledHasFocus(kTitle)) << "the focus back after the chooser closed";
        typed("3", withTwo, "the chooser closed");
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

} // namespace
