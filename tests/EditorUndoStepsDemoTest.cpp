// One thing an author does is one undo step, named in Tools > Command list,
// in the real editor on a copy of the demo: the Take button's Position X
// typed in the graphics tool is one row that names Position and the button,
// and one Ctrl+Z with the field still focused shows 8 in the field and the
// button back on the canvas; a recent entry of the Home page asks before it
// drops unsaved changes, and the reopened project's list holds only the
// Fade-in delay typed next, by name; the build dialog's Close writes
// nothing; undoing a new object in the Scenes page's list leaves no row; a
// refused number and a cancelled add-frame dialog leave the undo list as it
// was, and a typed number undone gives the saved bytes; on the Audio page
// the Pan field of "Garden click" shows its arrows, a click left of them and
// 20 typed is one row that names Pan, and so is a drag on them, each undone
// by one Ctrl+Z to the saved bytes.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "TextInk.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace editortest;
using namespace textink;

constexpr unsigned kControlMask = 4;
using Box = std::pair<std::pair<int, int>, std::pair<int, int>>; // (left, top), (right, bottom)

// The places at the editor's first layout (1920 × 1080): the top bar's Home,
// Scenes and Interfaces buttons; the Interfaces page's Inventory and Take
// rows, the graphics tool's Position X field and the Take button on its
// canvas; the Game page's Fade-in delay; the Home page's recent project;
// the Scenes page's Saves row, the objects list's add button and its rows.
constexpr int kTopButtonY = 15;
constexpr int kHomeX = 37, kScenesButtonX = 157, kInterfacesButtonX = 207;
constexpr int kInventoryX = 40, kInventoryY = 95;
constexpr int kTakeRowX = 202, kTakeRowY = 111;
// The graphics tool's row stands below the canvas's tool bar, the canvas
// below it.
constexpr int kPositionX = 593, kPositionY = 81;
constexpr int kFieldLeft = 553, kFieldTop = 70, kFieldRight = 633, kFieldBottom = 93;
constexpr int kTakeLeft = 484, kTakeTop = 97, kTakeRight = 562, kTakeBottom = 139;
constexpr int kFadeInX = 818, kFadeInY = 103;
constexpr int kRecentX = 897, kRecentY = 1032;
constexpr int kSavesX = 26, kSavesY = 116;
constexpr int kAddObjectX = 187, kAddObjectY = 78;
constexpr int kObjectsLeft = 182, kObjectsTop = 100, kObjectsRight = 398, kObjectsBottom = 400;
// The Scenes page's Garden row, the Butterfly row of its objects, the tab of
// the object's animations below the canvas, their first row and the
// animation editor's add-frame button.
constexpr int kGardenRowX = 30, kGardenRowY = 95;
constexpr int kButterflyRowX = 200, kButterflyRowY = 133;
constexpr int kAnimationsTabX = 700, kTabsY = 782;
constexpr int kAnimationRowX = 455, kAnimationRowY = 832;
constexpr int kAddFrameX = 743, kAddFrameY = 799;
// The Audio page: its button, the tree's "Garden click" row, and the sound's
// Pan field (right and bottom exclusive) with its arrows' left edge, 30
// pixels in from its right.
constexpr int kAudioButtonX = 407, kClickRowX = 90, kClickRowY = 103;
constexpr int kPanLeft = 367, kPanTop = 314, kPanRight = 447, kPanBottom = 337;
constexpr int kPanArrowsLeft = kPanRight - 30;

// Where a capture differs from the page under it: the box of a dialog at
// least as large as given.
bool DialogOver(const playertest::TWindowShot& page, const playertest::TWindowShot& shot, Box& box,
                int minWidth = 300, int minHeight = 150) {
    int sides[4] = {0, 0, 0, 0};
    const bool shown = DialogBox(page, shot, sides, minWidth, minHeight);
    box = {{sides[0], sides[1]}, {sides[2], sides[3]}};
    return shown;
}

// A dialog opened from a row of the Tools column, settled over the page:
// its box. A click on the top bar first takes the focus off the page, so
// that only the dialog changes it.
bool OpenFromTools(size_t row, playertest::TWindowShot& page, playertest::TWindowShot& shot, Box& box,
                   const char* name) {
    playertest::TWindowShot open;
    Capture(page);
    ClickAt(page, 1000, 20);
    playertest::PointInWindowTitled(kTitle, 960, 1070);
    CaptureSteady(page);
    if (!ClickMenuRow(page, 1, row, open)) return false;
    const bool shown = CaptureUntil(
        15000, [&](const playertest::TWindowShot& s) { return DialogOver(page, s, box); }, &shot);
    if (shown && CaptureSteady(shot)) DialogOver(page, shot, box);
    demotest::SaveShot(shot, name);
    return shown;
}

// Escape on a dialog, until the page shows again without it.
bool CloseDialog(const playertest::TWindowShot& page, playertest::TWindowShot& shot) {
    playertest::PressKeyInWindowTitled(kTitle, XK_Escape);
    Box box;
    return CaptureUntil(
        10000, [&](const playertest::TWindowShot& s) { return !DialogOver(page, s, box, 20, 20); }, &shot,
        "the page without the dialog");
}

// The command list's Close: the widest bar of the accent blue, across the
// dialog's width at its foot; false when none shows.
bool CloseBar(const playertest::TWindowShot& shot, Box& bar) {
    int best = 0;
    for (int y = 40; y < shot.height - 30; ++y)
        for (int x = 0; x < shot.width;) {
            int end = x;
            while (end < shot.width && shot.At(end, y) == kAccent)
                ++end;
            if (end - x > best) best = end - x, bar = {{x, y}, {end - 1, y}};
            x = end + 1;
        }
    if (best < 400) return false;
    // Its rounded corners are narrower: the bar's rows, up and down, a few
    // pixels in.
    const int inside = bar.first.first + 8;
    while (bar.first.second > 40 && shot.At(inside, bar.first.second - 1) == kAccent)
        --bar.first.second;
    while (bar.second.second + 1 < shot.height && shot.At(inside, bar.second.second + 1) == kAccent)
        ++bar.second.second;
    return true;
}

// The command list's rows, one per step: the text rows of its list pane,
// the longest run of one colour in the column just inside the dialog's
// left edge above Close (the rows' text starts further in).
std::vector<std::pair<int, int>> StepRows(const playertest::TWindowShot& list, const Box& bar) {
    const int x = bar.first.first + 4;
    int bestTop = 0, bestBottom = -1;
    for (int y = bar.first.second - 1; y > std::max(40, bar.first.second - 700);) {
        int top = y;
        while (top - 1 > 40 && list.At(x, top - 1) == list.At(x, y))
            --top;
        if (y - top > bestBottom - bestTop) bestTop = top, bestBottom = y;
        y = top - 1;
    }
    if (bestBottom - bestTop < 100) return {};
    return TextRows(list, bar.first.first, bar.second.first, bestTop, bestBottom + 1);
}

// Tools > Command list, settled, and its Close bar; false when it did not
// show.
bool OpenCommandList(playertest::TWindowShot& shot, Box& bar, const char* name) {
    playertest::TWindowShot page, open;
    Capture(page);
    // Off the page, so that its field gives the keys and the pointer up.
    ClickAt(page, 1000, 20);
    playertest::PointInWindowTitled(kTitle, 960, 1070);
    InputTaken();
    if (!ClickMenuRow(page, 1, 3, open) ||
        !CaptureUntil(
            15000, [&](const playertest::TWindowShot& s) { return CloseBar(s, bar); }, &shot,
            "the command list"))
        return false;
    Settling<std::vector<std::pair<int, int>>> rows;
    CaptureUntil(
        10000,
        [&](const playertest::TWindowShot& s) { return CloseBar(s, bar) && rows.Settled(StepRows(s, bar)); },
        &shot, "the command list's rows");
    demotest::SaveShot(shot, name);
    return true;
}

// Escape on the command list, until it is gone.
void CloseCommandList() {
    Box bar;
    playertest::PressKeyInWindowTitled(kTitle, XK_Escape);
    CaptureUntil(
        10000, [&](const playertest::TWindowShot& s) { return !CloseBar(s, bar); }, nullptr,
        "the command list closed");
}

// Tools > Command list: how many step rows it shows, and how well the
// newest reads as the caption; closed again.
std::pair<size_t, double> CommandList(const std::string& caption, const char* name) {
    playertest::TWindowShot shot;
    Box bar;
    if (!OpenCommandList(shot, bar, name)) return {0, 0};
    const std::vector<std::pair<int, int>> steps = StepRows(shot, bar);
    const double reading = steps.empty()
                               ? 0
                               : Reading(ShownInk(shot, steps.front(), bar.first.first, bar.second.first),
                                         RenderedGlyphs(caption));
    CloseCommandList();
    return {steps.size(), reading};
}

// Tools > Command list as it shows: its rows, undone ones (in grey) too,
// and its undo and redo buttons above Close; closed again. Empty when it
// did not show.
std::vector<uint8_t> CommandListArea(const char* name) {
    playertest::TWindowShot shot;
    Box bar;
    if (!OpenCommandList(shot, bar, name)) return {};
    const std::vector<uint8_t> area =
        Area(shot, bar.first.first, std::max(40, bar.first.second - 420), bar.second.first, bar.first.second);
    CloseCommandList();
    return area;
}

// Ctrl+A and the text into the focused field, then Return.
void TypeEntry(const std::string& text) {
    playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_a, kControlMask);
    playertest::TypeTextInWindowTitled(kTitle, text);
    playertest::PressKeyInWindowTitled(kTitle, XK_Return);
    InputTaken();
}

bool IsButtonYellow(uint32_t pixel) {
    const int r = int(pixel >> 16), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return r > 200 && g > 180 && b < 160;
}

bool TakeShown(const playertest::TWindowShot& shot) {
    for (int y = kTakeTop; y < kTakeBottom; ++y)
        for (int x = kTakeLeft; x < kTakeRight; ++x)
            if (IsButtonYellow(shot.At(x, y))) return true;
    return false;
}

std::vector<uint8_t> TakeArea(const playertest::TWindowShot& shot) {
    return Area(shot, kTakeLeft, kTakeTop, kTakeRight, kTakeBottom);
}

std::vector<uint8_t> FieldArea(const playertest::TWindowShot& shot) {
    return Area(shot, kFieldLeft, kFieldTop, kFieldRight, kFieldBottom);
}

// The Interfaces page's Inventory with its Take button shown in the
// graphics tool; false when the button did not show.
bool ShowTakeButton(playertest::TWindowShot& shot) {
    ClickAt(shot, kInterfacesButtonX, kTopButtonY);
    CaptureUntil(10000, [](const playertest::TWindowShot& s) {
        return !TextRows(s, 0, 170, kInventoryY - 10, kInventoryY + 10).empty();
    });
    ClickAt(shot, kInventoryX, kInventoryY);
    CaptureUntil(10000, [](const playertest::TWindowShot& s) {
        return !TextRows(s, 185, 470, kTakeRowY - 10, kTakeRowY + 10).empty();
    });
    ClickAt(shot, kTakeRowX, kTakeRowY);
    return CaptureUntil(10000, TakeShown, &shot, "the Take button on the canvas");
}

// Saves and waits for the save; the text it wrote.
std::string SavedNow(const std::string& project) {
    playertest::TWindowShot shot;
    Capture(shot);
    return SaveAndRead(shot, project);
}

TEST(EditorUndoStepsDemo, APositionTypedIsOneNamedStepAndAReopenedProjectListsOnlyItsOwn) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 240000;
    bool done = false, moved = false, undoneInPlace = false, asked = false, kept = false, reopened = false;
    std::pair<size_t, double> takeList{0, 0}, fadeList{0, 0};
    std::string saved;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        if (!WaitForGamePage(shot)) return true;
        if (!ShowTakeButton(shot)) return true;
        CaptureSteady(shot);
        const std::vector<uint8_t> takeBefore = TakeArea(shot);
        ClickAt(shot, kPositionX, kPositionY);
        playertest::TWindowShot focused;
        CaptureSteady(focused);
        const std::vector<uint8_t> fieldBefore = FieldArea(focused);
        demotest::SaveShot(focused, "undo-steps-take");

        TypeEntry("12");
        moved = CaptureUntil(
            10000, [&](const playertest::TWindowShot& s) { return !Alike(TakeArea(s), takeBefore); }, &shot,
            "the Take button moved");
        demotest::SaveShot(shot, "undo-steps-moved");
        // Ctrl+Z with the field still focused: the typed 12 gives way to the
        // 8 the data holds again, and the button stands where it stood.
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
        InputTaken();
        undoneInPlace = CaptureUntil(
            10000,
            [&](const playertest::TWindowShot& s) {
                return Alike(FieldArea(s), fieldBefore) && Alike(TakeArea(s), takeBefore);
            },
            &shot, "8 in the field and the button in its place");
        demotest::SaveShot(shot, "undo-steps-undone");
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_y, kControlMask);
        InputTaken();
        takeList = CommandList("Set Position of Button \"Take\"", "undo-steps-take-list");

        // The project holds the redone move: its own recent entry on the
        // Home page asks first, and Escape keeps the change.
        ClickAt(shot, kHomeX, kTopButtonY);
        playertest::TWindowShot homePage;
        CaptureUntil(
            10000,
            [](const playertest::TWindowShot& s) {
                return !TextRows(s, kRecentX - 60, kRecentX + 200, kRecentY - 10, kRecentY + 10).empty();
            },
            &homePage, "the Home page's recent project");
        CaptureSteady(homePage);
        ClickAt(homePage, kRecentX, kRecentY);
        Box question;
        asked = CaptureUntil(
            10000,
            [&](const playertest::TWindowShot& s) { return DialogOver(homePage, s, question, 300, 50); },
            &shot, "the question before the reload");
        demotest::SaveShot(shot, "undo-steps-asked");
        kept = CloseDialog(homePage, shot);
        saved = SavedNow(project);
        kept = kept && saved.find("<position x=\"12\" y=\"8\"/>") != std::string::npos;

        // Saved, the entry reloads at once; the list holds only the step
        // typed after it.
        ClickAt(shot, kHomeX, kTopButtonY);
        CaptureUntil(
            10000,
            [](const playertest::TWindowShot& s) {
                return !TextRows(s, kRecentX - 60, kRecentX + 200, kRecentY - 10, kRecentY + 10).empty();
            },
            &homePage);
        ClickAt(homePage, kRecentX, kRecentY);
        reopened = WaitForGamePage(shot);
        CaptureSteady(shot);
        ClickAt(shot, kFadeInX, kFadeInY);
        TypeEntry("700");
        fadeList = CommandList("Set Fade-in delay of Game", "undo-steps-fade-list");
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_TRUE(moved) << "the typed 12 moves the Take button";
    EXPECT_TRUE(undoneInPlace) << "one Ctrl+Z shows 8 in the focused field and the button back";
    EXPECT_EQ(takeList.first, 1u) << "one row for the typed position";
    EXPECT_GE(takeList.second, 0.8) << "the row reads Set Position of Button \"Take\"";
    EXPECT_TRUE(asked) << "the recent entry asks before it drops the unsaved move";
    EXPECT_TRUE(kept) << "Escape keeps the move, which the save writes";
    EXPECT_TRUE(reopened) << "the saved project reopened";
    EXPECT_EQ(fadeList.first, 1u) << "the reopened project lists only its own step";
    EXPECT_GE(fadeList.second, 0.8) << "the row reads Set Fade-in delay of Game";
}

// The skin's arrow grey, as the picture stretched to the field draws it.
bool IsArrowGrey(uint32_t pixel) {
    const int r = int(pixel >> 16), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return r > 150 && g > 150 && b > 150 && std::max({r, g, b}) - std::min({r, g, b}) < 16;
}

// The arrow grey's pixels of a band of the Pan field's rows.
int ArrowPixels(const playertest::TWindowShot& shot, int left, int right, int top, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += IsArrowGrey(shot.At(x, y)) ? 1 : 0;
    return count;
}

// Pan as "Garden click" stores it, in its settings' text; -1000 when it
// stores none.
double StoredPan(const std::string& project) {
    const size_t at = project.find("name=\"Garden click\"");
    const size_t pan = project.find("'pan':", at);
    if (at == std::string::npos || pan == std::string::npos || pan > project.find('>', at)) return -1000;
    return std::strtod(project.c_str() + pan + 6, nullptr);
}

// A number field steps only where it shows its arrows: Pan shows them over
// its right 30 pixels, up over the upper half, down over the lower; a click
// left of them, Ctrl+A and 20 is one step, "Set Pan", that stores 0.2, and
// one Ctrl+Z gives the saved bytes back; a drag up 10 pixels on the arrows
// is one step that stores 0.1, undone as one.
TEST(EditorUndoStepsDemo, APanTypedBesideItsArrowsIsOneStepAndSoIsADragOnThem) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 240000;
    bool done = false, shown = false;
    int upper = 0, lower = 0, beside = 0;
    std::pair<size_t, double> typedList{0, 0}, draggedList{0, 0};
    std::string baseline, typed, typedUndone, dragged, draggedUndone;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        if (!WaitForGamePage(shot)) return true;
        baseline = SaveBaseline(project);
        ClickAt(shot, kAudioButtonX, kTopButtonY);
        CaptureUntil(10000, [](const playertest::TWindowShot& s) {
            return !TextRows(s, 30, 270, kClickRowY - 10, kClickRowY + 10).empty();
        });
        ClickAt(shot, kClickRowX, kClickRowY);
        const int middle = (kPanTop + kPanBottom) / 2;
        shown = CaptureUntil(
            10000,
            [&](const playertest::TWindowShot& s) {
                return ArrowPixels(s, kPanArrowsLeft, kPanRight, kPanTop, middle) > 3 &&
                       ArrowPixels(s, kPanArrowsLeft, kPanRight, middle + 1, kPanBottom) > 3;
            },
            &shot, "the Pan field's arrows");
        CaptureSteady(shot);
        demotest::SaveShot(shot, "undo-steps-pan");
        upper = ArrowPixels(shot, kPanArrowsLeft, kPanRight, kPanTop, middle);
        lower = ArrowPixels(shot, kPanArrowsLeft, kPanRight, middle + 1, kPanBottom);
        beside = ArrowPixels(shot, kPanArrowsLeft - 10, kPanArrowsLeft, kPanTop, kPanBottom);
        if (!shown) return true;

        ClickAt(shot, (kPanLeft + kPanArrowsLeft) / 2, middle);
        TypeEntry("20");
        typedList = CommandList("Set Pan of AudioBus \"Garden click\"", "undo-steps-pan-list");
        typed = SavedNow(project);
        ClickAt(shot, 1000, 20);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
        InputTaken();
        typedUndone = SavedNow(project);

        // Up 10 pixels on the arrows, from their lower half.
        const int arrowX = kPanRight - 12;
        playertest::DragInWindowTitled(kTitle, arrowX, middle + 6, arrowX, middle - 4);
        InputTaken();
        draggedList = CommandList("Set Pan of AudioBus \"Garden click\"", "undo-steps-pan-drag-list");
        dragged = SavedNow(project);
        ClickAt(shot, 1000, 20);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
        InputTaken();
        draggedUndone = SavedNow(project);
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    ASSERT_TRUE(shown) << "the Pan field shows its arrows";
    EXPECT_GT(upper, 3) << "the up arrow over the upper half";
    EXPECT_GT(lower, 3) << "the down arrow over the lower half";
    EXPECT_EQ(beside, 0) << "none left of the arrows";
    EXPECT_EQ(typedList.first, 1u) << "one row for the typed Pan";
    EXPECT_GE(typedList.second, 0.8) << "the row reads Set Pan of AudioBus \"Garden click\"";
    EXPECT_NEAR(StoredPan(typed), 0.2, 1e-6) << "the typed 20";
    EXPECT_TRUE(typedUndone == baseline) << "one Ctrl+Z gives the saved bytes";
    EXPECT_EQ(draggedList.first, 1u) << "the drag is one row, the undone entry gone";
    EXPECT_GE(draggedList.second, 0.8) << "the row reads Set Pan of AudioBus \"Garden click\"";
    EXPECT_NEAR(StoredPan(dragged), 0.1, 1e-6) << "up 10 pixels adds 10";
    EXPECT_TRUE(draggedUndone == baseline) << "one Ctrl+Z takes the whole drag back";
}

TEST(EditorUndoStepsDemo, TheBuildDialogsCloseWritesNothingAndAnUndoneObjectLeavesNoRow) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    bool done = false, dialog = false, unmodifiedBefore = false, closedClean = false, created = false,
         noRow = false;
    std::string baseline, afterClose, afterUndo;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        if (!WaitForGamePage(shot)) return true;
        baseline = SaveBaseline(project);
        CaptureSteady(shot);
        const std::vector<uint8_t> savedTitle = TitleArea(shot);

        Box box;
        playertest::TWindowShot page;
        dialog = OpenFromTools(5, page, shot, box, "undo-steps-build");
        if (!dialog) return true;
        unmodifiedBefore = Alike(TitleArea(shot), savedTitle);
        // Closed: the page shows again, its title as saved, also once the
        // close is delivered.
        closedClean = CloseDialog(page, shot);
        InputTaken();
        CaptureSteady(shot);
        demotest::SaveShot(shot, "undo-steps-build-closed");
        closedClean = closedClean && Alike(TitleArea(shot), savedTitle);
        afterClose = SavedNow(project);

        ClickAt(shot, kScenesButtonX, kTopButtonY);
        CaptureUntil(10000, [](const playertest::TWindowShot& s) {
            return !TextRows(s, 0, 170, kSavesY - 10, kSavesY + 10).empty();
        });
        ClickAt(shot, kSavesX, kSavesY);
        CaptureSteady(shot);
        const std::vector<uint8_t> emptyList =
            Area(shot, kObjectsLeft, kObjectsTop, kObjectsRight, kObjectsBottom);
        ClickAt(shot, kAddObjectX, kAddObjectY);
        created = CaptureUntil(
            10000,
            [](const playertest::TWindowShot& s) {
                return !TextRows(s, kObjectsLeft, kObjectsRight, kObjectsTop, kObjectsBottom).empty();
            },
            &shot, "the new object's row");
        demotest::SaveShot(shot, "undo-steps-created");
        // Ctrl+Z while its name is still being edited.
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
        InputTaken();
        noRow = CaptureUntil(
            10000,
            [&](const playertest::TWindowShot& s) {
                return TextRows(s, kObjectsLeft, kObjectsRight, kObjectsTop, kObjectsBottom).empty() &&
                       Alike(Area(s, kObjectsLeft, kObjectsTop, kObjectsRight, kObjectsBottom), emptyList);
            },
            &shot, "the list without the undone row");
        demotest::SaveShot(shot, "undo-steps-undone-object");
        // Leaving the list renames nothing.
        ClickAt(shot, 1000, 20);
        afterUndo = SavedNow(project);
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_TRUE(dialog) << "Tools > Build game...";
    EXPECT_TRUE(unmodifiedBefore) << "the saved project opens the dialog without \"*\"";
    EXPECT_TRUE(closedClean) << "Close leaves no \"*\"";
    EXPECT_TRUE(afterClose == baseline) << "and the saved file as it was";
    EXPECT_TRUE(created) << "the new object's row";
    EXPECT_TRUE(noRow) << "no stale row after Ctrl+Z";
    EXPECT_TRUE(afterUndo == baseline) << "nothing renamed, nothing left";
}

// The Take button's Position X, focused, on the Interfaces page.
bool FocusTakePosition(playertest::TWindowShot& shot) {
    if (!ShowTakeButton(shot)) return false;
    ClickAt(shot, kPositionX, kPositionY);
    return CaptureSteady(shot);
}

// A refused number and a cancelled add-frame dialog leave the undo list as
// it was (empty on the opened project); 12 typed and Return, then Ctrl+Z,
// give the saved bytes back.
TEST(EditorUndoStepsDemo, ARefusedNumberOrACancelledFrameLeaveNoStepAndAnUndoneNumberTheSavedBytes) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 240000;
    bool done = false, dialogShown = false, dialogClosed = false, refusedShown = false;
    std::vector<uint8_t> listAtStart, listAfterDialog, listAfterRefused;
    std::string baseline, undone;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        if (!WaitForGamePage(shot)) return true;
        baseline = SaveBaseline(project);
        listAtStart = CommandListArea("undo-steps-none");

        // The add-frame dialog of Butterfly flying, cancelled.
        Capture(shot);
        ClickAt(shot, kScenesButtonX, kTopButtonY);
        ClickAt(shot, kGardenRowX, kGardenRowY);
        ClickAt(shot, kButterflyRowX, kButterflyRowY);
        ClickAt(shot, kAnimationsTabX, kTabsY);
        ClickAt(shot, kAnimationRowX, kAnimationRowY);
        // The scene's kite flies on the canvas: the page never stands still.
        playertest::TWindowShot page;
        Capture(page);
        demotest::SaveShot(page, "undo-steps-animation");
        ClickAt(page, kAddFrameX, kAddFrameY);
        Box box;
        dialogShown = CaptureUntil(
            15000, [&](const playertest::TWindowShot& s) { return DialogOver(page, s, box); }, &shot,
            "the add-frame dialog");
        demotest::SaveShot(shot, "undo-steps-add-frame");
        if (dialogShown) playertest::PressKeyInWindowTitled(kTitle, XK_Escape);
        dialogClosed = dialogShown &&
                       CaptureUntil(
                           10000, [&](const playertest::TWindowShot& s) { return !DialogOver(page, s, box); },
                           &shot, "the page without the dialog");
        listAfterDialog = CommandListArea("undo-steps-after-dialog");

        // A number the field refuses: the 1 it wrote on the way is taken
        // back with the entry.
        if (!FocusTakePosition(shot)) return true;
        const std::vector<uint8_t> fieldBefore = FieldArea(shot);
        TypeEntry("1x");
        refusedShown = CaptureUntil(
            10000, [&](const playertest::TWindowShot& s) { return Alike(FieldArea(s), fieldBefore); }, &shot,
            "the field's 8 again");
        listAfterRefused = CommandListArea("undo-steps-after-refused");

        // 12 and Return, then Ctrl+Z with the field still focused.
        if (!FocusTakePosition(shot)) return true;
        TypeEntry("12");
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
        InputTaken();
        undone = SavedNow(project);
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_FALSE(listAtStart.empty()) << "Tools > Command list";
    EXPECT_TRUE(dialogShown) << "the add-frame button opens its dialog";
    EXPECT_TRUE(dialogClosed) << "Escape closes it";
    EXPECT_TRUE(Alike(listAfterDialog, listAtStart))
        << "the cancelled dialog leaves no row, not even one to redo";
    EXPECT_TRUE(refusedShown) << "the refused entry shows the field's value";
    EXPECT_TRUE(Alike(listAfterRefused, listAtStart)) << "the refused number leaves no row";
    EXPECT_TRUE(undone == baseline) << "12, Return and Ctrl+Z give the saved bytes";
}

} // namespace
