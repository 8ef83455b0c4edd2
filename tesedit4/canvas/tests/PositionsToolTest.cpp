/*
 * Checks how TPositionsTool moves an object's marker by drag, arrow key or direct call, mostly as
 * the sub tool of a TObjectsTool that receives the events. During a drag the position is written
 * straight to the object as a preview; the release then sends a single command, and a drag that is
 * cut off must restore the old position. Tests call DispatchLinkEvents before they read a record,
 * because records follow the object through link events. Two tests build the tool alone and manage
 * its records by hand.
 */
#include "CanvasToolsFixture.h"

#include "canvas/TObjectsTool.h"
#include "canvas/TPositionsTool.h"
#include "lua/CommandSystem.h"

#include <memory>

namespace {

class PositionsTool : public CanvasToolsTest {
protected:
    TObjectsTool objects{&box};

    void SetUp() override {
        CanvasToolsTest::SetUp();
        objects.Configure(xn::SceneObjects, xn::ObjectPosition, L"PositionsTool",
                          {TUtf8String::FromCStr("PositionField=VObjectPosition"),
                           TUtf8String::FromCStr("DirectionField=VObjectDirection")});
        objects.SetObject(Garden(), -1);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use
        // Positions() without a check.
        ASSERT_NE(Positions(), nullptr);
    }
    // Fetched anew on each call, since the objects tool owns its sub tool and can drop it and make
    // another.
    TPositionsTool* Positions() const { return dynamic_cast<TPositionsTool*>(objects.SubTool()); }
    TTesObjRef Butterfly() const { return Object(eObjects, 1); }
    // The butterfly (200, 120) becomes the edited object.
    void EditButterfly() {
        // Ends an edit left by an earlier round of a loop, so that SetObject starts with no active
        // object.
        if (objects.ActiveIndex() >= 0) objects.OnObjectDeselected(objects.Objects()[objects.ActiveIndex()]);
        objects.SetObject(Butterfly(), -1);
        ASSERT_EQ(objects.ActiveIndex(), 1);
        ASSERT_GE(Positions()->SelectedEntry(), 0);
        ASSERT_TRUE(Selected().object == Butterfly());
    }
    // Records are made in creation order, not in list order.
    const PositionEntry& Selected() const { return *Positions()->Entries()[Positions()->SelectedEntry()]; }
    // Looks a record up by its object, because records can be rebuilt and their order is not that
    // of the list. Returns null when the object has none.
    const PositionEntry* EntryOf(const TTesObjRef& listed) const {
        for (const PositionEntry* entry : Positions()->Entries())
            if (entry->object == listed) return entry;
        return nullptr;
    }
};

TEST_F(PositionsTool, APressUpToTenUnitsOffTheMarkerStartsADrag) {
    // The reach is measured on each axis separately: (-10,10) is about 14 units away and still
    // starts a drag, while (11,0) does not.
    const struct {
        int dx;
        int dy;
        bool drags;
    } cases[] = {{0, 0, true}, {10, 0, true}, {11, 0, false}, {-10, 10, true}, {0, -11, false}};
    for (const auto& c : cases) {
        EditButterfly();
        Send(objects, Pointer(kEventLeftDown, 200 + c.dx, 120 + c.dy, true));
        EXPECT_EQ(Positions()->Dragging(), c.drags) << c.dx << "," << c.dy;
        Send(objects, Pointer(kEventLeftUp, 200 + c.dx, 120 + c.dy));
        EXPECT_FALSE(Positions()->Dragging());
    }
    // No round moved the pointer between press and release, so nothing may have been sent, not
    // even where a drag had started.
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(PositionsTool, APressOnAMarkerActivatesItsObject) {
    // One press both makes the tree the active object and starts its drag; no second press is
    // needed.
    Send(objects, Pointer(kEventLeftDown, 96, 84, true));
    EXPECT_EQ(objects.ActiveIndex(), 2);
    EXPECT_TRUE(Positions()->IsActive());
    EXPECT_TRUE(Positions()->Dragging());
}

TEST_F(PositionsTool, PressAndReleaseSendNothingEvenAfterAnEarlierDrag) {
    EditButterfly();
    Send(objects, Pointer(kEventLeftDown, 200, 120, true));
    Send(objects, Pointer(kEventLeftUp, 200, 120));
    EXPECT_EQ(Queued(), 0u);
    Drag(objects, {200, 120}, {210, 125});
    EXPECT_EQ(Queued(), 1u);
    DispatchLinkEvents();
    // Pressed at the marker's new place. If the earlier drag's movement were still remembered,
    // this release would send a second command.
    Send(objects, Pointer(kEventLeftDown, 210, 125, true));
    Send(objects, Pointer(kEventLeftUp, 210, 125));
    EXPECT_EQ(Queued(), 1u);
    EXPECT_EQ(Butterfly().GetPoint(xn::ObjectPosition), wxPoint(210, 125));
}

TEST_F(PositionsTool, ADragIsOneCommandAndItsUndoGivesTheOriginalBytes) {
    const std::string original = Saved("before.ked");
    EditButterfly();
    // The press is 5 right of and 2 above the marker, and the drag keeps that distance: a pointer
    // at (215,118) puts the object at (210,120).
    Send(objects, Pointer(kEventLeftDown, 205, 118, true));
    Send(objects, Pointer(kEventMove, 215, 118, true));
    // The live preview shows in the object while the drag runs.
    EXPECT_EQ(Butterfly().GetPoint(xn::ObjectPosition), wxPoint(210, 120));
    Send(objects, Pointer(kEventMove, 235, 128, true));
    Send(objects, Pointer(kEventLeftUp, 235, 128));
    // Two moves give one command, with the final position only: 235 - 5 = 230 and 128 + 2 = 130.
    EXPECT_EQ(CommandsFrom(0), std::vector<std::string>{"setValue(VObjectPosition,{x=230,y=130},'(6,1)')"});
    EXPECT_EQ(Butterfly().GetPoint(xn::ObjectPosition), wxPoint(230, 130));
    DispatchLinkEvents();
    EXPECT_EQ(EntryOf(Butterfly())->position, wxPoint(230, 130));
    // The preview had already changed the object before the command ran, so the undo must return
    // to the position before the drag, not to the last previewed one.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Saved("after.ked"), original);
    EXPECT_EQ(EntryOf(Butterfly())->position, wxPoint(200, 120));
}

TEST_F(PositionsTool, EachArrowKeyIsOneCommandOneUnitAway) {
    EditButterfly();
    // Each row starts where the one before ended, and the four together lead back to (200,120).
    const struct {
        int32_t key;
        const char* command;
    } cases[] = {
        {kKeyLeft, "setValue(VObjectPosition,{x=199,y=120},'(6,1)')"},
        {kKeyUp, "setValue(VObjectPosition,{x=199,y=119},'(6,1)')"},
        {kKeyRight, "setValue(VObjectPosition,{x=200,y=119},'(6,1)')"},
        {kKeyDown, "setValue(VObjectPosition,{x=200,y=120},'(6,1)')"},
    };
    for (const auto& c : cases) {
        const size_t before = Queued();
        // The tool reports an arrow key as handled. The dispatch that follows brings the record up
        // to date before the next key.
        EXPECT_TRUE(Send(objects, Key(c.key)));
        DispatchLinkEvents();
        EXPECT_EQ(CommandsFrom(before), std::vector<std::string>{c.command});
    }
    Send(objects, Key(kKeyA));
    EXPECT_EQ(Queued(), 4u);
}

TEST_F(PositionsTool, TheNudgeAndDirectionCommandsNameTheSelectedObject) {
    TPositionsTool& tool = *Positions();
    // Without a selected record there is no object to name in a command, so the call must do
    // nothing.
    tool.MovePosition(3, -4);
    EXPECT_EQ(Queued(), 0u); // nothing selected yet
    EditButterfly();
    tool.MovePosition(3, -4);
    tool.CommitDirection(90);
    // The extra parentheses keep the comma between the two strings from splitting the macro's
    // arguments; braces alone would not.
    EXPECT_EQ(CommandsFrom(0), (std::vector<std::string>{"setValue(VObjectPosition,{x=203,y=116},'(6,1)')",
                                                         "setValue(VObjectDirection,90,'(6,1)')"}));
}

// Only what the tool's own write posted is its echo: after an own command
// that failed (it posts nothing), one that wrote what the field already
// held, or an own move already delivered, the next change made elsewhere
// still moves the marker.
TEST_F(PositionsTool, OnlyTheOwnCommandsChangesAreTakenAsItsEcho) {
    // Each row runs an own command that leaves no change waiting for delivery: the first fails,
    // the second changes nothing and the third is dispatched at once. If the tool went on
    // expecting an echo, it would take the outside move for its own and leave the marker behind.
    const struct {
        const char* how;
        void (*own)(TPositionsTool&, const TTesObjRef&);
    } cases[] = {
        {"failed",
         [](TPositionsTool& tool, const TTesObjRef&) {
             // An unknown field name makes the command fail. The right name is set again straight
             // after, so later rows are not affected.
             tool.SetParameter(L"DirectionField", L"VNoSuchField");
             tool.CommitDirection(90);
             tool.SetParameter(L"DirectionField", L"VObjectDirection");
         }},
        {"unchanged",
         [](TPositionsTool& tool, const TTesObjRef& butterfly) {
             tool.CommitDirection(butterfly.GetInt(xn::ObjectDirection));
         }},
        {"moved, then dispatched",
         [](TPositionsTool& tool, const TTesObjRef&) {
             tool.MovePosition(3, -4);
             DispatchLinkEvents();
         }},
    };
    for (const auto& c : cases) {
        EditButterfly();
        c.own(*Positions(), Butterfly());
        ASSERT_TRUE(
            ExecuteCommandString(L"setValue(VObjectPosition,{x=50,y=60},'(6,1)')", nullptr, 0, wxString()));
        DispatchLinkEvents();
        EXPECT_EQ(EntryOf(Butterfly())->position, wxPoint(50, 60)) << c.how;
    }
}

// The drag's own direct writes never outlive it, whichever way it ends.
TEST_F(PositionsTool, ACutOffDragPutsThePositionBack) {
    const std::string original = Saved("before.ked");
    const struct {
        const char* how;
        void (*end)(TObjectsTool&);
    } cases[] = {
        {"reset", [](TObjectsTool& tool) { tool.SubTool()->Reset(); }},
        {"close", [](TObjectsTool& tool) { tool.Close(); }},
        {"records rebuilt", [](TObjectsTool& tool) { tool.Refresh(); }},
        {"deselected", [](TObjectsTool& tool) { tool.OnObjectDeselected(tool.Objects()[1]); }},
    };
    // Every round presses at (200,120) again, so it also depends on the round before having put
    // the butterfly back.
    for (const auto& c : cases) {
        EditButterfly();
        Send(objects, Pointer(kEventLeftDown, 200, 120, true));
        Send(objects, Pointer(kEventMove, 250, 150, true));
        // Makes sure that the preview did reach the object; without that, finding the old position
        // later would prove nothing.
        ASSERT_EQ(Butterfly().GetPoint(xn::ObjectPosition), wxPoint(250, 150));
        c.end(objects);
        EXPECT_FALSE(Positions()->Dragging()) << c.how;
        EXPECT_EQ(Butterfly().GetPoint(xn::ObjectPosition), wxPoint(200, 120)) << c.how;
        // A release afterwards is no longer part of a drag.
        Send(objects, Pointer(kEventLeftUp, 250, 150));
        EXPECT_EQ(Queued(), 0u) << c.how;
    }
    EXPECT_EQ(Saved("after.ked"), original);
}

TEST_F(PositionsTool, AToolDeletedDuringADragPutsThePositionBack) {
    // Held by pointer so that the test can destroy the tool in the middle of the drag.
    auto tool = std::make_unique<TPositionsTool>(&box);
    tool->SetParameter(L"PositionField", L"VObjectPosition");
    tool->SetParameter(L"DirectionField", L"VObjectDirection");
    // No objects tool is there to make records, so the test makes one before SetObject, which
    // selects the record of its object.
    TToolObjectData* record = tool->CreateObjectData(Butterfly(), xn::ObjectPosition);
    tool->SetObject(Butterfly(), -1);
    tool->SetActive(true);
    Send(*tool, Pointer(kEventLeftDown, 200, 120, true));
    Send(*tool, Pointer(kEventMove, 260, 100, true));
    ASSERT_EQ(Butterfly().GetPoint(xn::ObjectPosition), wxPoint(260, 100));
    tool.reset();
    EXPECT_EQ(Butterfly().GetPoint(xn::ObjectPosition), wxPoint(200, 120));
    EXPECT_EQ(Queued(), 0u);
    // The record is the test's to delete: the tool's destructor does not free it.
    delete record;
}

TEST_F(PositionsTool, ARightPressEndsTheEditUnlessDragging) {
    EditButterfly();
    Send(objects, Pointer(kEventLeftDown, 200, 120, true));
    // A drag is running, so this press is ignored. The same press after the release ends the edit
    // and also clears the objects tool's active index.
    Send(objects, Pointer(kEventRightDown, 200, 120, true));
    EXPECT_TRUE(Positions()->IsActive());
    Send(objects, Pointer(kEventLeftUp, 200, 120));
    Send(objects, Pointer(kEventRightDown, 200, 120));
    EXPECT_FALSE(Positions()->IsActive());
    EXPECT_EQ(objects.ActiveIndex(), -1);
}

TEST_F(PositionsTool, FreeingRecordsKeepsTheSelectionOnItsRecord) {
    TPositionsTool tool(&box);
    tool.SetParameter(L"PositionField", L"VObjectPosition");
    tool.SetParameter(L"DirectionField", L"VObjectDirection");
    TToolObjectData* a = tool.CreateObjectData(Object(eObjects, 0), 0);
    TToolObjectData* b = tool.CreateObjectData(Object(eObjects, 1), 0);
    TToolObjectData* c = tool.CreateObjectData(Object(eObjects, 2), 0);
    tool.SetObject(Object(eObjects, 2), -1);
    EXPECT_EQ(tool.SelectedEntry(), 2);
    // Removing the record at 0 shifts the selected one from 2 to 1, so the selection must follow
    // the record, not the number. Freeing the selected record itself leaves -1.
    tool.FreeObjectData(a);
    EXPECT_EQ(tool.SelectedEntry(), 1);
    tool.FreeObjectData(c);
    EXPECT_EQ(tool.SelectedEntry(), -1);
    tool.FreeObjectData(b);
    // Freeing null is allowed and does nothing.
    tool.FreeObjectData(nullptr);
    EXPECT_TRUE(tool.Entries().empty());
}

TEST_F(PositionsTool, AnEmptyDirectionTurnsTheArrowByFortySixDegreesOfTheRoundedPi) {
    // The two values fit an angle of 45 minus the direction: the empty direction, -1, gives 46
    // degrees, and 45 gives none.
    EXPECT_FLOAT_EQ(TPositionsTool::ArrowAngle(-1), 46.0f / 180.0f * 3.1415f);
    EXPECT_FLOAT_EQ(TPositionsTool::ArrowAngle(45), 0.0f);
    EXPECT_EQ(Positions()->Entries()[0]->direction, -1);
}

TEST_F(PositionsTool, TheFirstListedObjectIsDrawnLastAndAnActiveToolDrawsOnlyItsObject) {
    objects.Draw(&box);
    char first[64];
    std::snprintf(first, sizeof first, "arrow 0,0 1.0 %.4f", TPositionsTool::ArrowAngle(-1));
    ASSERT_EQ(box.calls.size(), 6u);
    // Drawing runs from the end of the list to its start, so the first object, at (0,0), lies on
    // top of the others. Its angle prints as 0.8028.
    EXPECT_EQ(box.calls.back(), first);
    EXPECT_EQ(box.calls.front().rfind("arrow 448,171", 0), 0u);
    box.calls.clear();
    EditButterfly();
    objects.Draw(&box);
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(box.calls[0].rfind("arrow 200,120", 0), 0u);
}

TEST_F(PositionsTool, AnUnknownParameterWarns) {
    Positions()->SetParameter(L"Speed", L"3");
    EXPECT_TRUE(Logged("TPositionsTool: Unknown parameter 'Speed'"));
}

} // namespace
