// Editing blocks by hand in the real editor on a copy of the demo. In
// "Greeting blocks" a wire from a print's exec output dropped on empty
// canvas opens the palette with what an exec output feeds, where "Print"
// finds only a line saying where Debug's Print is found; Escape changes
// nothing. A click on empty canvas opens the palette, "Print" finds
// Debug's Print, whose block lands at the click; the static constructor's
// print hands its exec flow on by a wire dropped on the new block's body,
// which turns the call into one with exec pins; a click left of its string
// input edits the text in place. No error frame shows, the saved project
// runs in the real player, which prints the text, and undo step by step
// gives the original bytes back. Then the same program from nothing: the
// list's add tool makes a container; the palette gives a new class, named
// in its dialog; its "+" adds member pins; a static int variable and a
// static constructor come from wires dragged out of them and their
// dialogs; Debug's Print joins the constructor's flow with its text typed
// in place.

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

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace editortest;

constexpr int kViewLeft = 200, kViewRight = 1900, kViewTop = 80, kViewBottom = 1000;
// "Greeting blocks" at zoom 1: the exec output of the static constructor's
// Debug.Print, and the empty canvas where the new block goes.
constexpr int kPrintExecOutX = 913, kPrintExecOutY = 305;
constexpr int kNewX = 1100, kNewY = 600;
// On a block without a header: its body, and its second input's literal
// box left of it (rows 30 apart below the 32 of the title).
constexpr int kBodyDx = 80, kBodyDy = 40;
constexpr int kLiteralDx = -8, kSecondInputDy = 80;
constexpr const char* kLine = "Blocks: hello from the canvas";

int Count(const playertest::TWindowShot& shot, int left, int top, int right, int bottom,
          const std::function<bool(uint32_t)>& test) {
    int count = 0;
    for (int y = top; y < bottom && y < shot.height; y += 2)
        for (int x = left; x < right && x < shot.width; x += 2) count += test(shot.At(x, y)) ? 1 : 0;
    return count;
}

bool IsRed(uint32_t p) {
    const int r = int(p >> 16), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
    return r > 150 && g < 70 && b < 70;
}

// The middle of the red search mark in the palette: the row to choose.
bool MarkedRow(const playertest::TWindowShot& shot, int& x, int& y) {
    for (int row = kPaletteTop + 60; row < kPaletteBottom; ++row)
        for (int column = kPaletteLeft; column < kPaletteRight; ++column)
            if (IsRed(shot.At(column, row))) {
                x = column + 10;
                y = row + 4;
                return true;
            }
    return false;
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

// The saved block that holds the text, up to its end.
std::string SavedBlockWith(const std::string& project, const std::string& text) {
    const size_t at = project.find(text);
    if (at == std::string::npos) return "";
    const size_t start = project.rfind("<Block ", at);
    const size_t end = project.find("</Block>", at);
    return start == std::string::npos || end == std::string::npos ? "" : project.substr(start, end - start);
}

// A list of a block's configuration ("ic" its input links, "oc" its
// output links), one {'i','t','ti'} record per link: 'i' the block's own
// pin, 't' the linked block's place in its links, 'ti' that block's pin.
std::string LinkList(const std::string& block, const std::string& name) {
    const size_t at = block.find("'" + name + "':[");
    if (at == std::string::npos) return "";
    return block.substr(at, block.find(']', at) - at + 1);
}

struct Road {
    bool shown = false;
    bool page = false;
    bool filtered = false;
    size_t filteredRows = 0;
    bool cancelled = false;
    bool palette = false;
    bool found = false;
    bool placed = false;
    bool linked = false;
    bool edited = false;
    int errors = -1;
    std::string baseline, afterCancel, saved, back, played;
};

TEST(EditorBlockEditingDemo, ABlockFromThePaletteLinkedAndEditedInPlaceRunsInThePlayer) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 240000;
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
        demotest::SaveShot(shot, "editing-greeting");
        // Dragged from the print's exec output, the palette offers what an
        // exec output feeds: Debug's Print is not among it, and a line says
        // where it is found. Escape leaves the project as it was.
        playertest::DragInWindowTitled(kTitle, kPrintExecOutX, kPrintExecOutY, kNewX, kNewY);
        road.filtered = CaptureUntil(
            10000, [](const playertest::TWindowShot& s) { return PaletteRows(s).size() >= 2; }, &shot,
            "the palette of the exec output");
        if (!road.filtered) return true;
        MiddleSettles(5000);
        playertest::TypeTextInWindowTitled(kTitle, "Print");
        InputTaken();
        Settling<size_t> narrowed;
        CaptureUntil(
            15000, [&](const playertest::TWindowShot& s) { return narrowed.Settled(PaletteRows(s).size()); },
            &shot, "the filtered palette narrowed to Print");
        road.filteredRows = PaletteRows(shot).size();
        demotest::SaveShot(shot, "editing-filtered-print");
        playertest::PressKeyInWindowTitled(kTitle, XK_Escape);
        InputTaken();
        road.afterCancel = SaveAndRead(shot, project);
        Capture(shot);
        const std::vector<uint8_t> before = Area(shot, kNewX - 40, kNewY - 10, kNewX + 260, kNewY + 160);
        // The palette, narrowed to Debug's Print, chosen by its marked row.
        const std::vector<uint8_t> middle = Area(shot, 700, 200, 1200, 800);
        ClickAt(shot, kNewX, kNewY);
        road.palette = CaptureUntil(
            8000, [&](const playertest::TWindowShot& s) { return !Alike(Area(s, 700, 200, 1200, 800), middle); },
            &shot);
        if (!road.palette) return true;
        MiddleSettles(5000);
        playertest::TypeTextInWindowTitled(kTitle, "Print");
        int rowX = 0, rowY = 0;
        road.found = CaptureUntil(
            15000, [&](const playertest::TWindowShot& s) { return MarkedRow(s, rowX, rowY); }, &shot);
        demotest::SaveShot(shot, "editing-palette");
        if (!road.found) return true;
        ClickAt(shot, rowX, rowY);
        playertest::PressKeyInWindowTitled(kTitle, XK_Return);
        road.placed = CaptureUntil(
            8000,
            [&](const playertest::TWindowShot& s) {
                return Count(s, kPaletteLeft, kPaletteTop + 60, kPaletteRight, kPaletteBottom, IsRed) == 0 &&
                       !Alike(Area(s, kNewX - 40, kNewY - 10, kNewX + 260, kNewY + 160), before);
            },
            &shot);
        demotest::SaveShot(shot, "editing-placed");
        if (!road.placed) return true;
        // The constructor's print hands its flow on to the new block.
        const std::vector<uint8_t> unlinked = Area(shot, kNewX - 40, kNewY - 10, kNewX + 260, kNewY + 160);
        playertest::DragInWindowTitled(kTitle, kPrintExecOutX, kPrintExecOutY, kNewX + kBodyDx, kNewY + kBodyDy);
        road.linked = CaptureUntil(
            8000,
            [&](const playertest::TWindowShot& s) {
                return !Alike(Area(s, kNewX - 40, kNewY - 10, kNewX + 260, kNewY + 160), unlinked);
            },
            &shot);
        CaptureSteady(shot);
        demotest::SaveShot(shot, "editing-linked");
        // The text of its string input, typed in place.
        ClickAt(shot, kNewX + kLiteralDx, kNewY + kSecondInputDy);
        playertest::TypeTextInWindowTitled(kTitle, kLine);
        playertest::PressKeyInWindowTitled(kTitle, XK_Return);
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "editing-typed");
        road.errors = Count(shot, kViewLeft, kViewTop, kViewRight, kViewBottom, IsRed);
        SaveProject(shot);
        road.saved = FileWhen(project, 10000,
                              [](const std::string& text) { return text.find(kLine) != std::string::npos; });
        road.edited = road.saved.find(kLine) != std::string::npos;
        if (road.edited) road.played = RunThePlayer(folder, kLine);
        road.back = UndoUntilSaved(shot, project, road.baseline, 3, 60);
        return true;
    };
    playertest::RunPlayer(run);
    if (const char* dir = std::getenv("TES_SHOT_DIR")) {
        std::ofstream(std::string(dir) + "/editing-saved.ked") << road.saved;
        std::ofstream(std::string(dir) + "/editing-back.ked") << road.back;
        std::ofstream(std::string(dir) + "/editing-editor.log")
            << playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
    }
    ASSERT_TRUE(road.shown) << "the Game page under the top bar";
    ASSERT_TRUE(road.page) << "the Blocks workspace shows";
    ASSERT_TRUE(road.filtered) << "a wire dropped on empty canvas opens the palette";
    // Its title, the typed text and the line; no group is left to open.
    EXPECT_EQ(road.filteredRows, 3u) << "the line about Print, and no empty group";
    EXPECT_TRUE(road.afterCancel == road.baseline) << "the cancelled palette changed nothing";
    ASSERT_TRUE(road.palette) << "a click on empty canvas opens the palette";
    ASSERT_TRUE(road.found) << "typing Print marks Debug's Print";
    ASSERT_TRUE(road.placed) << "choosing it closes the palette and places the block";
    EXPECT_TRUE(road.linked) << "the dropped wire links the blocks";
    const std::string print = SavedBlockWith(road.saved, kLine);
    EXPECT_NE(print.find("BlockType=\"15\""), std::string::npos) << "the print is a statement now\n" << print;
    EXPECT_NE(LinkList(print, "ic").find("{'i':0,"), std::string::npos) << "its exec input is linked\n" << print;
    const std::string demoPrint = SavedBlockWith(road.saved, "<Block name=\"\" id=\"3\"");
    EXPECT_NE(LinkList(demoPrint, "oc").find("{'i':0,"), std::string::npos)
        << "from the demo print's exec output\n" << demoPrint;
    EXPECT_EQ(road.errors, 0) << "no error frame";
    EXPECT_TRUE(road.edited) << "Ctrl+S wrote the typed text";
    EXPECT_NE(road.played.find(kLine), std::string::npos) << "the player prints it\n" << road.played;
    EXPECT_TRUE(road.back == road.baseline) << "undo gives the original bytes";
}

constexpr int kAddToolX = 7, kAddToolY = 63;
constexpr int kClassX = 400, kClassY = 300;

struct BuildingRoad {
    bool shown = false;
    bool page = false;
    bool palette = false;
    bool found = false;
    bool placed = false;
    bool linked = false;
    bool edited = false;
    int errors = -1;
    std::string baseline, saved, back, played;
};

// The class block's two member pins, and where the blocks from them go.
constexpr int kMemberPinX = kClassX + 172, kMemberPinY = kClassY + 50;
constexpr int kVariableX = 900, kVariableY = 250;

// The palette's entry with the text, typed into its search box as an author
// finds it: the one row left under "Control Blocks" (below the title, the
// typed text and the group's head), chosen by a click and Return. Counting
// the rows of the whole list chose the one above on a loaded machine (a
// field made where a variable was asked for).
bool ChoosePaletteEntry(playertest::TWindowShot& shot, const std::string& text) {
    // The palette opens its first group after its first frame.
    CaptureSteady(shot);
    playertest::TypeTextInWindowTitled(kTitle, text);
    // The list is narrowed once the typed keys are taken: before, its whole
    // length has rows enough.
    InputTaken();
    constexpr size_t kEntryRow = 3;
    std::vector<std::pair<int, int>> rows;
    // Settled on the entry's row: the caret blinks in the typed text's row.
    Settling<std::array<int, 3>> narrowed;
    if (!CaptureUntil(
            15000,
            [&](const playertest::TWindowShot& s) {
                rows = PaletteRows(s);
                return rows.size() > kEntryRow &&
                       narrowed.Settled({int(rows.size()), rows[kEntryRow].first, rows[kEntryRow].second});
            },
            &shot, "the palette narrowed to the typed entry"))
        return false;
    ClickAt(shot, kPaletteLeft + 120, (rows[kEntryRow].first + rows[kEntryRow].second) / 2);
    playertest::PressKeyInWindowTitled(kTitle, XK_Return);
    InputTaken();
    return true;
}

// A wire dragged from the pin to empty canvas opens the palette, where the
// entry with the text is chosen.
bool ChooseFromWire(playertest::TWindowShot& shot, int fromX, int fromY, int toX, int toY,
                    const std::string& text) {
    // The pins stand where the last dialog left them once the canvas is still.
    CaptureSteady(shot);
    playertest::DragInWindowTitled(kTitle, fromX, fromY, toX, toY);
    // The title and "Control Blocks" are up.
    if (!CaptureUntil(
            10000, [](const playertest::TWindowShot& s) { return PaletteRows(s).size() >= 2; }, &shot,
            "the palette of the wire's end"))
        return false;
    return ChoosePaletteEntry(shot, text);
}

// The variable dialog, centred on the window.
constexpr int kStaticBoxX = 790, kStaticBoxY = 372;
constexpr int kTypeButtonX = 806, kTypeButtonY = 434;
constexpr int kVariableOkX = 756, kVariableOkY = 458;

// The type chooser: the row "int" under "Basic Types", and its OK.
constexpr int kIntRowX = 604, kIntRowY = 260;
constexpr int kChooserOkX = 588, kChooserOkY = 1004;
constexpr int kFunctionX = 900, kFunctionY = 520;

// The function dialog's kind box.
constexpr int kKindComboX = 980, kKindComboY = 376;
constexpr int kStaticConstructorX = 840, kStaticConstructorY = 462;
constexpr int kFunctionOkX = 758, kFunctionOkY = 399;
// The new constructor's exec output, and where Debug's Print goes.
constexpr int kFunctionExecOutX = kFunctionX + 173, kFunctionExecOutY = kFunctionY + 50;
constexpr int kPrintX = 1300, kPrintY = 700;


TEST(EditorBlockBuildingDemo, AProgramBuiltFromNothingRunsInThePlayer) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 300000;
    bool done = false;
    BuildingRoad road;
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
        if (!road.page) return true;
        ClickAt(shot, kAddToolX, kAddToolY);
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "building-added");
        ClickAt(shot, kClassX, kClassY);
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "building-palette");
        if (!ChoosePaletteEntry(shot, "New Class")) return true;
        Capture(shot);
        demotest::SaveShot(shot, "building-classdialog");
        playertest::TypeTextInWindowTitled(kTitle, "BlockHello");
        playertest::PressKeyInWindowTitled(kTitle, XK_Return);
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "building-class");
        ClickAt(shot, kClassX + 98, kClassY + 50);
        ClickAt(shot, kClassX + 98, kClassY + 80);
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "building-pins");
        if (!ChooseFromWire(shot, kMemberPinX, kMemberPinY, kVariableX, kVariableY, "New Variable")) return true;
        Capture(shot);
        demotest::SaveShot(shot, "building-variabledialog");
        playertest::TypeTextInWindowTitled(kTitle, "loads");
        ClickAt(shot, kStaticBoxX, kStaticBoxY);
        ClickAt(shot, kTypeButtonX, kTypeButtonY);
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "building-typechooser");
        ClickAt(shot, kIntRowX, kIntRowY);
        ClickAt(shot, kChooserOkX, kChooserOkY);
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "building-typed");
        ClickAt(shot, kVariableOkX, kVariableOkY);
        InputTaken();
        if (!ChooseFromWire(shot, kMemberPinX, kMemberPinY + 30, kFunctionX, kFunctionY, "New Function")) return true;
        Capture(shot);
        demotest::SaveShot(shot, "building-functiondialog");
        ClickAt(shot, kKindComboX, kKindComboY);
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "building-kinds");
        ClickAt(shot, kStaticConstructorX, kStaticConstructorY);
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "building-sctor");
        ClickAt(shot, kFunctionOkX, kFunctionOkY);
        InputTaken();
        // The new constructor is drawn before the canvas is clicked again.
        WindowSettles(kTitle, 8000);
        Capture(shot);
        demotest::SaveShot(shot, "building-function");
        // Debug's Print from the palette, on the constructor's exec flow,
        // its text typed in place.
        const std::vector<uint8_t> middle = Area(shot, 700, 200, 1200, 800);
        ClickAt(shot, kPrintX, kPrintY);
        road.palette = CaptureUntil(
            15000, [&](const playertest::TWindowShot& s) { return !Alike(Area(s, 700, 200, 1200, 800), middle); },
            &shot);
        if (!road.palette) return true;
        MiddleSettles(5000);
        playertest::TypeTextInWindowTitled(kTitle, "Print");
        int rowX = 0, rowY = 0;
        road.found = CaptureUntil(15000, [&](const playertest::TWindowShot& s) { return MarkedRow(s, rowX, rowY); }, &shot);
        if (!road.found) return true;
        ClickAt(shot, rowX, rowY);
        playertest::PressKeyInWindowTitled(kTitle, XK_Return);
        road.placed = CaptureUntil(
            15000,
            [&](const playertest::TWindowShot& s) {
                return Count(s, kPaletteLeft, kPaletteTop + 60, kPaletteRight, kPaletteBottom, IsRed) == 0;
            },
            &shot);
        CaptureSteady(shot);
        demotest::SaveShot(shot, "building-print");
        const std::vector<uint8_t> unlinked = Area(shot, kPrintX - 40, kPrintY - 10, kPrintX + 260, kPrintY + 160);
        playertest::DragInWindowTitled(kTitle, kFunctionExecOutX, kFunctionExecOutY, kPrintX + kBodyDx,
                                       kPrintY + kBodyDy);
        road.linked = CaptureUntil(
            8000,
            [&](const playertest::TWindowShot& s) {
                return !Alike(Area(s, kPrintX - 40, kPrintY - 10, kPrintX + 260, kPrintY + 160), unlinked);
            },
            &shot);
        CaptureSteady(shot);
        ClickAt(shot, kPrintX + kLiteralDx, kPrintY + kSecondInputDy);
        playertest::TypeTextInWindowTitled(kTitle, kLine);
        playertest::PressKeyInWindowTitled(kTitle, XK_Return);
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "building-typed-line");
        road.errors = Count(shot, kViewLeft, kViewTop, kViewRight, kViewBottom, IsRed);
        SaveProject(shot);
        road.saved = FileWhen(project, 10000,
                              [](const std::string& text) { return text.find(kLine) != std::string::npos; });
        road.edited = road.saved.find(kLine) != std::string::npos;
        if (road.edited) road.played = RunThePlayer(folder, kLine);
        road.back = UndoUntilSaved(shot, project, road.baseline, 3, 90);
        return true;
    };
    playertest::RunPlayer(run);
    if (const char* dir = std::getenv("TES_SHOT_DIR")) {
        std::ofstream(std::string(dir) + "/building-saved.ked") << road.saved;
        std::ofstream(std::string(dir) + "/building-back.ked") << road.back;
    }
    ASSERT_TRUE(road.shown) << "the Game page under the top bar";
    ASSERT_TRUE(road.page) << "the Blocks workspace shows";
    ASSERT_TRUE(road.palette) << "the palette opened by a click on the canvas";
    ASSERT_TRUE(road.found) << "Print marked in the palette";
    ASSERT_TRUE(road.placed) << "Debug's Print chosen from the palette";
    EXPECT_TRUE(road.linked) << "the constructor's exec wire links it";
    EXPECT_EQ(road.errors, 0) << "no error frame";
    EXPECT_TRUE(road.edited) << "Ctrl+S wrote the program";
    EXPECT_NE(road.played.find(kLine), std::string::npos) << "the player prints the text\n" << road.played;
    EXPECT_TRUE(road.back == road.baseline) << "undo gives the original bytes";
}

} // namespace
