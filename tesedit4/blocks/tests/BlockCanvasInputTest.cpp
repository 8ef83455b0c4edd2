// The canvas's pointer and key handling fed with toolkit events: click
// against rubber band, Ctrl toggling, moving the selection as one step,
// panning, the context menu's entries and the defaults edited in place.

#include "BlockFixture.h"
#include "blocks/BlocksCanvas.h"
#include "commands/CommandGroup.h"
#include "commands/CopyPasteCommands.h"
#include "datalayer/EditorOptions.h"
#include "files/ProjectFiles.h"
#include "lua/TCommand.h"
#include "orlin/library/LibraryUnits.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/TextBox.h"

#include <memory>

namespace {

using blocktest::BlocksTest;

// Drives a BlocksCanvas with made-up events and checks the block records, the command queue and
// the stored objects that result. A test adds blocks through the base fixture, calls Open to write
// them out and load them into a new canvas, then uses Send, Click or MenuAt. Open has to come
// after the Add and Connect calls, because the canvas is filled from what was written. The palette
// opener is replaced by a recorder, so opened holds the point and pin of each request. Widget and
// canvas points agree until a test sets scroll or zoom.
class BlockCanvasInput : public BlocksTest {
protected:
    void SetUp() override {
        BlocksTest::SetUp();
        LoadScriptLibrary();
        // The hook lives outside the fixture and captures this, so TearDown has to clear it before
        // the fixture goes.
        BlockPaletteOpenerHook() = [this](BlocksCanvas&, BlockPoint at, int32_t pin) {
            opened.push_back({at, pin});
        };
        // This flag is shared between tests; left set, it would swallow the first click on empty
        // canvas.
        BlockPaletteDismissed() = false;
    }
    void TearDown() override {
        BlockPaletteOpenerHook() = nullptr;
        // The canvas goes before the base TearDown, since its records were loaded from that
        // fixture's objects.
        canvas.reset();
        BlocksTest::TearDown();
    }
    // Place i goes to the i-th added object, so there may be fewer places than objects but not
    // more.
    void Open(std::initializer_list<BlockPoint> places = {}) {
        size_t i = 0;
        for (BlockPoint place : places)
            objects[i++].SetPoint(xn::BlockPosition, wxPoint(place.x, place.y), kSetQuiet);
        WriteAll();
        canvas = std::make_unique<BlocksCanvas>();
        canvas->Open(container.Get());
    }
    BlocksEditor& Records() { return canvas->Records(); }
    BlockEditor& At(size_t index) { return *Records().blocks[index]; }
    void Send(int32_t type, int32_t x, int32_t y, bool ctrl = false, int32_t key = 0) {
        Event event(type, nullptr);
        event.x = x;
        event.y = y;
        event.ctrl = ctrl;
        event.key = key;
        canvas->HandleEvent(&event);
    }
    // With equal start and end this is a plain click, otherwise a drag. The leading move puts the
    // pointer on the start before the press, and the second one comes while the button is down.
    void Click(int32_t x, int32_t y, int32_t toX, int32_t toY, bool ctrl = false) {
        Send(kEventMove, x, y);
        Send(kEventLeftDown, x, y, ctrl);
        Send(kEventMove, toX, toY, ctrl);
        Send(kEventLeftUp, toX, toY, ctrl);
    }
    // Moves the pointer to the point before asking, as a user would, and collects the texts
    // without running an action.
    std::vector<std::string> MenuAt(int32_t x, int32_t y) {
        Send(kEventMove, x, y);
        std::vector<std::string> texts;
        for (const BlockMenuEntry& entry : canvas->MenuEntries({x, y})) texts.push_back(entry.text);
        return texts;
    }
    std::unique_ptr<BlocksCanvas> canvas;
    std::vector<std::pair<BlockPoint, int32_t>> opened;
};

TEST_F(BlockCanvasInput, AReleaseNearThePressIsAClickAndFurtherARubberBand) {
    Add(BlockKindBreak);
    Open({{400, 400}});
    // The horizontal distance decides here: 103 - 100 = 3 stays a click although the pointer went
    // 100 down. The palette point is the release, hence x 103.
    Click(100, 100, 103, 200);
    ASSERT_EQ(opened.size(), 1u) << "3 right and 100 down is still a click";
    EXPECT_EQ(opened[0].first.x, 103);
    EXPECT_EQ(opened[0].second, -1) << "no pin filter";
    const BlockPoint size = At(0).GetSize();
    // The press at (395, 395) misses the block at (400, 400), so a band starts. It ends on the
    // block's left edge, halfway down, which is enough to select it.
    Click(395, 395, 400, 400 + size.y / 2);
    EXPECT_EQ(opened.size(), 1u) << "5 right is a band";
    EXPECT_TRUE(At(0).selected) << "the band touches the block";
    // The click uses the flag up: it opens nothing and resets the flag, so the next click counts
    // again.
    BlockPaletteDismissed() = true;
    Click(100, 100, 100, 100);
    EXPECT_EQ(opened.size(), 1u) << "the click that closed the palette opens none";
    EXPECT_FALSE(BlockPaletteDismissed());
}

TEST_F(BlockCanvasInput, CtrlTogglesOneAndDraggingMovesTheSelectionInOneStep) {
    Add(BlockKindBreak);
    Add(BlockKindBreak);
    Add(BlockKindBreak);
    Open({{100, 100}, {400, 100}, {700, 100}});
    Click(110, 102, 110, 102);
    Click(410, 102, 410, 102, true);
    EXPECT_TRUE(At(0).selected);
    EXPECT_TRUE(At(1).selected);
    EXPECT_FALSE(At(2).selected);
    Click(410, 102, 410, 102, true);
    EXPECT_FALSE(At(1).selected) << "a second Ctrl+click takes it out again";
    // Puts block 1 back, so that blocks 0 and 1 are both selected when the drag starts.
    Click(410, 102, 410, 102, true);
    const int32_t before = CommandQueue()->CurrentIndex();
    // The press lands on a block that is already selected and keeps the selection. The drag is 50
    // right and 30 down, so block 0 goes from x 100 to 150 and block 1 from y 100 to 130.
    Click(110, 102, 160, 132);
    EXPECT_EQ(At(0).position.x, 150);
    EXPECT_EQ(At(1).position.y, 130);
    EXPECT_EQ(At(2).position.x, 700);
    EXPECT_EQ(CommandQueue()->CurrentIndex(), before + 2) << "one position command per moved block";
    // The two position commands form one group, so a single Undo steps back over both.
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(CommandQueue()->CurrentIndex(), before);
    DispatchLinkEvents();
    EXPECT_EQ(objects[1].GetPoint(xn::BlockPosition), wxPoint(400, 100));
}

TEST_F(BlockCanvasInput, MiddleDragAndCtrlDragOnEmptyCanvasPan) {
    Open();
    Records().scroll = {10, 10};
    Send(kEventMiddleDown, 200, 200);
    // The scroll moves against the pointer: 50 left gives 10 + 50 = 60, and 60 down gives 10 - 60
    // = -50. A negative scroll is allowed and is stored in the container too.
    Send(kEventMove, 150, 260);
    Send(kEventMiddleUp, 150, 260);
    EXPECT_EQ(Records().scroll.x, 60);
    EXPECT_EQ(Records().scroll.y, -50);
    EXPECT_EQ(container.GetPoint(xn::VBlockContainerPos), wxPoint(60, -50));
    Send(kEventLeftDown, 100, 100, true);
    // Ten to the left adds ten to the scroll x, 60 + 10 = 70.
    Send(kEventMove, 90, 100, true);
    Send(kEventLeftUp, 90, 100, true);
    EXPECT_EQ(Records().scroll.x, 70);
    EXPECT_TRUE(opened.empty()) << "panning opens no palette";
}

TEST_F(BlockCanvasInput, TheMenuOffersWhatThePointerIsOn) {
    Add(BlockKindGetVariable, "int", "count");
    Add(BlockKindLocalVariable, "int", "total");
    Add(BlockKindSwitch, "int", "", 2);
    Add(BlockKindSwitch, "int", "", 1);
    Add(BlockKindFunction, "FuncPtr<void>", "run", 2);
    Connect(0, 0, 1, 1);
    Open({{0, 0}, {400, 0}, {0, 400}, {400, 400}, {800, 400}});
    // An anchor is relative to its block. Block 0 stands at the origin, so here it is a canvas
    // point as well.
    const BlockPoint out = At(0).PinAnchor(kOutputPinBase);
    EXPECT_EQ(MenuAt(out.x, out.y), (std::vector<std::string>{"Disconnect", "Clear", "Delete", "Copy", "Paste"}));
    EXPECT_EQ(MenuAt(300, 300), (std::vector<std::string>{"Paste"}));
    // The points at x 70, 470 and 870 have the same offset (70, 2) in blocks 2, 3 and 4, so the
    // block's kind and input count make the difference.
    EXPECT_EQ(MenuAt(70, 402).back(), "Remove Last Input");
    EXPECT_EQ(MenuAt(470, 402).back(), "Paste") << "a switch of one input keeps it";
    EXPECT_EQ(MenuAt(870, 402).back(), "Paste") << "never a function";
    // Disconnect from the output takes the link out as one step.
    Send(kEventMove, out.x, out.y);
    const std::vector<BlockMenuEntry> entries = canvas->MenuEntries(out);
    // Entry 0 is Disconnect, by the order checked above.
    entries[0].action();
    EXPECT_TRUE(At(1).config.inConnections.empty());
    EXPECT_FALSE(CommandGroup::Open());
}

TEST_F(BlockCanvasInput, ABoolDefaultFlipsAndATextEditorCommitsOnReturnOnly) {
    Add(BlockKindLocalVariable, "bool", "flag");
    Add(BlockKindLocalVariable, "int", "count");
    Open({{200, 0}, {200, 300}});
    const BlockPoint flagPin = At(0).PinAnchor(1);
    // The point is 10 left of the block's edge at x 200, at the height of pin 1. No default is
    // stored yet, which counts as false, so the flip stores true.
    Click(190, flagPin.y, 190, flagPin.y);
    ASSERT_NE(At(0).config.FindDefault(1), nullptr);
    EXPECT_TRUE(At(0).config.FindDefault(1)->boolValue);
    EXPECT_TRUE(opened.empty()) << "the strip left of a block edits, it opens no palette";
    // Taken after the flip, so that the comparison below covers the text editor alone.
    const size_t queued = Queued();
    const BlockPoint countPin = At(1).PinAnchor(1);
    Records().zoom = 2.0f;
    // With zoom 2 and no scroll, a widget point is the canvas point doubled: x 380 is canvas 190,
    // again 10 left of the block.
    Click(380, (300 + countPin.y) * 2, 380, (300 + countPin.y) * 2);
    ASSERT_TRUE(canvas->InlineTextOpen());
    EXPECT_FLOAT_EQ(canvas->InlineText()->width, 70.0f) << "70 wide at any zoom";
    // The editor's right edge meets the block's left edge: 400 - 70 = 330. The block's x is
    // scaled, the width is not.
    EXPECT_FLOAT_EQ(canvas->InlineText()->x, 200 * 2.0f - 70);
    Send(kEventKeyDown, 0, 0, false, kKeyEscape);
    EXPECT_FALSE(canvas->InlineTextOpen());
    EXPECT_EQ(Queued(), queued) << "Escape writes nothing";
    Click(380, (300 + countPin.y) * 2, 380, (300 + countPin.y) * 2);
    ASSERT_TRUE(canvas->InlineTextOpen());
    canvas->InlineText()->SetText("42");
    // The open editor takes Enter on the press, unlike the canvas shortcuts, which wait for the
    // release.
    Send(kEventKeyDown, 0, 0, false, kKeyEnter);
    EXPECT_FALSE(canvas->InlineTextOpen());
    ASSERT_NE(At(1).config.FindDefault(1), nullptr);
    EXPECT_EQ(At(1).config.FindDefault(1)->intValue, 42);
    EXPECT_FALSE(CommandGroup::Open());
}

TEST_F(BlockCanvasInput, PasteFromTheMenuLandsAtTheRightClick) {
    InstallProjectFormatHooks();
    wxString clipboard;
    // The two functions write and read a local string, so they must be removed before the test
    // returns.
    SetClipboardText({[&](const wxString& text) {
                          clipboard = text;
                          return true;
                      },
                      [&](wxString& text) {
                          text = clipboard;
                          return true;
                      }});
    Add(BlockKindBreak);
    Open({{10, 10}});
    At(0).selected = true;
    Records().CopySelection();
    Send(kEventMove, 500, 400);
    // The entries keep the point they were made for. The move to (20, 20) must not shift the
    // paste, which still lands at (500, 400).
    const std::vector<BlockMenuEntry> entries = canvas->MenuEntries({500, 400});
    ASSERT_EQ(entries.size(), 1u);
    Send(kEventMove, 20, 20); // where the entry is clicked
    entries[0].action();
    ASSERT_EQ(Records().blocks.size(), 2u);
    // A paste selects what it made, so the new block is found without relying on the list order.
    const BlockEditor* pasted = Records().blocks[0]->selected ? Records().blocks[0] : Records().blocks[1];
    EXPECT_EQ(pasted->position.x, 500);
    EXPECT_EQ(pasted->position.y, 400);
    SetClipboardText({});
}

TEST_F(BlockCanvasInput, TextEditorsHaveTheirKindsWidth) {
    Add(BlockKindLocalVariable, "float", "rate");
    Add(BlockKindLocalVariable, "string", "label");
    Open({{200, 0}, {200, 300}});
    const std::pair<size_t, float> cases[] = {{0, 100.0f}, {1, 250.0f}};
    for (const auto& [index, width] : cases) {
        const BlockPoint pin = At(index).PinAnchor(1);
        const int32_t y = At(index).position.y + pin.y;
        Click(190, y, 190, y);
        ASSERT_TRUE(canvas->InlineTextOpen()) << index;
        EXPECT_FLOAT_EQ(canvas->InlineText()->width, width);
        // Closes the editor without a commit, so the next case starts with none open.
        Send(kEventKeyDown, 0, 0, false, kKeyEscape);
    }
    // Typed into the string's editor and committed by a click outside.
    const BlockPoint pin = At(1).PinAnchor(1);
    Click(190, 300 + pin.y, 190, 300 + pin.y);
    canvas->InlineText()->SetText("hello");
    // The release alone commits; no press is sent before it.
    Send(kEventLeftUp, 5, 590);
    EXPECT_FALSE(canvas->InlineTextOpen());
    ASSERT_NE(At(1).config.FindDefault(1), nullptr);
    EXPECT_EQ(At(1).config.FindDefault(1)->text, "hello");
}

TEST_F(BlockCanvasInput, ANameRowDraggedOutReadsThatName) {
    Add(BlockKindFunction, "FuncPtr<int,void>", "hit");
    // The names have to be set before Open, which writes the models out.
    models[0]->names = {"damage"};
    Open({{0, 0}});
    // Rows are 30 apart and the point is 10 into row 1, which shows name 0: y is 45 with a header
    // and 72 without.
    const int32_t y = At(0).HasHeader() ? 5 + 1 * 30 + 10 : 32 + 1 * 30 + 10;
    // The drop on empty canvas makes a get-variable block. Its name comes from the row and its
    // type from the first argument, int.
    Click(60, y, 600, 600);
    ASSERT_EQ(Records().blocks.size(), 2u);
    EXPECT_EQ(Records().blocks[1]->Kind(), BlockKindGetVariable);
    EXPECT_EQ(Records().blocks[1]->config.funcName, "damage");
    EXPECT_EQ(Records().blocks[1]->config.className, "int");
    EXPECT_TRUE(opened.empty());
}

TEST_F(BlockCanvasInput, APressBelowTheLastNameDragsNothing) {
    // Two arguments but one name: the row of the second argument has no entry in names, and the
    // press must not read past the end.
    Add(BlockKindFunction, "FuncPtr<Player,int,void>", "hit");
    models[0]->names = {"this"};
    Open({{0, 0}});
    const size_t before = Records().blocks.size();
    // Row 2 of the function (name 1) is past its one name.
    const int32_t y = At(0).HasHeader() ? 5 + 2 * 30 + 10 : 32 + 2 * 30 + 10;
    Click(60, y, 600, 600);
    EXPECT_EQ(Records().blocks.size(), before);
}

TEST_F(BlockCanvasInput, KeysActOnReleaseAndCtrlVPastesUnderTheWidgetPoint300) {
    InstallProjectFormatHooks();
    wxString clipboard;
    SetClipboardText({[&](const wxString& text) {
                          clipboard = text;
                          return true;
                      },
                      [&](wxString& text) {
                          text = clipboard;
                          return true;
                      }});
    const bool asked = EditorSettings().AskDelete;
    // The setting is shared, so it is saved and put back. Off, Delete goes ahead without a
    // question.
    EditorSettings().AskDelete = false;
    Add(BlockKindBreak);
    Open({{10, 10}});
    At(0).selected = true;
    // Letter codes follow each other, so kKeyA plus the distance from 'a' gives the key of C.
    Send(kEventKeyDown, 0, 0, true, kKeyA + ('c' - 'a'));
    EXPECT_TRUE(clipboard.IsEmpty()) << "a key press does nothing";
    Send(kEventKeyUp, 0, 0, true, kKeyA + ('c' - 'a'));
    EXPECT_FALSE(clipboard.IsEmpty());
    Records().scroll = {100, 50};
    Records().zoom = 2.0f;
    Send(kEventMove, 900, 900);
    // The paste point is widget (300, 300) taken through scroll and zoom: (400 / 2, 350 / 2),
    // which is (200, 175) in whole numbers. The pointer at 900 would have given x 500.
    Send(kEventKeyUp, 0, 0, true, kKeyA + ('v' - 'a'));
    ASSERT_EQ(Records().blocks.size(), 2u);
    const BlockEditor* pasted = Records().blocks[0]->selected ? Records().blocks[0] : Records().blocks[1];
    EXPECT_EQ(pasted->position.x, (100 + 300) / 2) << "whatever the pointer";
    EXPECT_EQ(pasted->position.y, (50 + 300) / 2);
    Send(kEventKeyDown, 0, 0, false, kKeyDelete);
    EXPECT_EQ(Records().blocks.size(), 2u) << "held, Delete does nothing yet";
    // The pasted block is the selected one, so it goes and the first block stays.
    Send(kEventKeyUp, 0, 0, false, kKeyDelete);
    EXPECT_EQ(Records().blocks.size(), 1u);
    EditorSettings().AskDelete = asked;
    SetClipboardText({});
}

} // namespace
