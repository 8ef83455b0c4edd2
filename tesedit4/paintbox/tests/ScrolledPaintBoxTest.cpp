// The scrolled paint box: which bars show and their pages, fitting,
// centring, rescaling on resize, wheel scrolling and the forwarding of the
// paint box interface.

#include "PaintBoxSupport.h"

#include "paintbox/TPaintBox.h"
#include "paintbox/TScrolledPaintBox.h"
#include "ui/toolkit/ScrollBar.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Tests of the box with its two scroll bars, checked through the view, the bars and the recorded
// events. SetUp turns auto zoom off, so a new canvas size leaves the zoom alone unless a test
// turns the option on. The box is held by pointer so that TearDown can end it at a chosen moment.
class ScrolledPaintBoxTest : public PaintBoxOptionsTest {
protected:
    std::unique_ptr<TScrolledPaintBox> box = std::make_unique<TScrolledPaintBox>();
    RecordingListener listener;

    void SetUp() override {
        PaintBoxOptionsTest::SetUp();
        EditorSettings().AutoZoomPaintBox = false;
        box->AddListener(&listener);
    }
    void TearDown() override {
        box->RemoveListener(&listener);
        // The box goes here, after its listener is off the list and before the options are put
        // back, instead of with the fixture's members.
        box.reset();
        PaintBoxOptionsTest::TearDown();
    }
    // The rectangle is set before the layout event is sent, so the layout works with the new size.
    void Resize(float w, float h) {
        box->SetRect({0, 0, w, h});
        Event layout(kEventLayout, nullptr);
        box->HandleEvent(&layout);
    }
    float ZoomOf() const {
        int32_t x = 0, y = 0;
        float z = 0;
        box->GetView(&x, &y, &z);
        return z;
    }
    wxPoint OffsetOf() const {
        int32_t x = 0, y = 0;
        float z = 0;
        box->GetView(&x, &y, &z);
        return {x, y};
    }
    // A bar that shows is a child of the box and a hidden one is not, so tests can check the child
    // list as well as the box's own answer.
    bool InChildren(Component* bar) {
        const auto& children = box->GetChildren();
        return std::find(children.begin(), children.end(), bar) != children.end();
    }
};

// The vertical bar is judged against the full height of 300, and only then the width that remains.
// At 390 x 600 the height needs a bar, which leaves 400 - 16 = 384, and 390 no longer fits, so
// both show. At 300 x 600 the width still fits in 384.
TEST_F(ScrolledPaintBoxTest, TheBarsShowForTheZoomedCanvasAndTheVerticalNeedIsDecidedFirst) {
    struct Case {
        int32_t canvasWidth, canvasHeight;
        bool horizontal, vertical;
        int32_t hPage, hTotal;
    };
    const Case cases[] = {
        {800, 200, true, false, 400, 800},
        {800, 290, true, false, 400, 800}, // 290 > 284 after the bar, yet no vertical bar
        {300, 600, false, true, 0, 0},
        {390, 600, true, true, 384, 390}, // the vertical bar narrows the view to 384
        {200, 100, false, false, 0, 0},
    };
    Resize(400, 300);
    // The cases share one box, so bars shown by one case must also disappear for the next, as in
    // the last one, where both go.
    for (const Case& c : cases) {
        box->SetCanvasSize(wxSize(c.canvasWidth, c.canvasHeight));
        EXPECT_EQ(box->IsHorizontalShown(), c.horizontal) << c.canvasWidth << "x" << c.canvasHeight;
        EXPECT_EQ(box->IsVerticalShown(), c.vertical) << c.canvasWidth << "x" << c.canvasHeight;
        EXPECT_EQ(InChildren(box->GetHorizontalBar()), c.horizontal);
        EXPECT_EQ(InChildren(box->GetVerticalBar()), c.vertical);
        // Page and total are checked only for a bar that shows.
        if (!c.horizontal) continue;
        EXPECT_EQ(box->GetHorizontalBar()->page, c.hPage);
        EXPECT_EQ(box->GetHorizontalBar()->total, c.hTotal);
    }
}

// The vertical bar takes the full height and the horizontal one stops short of the corner, so they
// do not overlap. Neither takes room from the paint box, which keeps all 400 x 300.
TEST_F(ScrolledPaintBoxTest, TheBarsLieOverTheRightAndBottomEdges) {
    Resize(400, 300);
    box->SetCanvasSize(wxSize(800, 600));
    const UiRect v = box->GetVerticalBar()->GetRect();
    const UiRect h = box->GetHorizontalBar()->GetRect();
    const float thickness = box->GetVerticalBar()->minSize.width;
    EXPECT_FLOAT_EQ(v.x, 400 - thickness);
    EXPECT_FLOAT_EQ(v.height, 300);
    EXPECT_FLOAT_EQ(h.y, 300 - box->GetHorizontalBar()->minSize.height);
    EXPECT_FLOAT_EQ(h.width, 400 - box->GetHorizontalBar()->minSize.height);
    EXPECT_EQ(box->GetPaintBoxSize(), wxSize(400, 300)) << "the paint box covers the whole area";
}

// A 200 x 100 canvas could be doubled but stays at 1. For 800 x 300 the smaller ratio is 400 / 800
// = 0.5, which makes it 400 x 150 on screen, so no bar is needed.
TEST_F(ScrolledPaintBoxTest, FittingShrinksOnlyALargerCanvasAndTellsTheOtherListeners) {
    Resize(400, 300);
    EditorSettings().AutoZoomPaintBox = true;
    box->SetCanvasSize(wxSize(200, 100));
    EXPECT_FLOAT_EQ(ZoomOf(), 1.0f);
    EXPECT_FALSE(box->IsHorizontalShown() || box->IsVerticalShown());
    listener.events.clear();
    box->SetCanvasSize(wxSize(800, 300));
    EXPECT_FLOAT_EQ(ZoomOf(), 0.5f);
    EXPECT_FALSE(box->IsHorizontalShown() || box->IsVerticalShown());
    EXPECT_EQ(listener.events.back(), (PostedEvent{kEventZoomChanged, 50, 0}));
}

// Growing takes the larger ratio: 800 / 400 = 2 against 450 / 300 = 1.5. Shrinking takes the
// smaller: 200 / 400 = 0.5 against 250 / 300. A width of 10 would give 0.025, and there the zoom
// is left alone.
TEST_F(ScrolledPaintBoxTest, AResizeRescalesTheZoomByTheLargerOrTheSmallerRatio) {
    struct Case {
        float w, h;
        float factor;
    };
    const Case cases[] = {{800, 450, 2.0f}, {200, 250, 0.5f}, {10, 300, 1.0f}, {400, 300, 1.0f}};
    for (const Case& c : cases) {
        Resize(400, 300);
        // Going back to 400 x 300 rescales the zoom too, so it is set to 1 only after that resize.
        box->SetView(0, 0, 1.0f);
        Resize(c.w, c.h);
        EXPECT_FLOAT_EQ(ZoomOf(), c.factor) << c.w << "x" << c.h;
    }
}

// Without a Resize the box has no area, and a ratio taken from it would be 0. Both ways to fit
// must leave 1.5 in place.
TEST_F(ScrolledPaintBoxTest, AFitOntoABoxWithoutAreaLeavesTheZoom) {
    box->SetView(0, 0, 1.5f);
    box->SetCanvasSize(wxSize(800, 600));
    box->UpdateScrollBars(false, true, false);
    EXPECT_FLOAT_EQ(ZoomOf(), 1.5f);
    box->Zoom(2);
    EXPECT_FLOAT_EQ(ZoomOf(), 1.5f);
}

TEST_F(ScrolledPaintBoxTest, TheWheelScrollsByFifteenPixelsAndAltScrollsSideways) {
    Resize(400, 300);
    box->SetCanvasSize(wxSize(800, 900));
    box->SetView(40, 40, 1.0f);
    // The bars are placed where the view already is, so the view and both bars start from the same
    // 40, 40.
    box->GetVerticalBar()->position = 40;
    box->GetHorizontalBar()->position = 40;
    struct Case {
        int32_t amount;
        bool alt;
        wxPoint offset;
    };
    // Each case goes on from the offset the one before left. The third asks for 25 - 2 * 15 = -5
    // and stops at 0; the fourth, with a negative amount, scrolls down to 15.
    const Case cases[] = {
        {1, false, {40, 25}}, {1, true, {25, 25}}, {2, false, {25, 0}}, {-1, false, {25, 15}}};
    for (const Case& c : cases) {
        listener.events.clear();
        Event wheel(c.amount > 0 ? kEventWheelUp : kEventWheelDown, nullptr);
        wheel.amount = c.amount;
        wheel.alt = c.alt;
        wheel.x = 5000; // over no child
        box->HandleEvent(&wheel);
        EXPECT_EQ(OffsetOf(), c.offset) << c.amount << (c.alt ? " alt" : "");
        // One wheel event posts one offset event, with no second one from the bar that moved
        // along.
        EXPECT_EQ(listener.events, (std::vector<PostedEvent>{{kEventOffsetChanged, c.offset.x, c.offset.y}}));
    }
}

// A canvas 300 wide fits beside the vertical bar, so there is no horizontal bar for Alt to use and
// the step goes to y: 40 - 15 = 25.
TEST_F(ScrolledPaintBoxTest, WithAltAndNoHorizontalBarTheWheelScrollsVertically) {
    Resize(400, 300);
    box->SetCanvasSize(wxSize(300, 900));
    box->SetView(0, 40, 1.0f);
    box->GetVerticalBar()->position = 40;
    Event wheel(kEventWheelUp, nullptr);
    wheel.amount = 1;
    wheel.alt = true;
    box->HandleEvent(&wheel);
    EXPECT_EQ(OffsetOf(), wxPoint(0, 25));
}

TEST_F(ScrolledPaintBoxTest, AWheelOverThePaintBoxWithoutHandlersScrollsToo) {
    Resize(400, 300);
    box->SetCanvasSize(wxSize(300, 900));
    box->SetView(0, 40, 1.0f);
    box->GetVerticalBar()->position = 40;
    // The move puts the pointer over the inner paint box before the wheel turns. That box has no
    // wheel handler and Ctrl is up, so the scrolling is left to the outer one.
    Event move(kEventMove, nullptr);
    move.x = 100;
    move.y = 100;
    box->HandleEvent(&move);
    Event wheel(kEventWheelUp, nullptr);
    wheel.amount = 1;
    wheel.x = 100;
    wheel.y = 100;
    box->HandleEvent(&wheel);
    EXPECT_EQ(OffsetOf(), wxPoint(0, 25));
}

// Each handler reads the position of its own bar and keeps the other axis, so the first event
// still has y at 0 and the second has both values.
TEST_F(ScrolledPaintBoxTest, TheBarsMoveTheViewAndTellTheOtherListenersOnce) {
    Resize(400, 300);
    box->SetCanvasSize(wxSize(800, 900));
    listener.events.clear();
    box->GetHorizontalBar()->position = 120;
    box->OnHorizontalScroll();
    box->GetVerticalBar()->position = 70;
    box->OnVerticalScroll();
    EXPECT_EQ(OffsetOf(), wxPoint(120, 70));
    EXPECT_EQ(listener.events,
              (std::vector<PostedEvent>{{kEventOffsetChanged, 120, 0}, {kEventOffsetChanged, 120, 70}}));
}

// The two events come from resetting the inner box to 0, 0 at 100 percent. The centring that
// follows moves x to 200 without an event of its own, and y stays 0 because a height of 200 fits
// in 300.
TEST_F(ScrolledPaintBoxTest, ResetViewResetsTheInnerBoxAndCentresAWiderCanvas) {
    Resize(400, 300);
    box->SetCanvasSize(wxSize(800, 200));
    box->SetView(30, 0, 2.0f);
    listener.events.clear();
    box->ResetView();
    EXPECT_FLOAT_EQ(ZoomOf(), 1.0f);
    EXPECT_EQ(OffsetOf(), wxPoint(200, 0)) << "centred: 800 / 2 - 400 / 2";
    EXPECT_EQ(listener.events,
              (std::vector<PostedEvent>{{kEventZoomChanged, 100, 0}, {kEventOffsetChanged, 0, 0}}));
}

TEST_F(ScrolledPaintBoxTest, FlagBIsIgnoredAndTheRestIsForwarded) {
    const float at[2] = {4, 5};
    box->NotifyPosition(at);
    EXPECT_EQ(listener.events.back(), (PostedEvent{kEventPositionChanged, 4, 5}));
    box->SetView(3, 4, 2.0f);
    int32_t x = 0, y = 0;
    float z = 0;
    // Reads the view from the inner box, not through the outer one, to prove that the call reached
    // it.
    box->GetPaintBox()->GetView(&x, &y, &z);
    EXPECT_EQ(wxPoint(x, y), wxPoint(3, 4));
    EXPECT_FLOAT_EQ(z, 2.0f);
    box->SetSuspended(true);
    EXPECT_TRUE(box->GetPaintBox()->IsSuspended());
}

} // namespace
