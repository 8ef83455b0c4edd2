// The scene debug overlay on the recording canvas: what each switch draws
// from what the game hands in.

#include "ConsoleTestSupport.h"

#include "debug/SceneDebugOverlay.h"
#include "lua/geometry/WalkTriangle.h"
#include "platform/Clock.h"

using namespace consoletest;

namespace {

// Hands the overlay whatever a test puts in the public members before drawing. PointerPosition is
// the one getter that leaves reads alone.
class FixtureSource : public TSceneOverlaySource {
public:
    bool hasCharacters = true;
    int32_t reads = 0;
    // Inside the area bounds of (0, 0, 100, 100), so the area counts as hit until a test moves the
    // mouse away.
    wxPoint mouse{50, 50};
    TPtrList areaPolygons, borders, actionPolygons;
    std::vector<WalkTriangle> triangles;
    TObjectVector wayPoints;
    std::vector<TOverlayCharacter> characters;

    wxPoint MousePosition() override {
        ++reads;
        return mouse;
    }
    // Fixed and apart from mouse: the triangles are tested against this point, the interaction
    // areas against mouse.
    wxPoint PointerPosition() override { return wxPoint(15, 15); }
    void InteractionAreas(std::vector<TOverlayArea>& out) override {
        ++reads;
        TOverlayArea area;
        area.entity = 7;
        area.name = L"Door";
        // The overlay gets the address of the member, not a copy, so the list must stay alive and
        // unchanged while a draw runs.
        area.polygons = &areaPolygons;
        area.bounds = TRect(0, 0, 100, 100);
        out.push_back(area);
    }
    bool RunningCharacters(std::vector<TOverlayCharacter>& out, TOverlayWays& ways) override {
        ++reads;
        // Neither out nor ways is filled in this case; the return value alone tells the overlay
        // that there is nothing to read.
        if (!hasCharacters) return false;
        out = characters;
        ways.triangles = &triangles;
        ways.polygons = &borders;
        ways.wayPoints = &wayPoints;
        return true;
    }
    void ActionAreas(std::vector<const TPtrList*>& out) override {
        ++reads;
        out.push_back(&actionPolygons);
    }
};

class SceneDebugOverlayTest : public ::testing::Test {
protected:
    RecordingCanvas canvas;
    FixtureSource source;
    TTessarlineGame root;

    void SetUp() override {
        // Canvas and source are registered as plain pointers to fixture members, so TearDown has
        // to take both out again before the fixture is destroyed.
        SetDebugCanvas(&canvas);
        SetSceneOverlaySource(&source);
        source.areaPolygons.AppendCopy({wxPoint(0, 0), wxPoint(100, 0), wxPoint(100, 100), wxPoint(0, 100)});
        // Two border polygons, an outer rectangle and a triangle inside it, so the way system has
        // two outlines to draw.
        source.borders.AppendCopy({wxPoint(10, 10), wxPoint(100, 10), wxPoint(100, 90), wxPoint(10, 90)});
        source.borders.AppendCopy({wxPoint(40, 40), wxPoint(60, 40), wxPoint(60, 60)});
        source.actionPolygons.AppendCopy({wxPoint(1, 1), wxPoint(9, 1), wxPoint(9, 9)});
        // The two triangles split the rectangle from (10, 10) to (100, 90) along the diagonal from
        // (100, 10) to (10, 90).
        source.triangles = {WalkTriangle(wxPoint(10, 10), wxPoint(100, 10), wxPoint(10, 90)),
                            WalkTriangle(wxPoint(100, 10), wxPoint(100, 90), wxPoint(10, 90))};
        // One path point, (50, 60), lies between the character at (30, 70) and its destination at
        // (80, 70).
        source.characters = {TOverlayCharacter{wxPoint(30, 70), wxPoint(80, 70), {wxPoint(50, 60)}}};
    }
    void TearDown() override {
        // The switches and the walk target outlive a single test; left set, they would make the
        // next test draw things it did not ask for.
        ShowInteractionAreas() = ShowWaySystem() = ShowWaypoints() = ShowActionAreas() = false;
        // Stands for no walk yet: with this value the way system draws no cross.
        LastWalkTarget() = wxPoint(-1, -1);
        SetSceneOverlaySource(nullptr);
        SetDebugCanvas(nullptr);
    }
    TTesObjRef WayPoint(const char* name, wxPoint at) {
        TTesObjRef point = testdata::Make(root, ePoints, name);
        point.SetPoint(xn::PointPosition, at, kSetAlways);
        return point;
    }
};

TEST_F(SceneDebugOverlayTest, EverySwitchOffDrawsAndReadsNothing) {
    DrawSceneDebugOverlay();
    EXPECT_EQ(canvas.DrawCount(), 0u);
    // The game is not even asked for data while nothing is to be shown.
    EXPECT_EQ(source.reads, 0);
}

TEST_F(SceneDebugOverlayTest, TheWaySystemFillsTrianglesAndOutlinesBorders) {
    ShowWaySystem() = true;
    DrawSceneDebugOverlay();
    // The pointer (15, 15) lies in the first triangle only.
    EXPECT_EQ(canvas.triangleColors, (std::vector<uint32_t>{0x00FF00, 0x0000FF}));
    // One outline for each of the two border polygons.
    EXPECT_EQ(canvas.polygonColors, (std::vector<uint32_t>{0x00FF00, 0x00FF00}));
    // A cyan box at the character, a yellow one at its destination, its y,
    // and its path in blue up to the destination.
    EXPECT_EQ(canvas.rects.size(), 2u);
    EXPECT_TRUE(canvas.HasText("70"));
    // Colours are written 0xBBGGRR, so 0xFF0000 is blue, 0x0000FF red and 0x00FFFF yellow.
    int32_t blue = 0;
    for (const DrawnLine& line : canvas.lines)
        blue += line.color == 0xFF0000;
    // The path point at (50, 60) splits the way to the destination into two segments.
    EXPECT_EQ(blue, 2);
}

TEST_F(SceneDebugOverlayTest, ASceneWithoutCharactersStillGetsItsActionAreas) {
    ShowWaySystem() = ShowWaypoints() = ShowActionAreas() = true;
    source.hasCharacters = false;
    DrawSceneDebugOverlay();
    EXPECT_TRUE(canvas.triangleColors.empty());
    // The single polygon is the action area. The two borders are missing because RunningCharacters
    // returned false.
    EXPECT_EQ(canvas.polygons.size(), 1u);
    EXPECT_EQ(canvas.polygonColors, std::vector<uint32_t>{0x00FF00});
}

TEST_F(SceneDebugOverlayTest, LinkedWaypointsAreJoinedOnce) {
    ShowWaypoints() = true;
    TTesObjRef a = WayPoint("a", wxPoint(10, 20)), b = WayPoint("b", wxPoint(30, 40));
    // The link is set in both directions, yet one line is expected, running from the waypoint
    // listed first to the other.
    testdata::Link(a, xn::PointRelations, {b});
    testdata::Link(b, xn::PointRelations, {a});
    source.wayPoints = {a, b};
    DrawSceneDebugOverlay();
    ASSERT_EQ(canvas.lines.size(), 1u);
    EXPECT_EQ(canvas.lines[0].from, wxPoint(10, 20));
    EXPECT_EQ(canvas.lines[0].to, wxPoint(30, 40));
    EXPECT_EQ(canvas.lines[0].color, 0x00FFFFu);
}

TEST_F(SceneDebugOverlayTest, TheAreaUnderThePointerIsYellowAndNamed) {
    ShowInteractionAreas() = true;
    DrawSceneDebugOverlay();
    ASSERT_EQ(canvas.rects.size(), 1u);
    EXPECT_EQ(canvas.rects[0].color, 0x00FFFFu);
    EXPECT_TRUE(canvas.HasText("7 Door"));
    EXPECT_EQ(canvas.polygonColors, std::vector<uint32_t>{0x0000FF});
    // Empties the recording, so that rects[0] below belongs to the second drawing.
    canvas.Clear();
    // Outside the bounds of the area: its box turns red and its label goes away.
    source.mouse = wxPoint(500, 500);
    DrawSceneDebugOverlay();
    EXPECT_EQ(canvas.rects[0].color, 0x0000FFu);
    EXPECT_TRUE(canvas.texts.empty());
}

TEST_F(SceneDebugOverlayTest, TheWalkTargetCrossShowsAfterTheFirstWalk) {
    ShowWaySystem() = true;
    // Characters and triangles are taken out so that the lines recorded can only come from the
    // cross. The borders stay, but they are recorded as polygons.
    source.characters.clear();
    source.triangles.clear();
    DrawSceneDebugOverlay();
    EXPECT_TRUE(canvas.lines.empty());
    LastWalkTarget() = wxPoint(200, 100);
    // Shown for 300 ms of every 600: within a bounded number of tries.
    for (int i = 0; i < 100 && canvas.lines.empty(); ++i) {
        // A hundred tries with 10 ms between them span about a second, more than one full 600 ms
        // cycle. The loop stops at the first draw with lines, so the count below is that of one
        // draw.
        DrawSceneDebugOverlay();
        if (canvas.lines.empty()) SleepMs(10);
    }
    ASSERT_EQ(canvas.lines.size(), 4u);
    EXPECT_EQ(canvas.lines[0].color, 0x000000u);
    // The first line starts 6 left of and 5 above the target: (200 - 6, 100 - 5).
    EXPECT_EQ(canvas.lines[0].from, wxPoint(194, 95));
    EXPECT_EQ(canvas.lines[2].color, 0xFFFFFFu);
}

} // namespace
