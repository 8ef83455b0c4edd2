// The paint box's view: zoom steps, the wheel about the pointer, panning,
// the pointer's canvas position, the Home key and the events listeners get.

#include "PaintBoxSupport.h"

#include "paintbox/TPaintBox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each test drives a fresh box through its public calls and hand-made events, then compares the
// view with the exact list of events the recording listener got. SetView posts nothing to
// listeners, so tests use it to put the box in a starting state without disturbing that list.
class PaintBoxViewTest : public PaintBoxOptionsTest {
protected:
    TPaintBox box;
    RecordingListener listener;

    void SetUp() override {
        PaintBoxOptionsTest::SetUp();
        box.AddListener(&listener);
    }
    void TearDown() override {
        // The listener is declared after the box and so is destroyed before it, while the box's
        // destructor still notifies whoever is registered. Taking the listener off here keeps that
        // last event from reaching a destroyed object.
        box.RemoveListener(&listener);
        PaintBoxOptionsTest::TearDown();
    }
    float ZoomOf() const {
        int32_t x = 0, y = 0;
        float z = 0;
        box.GetView(&x, &y, &z);
        return z;
    }
    wxPoint OffsetOf() const {
        int32_t x = 0, y = 0;
        float z = 0;
        box.GetView(&x, &y, &z);
        return {x, y};
    }
    // The sign of the amount picks the event type, and the event carries position 0, 0. The point
    // a zoom is centred on therefore has to come from an earlier Move, not from the wheel event.
    void Wheel(int32_t amount, bool ctrl = true) {
        Event event = PointerEvent(amount > 0 ? kEventWheelUp : kEventWheelDown, 0, 0);
        event.amount = amount;
        event.ctrl = ctrl;
        box.HandleEvent(&event);
    }
    void Move(int32_t x, int32_t y, bool left = false, bool middle = false, bool ctrl = false) {
        Event event = PointerEvent(kEventMove, x, y);
        event.leftDown = left;
        event.middleDown = middle;
        event.ctrl = ctrl;
        box.HandleEvent(&event);
    }
};

// Steps 1 and -1 go to the nearest level above or below, 0 goes to 100 percent, and steps without
// a meaning, such as 5 and 7, leave the zoom alone. The event is expected even when nothing
// changed.
TEST_F(PaintBoxViewTest, ZoomStepsGoToTheNextLevelAndAlwaysPostTheZoom) {
    struct Case {
        float from;
        int32_t step;
        float to;
    };
    // 0.3 lies between the levels 0.25 and 0.5, so a step up gives 0.5 and a step down 0.25. 10.0
    // is already above the top level 8 and stays, rather than being pulled back to 8.
    const Case cases[] = {
        {0.3f, 1, 0.5f},   {0.75f, 1, 1.0f},   {4.0f, 1, 8.0f},   {10.0f, 1, 10.0f},
        {0.3f, -1, 0.25f}, {0.25f, -1, 0.25f}, {1.5f, -1, 1.0f},  {8.0f, -1, 4.0f},
        {3.0f, 0, 1.0f},   {3.0f, 7, 3.0f},    {0.75f, 5, 0.75f},
    };
    for (const Case& c : cases) {
        box.SetView(0, 0, c.from);
        // Drops what the previous case posted, so the comparison below covers this one Zoom call.
        listener.events.clear();
        box.Zoom(c.step);
        EXPECT_FLOAT_EQ(ZoomOf(), c.to) << c.from << " step " << c.step;
        // The event carries the zoom as a whole percentage: 0.5 is posted as 50.
        EXPECT_EQ(listener.events, (std::vector<PostedEvent>{{kEventZoomChanged, int32_t(100 * c.to), 0}}))
            << c.from << " step " << c.step;
    }
}

TEST_F(PaintBoxViewTest, AFitTakesTheSmallerRatioAndLeavesTheZoomWithoutAnArea) {
    struct Case {
        float width, height;
        int32_t canvasWidth, canvasHeight;
        float zoom;
    };
    const Case cases[] = {
        {400, 300, 800, 300, 0.5f},                           // width ratio 0.5, height ratio 1
        {400, 300, 200, 300, 1.0f}, {400, 300, 100, 0, 4.0f}, // no height: the width ratio
        {400, 300, 0, 300, 1.5f},                             // no width: unchanged
        {0, 300, 800, 300, 1.5f},                             // no area: unchanged, never 0
        {400, 0, 800, 300, 1.5f},
    };
    for (const Case& c : cases) {
        box.SetRect({0, 0, c.width, c.height});
        EditorSettings().AutoZoomPaintBox = false;
        box.SetCanvasSize(wxSize(c.canvasWidth, c.canvasHeight));
        // No fit in the table yields 1.5, so finding it afterwards means that Zoom(2) left the
        // zoom untouched.
        box.SetView(10, 10, 1.5f);
        box.Zoom(2);
        EXPECT_FLOAT_EQ(ZoomOf(), c.zoom) << c.width << "x" << c.height << " over " << c.canvasWidth;
        // Screen to canvas divides by the zoom, so a zoom of 0 would turn this point into
        // infinity.
        float point[2] = {10, 10};
        box.ScreenToCanvas(point);
        EXPECT_TRUE(std::isfinite(point[0]) && std::isfinite(point[1]));
    }
}

// With a step of 25, 0.9 + 0.25 would pass 100 percent and stops at 1.0, as does 1.1 - 0.25. A
// step that would leave the range is dropped whole: 7.9 stays 7.9 instead of going to 8. With
// doubling on, the wheel goes to the next power of two, as from 3.0 down to 2.0.
TEST_F(PaintBoxViewTest, TheWheelStepsBySettingNeverSkips100PercentAndStaysInRange) {
    struct Case {
        bool doubling;
        float from;
        int32_t amount;
        float to;
    };
    const Case cases[] = {
        {false, 0.9f, 1, 1.0f},  {false, 1.0f, 1, 1.25f},  {false, 7.9f, 1, 7.9f},   {false, 0.2f, -1, 0.2f},
        {false, 1.1f, -1, 1.0f}, {false, 2.0f, -1, 1.75f}, {true, 1.0f, 1, 2.0f},    {true, 0.3f, 1, 0.5f},
        {true, 8.0f, 1, 8.0f},   {true, 0.3f, -1, 0.25f},  {true, 0.25f, -1, 0.25f}, {true, 3.0f, -1, 2.0f},
    };
    for (const Case& c : cases) {
        EditorSettings().ZoomStepSize = 25;
        EditorSettings().ZoomStepSizeDouble = c.doubling;
        box.SetView(0, 0, c.from);
        listener.events.clear();
        Wheel(c.amount);
        EXPECT_FLOAT_EQ(ZoomOf(), c.to) << c.from << " by " << c.amount << (c.doubling ? " doubling" : "");
        // An ASSERT, because the lines below index the list and must not run when it is shorter.
        // Both events are due even where the zoom stays, the zoom first.
        ASSERT_EQ(listener.events.size(), 2u);
        EXPECT_EQ(listener.events[0].type, kEventZoomChanged);
        EXPECT_EQ(listener.events[1].type, kEventOffsetChanged);
    }
}

// The pointer at 100, 50 is over canvas point 100, 50 at zoom 1. At zoom 2 that point lies at 200,
// 100, so the offset must become 200 - 100 = 100 and 100 - 50 = 50 to keep it under the pointer.
TEST_F(PaintBoxViewTest, TheWheelKeepsTheCanvasPointUnderThePointer) {
    EditorSettings().ZoomStepSizeDouble = true;
    Move(100, 50);
    listener.events.clear();
    Wheel(1);
    EXPECT_FLOAT_EQ(ZoomOf(), 2.0f);
    EXPECT_EQ(OffsetOf(), wxPoint(100, 50));
    EXPECT_EQ(listener.events,
              (std::vector<PostedEvent>{{kEventZoomChanged, 200, 0}, {kEventOffsetChanged, 100, 50}}));
}

TEST_F(PaintBoxViewTest, TheWheelWithoutCtrlOnlyGoesToTheHandlers) {
    int handled = 0;
    box.AddHandler(kEventWheelUp, [&](Event*) { return ++handled, true; });
    Wheel(1, false);
    EXPECT_FLOAT_EQ(ZoomOf(), 1.0f);
    EXPECT_TRUE(listener.events.empty());
    EXPECT_EQ(handled, 1);
}

// The canvas position is the pointer plus the offset, divided by the zoom: (10 + 5) / 2 = 7.5 is
// posted as 7, and (10 + 0) / 2 as 5.
TEST_F(PaintBoxViewTest, APointerMovePostsTheTruncatedCanvasPosition) {
    box.SetView(5, 0, 2.0f);
    Move(10, 10);
    EXPECT_EQ(listener.events, (std::vector<PostedEvent>{{kEventCursorPositionChanged, 7, 5}}));
}

TEST_F(PaintBoxViewTest, CtrlLeftAndMiddleDragsPanAndOnlyThePlainPressReachesTheHandlers) {
    int presses = 0;
    box.AddHandler(kEventLeftDown, [&](Event*) { return ++presses, true; });
    Event plain = PointerEvent(kEventLeftDown, 20, 20);
    box.HandleEvent(&plain);
    EXPECT_EQ(presses, 1);
    // The panning state is asked of the class, not of a box, so it outlives the fixture. Each drag
    // below is ended by its release, or the state would carry over into later tests.
    EXPECT_FALSE(TPaintBox::IsPanning());
    Event up = PointerEvent(kEventLeftUp, 20, 20);
    box.HandleEvent(&up);

    Event ctrlPress = PointerEvent(kEventLeftDown, 20, 20);
    ctrlPress.ctrl = true;
    box.HandleEvent(&ctrlPress);
    EXPECT_EQ(presses, 1) << "a pan press is consumed";
    EXPECT_TRUE(TPaintBox::IsPanning());
    // The view moves against the pointer: from 20, 20 to 15, 12 the offset grows by 20 - 15 = 5
    // and 20 - 12 = 8.
    Move(15, 12, true, false, true);
    EXPECT_EQ(OffsetOf(), wxPoint(5, 8));
    Move(10, 10, true, false, false); // Ctrl let go: no pan step
    EXPECT_EQ(OffsetOf(), wxPoint(5, 8));
    box.HandleEvent(&up);
    EXPECT_FALSE(TPaintBox::IsPanning());

    Event middle = PointerEvent(kEventMiddleDown, 0, 0);
    box.HandleEvent(&middle);
    listener.events.clear();
    // This drag continues from offset 5, 8: x becomes 5 + 10 = 15 and y becomes 8 - 4 = 4.
    Move(-10, 4, false, true);
    EXPECT_EQ(OffsetOf(), wxPoint(15, 4));
    EXPECT_EQ(listener.events.back(), (PostedEvent{kEventOffsetChanged, 15, 4}));
    Event middleUp = PointerEvent(kEventMiddleUp, 0, 0);
    box.HandleEvent(&middleUp);
    EXPECT_FALSE(TPaintBox::IsPanning());
}

// A view already at home posts nothing. After SetView both parts differ, and the zoom is posted
// before the offset.
TEST_F(PaintBoxViewTest, ResetViewPostsOnlyWhatChanged) {
    box.ResetView();
    EXPECT_TRUE(listener.events.empty());
    box.SetView(5, 0, 2.0f);
    box.ResetView();
    EXPECT_EQ(listener.events,
              (std::vector<PostedEvent>{{kEventZoomChanged, 100, 0}, {kEventOffsetChanged, 0, 0}}));
}

// The first half relies on auto zoom being on in default options, which SetUp has just restored.
// The zoom falls from 3 to 1, yet the canvas size is the only event.
TEST_F(PaintBoxViewTest, ACanvasSizeUnderAutoZoomResetsTheZoomSilently) {
    box.SetView(0, 0, 3.0f);
    box.SetCanvasSize(wxSize(640, 480));
    EXPECT_FLOAT_EQ(ZoomOf(), 1.0f);
    EXPECT_EQ(listener.events, (std::vector<PostedEvent>{{kEventCanvasSizeChanged, 640, 480}}));
    EditorSettings().AutoZoomPaintBox = false;
    box.SetView(0, 0, 3.0f);
    box.SetCanvasSize(wxSize(10, 20));
    EXPECT_FLOAT_EQ(ZoomOf(), 3.0f);
}

// At 100 percent the view jumps to 0, 0 without an event; at 200 percent it stays and its offset
// is posted again. The key handler runs both times, so Home is not consumed by the box.
TEST_F(PaintBoxViewTest, HomeAt100PercentGoesHomeSilentlyAndElsewhereOnlyRepostsTheOffset) {
    int keys = 0;
    box.AddHandler(kEventKeyDown, [&](Event*) { return ++keys, true; });
    Event home;
    home.type = kEventKeyDown;
    home.key = kKeyHome;
    box.SetView(30, 40, 1.0f);
    box.HandleEvent(&home);
    EXPECT_EQ(OffsetOf(), wxPoint(0, 0));
    EXPECT_TRUE(listener.events.empty());
    box.SetView(30, 40, 2.0f);
    box.HandleEvent(&home);
    EXPECT_EQ(OffsetOf(), wxPoint(30, 40));
    EXPECT_EQ(listener.events, (std::vector<PostedEvent>{{kEventOffsetChanged, 30, 40}}));
    EXPECT_EQ(keys, 2);
}

// Canvas to screen is point times zoom minus offset: 10 * 2 - 6 = 14 and 20 * 2 + 4 = 44. The
// matrix must give the same, with the scale in elements 0 and 4 and the shift in 6 and 7.
TEST_F(PaintBoxViewTest, ConversionsAndTheTransformAgree) {
    box.SetView(6, -4, 2.0f);
    float point[2] = {10, 20};
    box.CanvasToScreen(point);
    EXPECT_FLOAT_EQ(point[0], 14);
    EXPECT_FLOAT_EQ(point[1], 44);
    box.ScreenToCanvas(point);
    EXPECT_FLOAT_EQ(point[0], 10);
    EXPECT_FLOAT_EQ(point[1], 20);
    const TMatrix3 m = box.GetTransform();
    EXPECT_FLOAT_EQ(m[0] * 10 + m[6], 14);
    EXPECT_FLOAT_EQ(m[4] * 20 + m[7], 44);
}

// The list holds the fixture's listener, the leaver, and the fixture's listener again. The leaver
// removes itself during the first Zoom and misses the second; the other hears two events per
// registration.
TEST_F(PaintBoxViewTest, ListenersMayLeaveWhileNotifiedAndTheFirstOfTwiceRegisteredGoes) {
    struct Leaver : RecordingListener {
        TPaintBox* box = nullptr;
        bool HandleEvent(Event* event) override {
            RecordingListener::HandleEvent(event);
            box->RemoveListener(this);
            return false;
        }
    } leaver;
    leaver.box = &box;
    box.AddListener(&leaver);
    box.AddListener(&listener);
    box.Zoom(0);
    box.Zoom(0);
    EXPECT_EQ(leaver.events.size(), 1u);
    EXPECT_EQ(listener.events.size(), 4u) << "registered twice, each notified twice";
    // Takes off one registration and not both; the one left over is removed by TearDown.
    box.RemoveListener(&listener);
    EXPECT_EQ(box.GetListeners().size(), 1u);
    box.RemoveListener(&leaver); // absent: nothing
}

TEST_F(PaintBoxViewTest, AListenerRemovedByAnEarlierOneIsNotCalledAfterIt) {
    // A label that closes its sibling label on a zoom change: the sibling,
    // gone from the list, must not hear the event still being delivered.
    RecordingListener later;
    struct Closer : RecordingListener {
        TPaintBox* box = nullptr;
        Component* other = nullptr;
        bool HandleEvent(Event* event) override {
            RecordingListener::HandleEvent(event);
            box->RemoveListener(other);
            return false;
        }
    } closer;
    closer.box = &box;
    closer.other = &later;
    box.AddListener(&closer);
    box.AddListener(&later);
    box.Zoom(1);
    EXPECT_EQ(closer.events.size(), 1u);
    EXPECT_TRUE(later.events.empty());
    EXPECT_EQ(box.GetListeners().size(), 2u) << "the fixture's listener and the closer";
    // The closer is a local that ends before the box does, so it must leave the list before the
    // test returns.
    box.RemoveListener(&closer);
}

TEST_F(PaintBoxViewTest, SuspensionFollowsTheFlagsAndPositionsPostTruncated) {
    box.SetSuspended(true);
    EXPECT_TRUE(box.IsSuspended());
    box.ClearSuspended();
    EXPECT_FALSE(box.IsSuspended());
    Event enter = PointerEvent(kEventEnter, 0, 0);
    box.HandleEvent(&enter);
    EXPECT_TRUE(box.IsMouseInside());
    Event leave = PointerEvent(kEventLeave, 0, 0);
    box.HandleEvent(&leave);
    EXPECT_FALSE(box.IsMouseInside());
    // Truncation goes toward zero: 3.9 is posted as 3.
    const float at[2] = {3.9f, -1.0f};
    box.NotifyPosition(at);
    EXPECT_EQ(listener.events.back(), (PostedEvent{kEventPositionChanged, 3, -1}));
}

// The inner scope ends the box while the listener is still registered and alive, which is the one
// case where the destruction event is heard.
TEST_F(PaintBoxViewTest, ABoxDestroyedFirstTellsItsListenersToForgetIt) {
    RecordingListener late;
    {
        TPaintBox shortLived;
        shortLived.AddListener(&late);
    }
    EXPECT_EQ(late.events, (std::vector<PostedEvent>{{kEventPaintBoxDestroyed, 0, 0}}));
}

} // namespace
