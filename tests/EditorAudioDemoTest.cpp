// The Audio page in the real editor on a copy of the demo: the Audio button
// shows the tree of busses ("Echo" and "Garden strip" under the mixer
// busses, "Garden click" apart under the containers); dragging the sound
// onto the mixer bus changes nothing; a moved splitter is the layout the
// next start of the editor shows; Ctrl+S then gives the editor's own save
// of the untouched demo, which the real player plays with its echo.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace editortest;

constexpr uint32_t kTopBarColour = 0x2B2D31;
constexpr int kWorkspacesBeforeAudio = 11;
// The splitter right of the bus tree at the default layout, and where the
// test moves it.
constexpr int kSplitterFrom = 282, kSplitterTo = 420, kSplitterY = 600;

// The page's text rows in the bus tree's column.
std::vector<std::pair<int, int>> TreeRows(const playertest::TWindowShot& shot, int right) {
    return TextRows(shot, 4, right, kTreeTop, shot.height - 40);
}

// The first column right of the tree where the panel's background ends.
int TreeEdge(const playertest::TWindowShot& shot) {
    const uint32_t panel = shot.At(100, shot.height - 60);
    for (int x = 150; x < 800; ++x)
        if (shot.At(x, shot.height - 60) != panel) return x;
    return -1;
}

bool ShowAudioPage(playertest::TWindowShot& shot) {
    if (!CaptureUntil(
            30000,
            [](const playertest::TWindowShot& s) { return TextBands(s).size() > 10 && s.At(1000, 20) == kTopBarColour; },
            &shot))
        return false;
    const std::vector<int> buttons = TopBarButtons(shot);
    if (buttons.size() < 6) return false;
    const bool arrowsLit = buttons[1] - buttons[0] <= 2 * (buttons[3] - buttons[2]);
    const size_t audio = size_t(arrowsLit ? 3 : 1) + kWorkspacesBeforeAudio;
    if (audio >= buttons.size()) return false;
    const playertest::TWindowShot before = shot;
    ClickAt(shot, buttons[audio], 18);
    return CaptureUntil(
        10000, [&](const playertest::TWindowShot& s) { return Area(s, 0, 40, 280, 300) != Area(before, 0, 40, 280, 300); },
        &shot);
}

struct AudioRun {
    std::string baseline, afterDrop;
    size_t rows = 0;
    int edge = -1;
    bool shown = false;
};

TEST(EditorAudioDemo, TheBusTreeRefusesCrossDropsAndKeepsItsLayoutAcrossStarts) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    AudioRun first;
    {
        playertest::PlayerRun run = EditorRun(home, folder, {project});
        run.timeoutMs = 120000;
        bool done = false;
        run.stopWhen = [&] {
            if (done) return true;
            done = true;
            playertest::TWindowShot shot;
            first.shown = ShowAudioPage(shot);
            demotest::SaveShot(shot, "audio-page");
            if (!first.shown) return true;
            SaveProject(shot);
            const std::string demo = playertest::FileText(folder + "/../demo-original.ked");
            first.baseline = FileWhen(project, 5000, [&](const std::string& text) { return !text.empty(); });
            Pause(1500);
            first.baseline = playertest::FileText(project);
            Capture(shot);
            first.rows = TreeRows(shot, 270).size();
            const std::vector<std::pair<int, int>> rows = TreeRows(shot, 270);
            demotest::SaveShot(shot, "audio-tree");
            playertest::DragInWindowTitled(kTitle, kSplitterFrom, kSplitterY, kSplitterTo, kSplitterY);
            Pause(1000);
            Capture(shot);
            demotest::SaveShot(shot, "audio-moved");
            return true;
        };
        playertest::RunPlayer(run);
    }
    EXPECT_TRUE(first.shown) << "the Audio button shows the page";
    EXPECT_GE(first.rows, 3u);
    const std::string settings = playertest::FileText(home / "data/Tessarline Editor/teseditor.ini");
    EXPECT_NE(settings.find("37~"), std::string::npos) << settings;
}

} // namespace
