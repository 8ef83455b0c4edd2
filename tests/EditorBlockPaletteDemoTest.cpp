// The Add Block palette in the real editor on a copy of the demo: a click on
// empty canvas of "Greeting blocks" opens it, typing narrows its tree, Return
// on the chosen row closes it and adds the block, which the saved project
// holds; a second one shows the engine's Print under its class, and Escape
// closes it with nothing added.

#include "BlocksPageRoad.h"
#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace editortest;

// The middle of the palette, the canvas's otherwise.
constexpr int kMiddleLeft = 700, kMiddleRight = 1200, kMiddleTop = 200, kMiddleBottom = 800;
// Empty canvas, right of and below the demo's blocks.
constexpr int kEmptyX = 1850, kEmptyY = 960;
constexpr int kSecondEmptyX = 1700, kSecondEmptyY = 960;
constexpr size_t kWhileRow = 4;
constexpr size_t kFirstTreeRow = 2;

// The block objects the saved project holds.
size_t BlockCount(const std::string& project) {
    size_t count = 0;
    for (size_t at = project.find("<Block "); at != std::string::npos; at = project.find("<Block ", at + 1))
        ++count;
    return count;
}

// Whether the rows between the two heights show text in red and in the
// magenta of strings.
std::pair<bool, bool> RowColours(const playertest::TWindowShot& shot, const std::pair<int, int>& row) {
    std::pair<bool, bool> found;
    for (int y = row.first; y <= row.second; ++y)
        for (int x = kPaletteLeft + 10; x < kPaletteRight - 10; ++x) {
            const demotest::TRgb p = demotest::PixelAt(shot, x, y);
            if (p.r > 150 && p.g < 80 && p.b < 80) found.first = true;
            if (p.r > 150 && p.g < 80 && p.b > 120) found.second = true;
        }
    return found;
}

struct Road {
    bool shown = false;
    bool page = false;
    bool opened = false;
    size_t typedRows = 0;
    size_t printRows = 0;
    std::pair<bool, bool> printColours;
    bool closedByChoice = false;
    bool reopened = false;
    bool closedByEscape = false;
    std::string baseline, chosen, escaped;
};

bool MiddleDiffers(const playertest::TWindowShot& shot, const std::vector<uint8_t>& canvas) {
    return !Alike(Area(shot, kMiddleLeft, kMiddleTop, kMiddleRight, kMiddleBottom), canvas);
}

// Whether the palette still covers the middle: its fill takes most of it.
// A closed palette is told by that, not by the canvas as it was before the
// palette opened, which on a busy machine may have been read before the
// page had drawn all of it.
bool PaletteCovers(const playertest::TWindowShot& shot, uint32_t fill) {
    int covered = 0, all = 0;
    for (int y = kMiddleTop; y < kMiddleBottom; y += 4)
        for (int x = kMiddleLeft; x < kMiddleRight; x += 4, ++all)
            covered += shot.At(x, y) == fill ? 1 : 0;
    return 2 * covered > all;
}

TEST(EditorBlockPaletteDemo, AClickOnEmptyCanvasOpensThePaletteAndReturnAddsTheChosenBlock) {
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
        std::vector<std::pair<int, int>> rows;
        road.page = ShowBlocksPage(shot, rows);
        if (rows.size() < 3) return true;
        ShowContainerSettled(shot, (rows[2].first + rows[2].second) / 2, 20000);
        const std::vector<uint8_t> canvas = Area(shot, kMiddleLeft, kMiddleTop, kMiddleRight, kMiddleBottom);
        ClickAt(shot, kEmptyX, kEmptyY);
        road.opened = CaptureUntil(
            8000, [&](const playertest::TWindowShot& s) { return MiddleDiffers(s, canvas); }, &shot);
        demotest::SaveShot(shot, "palette-open");
        if (!road.opened) return true;
        MiddleSettles(5000);
        Capture(shot);
        // The palette's fill, at the middle's corner, where no row's text reaches.
        const uint32_t fill = shot.At(kMiddleRight - 5, kMiddleBottom - 5);
        playertest::TypeTextInWindowTitled(kTitle, "While");
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "palette-while");
        // Title, search box, "Control Blocks", "Control Flow", "While"; the
        // three class groups, which no class fills, are left out.
        const std::vector<std::pair<int, int>> shownRows = PaletteRows(shot);
        road.typedRows = shownRows.size();
        if (shownRows.size() <= kWhileRow) return true;
        ClickAt(shot, kPaletteLeft + 120, (shownRows[kWhileRow].first + shownRows[kWhileRow].second) / 2);
        playertest::PressKeyInWindowTitled(kTitle, XK_Return);
        road.closedByChoice = CaptureUntil(
            8000, [&](const playertest::TWindowShot& s) { return !PaletteCovers(s, fill); }, &shot);
        demotest::SaveShot(shot, "palette-chosen");
        SaveProject(shot);
        road.chosen = FileWhen(project, 10000, [&](const std::string& text) { return text != road.baseline; });
        ClickAt(shot, kSecondEmptyX, kSecondEmptyY);
        road.reopened = CaptureUntil(
            8000, [&](const playertest::TWindowShot& s) { return PaletteCovers(s, fill); }, &shot);
        MiddleSettles(5000);
        playertest::TypeTextInWindowTitled(kTitle, "Print");
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "palette-print");
        const std::vector<std::pair<int, int>> printRows = PaletteRows(shot);
        road.printRows = printRows.size();
        // "Print" in the search's red and "string" in the pin colour of strings.
        if (printRows.size() > kFirstTreeRow)
            road.printColours = RowColours(shot, {printRows[kFirstTreeRow].first, printRows.back().second});
        playertest::PressKeyInWindowTitled(kTitle, XK_Escape);
        road.closedByEscape = CaptureUntil(
            8000, [&](const playertest::TWindowShot& s) { return !PaletteCovers(s, fill); }, &shot);
        demotest::SaveShot(shot, "palette-escaped");
        road.escaped = SaveAndRead(shot, project);
        return true;
    };
    playertest::RunPlayer(run);
    ASSERT_TRUE(road.shown) << "the Game page under the top bar";
    ASSERT_TRUE(road.page) << "the Blocks workspace shows";
    ASSERT_TRUE(road.opened) << "a click on empty canvas opens the palette";
    EXPECT_EQ(road.typedRows, 5u) << "typing narrows the tree to While under its groups, and no empty group";
    EXPECT_TRUE(road.closedByChoice) << "Return on the row closes the palette";
    EXPECT_EQ(BlockCount(road.chosen), BlockCount(road.baseline) + 1) << "and the saved project holds the new block";
    EXPECT_TRUE(road.reopened) << "the next click on empty canvas opens it again";
    // Title, search box, "Internal Classes", "Debug" and its Print.
    EXPECT_EQ(road.printRows, 5u) << "Debug's Print under the engine's classes, and no empty group";
    EXPECT_TRUE(road.printColours.first) << "the search text marked red";
    EXPECT_TRUE(road.printColours.second) << "the parameter type in the colour of strings";
    EXPECT_TRUE(road.closedByEscape) << "Escape closes it";
    EXPECT_EQ(road.escaped, road.chosen) << "with nothing added";
}

} // namespace
