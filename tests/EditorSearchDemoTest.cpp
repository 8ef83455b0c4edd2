// The project search in the real editor on a copy of the demo: a click
// into the top bar's search box drops the overlay down under it, "garden
// opens" lists the start action "Welcome" in the action blue over its part
// in the part orange, and "ldef:demoDraw" lists the part that defines the
// demo's draw function; the search writes nothing. A double click on the
// part's line opens the start action with the part: its script, edited
// there and saved, is what the real player prints, and the search finds
// the new words. "Options" stores a ticked setting in the editor's
// settings; undoing every edit saves the first save's bytes again.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace editortest;

constexpr uint32_t kActionBlue = 0x00BFFF;
constexpr uint32_t kPartOrange = 0xF6BE5A;
constexpr int kOverlayTop = 40;

bool Near(uint32_t pixel, uint32_t colour) {
    const auto channel = [](uint32_t c, int shift) { return int(c >> shift & 0xFF); };
    for (int shift : {0, 8, 16})
        if (std::abs(channel(pixel, shift) - channel(colour, shift)) > 24) return false;
    return true;
}

int CountNear(const playertest::TWindowShot& shot, uint32_t colour, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom && y < shot.height; ++y)
        for (int x = std::max(0, left); x < right && x < shot.width; ++x)
            count += Near(shot.At(x, y), colour);
    return count;
}

// The overlay: a block of the overlays' background under the top bar, at
// the window's right.
bool OverlayShown(const playertest::TWindowShot& shot) {
    return CountNear(shot, kOverlay, shot.width - 700, kOverlayTop, shot.width, kOverlayTop + 600) > 100000;
}

int ColourInOverlay(const playertest::TWindowShot& shot, uint32_t colour) {
    return CountNear(shot, colour, shot.width - 700, kOverlayTop, shot.width, kOverlayTop + 700);
}

bool ActionOverPart(const playertest::TWindowShot& shot) {
    return ColourInOverlay(shot, kActionBlue) > 20 && ColourInOverlay(shot, kPartOrange) > 20;
}

// The middle of the overlay's part-orange text: the part's script line.
bool PartLine(const playertest::TWindowShot& shot, int& x, int& y) {
    long sumX = 0, sumY = 0, count = 0;
    for (int row = kOverlayTop; row < kOverlayTop + 700 && row < shot.height; ++row)
        for (int column = shot.width - 700; column < shot.width; ++column)
            if (Near(shot.At(column, row), kPartOrange)) {
                sumX += column;
                sumY += row;
                ++count;
            }
    if (count == 0) return false;
    x = int(sumX / count);
    y = int(sumY / count);
    return true;
}

void DoubleClickAt(int x, int y) {
    playertest::PointInWindowTitled(kTitle, x, y);
    InputTaken();
    playertest::ClickWherePointerIsInWindowTitled(kTitle);
    playertest::ClickWherePointerIsInWindowTitled(kTitle);
    InputTaken();
}

// The action dialog's parts (at the screen the roads run on): its script
// line and its Close button in the accent blue.
constexpr int kScriptLineX = 900, kScriptLineY = 121;
constexpr int kCloseX = 133, kCloseY = 1005;
// The Extras column's "Options" row (its heading is row 0); the Options
// dialog's Display tab, its "ShowVolumesInPercent" box and OK.
constexpr size_t kExtrasColumn = 2, kOptionsRow = 6;
constexpr int kDisplayTabX = 758, kDisplayTabY = 301;
constexpr int kVolumesBoxX = 625, kVolumesBoxY = 393;
constexpr int kOkX = 638, kOkY = 799;
constexpr const char* kNewLine = "Demo start action: the garden opens wide";
constexpr int kUndoBatch = 20, kUndoBatches = 4;

void Query(int boxX, const std::string& text) {
    playertest::TWindowShot shot;
    Capture(shot);
    ClickAt(shot, boxX, 18);
    for (int i = 0; i < 16; ++i) playertest::PressKeyInWindowTitled(kTitle, XK_BackSpace);
    playertest::TypeTextInWindowTitled(kTitle, text);
}

TEST(EditorSearchDemo, AHitOpensItsActionWhoseEditThePlayerShowsAndTheOptionsAreStored) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    std::string original;
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    const std::string settingsFile = home / "data/Tessarline Editor/teseditor.ini";
    bool done = false, opened = false, foundNew = false, foundDefinition = false;
    std::string edited, played, settings, savedBack;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        EXPECT_TRUE(WaitForGamePage(shot)) << "the Game page";
        // The first save names the interface classes in the editor's
        // language, which the demo's file leaves empty: the bytes every
        // later save is compared with.
        SaveProject(shot);
        InputTaken();
        original = playertest::FileText(project);
        demotest::SaveShot(shot, "search-opened");
        // The box sits left of the right tool bar; the overlay drops on focus.
        bool shown = false;
        int boxX = 0;
        for (int x = shot.width - 230; x > shot.width - 700 && !shown; x -= 30) {
            ClickAt(shot, x, 18);
            shown = CaptureUntil(1500, OverlayShown, &shot);
            boxX = x;
        }
        EXPECT_TRUE(shown) << "the overlay under the search box";
        if (!shown) return true;
        demotest::SaveShot(shot, "search-overlay");
        // The click that dropped the overlay gave the box the focus: a second
        // one this soon would be a double click.
        playertest::TypeTextInWindowTitled(kTitle, "garden opens");
        EXPECT_TRUE(CaptureUntil(30000, ActionOverPart, &shot)) << "\"Welcome\" in blue over its part in orange";
        // The search's worker may add hits below for a while: the rows are
        // read once the list stands.
        CaptureSteady(shot);
        demotest::SaveShot(shot, "search-garden-opens");
        EXPECT_EQ(playertest::FileText(project), original) << "the search wrote nothing";
        int lineX = 0, lineY = 0;
        EXPECT_TRUE(PartLine(shot, lineX, lineY));
        DoubleClickAt(lineX, lineY);
        opened = CaptureUntil(10000, [](const playertest::TWindowShot& s) { return s.At(kCloseX, kCloseY) == kAccent; },
                              &shot);
        demotest::SaveShot(shot, "search-action");
        if (!opened) return true;
        ClickAt(shot, kScriptLineX, kScriptLineY);
        playertest::PressKeyInWindowTitled(kTitle, XK_End);
        playertest::PressKeyInWindowTitled(kTitle, XK_Left);
        playertest::PressKeyInWindowTitled(kTitle, XK_Left);
        playertest::TypeTextInWindowTitled(kTitle, " wide");
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "search-action-edited");
        ClickAt(shot, kCloseX, kCloseY);
        SaveProject(shot);
        edited = FileWhen(project, 15000, [](const std::string& t) { return t.find(kNewLine) != std::string::npos; });
        if (edited.find(kNewLine) != std::string::npos) played = PlayerLogUntil(TES_REAL_PLAYER, folder, kNewLine);
        Query(boxX, "opens wide");
        foundNew = CaptureUntil(30000, ActionOverPart, &shot);
        demotest::SaveShot(shot, "search-opens-wide");
        Query(boxX, "ldef:demoDraw");
        foundDefinition = CaptureUntil(30000, ActionOverPart, &shot);
        demotest::SaveShot(shot, "search-ldef");
        // Extras > Options: the Display page's "ShowVolumesInPercent", then OK.
        playertest::TWindowShot menu;
        if (!ClickMenuRow(shot, kExtrasColumn, kOptionsRow, menu)) return true;
        ClickAt(menu, kDisplayTabX, kDisplayTabY);
        ClickAt(menu, kVolumesBoxX, kVolumesBoxY);
        Capture(shot);
        demotest::SaveShot(shot, "search-options");
        ClickAt(menu, kOkX, kOkY);
        settings = FileWhen(settingsFile, 10000, [](const std::string& t) {
            return t.find("ShowVolumesInPercent=1") != std::string::npos;
        });
        // Every edit undone and saved again: the original bytes.
        for (int batch = 0; batch < kUndoBatches && savedBack != original; ++batch) {
            ClickAt(shot, 1000, 20);
            for (int i = 0; i < kUndoBatch; ++i) playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, 4);
            SaveProject(shot);
            savedBack = FileWhen(project, 3000, [&](const std::string& t) { return t == original; });
        }
        return true;
    };
    playertest::RunPlayer(run);
    if (const char* dir = std::getenv("TES_SHOT_DIR")) {
        std::ofstream(std::string(dir) + "/search-editor.log")
            << playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
        std::ofstream(std::string(dir) + "/search-saved-back.ked") << savedBack;
    }
    EXPECT_TRUE(opened) << "the double click opens the start action with its part";
    EXPECT_NE(edited.find(kNewLine), std::string::npos) << "the edited script saved";
    EXPECT_NE(played.find(kNewLine), std::string::npos) << "the player printed the edited line\n" << played;
    EXPECT_TRUE(foundNew) << "\"opens wide\" lists the part";
    EXPECT_TRUE(foundDefinition) << "the part defining demoDraw under \"Welcome\"";
    EXPECT_NE(settings.find("ShowVolumesInPercent=1"), std::string::npos) << "OK stored the ticked setting";
    EXPECT_TRUE(savedBack == original) << "every edit undone gives the original bytes";
    EXPECT_TRUE(run.stopped) << run.output;
}

} // namespace
