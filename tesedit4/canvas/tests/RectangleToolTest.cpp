/*
 * Checks how TRectangleTool creates, moves, resizes and deletes rectangles, both in a field that
 * holds a list and in one that holds a single rectangle. Most tests bind a field with Edit, send
 * pointer or key events and compare the command text; a finished drag sends one command, and an
 * interrupted one sends none. Sizes count both end pixels, so a rectangle at x=40 with width 160
 * ends at 199. Two tests check the handle and hit-zone functions directly, without going through
 * commands.
 */
#include "CanvasToolsFixture.h"

#include "canvas/RectangleHandles.h"
#include "canvas/TRectangleTool.h"
#include "datalayer/EditorOptions.h"

namespace {

class RectangleTool : public CanvasToolsTest {
protected:
    ToolUnderTest<TRectangleTool> tool{&box};

    // Bound on its own, as a page binds it, and past its activating press.
    void Edit(const TTesObjRef& target, int32_t field) {
        tool.Configure(0, field, wxString(), {});
        tool.SetObject(target, -1);
        tool.SetActive(true);
        // Clears the mark of an activating press, which would otherwise swallow the first drag or
        // click of a test.
        tool.SetStateChanged(false);
    }
    void EditSaves() { Edit(Saves(), xn::SceneSavegameAreas); }
    static std::string Areas(const char* rest) {
        return std::string("setValue(VSceneSavegameAreas,{x=40,y=40,width=160,height=90},'(4,1)'") + rest;
    }
};

TEST_F(RectangleTool, AClickMakesTwelveByTwelveInAnEmptyListElseTheFirstOnesSize) {
    // The Garden's list is empty, so there is no first rectangle to take a size from and the click
    // falls back to 12 by 12.
    Edit(Garden(), xn::SceneSavegameAreas);
    Click(tool, {50, 60});
    EXPECT_EQ(CommandsFrom(0), std::vector<std::string>{
                                   "setValue(VSceneSavegameAreas,{{x=50,y=60,width=12,height=12}},'(4,0)')"});
    EditSaves();
    // The list of the other scene starts with a 160 by 90 rectangle, so the new one gets that
    // size, with its top left corner at the click, and goes to the end.
    Click(tool, {5, 300});
    EXPECT_EQ(NewestCommand(), "setValue(VSceneSavegameAreas,{{x=40,y=40,width=160,height=90},"
                               "{x=240,y=40,width=160,height=90},{x=40,y=180,width=160,height=90},"
                               "{x=240,y=180,width=160,height=90},{x=5,y=300,width=160,height=90}},'(4,1)')");
}

TEST_F(RectangleTool, ThePressThatActivatedTheToolDrawsNothingNew) {
    EditSaves();
    tool.SetStateChanged(true);
    Drag(tool, {5, 300}, {30, 320});
    EXPECT_EQ(Queued(), 0u);
    // The ignored drag has used up the mark, so the next press may draw.
    EXPECT_FALSE(tool.StateChanged());
}

TEST_F(RectangleTool, NewAndDraggedRectanglesAreStoredWithPositiveSizes) {
    // Drawn from (100,300) to (130,310), both ends count: 31 by 11. Drawn to (80,290), the pressed
    // pixel does not: x runs from 81 to 99, which is 19.
    const struct {
        const char* what;
        wxPoint from;
        wxPoint to;
        const char* command;
    } cases[] = {
        {"new, drawn up and left", {100, 300}, {80, 290}, ",{x=81,y=291,width=19,height=9}},'(4,1)')"},
        {"new, drawn down and right", {100, 300}, {130, 310}, ",{x=100,y=300,width=31,height=11}},'(4,1)')"},
    };
    for (const auto& c : cases) {
        EditSaves();
        Drag(tool, c.from, c.to);
        const std::string command = NewestCommand();
        // Compares the end of the command, where the new rectangle stands; the four stored ones
        // before it are the same in both rows.
        EXPECT_EQ(command.substr(command.size() - std::string(c.command).size()), c.command) << c.what;
        // Removes the new rectangle so that the next row starts from the same four.
        ASSERT_TRUE(Undo());
    }
    // The right edge dragged 200 units left, past the left one.
    EditSaves();
    // The right edge is at 40 + 160 - 1 = 199. Moving it 200 left makes the width -40, which is
    // stored as x=0 and width 40.
    Drag(tool, {199, 85}, {-1, 85});
    EXPECT_EQ(NewestCommand(),
              "setValue(VSceneSavegameAreas,{x=0,y=40,width=40,height=90},'(4,1)',{flags=1,index=0})");
    DispatchLinkEvents();
    EXPECT_EQ(tool.Rects()[0], TRect(0, 40, 40, 90));
}

TEST_F(RectangleTool, DraggingTheBodyMovesItByOneCommandThatUndoesToTheSameBytes) {
    const std::string original = Saved("before.ked");
    EditSaves();
    // The press hits the middle of the body, away from the handles, so the drag shifts x from 40
    // to 70 and leaves the size alone. One element of the list is written, by index.
    Drag(tool, {120, 85}, {150, 85});
    EXPECT_EQ(CommandsFrom(0),
              std::vector<std::string>{
                  "setValue(VSceneSavegameAreas,{x=70,y=40,width=160,height=90},'(4,1)',{flags=1,index=0})"});
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Saved("after.ked"), original);
    EXPECT_EQ(tool.Rects()[0], TRect(40, 40, 160, 90));
    // A press and release without a move sends nothing.
    Click(tool, {120, 85});
    EXPECT_EQ(Queued(), 1u);
}

TEST_F(RectangleTool, ArrowsSendTheSingleElementFormAndCtrlResizes) {
    EditSaves();
    Click(tool, {260, 200}); // selects the fourth
    // The rows build on each other with no dispatch between them, so the tool must keep its own
    // rectangle current. With Ctrl the left and top edges stay and the size changes: Right widens
    // by one, Up shortens by one.
    const struct {
        int32_t key;
        bool ctrl;
        const char* value;
    } cases[] = {
        {kKeyLeft, false, "{x=239,y=180,width=160,height=90}"},
        {kKeyDown, false, "{x=239,y=181,width=160,height=90}"},
        {kKeyRight, true, "{x=239,y=181,width=161,height=90}"},
        {kKeyUp, true, "{x=239,y=181,width=161,height=89}"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Send(tool, Key(c.key, c.ctrl)));
        EXPECT_EQ(NewestCommand(),
                  std::string("setValue(VSceneSavegameAreas,") + c.value + ",'(4,1)',{flags=1,index=3})");
    }
    EXPECT_EQ(Queued(), 4u);
}

TEST_F(RectangleTool, DeleteRemovesTheSelectedOneAndSelectsTheNewLast) {
    EditSaves();
    Click(tool, {260, 200});
    Send(tool, Key(kKeyDelete));
    EXPECT_EQ(NewestCommand(), "setValue(VSceneSavegameAreas,{{x=40,y=40,width=160,height=90},"
                               "{x=240,y=40,width=160,height=90},{x=40,y=180,width=160,height=90}},'(4,1)')");
    EXPECT_EQ(tool.SelectedIndex(), 2);
    // With Ctrl held, Delete does nothing, so the count stays at one.
    Send(tool, Key(kKeyDelete, true));
    EXPECT_EQ(Queued(), 1u);
    // Three rectangles are left. Each Delete selects the new last one, so the key can be repeated,
    // and the one that empties the list sends clearValue instead of an empty list.
    for (int i = 0; i < 3; ++i)
        Send(tool, Key(kKeyDelete));
    EXPECT_EQ(NewestCommand(), "clearValue(VSceneSavegameAreas,'(4,1)')");
    EXPECT_EQ(tool.SelectedIndex(), -1);
}

TEST_F(RectangleTool, ARectangleFieldIsReplacedByANewOneAndClearedByDelete) {
    const TTesObjRef robin = Object(eCharacters, 0);
    Edit(robin, xn::CharacterDialogArea);
    ASSERT_EQ(tool.Rects().size(), 1u);
    // The field holds one rectangle, so the drawn one takes the place of the old one and the
    // command has no list braces.
    Drag(tool, {500, 10}, {510, 30});
    EXPECT_EQ(NewestCommand(), "setValue(VCharacterDialogArea,{x=500,y=10,width=11,height=21},'(0,0)')");
    DispatchLinkEvents();
    // The new rectangle is still selected after the dispatch, so Delete needs no click first.
    Send(tool, Key(kKeyDelete));
    EXPECT_EQ(NewestCommand(), "clearValue(VCharacterDialogArea,'(0,0)')");
}

// A drag cut off before its release, a new rectangle's too, is dropped:
// the stored rectangles show, and the release writes nothing.
TEST_F(RectangleTool, AResetDuringADragDropsItAndShowsTheStoredRectangles) {
    // (120,85) lies in the first rectangle and starts a move; (500,400) lies outside all four and
    // starts a new one.
    const struct {
        const char* how;
        wxPoint press;
        bool reset;
    } cases[] = {{"moved, reset", {120, 85}, true},
                 {"new, reset", {500, 400}, true},
                 {"moved, rebuilt", {120, 85}, false},
                 {"new, rebuilt", {500, 400}, false}};
    for (const auto& c : cases) {
        EditSaves();
        const std::vector<TRect> stored = tool.Rects();
        Send(tool, Pointer(kEventLeftDown, c.press.x, c.press.y, true));
        Send(tool, Pointer(kEventMove, c.press.x + 180, c.press.y + 215, true));
        ASSERT_TRUE(tool.Dragging()) << c.how;
        // The drag must show a change before it is cut off, or the comparison with the stored
        // rectangles would prove nothing.
        ASSERT_NE(tool.Rects(), stored) << c.how;
        if (c.reset)
            tool.Reset();
        else
            tool.Refresh();
        EXPECT_FALSE(tool.Dragging()) << c.how;
        EXPECT_EQ(tool.Rects(), stored) << c.how;
        // Active again, so that the release is not ignored merely because the tool was off.
        tool.SetActive(true);
        Send(tool, Pointer(kEventLeftUp, c.press.x + 180, c.press.y + 215));
        EXPECT_EQ(Queued(), 0u) << c.how;
    }
}

TEST_F(RectangleTool, ARightPressClearsTheSelectionFirst) {
    EditSaves();
    Click(tool, {120, 85});
    Send(tool, Pointer(kEventRightDown, 0, 0));
    EXPECT_EQ(tool.SelectedIndex(), -1);
    EXPECT_TRUE(tool.IsActive()); // no owner tool
    // With nothing selected the arrow has no rectangle to move and sends nothing.
    Send(tool, Key(kKeyLeft));
    EXPECT_EQ(Queued(), 0u);
    tool.SetActive(false);
    // An inactive tool reports the press as not handled, although it lies on a rectangle.
    EXPECT_FALSE(Send(tool, Pointer(kEventLeftDown, 120, 85, true)));
}

TEST_F(RectangleTool, HandlesGrowWithTheWidthAndMiddlesAppearAboveSixteen) {
    // The offset is one less than the size in each row but never below 0, and the size does not
    // grow past 5.
    const struct {
        int32_t width;
        int32_t size;
        int32_t offset;
    } sizes[] = {{3, 1, 0}, {4, 1, 0}, {8, 3, 2}, {11, 4, 3}, {12, 5, 4}, {200, 5, 4}};
    for (const auto& s : sizes) {
        const HandleSize handle = HandleSizeFor(s.width);
        EXPECT_EQ(handle.size, s.size) << s.width;
        EXPECT_EQ(handle.offset, s.offset) << s.width;
    }
    // Sixteen is not enough for middle handles: each side longer than that adds two to the four
    // corners, so 16 by 17 has six and 17 by 17 has eight.
    const struct {
        TRect rect;
        size_t handles;
    } counts[] = {{{0, 0, 16, 16}, 4}, {{0, 0, 16, 17}, 6}, {{0, 0, 17, 16}, 6}, {{0, 0, 17, 17}, 8}};
    for (const auto& c : counts)
        EXPECT_EQ(HandleRects(c.rect).size(), c.handles) << c.rect.width << "x" << c.rect.height;
    const std::vector<TRect> handles = HandleRects(TRect(10, 20, 40, 30));
    EXPECT_EQ(handles[2], TRect(45, 45, 5, 5)); // bottom-right: right 49 - 4, bottom 49 - 4
    EXPECT_EQ(handles[4], TRect(28, 20, 5, 5)); // top middle: 10 + 20 - 2
}

TEST_F(RectangleTool, ZonesNameTheGrabbedPart) {
    const TRect r(0, 0, 40, 30);
    // In x, 1 is the left edge and 2 the right; in y, 1 is the top and 2 the bottom; 0 is neither.
    // (10,2) is near the top edge but falls between the corner handle and the middle one, so it
    // counts as the body.
    const struct {
        wxPoint at;
        HitZone zone;
    } cases[] = {{{1, 1}, {1, 1}},   {{39, 1}, {2, 1}},  {{1, 29}, {1, 2}}, {{39, 29}, {2, 2}},
                 {{20, 1}, {0, 1}},  {{20, 28}, {0, 2}}, {{1, 15}, {1, 0}}, {{38, 14}, {2, 0}},
                 {{20, 15}, {0, 0}}, {{10, 2}, {0, 0}}};
    for (const auto& c : cases) {
        const HitZone zone = HitZoneAt(r, c.at);
        EXPECT_EQ(zone.x, c.zone.x) << c.at.x << "," << c.at.y;
        EXPECT_EQ(zone.y, c.zone.y) << c.at.x << "," << c.at.y;
    }
    // A grabbed corner resizes from it.
    EditSaves();
    // The corner moves by 10 and 5 and the opposite one stays, so the width and height shrink by
    // the same amounts, to 150 and 85.
    Drag(tool, {41, 41}, {51, 46});
    EXPECT_EQ(NewestCommand(),
              "setValue(VSceneSavegameAreas,{x=50,y=45,width=150,height=85},'(4,1)',{flags=1,index=0})");
}

TEST_F(RectangleTool, TheActiveToolDrawsHandlesOnTheSelectedOne) {
    EditSaves();
    tool.SetActive(false);
    tool.Draw(&box);
    ASSERT_EQ(box.calls.size(), 4u);
    EXPECT_EQ(box.calls[0], "rect 40,40,160,90 808080/000000 1.0");
    box.calls.clear();
    tool.SetActive(true);
    // The press alone selects the rectangle; no release is sent before the drawing.
    Send(tool, Pointer(kEventLeftDown, 120, 85, true));
    tool.Draw(&box);
    // Four rectangles come first, then eight handles, since 160 and 90 are both above sixteen.
    ASSERT_EQ(box.calls.size(), 4u + 8u);
    EXPECT_EQ(box.calls[0], "rect 40,40,160,90 FFFFFF/000000 0.5");
    EXPECT_EQ(box.calls[4], "fill 40,40,5,5 FFFFFF 1.0");
}

TEST_F(RectangleTool, AnOutsideChangeReloadsAndTheSelectionStaysWhileValid) {
    EditSaves();
    Click(tool, {260, 200});
    ASSERT_TRUE(ExecuteCommandString(L"setValue(VSceneSavegameAreas,{{x=1,y=2,width=3,height=4}},'(4,1)')",
                                     nullptr, 0, L""));
    DispatchLinkEvents();
    ASSERT_EQ(tool.Rects().size(), 1u);
    // The selection was at 3 and the new list has one entry, so it is dropped, not moved to
    // another rectangle.
    EXPECT_EQ(tool.SelectedIndex(), -1);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(tool.Rects().size(), 4u);
}

TEST_F(RectangleTool, ARecordHoldsTheListedObjectsRectangles) {
    // Made by hand, so the test must give it back to the same tool at the end.
    TToolObjectData* record = tool.CreateObjectData(Saves(), xn::SceneSavegameAreas);
    // A hit returns the rectangle under the point, not the bounds of all four; a miss returns an
    // empty one.
    EXPECT_EQ(tool.MouseHitObject(record, {45, 45}), TRect(40, 40, 160, 90));
    EXPECT_TRUE(tool.MouseHitObject(record, {0, 0}).IsEmpty());
    tool.DrawObject(&box, record);
    EXPECT_EQ(box.calls.size(), 4u);
    tool.FreeObjectData(record);
}

} // namespace
