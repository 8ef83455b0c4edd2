/*
 * Checks how TPolygonTool turns clicks, drags and keys into commands on a point-list field, and
 * how it fills and hit-tests the records of other objects. One flat list holds several polygons,
 * parted by the point (-10000,-10000), so a point's stored index differs from its index within its
 * polygon. PolygonTool tests edit a bound object and compare the newest command or the queue
 * length. PolygonAreas tests write points to an object, make a record from it and count the draw
 * calls.
 */
#include "CanvasToolsFixture.h"

#include "canvas/TPolygonTool.h"
#include "data/schema/GameTables.h"
#include "datalayer/EditorOptions.h"

#include <cmath>
#include <memory>

namespace {

// The demo's walkable border: the lawn (20,205)-(620,350) and the obstacle
// (430,240)-(500,340) cut out of it.
const char* const kBorder = "{x=20,y=205},{x=620,y=205},{x=620,y=350},{x=20,y=350},{x=-10000,y=-10000},"
                            "{x=430,y=240},{x=500,y=240},{x=500,y=340},{x=430,y=340}";

class PolygonTool : public CanvasToolsTest {
protected:
    ToolUnderTest<TPolygonTool> tool{&box};

    TTesObjRef WaySystem() const { return Object(eWaySystems, 0); }
    TTesObjRef Net() const { return Object(eObjects, 4); }

    // Table and field are set before the object is bound. The last call clears the mark of an
    // activating press; with it set, the first click of a test would draw nothing.
    void Edit(const TTesObjRef& target, int32_t field) {
        tool.SetAcceptedTable(target.GetRef().tableIndex);
        tool.Configure(0, field, wxString(), {});
        tool.SetObject(target, -1);
        tool.SetActive(true);
        tool.SetStateChanged(false);
    }
    void EditBorder() { Edit(WaySystem(), xn::WaySystemBorder); }
    // A field emptied behind the tool's back, as an undo would.
    void EmptyField(const TTesObjRef& target, int32_t field) {
        // The copy refers to the same object, so a write through it reaches the stored field
        // although the parameter is const.
        TTesObjRef writable = target;
        writable.SetPoints(field, TPointList(), kSetQuiet);
    }
    static void Move(TTool& tool, wxPoint at, bool shift = false) {
        Event event = Pointer(kEventMove, at.x, at.y);
        event.shift = shift;
        Send(tool, event);
    }
    // Returns the start of a command with the list's brace still open: the caller's text adds
    // further points or closes the list and names the object.
    static std::string Border(const std::string& rest) {
        return "setValue(VWaySystemBorder,{" + std::string(kBorder) + rest;
    }
};

TEST_F(PolygonTool, AClickOnAnEmptyFieldStoresAOnePointPolygonThatGrowsWithEveryClick) {
    EmptyField(WaySystem(), xn::WaySystemBorder);
    EditBorder();
    // The very first click already writes to the field, and drawing goes on after the write. Every
    // later click sends the whole list again with one more point.
    Click(tool, {50, 60});
    EXPECT_EQ(NewestCommand(), "setValue(VWaySystemBorder,{{x=50,y=60}},'(29,0)')");
    EXPECT_TRUE(tool.Drawing());
    Move(tool, {90, 60});
    Click(tool, {90, 60});
    EXPECT_EQ(NewestCommand(), "setValue(VWaySystemBorder,{{x=50,y=60},{x=90,y=60}},'(29,0)')");
    // The first point of a polygon of two does not close it: it adds one.
    Move(tool, {50, 60});
    Click(tool, {50, 60});
    EXPECT_EQ(NewestCommand(), "setValue(VWaySystemBorder,{{x=50,y=60},{x=90,y=60},{x=50,y=60}},'(29,0)')");
    EXPECT_TRUE(tool.Drawing());
}

// An object just added in the editor has none of a loaded object's
// completed values (its scales and turn are blank): its polygon is stored
// where it was clicked, as the player will show it.
TEST_F(PolygonTool, ANewObjectsPolygonIsStoredWhereItWasClicked) {
    TTesObjRef added = game->CreateObject(eObjects, Garden(), xn::SceneObjects, false);
    ASSERT_FALSE(added.IsEmpty());
    Edit(added, xn::ObjectPolygon);
    // The id is read from the object because it is given at creation and cannot be written into
    // the expected text.
    const std::string id = std::string(added.IdText().ToUtf8());
    for (const wxPoint at : {wxPoint(1, 1), wxPoint(43, 1), wxPoint(43, 98)}) {
        Move(tool, at);
        Click(tool, at);
    }
    EXPECT_EQ(NewestCommand(), "setValue(VObjectPolygon,{{x=1,y=1},{x=43,y=1},{x=43,y=98}},'" + id + "')");
}

TEST_F(PolygonTool, ARightClickRemovesAPolygonOfTwoPointsBeingDrawn) {
    EditBorder();
    Click(tool, {700, 50});
    Move(tool, {720, 50});
    Click(tool, {720, 50});
    Send(tool, Pointer(kEventRightDown, 720, 50));
    // The expected list holds just the outline and the obstacle, so the two points drawn at
    // (700,50) and (720,50) have left the field as well as the screen.
    EXPECT_EQ(NewestCommand(), Border("},'(29,0)')"));
    EXPECT_FALSE(tool.Drawing());
    EXPECT_EQ(tool.Polygons().Count(), 2u);
}

TEST_F(PolygonTool, ThePressThatActivatedTheToolStartsNoPolygon) {
    EditBorder();
    // Puts back the mark that EditBorder cleared, so the click counts as the one that activated
    // the tool.
    tool.SetStateChanged(true);
    Click(tool, {700, 50});
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(PolygonTool, DeleteWithoutASelectionClearsTheField) {
    EditBorder();
    Send(tool, Key(kKeyDelete));
    EXPECT_EQ(NewestCommand(), "clearValue(VWaySystemBorder,'(29,0)')");
}

TEST_F(PolygonTool, DeletingPointZeroSelectsTheNewLastPointWhichTheArrowsThenMoveAtItsOwnIndex) {
    EditBorder();
    // Selects point 0 of the outline. Deleting it leaves (620,205), (620,350) and (20,350), so the
    // last point is now at 2, and the right arrow turns x=20 into 21 at that index.
    Click(tool, {20, 205});
    Send(tool, Key(kKeyDelete));
    EXPECT_EQ(tool.SelectedPoint(), 2);
    EXPECT_EQ(tool.SelectedIndex(), 2);
    Send(tool, Key(kKeyRight));
    EXPECT_EQ(NewestCommand(), "setValue(VWaySystemBorder,{x=21,y=350},'(29,0)',{flags=1,index=2})");
}

TEST_F(PolygonTool, TheArrowFormCountsOneSeparatorPerEarlierPolygon) {
    EditBorder();
    // The outline takes indices 0 to 3 and the separator 4, so the obstacle's first point is
    // stored at 5. Without counting the separator the arrow would write to the wrong entry.
    Click(tool, {430, 240});
    Send(tool, Key(kKeyUp));
    EXPECT_EQ(NewestCommand(), "setValue(VWaySystemBorder,{x=430,y=239},'(29,0)',{flags=1,index=5})");
    // The state after the arrow is saved first, so undo and redo together must give back the same
    // bytes.
    const std::string saved = Saved("moved.ked");
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Saved("redone.ked"), saved);
}

// A selection left naming a polygon that an outside change took away must
// not store (-1, -1) in the list.
TEST_F(PolygonTool, ASelectionThatNamesNoPointStoresNothing) {
    EditBorder();
    // Selects point 0 of the second polygon, stored at index 5. The new list has eight points and
    // no separator: index 5 still exists in it, but the second polygon does not, so a check
    // against the list's length would not be enough.
    Click(tool, {430, 240});
    ASSERT_TRUE(ExecuteCommandString(L"setValue(VWaySystemBorder,{{x=0,y=0},{x=10,y=0},{x=20,y=0},{x=30,y=5},"
                                     L"{x=30,y=9},{x=20,y=9},{x=10,y=9},{x=0,y=9}},'(29,0)')",
                                     nullptr, 0, wxString()));
    DispatchLinkEvents();
    ASSERT_EQ(tool.Polygons().Count(), 1u);
    // Counted after the outside command, so that the comparison covers the arrow key alone.
    const size_t queued = Queued();
    Send(tool, Key(kKeyLeft));
    EXPECT_EQ(Queued(), queued);
}

TEST_F(PolygonTool, ShiftSnapsTheRubberBandToTheDiagonalAndToTheHorizontal) {
    EmptyField(WaySystem(), xn::WaySystemBorder);
    EditBorder();
    Click(tool, {100, 100});
    // The pointer is 50 right and 48 up from the last point. The snapped point lies on the
    // diagonal, 49 each way, the mean of the two.
    Move(tool, {150, 52}, true);
    EXPECT_EQ(tool.RubberBand(), wxPoint(149, 51));
    // 10 degrees above the horizontal.
    Move(tool, {200, 100 - static_cast<int>(100 * std::tan(10.0 * 3.14159265 / 180.0))}, true);
    // The pointer's y is 100 - 17 = 83, the 17.6 being cut to 17. The snap puts y back to 100 and
    // leaves x at 200.
    EXPECT_EQ(tool.RubberBand(), wxPoint(200, 100));
}

TEST_F(PolygonTool, DrawOnlyAreaTakesOnlyTrueWhileDrawDeselectedIgnoresCase) {
    const struct {
        const char* name;
        const char* value;
        bool area;
        bool deselected;
    } cases[] = {
        {"DrawOnlyArea", "true", true, false},
        {"DrawOnlyArea", "TRUE", false, false},
        {"DrawDeselected", "TRUE", false, true},
        {"DrawDeselected", "no", false, false},
    };
    for (const auto& c : cases) {
        // A new tool for each row, so that a parameter set by an earlier row cannot carry over.
        TPolygonTool fresh(&box);
        fresh.SetParameter(wxString::FromStdString(c.name), wxString::FromStdString(c.value));
        EXPECT_EQ(fresh.DrawOnlyArea(), c.area) << c.name << "=" << c.value;
        EXPECT_EQ(fresh.DrawDeselected(), c.deselected) << c.name << "=" << c.value;
    }
    tool.SetParameter(L"Other", L"1");
    EXPECT_TRUE(Logged("PolygonTool: Unknown parameter 'Other'"));
}

TEST_F(PolygonTool, ADraggedPointsHandleShrinksToOnePixel) {
    EditBorder();
    Send(tool, Pointer(kEventLeftDown, 620, 205, true));
    Send(tool, Pointer(kEventMove, 630, 200, true));
    // Clears what was recorded so far, so the searches below see this one Draw and nothing else.
    box.calls.clear();
    tool.Draw(&box);
    EXPECT_NE(std::find(box.calls.begin(), box.calls.end(), "handle 630,200,1,1 FFFFFF 1.0"),
              box.calls.end());
    // A resting handle is 5 wide and starts 2 before its point: (20,205) gives 18,203. The dragged
    // one is a single pixel on the point itself.
    EXPECT_NE(std::find(box.calls.begin(), box.calls.end(), "handle 18,203,5,5 FFFFFF 0.5"), box.calls.end());
    Send(tool, Pointer(kEventLeftUp, 630, 200));
    // Releasing a drag sends the whole list, separator included, unlike the arrows, which send one
    // point with its index.
    EXPECT_EQ(NewestCommand(), "setValue(VWaySystemBorder,{{x=20,y=205},{x=630,y=200},{x=620,y=350},{x=20,y="
                               "350},{x=-10000,y=-10000},"
                               "{x=430,y=240},{x=500,y=240},{x=500,y=340},{x=430,y=340}},'(29,0)')");
}

// A drag cut off before its release leaves the dragged point where the
// border has it, and writes nothing.
TEST_F(PolygonTool, ACutOffDragPutsThePointBackAndWritesNothing) {
    // Runs once for Reset and once for Refresh, since both can interrupt a drag.
    for (const bool reset : {true, false}) {
        EditBorder();
        const size_t queued = Queued();
        Send(tool, Pointer(kEventLeftDown, 620, 205, true));
        Send(tool, Pointer(kEventMove, 630, 200, true));
        if (reset)
            tool.Reset();
        else
            tool.Refresh();
        EXPECT_FALSE(tool.Dragging()) << reset;
        // Activated again so that the release reaches an active tool; otherwise an empty queue
        // could merely mean that the event was ignored.
        tool.SetActive(true);
        Send(tool, Pointer(kEventLeftUp, 630, 200));
        EXPECT_EQ(Queued(), queued) << reset;
        box.calls.clear();
        tool.Draw(&box);
        EXPECT_NE(std::find(box.calls.begin(), box.calls.end(), "handle 618,203,5,5 FFFFFF 1.0"),
                  box.calls.end())
            << reset;
        // Matches the start of the call, so a handle of any size left at the dragged position is
        // found.
        EXPECT_EQ(std::find_if(box.calls.begin(), box.calls.end(),
                               [](const std::string& call) { return call.rfind("handle 630,200", 0) == 0; }),
                  box.calls.end())
            << reset;
    }
}

TEST_F(PolygonTool, TheHandleGrowsWhenZoomedOut) {
    EditBorder();
    // At half zoom the 5 and 2 of the normal handle double to 10 and 4, so the point (20,205)
    // gives a handle at 16,201.
    box.zoom = 0.5f;
    box.calls.clear();
    tool.Draw(&box);
    EXPECT_NE(std::find(box.calls.begin(), box.calls.end(), "handle 16,201,10,10 FFFFFF 1.0"),
              box.calls.end())
        << "s = 10, o = 4";
}

// Records of other objects: what an objects tool shows while one is edited.
class PolygonAreas : public PolygonTool {
protected:
    // Writes the points first, because the record takes its polygon from the object. The caller
    // owns the record. The cast relies on this tool making PolygonObjectData.
    std::unique_ptr<PolygonObjectData> Record(const TTesObjRef& listed, const TPointList& points) {
        TTesObjRef writable = listed;
        writable.SetPoints(xn::ObjectPolygon, points, kSetQuiet);
        return std::unique_ptr<PolygonObjectData>(
            static_cast<PolygonObjectData*>(tool.CreateObjectData(listed, xn::ObjectPolygon)));
    }
    // Counts every recorded call as a triangle, which holds because the tool is inactive and told
    // to draw the area alone. It clears the calls at its start, so afterwards they belong to the
    // latest record.
    size_t Triangles(PolygonObjectData& record) {
        tool.SetActive(false);
        tool.SetParameter(L"DrawOnlyArea", L"true");
        box.calls.clear();
        tool.DrawObject(&box, &record);
        return box.calls.size();
    }
};

TEST_F(PolygonAreas, ATwoPointPolygonGetsNoFill) {
    auto record = Record(Net(), {{10, 10}, {40, 10}});
    EXPECT_EQ(Triangles(*record), 0u);
}

TEST_F(PolygonAreas, APolygonOutsideTheOutlineIsNeitherFilledNorAHole) {
    // All three records come from the same object, each made after a new write. They give
    // different results below, so a record keeps the points it was made with.
    auto square = Record(Net(), {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    auto withOutside = Record(
        Net(),
        {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {-10000, -10000}, {200, 200}, {300, 200}, {300, 300}});
    auto withHole = Record(
        Net(),
        {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {-10000, -10000}, {40, 40}, {60, 40}, {60, 60}, {40, 60}});
    // A plain square splits into two triangles. The polygon at (200,200) lies outside it and must
    // leave that number unchanged, while the inner square forces more.
    EXPECT_EQ(Triangles(*square), 2u);
    EXPECT_EQ(Triangles(*withOutside), 2u);
    EXPECT_GT(Triangles(*withHole), 2u);
    EXPECT_EQ(box.calls.front(), "triangle 0000FF 0.3");
}

TEST_F(PolygonAreas, RepeatedPointsAndTheClosingPointDoNotEnterTheTriangulation) {
    // Three different points remain once the doubled start and the closing point are dropped,
    // which makes one triangle.
    auto record = Record(Net(), {{0, 0}, {0, 0}, {100, 0}, {100, 100}, {0, 0}});
    EXPECT_EQ(Triangles(*record), 1u);
}

TEST_F(PolygonAreas, CrossingOutlineEdgesGiveNoFillAndAWarning) {
    // The first edge, (0,0) to (100,100), and the third, (100,0) to (0,100), cross at (50,50).
    auto record = Record(Net(), {{0, 0}, {100, 100}, {100, 0}, {0, 100}});
    EXPECT_EQ(Triangles(*record), 0u);
    EXPECT_TRUE(Logged("does not bound a surface"));
}

TEST_F(PolygonAreas, APointInAHoleStillHitsTheOutline) {
    auto record = Record(
        Net(),
        {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {-10000, -10000}, {40, 40}, {60, 40}, {60, 60}, {40, 60}});
    // The hit gives the bounds of the whole outline, and 0 to 100 with both ends counted is 101.
    // The hole affects the fill, not the hit.
    EXPECT_EQ(tool.MouseHitObject(record.get(), {50.0f, 50.0f}), TRect(0, 0, 101, 101));
    EXPECT_TRUE(tool.MouseHitObject(record.get(), {150.0f, 50.0f}).IsEmpty());
}

TEST_F(PolygonAreas, AnObjectTurnedByNinetyDegreesShowsAndHitsItsPolygonTurned) {
    TTesObjRef net = Net();
    net.SetPoint(xn::ObjectRotationCenter, wxPoint(0, 0), kSetQuiet);
    net.SetFloat(xn::ObjectRotation, 3.14159265f / 2.0f, kSetQuiet);
    auto record = Record(net, {{10, 0}, {50, 0}, {50, 10}, {10, 10}});
    // Unturned the polygon lies right of the centre; turned, below or above it.
    EXPECT_TRUE(tool.MouseHitObject(record.get(), {30.0f, 5.0f}).IsEmpty());
    // A quarter turn about (0,0) sends (30,5) to (-5,30) or to (5,-30), depending on the
    // direction. The test accepts either and does not fix the sense of rotation.
    const TRect below = tool.MouseHitObject(record.get(), {-5.0f, 30.0f});
    const TRect above = tool.MouseHitObject(record.get(), {5.0f, -30.0f});
    EXPECT_TRUE(!below.IsEmpty() || !above.IsEmpty());
}

} // namespace
