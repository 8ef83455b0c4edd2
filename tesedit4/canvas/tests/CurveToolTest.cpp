/*
 * Drives the curve tool with pointer and key events on a curve stored in the test project, and
 * checks the points it holds, the shapes it draws and the commands it queues. The gesture tests
 * begin with EditCurve, which makes the curve, writes its points by a command and only then binds
 * and activates the tool. A queue length taken before a gesture shows whether the gesture wrote
 * anything. The sampling test needs no stored curve and calls SampleCurve directly.
 */
#include "CanvasToolsFixture.h"

#include "canvas/TCurveTool.h"
#include "data/schema/GameTables.h"
#include "lua/TScriptValue.h"

namespace {

class CurveTool : public CanvasToolsTest {
protected:
    TCurveTool tool{&box};
    TTesObjRef curve;

    // A new curve of the garden with the points, bound and active.
    void EditCurve(const std::string& points) {
        // The points come without the list's outer braces, which the command below adds:
        // "{x=10,y=10}" is sent as {{x=10,y=10}}.
        TScriptValue* result = nullptr;
        ASSERT_TRUE(
            ExecuteCommandString(L"createObject(eCurves,'(4,0)',VSceneCurves)", &result, 0, wxString()));
        ASSERT_NE(result, nullptr);
        curve = result->GetObject();
        ASSERT_TRUE(ExecuteCommandString(wxString::FromStdString("setValue(VCurvePoints,{" + points + "},'" +
                                                                 curve.IdText().ToUtf8() + "')"),
                                         nullptr, 0, wxString()));
        // The setup's own change events are delivered before the tool is bound, so none is left
        // waiting to look like an outside change.
        DispatchLinkEvents();
        tool.Configure(xn::CurvePoints, xn::CurveType, L"CurveTool", {});
        tool.SetObject(curve, -1);
        tool.SetActive(true);
    }
    std::string Id() const { return curve.IdText().ToUtf8(); }
};

TEST_F(CurveTool, ThreePointsShowOnlyTheirSquares) {
    EditCurve("{x=10,y=10},{x=50,y=10},{x=90,y=30}");
    tool.Draw(&box);
    // A square is 10 by 10 about its point, so (90,30) starts at 85,25. Three points give no curve
    // samples, hence no line between the squares.
    EXPECT_EQ(box.calls, (std::vector<std::string>{"fill 5,5,10,10 0000FF 1.0", "fill 45,5,10,10 0000FF 1.0",
                                                   "fill 85,25,10,10 0000FF 1.0"}));
}

TEST_F(CurveTool, APressWithinReachOfTwoPointsTakesTheEarlierOne) {
    EditCurve("{x=10,y=10},{x=25,y=10},{x=90,y=30}");
    // x=18 is 8 away from the first point and 7 from the second: the lower index wins, not the
    // nearer point.
    Send(tool, Pointer(kEventLeftDown, 18, 10, true));
    EXPECT_EQ(tool.SelectedPoint(), 0);
}

TEST_F(CurveTool, WithPointTwoSelectedAPressOnEmptyCanvasInsertsAtThree) {
    EditCurve("{x=10,y=10},{x=50,y=10},{x=90,y=30},{x=130,y=30}");
    Click(tool, {90, 30});
    // The new point goes in behind the selected one, at 2+1=3, and pushes (130,30) to index 4.
    Send(tool, Pointer(kEventLeftDown, 300, 200, true));
    EXPECT_EQ(tool.SelectedPoint(), 3);
    EXPECT_EQ(tool.Points()[3], wxPoint(300, 200));
    // Moving writes nothing until the release.
    const size_t queued = Queued();
    Send(tool, Pointer(kEventMove, 310, 210, true));
    EXPECT_EQ(Queued(), queued);
    Send(tool, Pointer(kEventLeftUp, 310, 210));
    EXPECT_EQ(NewestCommand(), "setValue(VCurvePoints,{{x=10,y=10},{x=50,y=10},{x=90,y=30},{x=310,y=210},"
                               "{x=130,y=30}},'" +
                                   Id() + "')");
}

TEST_F(CurveTool, DeletingTheLastPointClearsTheField) {
    EditCurve("{x=10,y=10}");
    Click(tool, {10, 10});
    Send(tool, Key(kKeyDelete));
    EXPECT_EQ(NewestCommand(), "clearValue(VCurvePoints,'" + Id() + "')");
}

TEST_F(CurveTool, AnOutsideChangeReloadsItsOwnCommitDoesNot) {
    EditCurve("{x=10,y=10},{x=50,y=10}");
    Drag(tool, {50, 10}, {60, 20});
    DispatchLinkEvents();
    // A reload drops the selection to -1, as the undo below shows, so a selection still at 1 means
    // the points were not reloaded.
    EXPECT_EQ(tool.SelectedPoint(), 1) << "the own commit's echo is swallowed";
    ASSERT_TRUE(Undo());
    EXPECT_EQ(tool.SelectedPoint(), -1);
    EXPECT_EQ(tool.Points()[1], wxPoint(50, 10));
}

// A click that moves nothing writes nothing, so no own echo is waited for:
// the next outside change still reloads the points.
TEST_F(CurveTool, AClickOnAPointWritesNothingAndAnOutsideChangeStillReloads) {
    EditCurve("{x=10,y=10},{x=50,y=10}");
    const size_t queued = Queued();
    Click(tool, {50, 10});
    EXPECT_EQ(Queued(), queued);
    EXPECT_EQ(tool.SelectedPoint(), 1);
    ASSERT_TRUE(
        ExecuteCommandString(wxString::FromStdString("setValue(VCurvePoints,{{x=1,y=2}},'" + Id() + "')"),
                             nullptr, 0, wxString()));
    DispatchLinkEvents();
    EXPECT_EQ(tool.Points(), (std::vector<wxPoint>{wxPoint(1, 2)}));
}

// A drag cut off before its release, a new point's too, leaves the points
// as they were and writes nothing.
TEST_F(CurveTool, ACutOffDragPutsThePointsBack) {
    // A press at (50,10) takes hold of point 1, while one at (200,100) meets no point and inserts
    // one.
    const struct {
        const char* how;
        wxPoint press;
        bool reset;
    } cases[] = {{"moved point, reset", {50, 10}, true},
                 {"new point, reset", {200, 100}, true},
                 {"moved point, rebuilt", {50, 10}, false},
                 {"new point, rebuilt", {200, 100}, false}};
    for (const auto& c : cases) {
        EditCurve("{x=10,y=10},{x=50,y=10}");
        const std::vector<wxPoint> before = tool.Points();
        const size_t queued = Queued();
        Send(tool, Pointer(kEventLeftDown, c.press.x, c.press.y, true));
        Send(tool, Pointer(kEventMove, c.press.x + 30, c.press.y + 20, true));
        // Makes sure the drag did change the points, or the comparison after it would prove
        // nothing.
        ASSERT_NE(tool.Points(), before) << c.how;
        if (c.reset)
            tool.Reset();
        else
            tool.Refresh();
        EXPECT_EQ(tool.Points(), before) << c.how;
        EXPECT_FALSE(tool.Dragging()) << c.how;
        // A release afterwards is no longer part of a drag.
        tool.SetActive(true);
        Send(tool, Pointer(kEventLeftUp, c.press.x + 30, c.press.y + 20));
        EXPECT_EQ(Queued(), queued) << c.how;
        EXPECT_EQ(tool.Points(), before) << c.how;
    }
}

TEST_F(CurveTool, SamplesLieAboutFivePixelsApart) {
    const std::vector<std::pair<float, float>> line{{0, 0}, {100, 0}, {200, 0}, {300, 0}};
    // Of four points the curve covers only the stretch from the second to the third, here x=100 to
    // 200.
    const auto samples = SampleCurve(line, 0);
    ASSERT_GT(samples.size(), 2u);
    EXPECT_NEAR(samples[1].first - samples[0].first, 5.0f, 1.0f);
    EXPECT_NEAR(samples.back().first, 200.0f, 0.5f) << "an open curve runs between its inner points";
    EXPECT_TRUE(SampleCurve({{0, 0}, {1, 1}, {2, 2}}, 0).empty());
}

} // namespace
