/*
 * Drives the way point tool and its panel with made-up pointer and key events and checks what
 * comes out: commands in the queue, their marks, draw calls, selections and saved project text.
 * The tool draws to and reads its zoom from the fixture's box, while edits go through the shared
 * command queue. Queue positions taken before a gesture let a test look at just the commands that
 * gesture added. In the marks, 1 opens a group, 2 closes it, and 0 is a command inside a group or
 * on its own. Pending link notifications are sent by hand with DispatchLinkEvents where a test
 * needs the tool up to date.
 */
#include "CanvasToolsFixture.h"

#include "canvas/TWaypointsTool.h"
#include "data/schema/GameTables.h"
#include "datalayer/EditorOptions.h"
#include "datalayer/EditorTranslation.h"
#include "panels/DlgWaypointsTool.h"
#include "ui/toolkit/Label.h"
#include "window/ComboBox.h"
#include "window/ObjectComboItems.h"
#include "window/TesObjComboBox.h"
#include "window/TesSpinCtrl.h"

#include <algorithm>
#include <memory>

namespace {

// The garden's way system: point (5,0) at (400,222) and point (5,1) at
// (530,222), linked to each other.
class WaypointsTool : public CanvasToolsTest {
protected:
    // Created together with the fixture object, before SetUp has run, so it gets nothing but the
    // canvas here. The way system follows in SetUp, after the base has done its part.
    std::unique_ptr<ToolUnderTest<TWaypointsTool>> tool =
        std::make_unique<ToolUnderTest<TWaypointsTool>>(&box);

    TTesObjRef WaySystem() const { return Object(eWaySystems, 0); }

    void SetUp() override {
        CanvasToolsTest::SetUp();
        tool->Configure(-1, xn::WaySystemPoints, wxString(), {});
        tool->SetObject(WaySystem(), -1);
        tool->SetActive(true);
        // A tool whose state has just changed ignores the next press, so the flag is cleared here;
        // otherwise the first click of a test would add or select nothing.
        tool->SetStateChanged(false);
    }
    void TearDown() override {
        // The tool goes before the base takes down what it works on. A test that has already reset
        // it does no harm, as resetting an empty pointer does nothing.
        tool.reset();
        CanvasToolsTest::TearDown();
    }

    // A click where the pointer already is, as a real pointer gets there.
    void ClickAt(wxPoint at) {
        Send(*tool, Pointer(kEventMove, at.x, at.y));
        Click(*tool, at);
    }
    void RightClick(wxPoint at) {
        Event event = Pointer(kEventRightDown, at.x, at.y);
        // Pointer's optional last argument stands for the left button, so the right one is set by
        // hand, and on the press alone.
        event.rightDown = true;
        Send(*tool, event);
        Send(*tool, Pointer(kEventRightUp, at.x, at.y));
    }
    void DragFrom(wxPoint from, wxPoint to) {
        Send(*tool, Pointer(kEventMove, from.x, from.y));
        Send(*tool, Pointer(kEventLeftDown, from.x, from.y, true));
        // One single move carries the whole distance with the button held. The release comes at
        // the same spot, so it adds no movement of its own.
        Send(*tool, Pointer(kEventMove, to.x, to.y, true));
        Send(*tool, Pointer(kEventLeftUp, to.x, to.y));
    }
    // Gives the marks from position from to the end of the queue. With from equal to Queued() the
    // result is empty.
    static std::vector<int32_t> MarksFrom(size_t from) {
        std::vector<int32_t> marks;
        for (size_t at = from; at < Queued(); ++at)
            marks.push_back(CommandQueue()->CommandAt(at)->Mark());
        return marks;
    }
    static std::string CaptionAt(size_t at) {
        return CommandQueue()->CommandAt(at)->CallerCaption().ToUtf8();
    }
    std::vector<std::string> Drawn() {
        // Calls pile up in the box, so the old ones are dropped first and the result holds one
        // Draw and no more.
        box.calls.clear();
        tool->Draw(&box);
        return box.calls;
    }
    static bool Has(const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    void SetSize(int32_t point, int32_t size) {
        TTesObjRef writable = Object(ePoints, point);
        // Written straight to the object, not by a command, so the queue keeps its length. Refresh
        // then makes the tool read the point again.
        writable.SetInt(xn::PointSize, size, kSetQuiet);
        tool->Refresh();
    }
};

// A drag cut off before its release, a point's or the group's, leaves the
// points where the way system has them, and the release writes nothing.
TEST_F(WaypointsTool, ACutOffDragPutsThePointsBackAndWritesNothing) {
    const struct {
        const char* how;
        bool group;
        bool reset;
    } cases[] = {{"point, reset", false, true},
                 {"point, rebuilt", false, false},
                 {"group, reset", true, true},
                 {"group, rebuilt", true, false}};
    for (const auto& c : cases) {
        // All four cases share one tool, and the case before may have reset it, so each starts
        // with the tool switched on and the state flag cleared.
        tool->SetActive(true);
        tool->SetStateChanged(false);
        if (c.group) {
            // A band round both points makes them the group.
            Send(*tool, Pointer(kEventMove, 380, 200));
            Send(*tool, Pointer(kEventLeftDown, 380, 200, true));
            Send(*tool, Pointer(kEventMove, 550, 240, true));
            Send(*tool, Pointer(kEventLeftUp, 550, 240));
        }
        const std::vector<wxPoint> before = tool->Positions();
        const size_t queued = Queued();
        Send(*tool, Pointer(kEventMove, 400, 222));
        Send(*tool, Pointer(kEventLeftDown, 400, 222, true));
        Send(*tool, Pointer(kEventMove, 440, 260, true));
        // Proves that the drag was really under way. Without this the checks below would also pass
        // for a drag that never started.
        ASSERT_NE(tool->Positions(), before) << c.how;
        if (c.reset)
            tool->Reset();
        else
            tool->Refresh();
        EXPECT_FALSE(tool->Dragging()) << c.how;
        EXPECT_EQ(tool->Positions(), before) << c.how;
        // The release still arrives after the cut, as it would from a real mouse. It must count
        // neither as the end of the drag nor as a click that adds a point at (440,260).
        Send(*tool, Pointer(kEventLeftUp, 440, 260));
        EXPECT_EQ(Queued(), queued) << c.how;
        EXPECT_EQ(tool->Positions(), before) << c.how;
    }
}

TEST_F(WaypointsTool, MarkersKeepFiveScreenPixelsWhenZoomedOutAndFiveCanvasPixelsWhenZoomedIn) {
    box.zoom = 0.5f;
    // Five screen pixels at zoom 0.5 cover 5 / 0.5 = 10 canvas pixels, hence the 10 by 10 square
    // around (400,222). At zoom 2 the size stays at 5 canvas pixels, which is 10 on the screen.
    EXPECT_TRUE(Has(Drawn(), "fill 396,218,10,10 FFFFFF 1.0"));
    box.zoom = 2.0f;
    EXPECT_TRUE(Has(Drawn(), "fill 398,220,5,5 FFFFFF 1.0"));
    // The hit area grows with the marker, the answer does not.
    box.zoom = 0.25f;
    // At zoom 0.25 the marker covers 20 canvas pixels. A pointer 10 to the right and 8 below the
    // point still hits, one 30 and 28 away does not, and the rectangle returned is the 5 by 5 one
    // at any rate.
    EXPECT_EQ(tool->MouseHit({410.0f, 230.0f}), TRect(398, 220, 5, 5));
    EXPECT_TRUE(tool->MouseHit({430.0f, 250.0f}).IsEmpty());
}

TEST_F(WaypointsTool, ASizedPointGetsAFrameAnUnsizedOneTheActiveColour) {
    // Size 0 counts as a size and -1 means none, so the boundary between the two is what is tested
    // here.
    SetSize(0, 0);
    SetSize(1, -1);
    const std::vector<std::string> calls = Drawn();
    // The frame is a 7 by 7 square under the 5 by 5 marker, one pixel wider on each side: 397
    // against 398. For the second point it would start at 530 - 3 = 527.
    EXPECT_TRUE(Has(calls, "fill 397,219,7,7 0000FF 1.0")) << "the frame of the sized point";
    EXPECT_TRUE(Has(calls, "fill 398,220,5,5 FFFFFF 1.0"));
    EXPECT_FALSE(Has(calls, "fill 527,219,7,7 0000FF 1.0")) << "no frame without a size";
}

TEST_F(WaypointsTool, OverlappingMarkersGoToTheLowerIndex) {
    TTesObjRef second = Object(ePoints, 1);
    second.SetPoint(xn::PointPosition, wxPoint(401, 222), kSetQuiet);
    tool->Refresh();
    // The markers span 398 to 402 and 399 to 403, so x = 401 lies in both. The rectangle starting
    // at 398 shows that point 0 answered.
    EXPECT_EQ(tool->MouseHit({401.0f, 222.0f}), TRect(398, 220, 5, 5));
}

TEST_F(WaypointsTool, ClicksOnEmptyCanvasAddAPointThenALinkedOneEachOneUndoStep) {
    const std::string original = Saved("before.ked");
    ClickAt({100, 300});
    // The first point has no predecessor to link to, so creating it and placing it are the only
    // commands.
    ASSERT_EQ(Queued(), 2u);
    EXPECT_EQ(CommandsFrom(0), (std::vector<std::string>{"createObject(ePoints,'(29,0)',VWaySystemPoints)",
                                                         "setValue(VPointPosition,{x=100,y=300},'(5,2)')"}));
    EXPECT_EQ(MarksFrom(0), (std::vector<int32_t>{1, 2}));
    const std::string scene = Object(eScenes, 0).GetName().c_str();
    EXPECT_EQ(CaptionAt(0), wxString::Format(wxString::FromStdString(tr("CmdWayPointAdded%s")).wc_str(),
                                             wxString::FromStdString(scene).wc_str())
                                .ToUtf8());
    ClickAt({150, 300});
    EXPECT_EQ(CommandsFrom(2), (std::vector<std::string>{"createObject(ePoints,'(29,0)',VWaySystemPoints)",
                                                         "setValue(VPointPosition,{x=150,y=300},'(5,3)')",
                                                         "setValue(VPointRelations,{'(5,3)'},'(5,2)')",
                                                         "setValue(VPointRelations,{'(5,2)'},'(5,3)')"}));
    // The second click links both ways: each of the two points names the other, which makes four
    // commands in one group.
    EXPECT_EQ(MarksFrom(2), (std::vector<int32_t>{1, 0, 0, 2}));
    // Two undos take back six commands, one group of two and one of four. Comparing the saved text
    // shows that nothing of them is left in the project.
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Saved("after.ked"), original);
    EXPECT_EQ(tool->Positions().size(), 2u) << "the caches follow the undo";
}

TEST_F(WaypointsTool, ASmallDragOnEmptyCanvasAddsAtTheRelease) {
    // A drag of 10 by 3 pixels is still taken for a click, not for a band. The point lands where
    // the button was let go, not where it went down.
    DragFrom({100, 300}, {110, 303});
    EXPECT_EQ(NewestCommand(), "setValue(VPointPosition,{x=110,y=303},'(5,2)')");
    EXPECT_TRUE(tool->GroupSelection().empty());
}

// The tool box marks the press that makes a tool active.
TEST_F(WaypointsTool, ThePressThatActivatedTheToolAddsNothing) {
    Send(*tool, Pointer(kEventMove, 100, 300));
    // Set after the move, so that the press is the first event to meet the flag.
    tool->SetStateChanged(true);
    Click(*tool, {100, 300});
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(WaypointsTool, RightClicksOnASecondPointUnlinkAndLinkAgain) {
    ClickAt({400, 222});
    // The click has chosen (5,0), and the right click on (5,1) toggles the link between the two.
    // Both points store the link, so both are written. Each had just this one, so its list becomes
    // empty and is cleared.
    RightClick({530, 222});
    EXPECT_EQ(CommandsFrom(0), (std::vector<std::string>{"clearValue(VPointRelations,'(5,0)')",
                                                         "clearValue(VPointRelations,'(5,1)')"}));
    EXPECT_EQ(MarksFrom(0), (std::vector<int32_t>{1, 2}));
    // The point (5,0) is still the chosen one after the unlinking, so the same right click links
    // the pair again.
    RightClick({530, 222});
    EXPECT_EQ(CommandsFrom(2), (std::vector<std::string>{"setValue(VPointRelations,{'(5,1)'},'(5,0)')",
                                                         "setValue(VPointRelations,{'(5,0)'},'(5,1)')"}));
}

TEST_F(WaypointsTool, DeletingAPointRewritesItsNeighboursInOneStep) {
    // A chain of three new points: the middle one has two neighbours.
    ClickAt({100, 300});
    ClickAt({150, 300});
    ClickAt({200, 300});
    DispatchLinkEvents();
    // Chooses the middle point (5,3), which is linked to (5,2) and (5,4).
    ClickAt({150, 300});
    const size_t from = Queued();
    Send(*tool, Key(kKeyDelete));
    // Two neighbours are rewritten without the point, then the point is deleted. The delete closes
    // the group, so one undo brings back the point and its links.
    EXPECT_EQ(MarksFrom(from), (std::vector<int32_t>{1, 0, 2}));
    EXPECT_EQ(NewestCommand(), "deleteObject('(5,3)')");
    // A point without links goes by one command.
    RightClick({700, 50});
    // The right click on empty canvas has let go of the chosen point, so this click adds one
    // without a link. Its deletion has no neighbours to rewrite and needs no group.
    ClickAt({700, 50});
    DispatchLinkEvents();
    const size_t alone = Queued();
    Send(*tool, Key(kKeyDelete));
    EXPECT_EQ(MarksFrom(alone), (std::vector<int32_t>{0}));
}

TEST_F(WaypointsTool, AGroupOfThreeMovesByOneGroupOfCommands) {
    ClickAt({100, 300});
    RightClick({700, 50});
    DispatchLinkEvents();
    // The band from (90,200) to (600,320) encloses the new point (100,300) as well as (400,222)
    // and (530,222).
    DragFrom({90, 200}, {600, 320});
    ASSERT_EQ(tool->GroupSelection(), (std::vector<int32_t>{0, 1, 2}));
    const size_t from = Queued();
    // The drag starts inside the group's area but on none of its markers and still moves the whole
    // group. Its distance of (10,10) takes (100,300) to (110,310).
    DragFrom({200, 250}, {210, 260});
    EXPECT_EQ(MarksFrom(from), (std::vector<int32_t>{1, 0, 2}));
    EXPECT_EQ(NewestCommand(), "setValue(VPointPosition,{x=110,y=310},'(5,2)')");
}

// A point deleted from elsewhere (an undo, another view) must not leave the
// group selection naming the points after it.
TEST_F(WaypointsTool, ADeletedPointLeavesTheGroupSelectionNamingTheSamePoints) {
    ClickAt({600, 300});
    RightClick({700, 50});
    DispatchLinkEvents();
    // This band starts at x = 500 and leaves out (400,222), so the group holds the indices 1 and
    // 2.
    DragFrom({500, 200}, {650, 320});
    ASSERT_EQ(tool->GroupSelection(), (std::vector<int32_t>{1, 2}));
    ASSERT_TRUE(ExecuteCommandString(L"deleteObject('(5,0)')", nullptr, 0, wxString()));
    // The delete came past the tool, which hears of it through the notifications. The group is
    // kept as indices, so they have to move down from 1 and 2 to 0 and 1.
    DispatchLinkEvents();
    EXPECT_EQ(tool->GroupSelection(), (std::vector<int32_t>{0, 1}));
    const size_t from = Queued();
    DragFrom({560, 250}, {565, 250});
    // The object ids do not move with the indices: still (5,1) and (5,2), each 5 pixels further
    // right.
    EXPECT_EQ(CommandsFrom(from),
              (std::vector<std::string>{"setValue(VPointPosition,{x=535,y=222},'(5,1)')",
                                        "setValue(VPointPosition,{x=605,y=300},'(5,2)')"}));
}

// The pasted points' move is part of the paste: undo and redo give them back
// where the paste put them.
TEST_F(WaypointsTool, PastedPointsLandTopLeftAndRedoPutsThemThereAgain) {
    DragFrom({350, 200}, {600, 250});
    ASSERT_EQ(tool->GroupSelection().size(), 2u);
    Send(*tool, Key(kKeyA + ('C' - 'A'), true));
    // Counted after the copy, so the marks checked below belong to the paste alone.
    const size_t from = Queued();
    Send(*tool, Key(kKeyA + ('V' - 'A'), true));
    ASSERT_GT(Queued(), from);
    EXPECT_EQ(MarksFrom(from).front(), 1);
    EXPECT_EQ(MarksFrom(from).back(), 2);
    // The copies keep their distance: (400,222) goes to (0,0) and (530,222) to (130,0). Both lie
    // at the same height, so the band is 0 high.
    EXPECT_EQ(tool->RubberBand(), TRect(0, 0, 130, 0));
    const std::string pasted = Saved("pasted.ked");
    EXPECT_NE(pasted.find("<PointPosition x=\"130\" y=\"0\"/>"), std::string::npos);
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Redo());
    // If the move were not part of the recorded step, the redone points would stand elsewhere and
    // the two texts would differ.
    EXPECT_EQ(Saved("redone.ked"), pasted);
}

TEST_F(WaypointsTool, ASkeletonWithoutLengthPreviewsAtTimeZero) {
    // The first argument is in milliseconds and the length in seconds. A length of 0 has nothing
    // to wrap around and gives 0, while 1.5 seconds in an animation of 1 second wrap to 0.5.
    EXPECT_EQ(PreviewSkeletonSeconds(1234, 0.0f), 0.0f);
    EXPECT_EQ(PreviewSkeletonSeconds(1500, 1.0f), 0.5f);
}

// Adds the tool's panel to the fixture. The two are not connected here: a test does that with
// SetToolEditor, so it can check the panel on its own first.
class WaypointsPanel : public WaypointsTool {
protected:
    std::unique_ptr<DlgWaypointsTool> panel;
    // Made once the project is open: the panel lists its characters.
    void SetUp() override {
        WaypointsTool::SetUp();
        panel = std::make_unique<DlgWaypointsTool>();
    }
    void TearDown() override {
        panel.reset();
        WaypointsTool::TearDown();
    }
};

TEST_F(WaypointsPanel, WithoutAFirstCharacterThePreviewStartsWithTheFirstCharacterOutfitAndWalk) {
    // Entry 0 is the empty one in these lists, so 1 is the first real character, outfit and walk.
    EXPECT_EQ(panel->Character()->GetSelection(), 1);
    EXPECT_EQ(panel->Outfit()->GetSelection(), 1);
    EXPECT_EQ(panel->WalkAnimation()->GetSelection(), 1);
    tool->SetToolEditor(panel.get());
    EXPECT_NE(tool->Preview(), nullptr) << "the tool previews the chosen walk";
    EXPECT_FALSE(game->IsModified()) << "a preview is no change of the project";
    const int32_t walks = panel->WalkAnimation()->GetCount();
    panel->Character()->Select(2);
    EXPECT_EQ(panel->Outfit()->GetSelection(), 0) << "the other character's outfits on their empty entry";
    EXPECT_EQ(panel->WalkAnimation()->GetCount(), walks);
    EXPECT_NE(tool->Preview(), nullptr) << "the preview stays until a walk is chosen";
}

TEST_F(WaypointsPanel, TheSizeRunsFromMinusOneTo200AndThePositionWaitsForAPoint) {
    EXPECT_EQ(panel->Size()->GetMinimum(), -1);
    EXPECT_EQ(panel->Size()->GetMaximum(), 200);
    EXPECT_EQ(panel->Position()->GetText(), "(-,-)");
    tool->SetToolEditor(panel.get());
    // Choosing a point in the tool is enough to fill in the position; the panel itself is not
    // touched.
    ClickAt({400, 222});
    EXPECT_EQ(panel->Position()->GetText(), "(400,222)");
}

TEST_F(WaypointsPanel, TheScalingModeIsOneUndoableCommand) {
    tool->SetToolEditor(panel.get());
    const std::string original = Saved("before.ked");
    panel->Scaling()->Select(2);
    // The index of the chosen entry is the value written, and it goes to the way system (29,0)
    // itself.
    EXPECT_EQ(NewestCommand(), "setValue(VWaySystemScaleInterpolation,2,'(29,0)')");
    EXPECT_EQ(tool->ScaleMap().GetMode(), 2);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Saved("after.ked"), original);
}

TEST_F(WaypointsPanel, EitherSideMayGoFirst) {
    tool->SetToolEditor(panel.get());
    tool.reset();
    EXPECT_EQ(panel->Tool(), nullptr) << "the tool box deletes tools without Close";
    // A choice in a panel that has lost its tool has to be harmless.
    panel->Scaling()->Select(1);
    tool = std::make_unique<ToolUnderTest<TWaypointsTool>>(&box);
    tool->SetToolEditor(panel.get());
    // Now the other order: the panel goes while the new tool is still connected. The tool must
    // have dropped its pointer by the time Close runs.
    panel.reset();
    EXPECT_EQ(tool->Panel(), nullptr);
    tool->Close();
}

} // namespace
