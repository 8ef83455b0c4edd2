// The curve and gradient editors driven by synthetic pointer and key
// events on a fixed-size editor, checked against the curve they change.

#include "componenteditors/ColorCurveEditor.h"
#include "componenteditors/CurveEditors.h"
#include "lua/geometry/ConstrainedTriangulation.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/ColorPicker.h"
#include "ui/toolkit/Spinner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The width leaves 400 pixels for the times 0 to 1: time 0.5 lies at x 225 and time 1 at x 425,
// ten pixels short of the right edge.
constexpr float kWidth = 435; // time t lies at x = 25 + 400 t

// The two flags say which buttons are held during a move. Presses and releases leave them false
// and are told apart by their type.
Event CurvePointer(int32_t type, int32_t x, int32_t y, bool left = false, bool right = false) {
    Event event(type, nullptr);
    event.x = x;
    event.y = y;
    event.leftDown = left;
    event.rightDown = right;
    return event;
}

// Deleting acts on the release of the key, so one event is enough and no press comes before it.
Event DeleteRelease() {
    Event event(kEventKeyUp, nullptr);
    event.key = kKeyDelete;
    return event;
}

// The event is taken by value so that a temporary from the helpers above can be handed to
// HandleEvent by address.
template <class Editor> void SendTo(Editor& editor, Event event) { editor.HandleEvent(&event); }

// A press, a drag to (x, y) and the release: one gesture.
template <class Editor> void DragOn(Editor& editor, int32_t fromX, int32_t fromY, int32_t x, int32_t y) {
    SendTo(editor, CurvePointer(kEventLeftDown, fromX, fromY));
    SendTo(editor, CurvePointer(kEventMove, x, y, true));
    SendTo(editor, CurvePointer(kEventLeftUp, x, y));
}

struct FloatEditorTest : ::testing::Test {
    // In the order scale, maximum, minimum, span, bottom and grid step. A stored value of 0.2 is
    // shown as 20, and the window covers 0 to 100 out of a range up to 300.
    FloatCurveEditor editor{100, 300, 0, 100, 0, 20};
    FloatCurve curve;
    int32_t changes = 0;

    void SetUp() override {
        editor.SetRect({0, 0, kWidth, 135});
        // The list holds pairs of time and value, here three keys at the times 0, 0.5 and 0.75.
        curve.SetFromList({0, 0.5f, 0.5f, 0.2f, 0.75f, 0.8f});
        // The editor changes this curve in place through the pointer, so the tests read each
        // result from the fixture's own curve.
        editor.curve = &curve;
        editor.onChange.push_back([this](int32_t) { ++changes; });
    }
    // Both positions are worked out from the curve at the time of the call, so after a gesture
    // they give the key's new place. YOf takes display units, which is why the stored value is
    // multiplied by the scale first.
    int32_t X(size_t key) const { return editor.XOf(curve.keys[key]); }
    int32_t Y(size_t key) const { return editor.YOf(curve.values[key] * editor.scale); }
};

TEST_F(FloatEditorTest, AKeyAtTheTopEdgeStoresTheWindowsTopAndShowsItInDisplayUnits) {
    // With bottom 0 and span 100 the top edge is 100 in display units, and divided by the scale of
    // 100 that stores 1.0. The spinner counts in tenths, so it holds 1000.
    DragOn(editor, X(1), Y(1), X(1), editor.YOf(100));
    EXPECT_FLOAT_EQ(curve.values[1], 1.0f);
    EXPECT_EQ(editor.valueSpinner->GetValue(), 1000) << "100.0 with one decimal";
    EXPECT_EQ(changes, 1) << "one save per gesture";
}

TEST_F(FloatEditorTest, KeyZeroKeepsItsTimeAndCannotBeDeleted) {
    // The pointer goes 100 pixels to the right, a quarter of the time range, yet the key takes
    // over just the height: 30 / 100 = 0.3, give or take the rounding to whole pixels.
    DragOn(editor, X(0), Y(0), X(0) + 100, editor.YOf(30));
    EXPECT_FLOAT_EQ(curve.keys[0], 0.0f);
    EXPECT_NEAR(curve.values[0], 0.3f, 0.01f);
    EXPECT_FALSE(editor.timeSpinner->IsEnabled());
    // The key just dragged is the one a delete would act on, so three remaining keys show that the
    // delete was refused.
    SendTo(editor, DeleteRelease());
    EXPECT_EQ(curve.keys.size(), 3u);
}

TEST_F(FloatEditorTest, ADragPastANeighbourSwapsTheKeysAndTheSelectionFollows) {
    // Key 1 goes from 0.5 to 0.9 and passes the key at 0.75. Keys stay sorted by time, so the
    // dragged one becomes index 2, and the selection has to move along or the delete below would
    // hit the wrong key.
    DragOn(editor, X(1), Y(1), editor.XOf(0.9f), Y(1));
    ASSERT_EQ(curve.keys.size(), 3u);
    EXPECT_FLOAT_EQ(curve.keys[1], 0.75f);
    EXPECT_NEAR(curve.keys[2], 0.9f, 0.01f);
    EXPECT_FLOAT_EQ(curve.values[2], 0.2f) << "the value moved with its key";
    EXPECT_EQ(editor.selected, 2);
    // The delete is a change of its own after the drag, which makes two, and it leaves nothing
    // selected.
    SendTo(editor, DeleteRelease());
    EXPECT_EQ(curve.keys.size(), 2u);
    EXPECT_EQ(editor.selected, -1);
    EXPECT_EQ(changes, 2);
}

TEST_F(FloatEditorTest, AClickBesideTheKeysAddsOneInTimeOrderAndAClickWithoutChangeStillSaves) {
    // The press adds the key and selects it at its sorted index 1. The pointer sits on whole
    // pixels, so time and value come back with a small tolerance.
    SendTo(editor, CurvePointer(kEventLeftDown, editor.XOf(0.25f), editor.YOf(60)));
    SendTo(editor, CurvePointer(kEventLeftUp, editor.XOf(0.25f), editor.YOf(60)));
    ASSERT_EQ(curve.keys.size(), 4u);
    EXPECT_NEAR(curve.keys[1], 0.25f, 0.01f);
    EXPECT_NEAR(curve.values[1], 0.6f, 0.02f) << "within a pixel";
    EXPECT_EQ(editor.selected, 1);
    // Index 3 is the key at 0.75, moved up by the one just added. The press hits it and adds
    // nothing, but the gesture still counts as the second change.
    SendTo(editor, CurvePointer(kEventLeftDown, X(3), Y(3)));
    SendTo(editor, CurvePointer(kEventLeftUp, X(3), Y(3)));
    EXPECT_EQ(curve.keys.size(), 4u);
    EXPECT_EQ(changes, 2);
}

TEST_F(FloatEditorTest, RightDragsScrollWithinTheLimits) {
    // Pulling down raises the bottom of the window. The limits are 300 - 100 = 200 above and 0
    // below, and both moves go far past them. The whole scroll reports one change, although the
    // curve's keys stay as they are.
    SendTo(editor, CurvePointer(kEventRightDown, 100, 50));
    SendTo(editor, CurvePointer(kEventMove, 100, 5000, false, true));
    EXPECT_FLOAT_EQ(editor.bottom, 200.0f) << "at most maximum - span";
    SendTo(editor, CurvePointer(kEventMove, 100, -5000, false, true));
    EXPECT_FLOAT_EQ(editor.bottom, 0.0f) << "at least minimum";
    SendTo(editor, CurvePointer(kEventRightUp, 100, -5000));
    EXPECT_EQ(changes, 1);
}

TEST_F(FloatEditorTest, ASpanOfZeroMapsAsASpanOfOne) {
    // Used as a divisor, a span of zero would give infinite or undefined values. Treated as one, a
    // single display unit fills the graph's whole height, and the drag below stores a finite
    // number.
    editor.span = 0;
    EXPECT_EQ(editor.YOf(1), editor.YOf(0) - int32_t(editor.GraphHeight()));
    DragOn(editor, X(2), Y(2), X(2), 10);
    EXPECT_TRUE(std::isfinite(curve.values[2]));
}

TEST(MinMaxEditorTest, ValueDecimalsFollowScaleAndMaximum) {
    struct Case {
        CurveEditorRange range;
        int32_t decimals;
    };
    // Each range lists scale, maximum, minimum, span, bottom and grid step. Where scale and
    // maximum are equal, 10 gives three decimals and 100 gives one.
    const Case cases[] = {
        {{57.29578f, 360, -360, 500, -100, 90}, 0},
        {{10, 10, 0, 10, 0, 2}, 3},
        {{100, 100, 0, 100, 0, 20}, 1},
    };
    for (const Case& c : cases) {
        const CurveEditorRange& r = c.range;
        MinMaxCurveEditor editor(r.scale, r.maximum, r.minimum, r.span, r.bottom, r.gridStep);
        EXPECT_EQ(editor.Decimals(), c.decimals) << r.scale << " " << r.maximum;
        // The spinner has its decimals as soon as the editor is constructed, before any curve is
        // attached.
        EXPECT_EQ(editor.valueSpinner->GetDecimals(), c.decimals);
    }
}

struct BandTest : ::testing::Test {
    MinMaxCurveEditor editor{100, 100, 0, 100, 0, 20};
    MinMaxCurve curve;
    int32_t changes = 0;
    void SetUp() override {
        editor.SetRect({0, 0, kWidth, 160});
        // The -10000 parts the two curves in the list: before it the minimum, flat at 0.2, and
        // after it the maximum, flat at 0.8. The scale of 100 shows them as 20 and 80.
        curve.SetFromList({0, 0.2f, 1, 0.2f, -10000, 0, 0.8f, 1, 0.8f});
        editor.curve = &curve;
        editor.onChange.push_back([this](int32_t) { ++changes; });
    }
};

TEST_F(BandTest, APressOnASegmentAddsAKeyToThatCurve) {
    // Time 0.5 at height 80 lies on the maximum's line, midway between its keys at 0 and 1. The
    // new key therefore gets index 1 of curve 1, the maximum, and the minimum keeps its two keys.
    const int32_t x = editor.XOf(0.5f), y = editor.YOf(80);
    SendTo(editor, CurvePointer(kEventLeftDown, x, y));
    SendTo(editor, CurvePointer(kEventLeftUp, x, y));
    EXPECT_EQ(curve.max.keys.size(), 3u);
    EXPECT_EQ(curve.min.keys.size(), 2u);
    EXPECT_EQ(editor.selectedCurve, 1);
    EXPECT_EQ(editor.selected, 1);
    EXPECT_EQ(changes, 1);
    // The delete goes to the selected curve, so it takes back the key just added to the maximum.
    SendTo(editor, DeleteRelease());
    EXPECT_EQ(curve.max.keys.size(), 2u);
}

TEST_F(BandTest, TheBandOutlineGoesOutAlongTheMaximumAndBackAlongTheMinimum) {
    const std::vector<wxPoint> outline = editor.BandOutline();
    // Each curve gives three points. Indices 0 to 2 run from time 0 to the graph's right edge at x
    // 425, and indices 3 to 5 return from there, so the six points form one closed ring.
    ASSERT_EQ(outline.size(), 6u);
    EXPECT_EQ(outline[0], wxPoint(editor.XOf(0), editor.YOf(80)));
    EXPECT_EQ(outline[2], wxPoint(int32_t(kWidth) - 10, editor.YOf(80)));
    EXPECT_EQ(outline[3], wxPoint(int32_t(kWidth) - 10, editor.YOf(20)));
    EXPECT_EQ(outline[5], wxPoint(editor.XOf(0), editor.YOf(20)));
}

TEST_F(BandTest, CrossingCurvesLeaveNoBandToFill) {
    std::vector<TTriangleCorners> triangles;
    const TPointList apart = editor.BandOutline();
    EXPECT_EQ(TriangulateRings({&apart}, {}, triangles), eTriangulation::Done);
    EXPECT_FALSE(triangles.empty());
    // The minimum now falls from 0.9 to 0.1 while the maximum rises from 0.1 to 0.9. They meet at
    // time 0.5, the outline crosses itself there, and the triangulation reports something other
    // than Done.
    curve.SetFromList({0, 0.9f, 1, 0.1f, -10000, 0, 0.1f, 1, 0.9f});
    const TPointList crossing = editor.BandOutline();
    EXPECT_NE(TriangulateRings({&crossing}, {}, triangles), eTriangulation::Done);
}

struct GradientTest : ::testing::Test {
    // The host routes the editor's mouse capture, which drags rely on.
    Container host{""};
    ColorCurveEditor& editor = *new ColorCurveEditor;
    ColorCurve curve;
    int32_t changes = 0;
    void SetUp() override {
        host.AddChild(&editor);
        editor.SetRect({0, 0, 600, 20});
        // The picker and the pipette button take x 0 to 80. X asks the editor where its strip
        // begins instead of assuming it from these numbers.
        editor.picker->SetRect({0, 0, 60, 20});
        editor.pipette->SetRect({60, 0, 20, 20});
        editor.curve = &curve;
        editor.onChange.push_back([this] { ++changes; });
    }
    // The pointer x of a time: the stop's square starts there.
    int32_t X(float t) const { return editor.StripStart() + int32_t(float(editor.StripWidth()) * t) + 5; }
    void Click(int32_t x) {
        SendTo(editor, CurvePointer(kEventLeftDown, x, 10));
        SendTo(editor, CurvePointer(kEventLeftUp, x, 10));
    }
};

TEST_F(GradientTest, TheFirstClickAddsAWhiteStopAtZeroWhereverItIs) {
    Click(X(0.9f));
    ASSERT_EQ(curve.keys.size(), 1u);
    EXPECT_FLOAT_EQ(curve.keys[0], 0.0f);
    EXPECT_EQ(curve.colours[0], 0xFFFFFFu);
    EXPECT_EQ(changes, 1);
}

TEST_F(GradientTest, StopsDragBetweenTheirNeighboursAndStopZeroStays) {
    curve.SetFromList({0, 0x0000FF, 0.5f, 0x00FF00, 0.8f, 0xFF0000});
    DragOn(editor, X(0), 10, X(0.6f), 10);
    EXPECT_FLOAT_EQ(curve.keys[0], 0.0f);
    // Stops do not swap places as the keys of the float curve do: pulled towards 0.1, the last one
    // halts at 0.5 + 0.01 = 0.51.
    DragOn(editor, X(0.8f), 10, X(0.1f), 10);
    EXPECT_FLOAT_EQ(curve.keys[2], 0.51f) << "stops 0.01 after its left neighbour";
    // The stops at 0.5 and 0.51 now lie almost on each other, and the press has to take the later
    // one, or the last stop could not be pulled away again.
    DragOn(editor, X(0.51f), 10, X(0.6f), 10);
    EXPECT_NEAR(curve.keys[2], 0.6f, 0.01f);
    DragOn(editor, X(0.6f), 10, X(2.0f), 10);
    EXPECT_FLOAT_EQ(curve.keys[2], 1.0f) << "past the end the last stop rests at 1";
    // Four drags give four changes, including the first, which left stop zero where it was.
    EXPECT_EQ(changes, 4);
}

TEST_F(GradientTest, NewStopsTakeTheColourOfTheStopBeforeThemOrOfTheFirst) {
    // The click at 0.4 copies the stop at 0.2, the one at 0.9 copies the stop at 0.6, and the one
    // at 0.05 has no stop before it and copies the first. Sorted by time, that gives three of the
    // first colour and two of the second.
    curve.SetFromList({0.2f, 0x0000FF, 0.6f, 0x00FF00});
    Click(X(0.4f));
    Click(X(0.9f));
    Click(X(0.05f));
    ASSERT_EQ(curve.keys.size(), 5u);
    EXPECT_EQ(curve.colours, (std::vector<uint32_t>{0x0000FF, 0x0000FF, 0x0000FF, 0x00FF00, 0x00FF00}));
}

TEST_F(GradientTest, DeletingStopZeroLeavesTheNextAtItsOwnTime) {
    curve.SetFromList({0, 0x0000FF, 0.5f, 0x00FF00});
    // The click selects the stop for the delete. Here stop zero can go, and the next one becomes
    // the first without being moved to time 0.
    Click(X(0));
    SendTo(editor, DeleteRelease());
    ASSERT_EQ(curve.keys.size(), 1u);
    EXPECT_FLOAT_EQ(curve.keys[0], 0.5f);
    EXPECT_EQ(editor.selected, -1);
}

TEST_F(GradientTest, ThePipetteSetsTheSelectedStopOnALeftReleaseAndARightReleaseCancels) {
    curve.SetFromList({0, 0x0000FF});
    Click(X(0));
    const int32_t before = changes;
    // The cancelled pass comes first, while the stop still has its old colour to compare with. The
    // two passes together add one change, so cancelling saves nothing.
    for (const bool keep : {false, true}) {
        for (const auto& handler : editor.pipette->clickHandlers) handler();
        EXPECT_TRUE(Pipette().on);
        // The picked colour is put in by hand in place of one read from the screen. The pointer is
        // at 300,300, below the editor's 20 pixels, so these events count wherever the pointer is.
        Pipette().picked = 0x00FF00;
        SendTo(editor, CurvePointer(kEventMove, 300, 300));
        SendTo(editor, CurvePointer(keep ? kEventLeftUp : kEventRightUp, 300, 300));
        EXPECT_FALSE(Pipette().on);
        EXPECT_FALSE(editor.picking);
        EXPECT_EQ(curve.colours[0], keep ? 0x00FF00u : 0x0000FFu);
    }
    EXPECT_EQ(changes, before + 1);
}

} // namespace
