// Scroll panes and scroll bars: when bars show, wheel and bar input, the
// thumb's geometry.

#include "ToolkitTestSupport.h"

#include "ui/toolkit/ScrollBar.h"
#include "ui/toolkit/ScrollPane.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A pane 200 × 200 at (50, 50) over a content container whose minimum the
// test sets.
class ScrollPaneTest : public RootTest {
protected:
    Container* content = nullptr;
    ScrollPane* pane = nullptr;

    void SetUp() override {
        RootTest::SetUp();
        content = new Container("content");
        pane = Placed(new ScrollPane(content), 50, 50, 200, 200);
        root->AddChild(pane);
    }

    // Writes the minimum straight into the content. The pane decides about its bars in UpdateSize,
    // so the change counts from there on. An unset value asks for no room on that axis.
    void SetContentMin(float w, float h) {
        content->minSize = {w, h};
        pane->UpdateSize();
    }

    // Positive amounts turn the wheel up, negative ones down; the event type has to agree with the
    // sign. The move first puts the pointer over the pane, which covers 50 to 250.
    void Wheel(int32_t amount, bool alt = false) {
        SendToRoot(PointerEvent(kEventMove, 100, 100));
        Event wheel = PointerEvent(amount > 0 ? kEventWheelUp : kEventWheelDown, 100, 100);
        wheel.amount = amount;
        wheel.alt = alt;
        root->ProcessEvent(&wheel);
    }
};

TEST_F(ScrollPaneTest, TallChildShowsTheVerticalBarAndTheWheelScrollsByFiftyUpToTheEnd) {
    SetContentMin(kUnsetSize, 500);
    ASSERT_TRUE(pane->IsVerticalShown());
    EXPECT_FALSE(pane->IsHorizontalShown());
    ScrollBar* bar = pane->GetVerticalBar();
    EXPECT_EQ(bar->page, 200);
    EXPECT_EQ(bar->total, 500);
    // The bar takes the last 10 px of the pane, 50 + 200 - 10 in root coordinates, and leaves the
    // content 190.
    EXPECT_EQ(bar->GetRect().x, 240);
    EXPECT_EQ(content->GetRect().width, 190);
    Wheel(-1);
    EXPECT_EQ(bar->position, 50);
    EXPECT_EQ(content->childOffsetY, -50);
    // The end is 500 - 200 = 300, reached by the sixth step; the remaining four change nothing.
    // Two steps back then give 200.
    for (int i = 1; i < 10; ++i)
        Wheel(-1);
    EXPECT_EQ(bar->position, 300);
    Wheel(2);
    EXPECT_EQ(bar->position, 200);
}

TEST_F(ScrollPaneTest, UnsetMinimumHeightNeverShowsABar) {
    SetContentMin(kUnsetSize, kUnsetSize);
    // The content really is taller than the pane, but bars go by the minimum and not by the actual
    // height.
    content->height = 5000;
    pane->UpdateSize();
    EXPECT_FALSE(pane->IsVerticalShown());
    EXPECT_FALSE(pane->IsHorizontalShown());
}

TEST_F(ScrollPaneTest, AltWheelScrollsHorizontallyOnlyWhenThatBarIsShown) {
    SetContentMin(kUnsetSize, 500);
    // With no horizontal bar to move, the Alt wheel falls back to the vertical one.
    Wheel(-1, true);
    EXPECT_EQ(pane->GetVerticalBar()->position, 50);
    SetContentMin(800, 500);
    ASSERT_TRUE(pane->IsHorizontalShown());
    EXPECT_EQ(pane->GetHorizontalBar()->total, 800);
    Wheel(-1, true);
    EXPECT_EQ(pane->GetHorizontalBar()->position, 50);
    EXPECT_EQ(content->childOffsetX, -50);
    // Still the 50 from before: the new layout kept it, and the Alt wheel now moves the other
    // axis.
    EXPECT_EQ(pane->GetVerticalBar()->position, 50);
}

TEST_F(ScrollPaneTest, ShrinkingTheChildRemovesTheBarAndResetsItsPosition) {
    SetContentMin(kUnsetSize, 500);
    // Scrolled away from 0 first, so that the reset can be seen. A minimum of 150 then fits into
    // 200.
    Wheel(-1);
    SetContentMin(kUnsetSize, 150);
    EXPECT_FALSE(pane->IsVerticalShown());
    EXPECT_EQ(pane->GetVerticalBar()->position, 0);
    EXPECT_EQ(content->childOffsetY, 0);
}

TEST_F(ScrollPaneTest, ScrollToLeavesMinusOneAlone) {
    SetContentMin(kUnsetSize, 500);
    struct Case {
        int32_t y, expected;
    };
    // The far end is 500 - 200 = 300, so 900 stops there, and -5 stops at 0. As the x argument, -1
    // means that axis is not touched.
    for (const Case& c : {Case{120, 120}, Case{900, 300}, Case{-5, 0}}) {
        pane->ScrollTo(-1, c.y);
        EXPECT_EQ(pane->GetVerticalBar()->position, c.expected) << c.y;
        EXPECT_EQ(content->childOffsetY, -c.expected) << c.y;
        EXPECT_EQ(content->childOffsetX, 0);
    }
}

TEST_F(ScrollPaneTest, PressBesideTheThumbPagesAndOnItDragsWithCapture) {
    SetContentMin(kUnsetSize, 1000);
    pane->ScrollTo(-1, 400);
    ScrollBar* bar = pane->GetVerticalBar();
    int changes = 0;
    // Counts the notices, to show that one press on the track reports a single change.
    bar->positionChanged.push_back([&] { ++changes; });
    // Thumb: page 200 of 1000 over 200 px gives 50 long at 400 / 1000 × 200.
    int32_t offset = 0, length = 0;
    bar->ThumbExtent(offset, length);
    EXPECT_EQ(offset, 80);
    EXPECT_EQ(length, 50);
    // The middle of the bar, which covers 240 to 250.
    const int32_t barX = 245;
    SendToRoot(PointerEvent(kEventMove, barX, 60));
    // The thumb is at 130 to 180 on screen, 50 for the pane plus 80. A press at 60 therefore goes
    // back one page, 400 - 200.
    SendToRoot(PointerEvent(kEventLeftDown, barX, 60)); // above the thumb
    EXPECT_EQ(bar->position, 200);
    EXPECT_EQ(content->childOffsetY, -200);
    EXPECT_EQ(changes, 1);
    // Thumb now at 40..90 in the bar, 90..140 on screen.
    SendToRoot(PointerEvent(kEventLeftDown, barX, 100));
    EXPECT_TRUE(bar->IsDragging());
    // The pane holds the capture, not the bar inside it, and passes the moves on.
    EXPECT_EQ(root->GetCapturing(), pane);
    // A drag of 20 px on a bar of 200 px for a total of 1000 is 20 × 1000 / 200 = 100, from 200 to
    // 300. With the capture, a pointer outside the pane still drags.
    SendToRoot(PointerEvent(kEventMove, 600, 120)); // far outside, 20 px down
    EXPECT_EQ(bar->position, 300);
    SendToRoot(PointerEvent(kEventLeftUp, 600, 120));
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_EQ(root->GetCapturing(), nullptr);
}

TEST(ScrollBarGeometry, ThumbLengthsAndOffsets) {
    struct Case {
        int32_t orientation, length, page, total, position, thumbOffset, thumbLength;
    };
    // In the first row 20 / 1000 × 200 is 4 px, raised to 50; in the fourth 8 px is raised to 100.
    // In the third the offset would be 980 / 1000 × 200 = 196, held at 200 - 50 = 150 so that the
    // raised thumb stays inside.
    const Case cases[] = {
        {ScrollBar::kVertical, 200, 20, 1000, 0, 0, 50},      // minimum vertical thumb
        {ScrollBar::kVertical, 200, 100, 200, 100, 100, 100}, // half
        {ScrollBar::kVertical, 200, 20, 1000, 980, 150, 50},  // kept inside the bar
        {ScrollBar::kHorizontal, 400, 20, 1000, 0, 0, 100},   // minimum horizontal thumb
        {ScrollBar::kVertical, 200, 20, 0, 0, 0, 200},        // nothing to scroll: no division
        {ScrollBar::kVertical, 0, 20, 1000, 10, 0, 0},        // no bar: no division
    };
    for (const Case& c : cases) {
        ScrollBar bar(c.orientation);
        if (c.orientation == ScrollBar::kVertical)
            bar.SetRect({0, 0, 10, float(c.length)});
        else
            bar.SetRect({0, 0, float(c.length), 10});
        bar.page = c.page;
        bar.total = c.total;
        bar.position = c.position;
        // No row expects -1, so an output that was left unwritten fails.
        int32_t offset = -1, length = -1;
        bar.ThumbExtent(offset, length);
        EXPECT_EQ(offset, c.thumbOffset) << "total " << c.total << " position " << c.position;
        EXPECT_EQ(length, c.thumbLength) << "total " << c.total << " position " << c.position;
        // Nothing is checked here; drawing has to get through the rows with no total or no length
        // as well.
        bar.Draw();
    }
}

// Turning 40 px of drag into a position means dividing by the bar's length, which is 0 as no
// rectangle was set. That has to be caught first.
TEST(ScrollBarInput, DragOnAZeroLengthBarChangesNothing) {
    ScrollBar bar(ScrollBar::kVertical);
    bar.total = 0;
    bar.page = 0;
    Event press = PointerEvent(kEventLeftDown, 5, 0);
    bar.ProcessEvent(&press);
    Event move = PointerEvent(kEventMove, 5, 40);
    bar.ProcessEvent(&move);
    EXPECT_EQ(bar.position, 0);
}

TEST_F(ScrollPaneTest, ReplacedChildGoesBackToTheCallerAndOutlivesThePane) {
    SetContentMin(kUnsetSize, 500);
    // SetChild does not delete the child it replaces, so the test takes it over here. The pointer
    // is wrapped before "content" is set to the replacement.
    std::unique_ptr<Component> old(content);
    content = new Container("replacement");
    pane->SetChild(content);
    EXPECT_EQ(old->GetParent(), nullptr);
    EXPECT_EQ(old->GetScrollPane(), nullptr);
    EXPECT_EQ(content->GetParent(), pane);
    // The replacement has no minimum height, so the bar goes with the old child.
    EXPECT_FALSE(pane->IsVerticalShown());
    // The pane goes first, then the old child. Neither may still refer to the other.
    root.reset();
    old.reset();
}

TEST_F(ScrollPaneTest, HitTestFindsTheChildWhereTheScrollPutsIt) {
    // Without a sizer the children keep the rectangles they are given below.
    content->SetSizer(nullptr);
    auto* second = Placed(new Component("second"), 0, 250, 190, 100);
    content->AddChild(Placed(new Component("first"), 0, 0, 190, 100));
    content->AddChild(second);
    SetContentMin(kUnsetSize, 400);
    pane->ScrollTo(-1, 200);
    // The second child starts at 250 in the content, which is 50 + 250 - 200 = 100 on screen, so
    // it covers 100 to 200 and holds 120. The first has scrolled above the pane.
    EXPECT_EQ(root->FindComponentAt(100, 120), second);
}

// Counts the times it is drawn.
class CountedComponent : public Component {
public:
    explicit CountedComponent(const char* name) : Component(name) {}
    void Draw() override { ++draws; }
    int draws = 0;
};

TEST_F(ScrollPaneTest, OnlyTheChildrenThePaneShowsAreDrawn) {
    auto* first = Placed(new CountedComponent("first"), 0, 0, 190, 100);
    auto* second = Placed(new CountedComponent("second"), 0, 400, 190, 100);
    content->AddChild(first);
    content->AddChild(second);
    SetContentMin(kUnsetSize, 500);
    root->Draw();
    // The counts add up over both frames. The pane shows 0 to 200 of the content at first and 300
    // to 500 after the scroll, so each child falls into one frame.
    EXPECT_EQ(first->draws, 1);
    EXPECT_EQ(second->draws, 0) << "below the pane";
    pane->ScrollTo(-1, 300);
    root->Draw();
    EXPECT_EQ(first->draws, 1) << "scrolled above the pane";
    EXPECT_EQ(second->draws, 1);
}

} // namespace
