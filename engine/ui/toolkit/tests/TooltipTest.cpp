// Tooltips: the rest count, showing on the 31st drawn frame, the box kept
// inside the root and its size from the lines.

#include "WidgetTestSupport.h"

#include "ui/toolkit/Label.h"

#include <gtest/gtest.h>

namespace {

class TooltipTest : public WidgetTest {
protected:
    Label* label = nullptr;

    void SetUp() override {
        WidgetTest::SetUp();
        label = Placed(new Label("text", "help", "label"), 100, 100, 200, 30);
        root->AddChild(label);
    }

    // Enters the label at the point, then draws frames.
    void RestAt(int32_t px, int32_t py) {
        Send(*label, Event(kEventEnter, nullptr));
        Send(*label, PointerEvent(kEventMove, px, py));
    }
    void DrawFrames(int n) {
        for (int i = 0; i < n; ++i)
            label->Draw();
    }
};

TEST_F(TooltipTest, ShowsOnThe31stFrameOfRest) {
    RestAt(10, 10);
    DrawFrames(30);
    EXPECT_FALSE(label->IsTooltipShown());
    DrawFrames(1);
    EXPECT_TRUE(label->IsTooltipShown());
    EXPECT_TRUE(root->HasOverlay(&label->GetTooltip()));
    // Shown at the rest point in root coordinates.
    EXPECT_EQ(label->GetTooltip().x, 110);
    EXPECT_EQ(label->GetTooltip().y, 110);
    Send(*label, Event(kEventLeave, nullptr));
    EXPECT_FALSE(root->HasOverlay(&label->GetTooltip()));
}

TEST_F(TooltipTest, JitterOfFourPixelsKeepsTheCountAndFiveRestartsIt) {
    RestAt(10, 10);
    DrawFrames(20);
    Send(*label, PointerEvent(kEventMove, 14, 6));
    DrawFrames(11);
    EXPECT_TRUE(label->IsTooltipShown()) << "a 4-pixel move kept the count";

    label->HideTooltip();
    RestAt(10, 10);
    DrawFrames(20);
    Send(*label, PointerEvent(kEventMove, 15, 10));
    DrawFrames(11);
    EXPECT_FALSE(label->IsTooltipShown()) << "a 5-pixel move restarted the count";
    DrawFrames(20);
    EXPECT_TRUE(label->IsTooltipShown());
}

TEST_F(TooltipTest, LeavingEarlyOrAnEmptyTextShowsNothing) {
    RestAt(10, 10);
    DrawFrames(20);
    Send(*label, Event(kEventLeave, nullptr));
    DrawFrames(40);
    EXPECT_FALSE(label->IsTooltipShown());

    auto* silent = Placed(new Label("plain"), 0, 0, 50, 20);
    root->AddChild(silent);
    Send(*silent, Event(kEventEnter, nullptr));
    for (int i = 0; i < 40; ++i)
        silent->Draw();
    EXPECT_FALSE(silent->IsTooltipShown());
}

TEST_F(TooltipTest, AtTheRightEdgeTheBoxTouchesTheRootsRightSide) {
    label->x = 1000;
    RestAt(20, 10);
    DrawFrames(31);
    const Tooltip& tip = label->GetTooltip();
    EXPECT_EQ(tip.x + float(tip.boxWidth), root->width);
    EXPECT_EQ(tip.y, 110);
}

TEST_F(TooltipTest, TheBoxCarriesTheTextSetBeforeAndAfterItWasFirstShown) {
    label->SetTooltip("first");
    EXPECT_EQ(label->GetTooltip().GetText(), "first");
    label->SetTooltip("second");
    EXPECT_EQ(label->GetTooltip().GetText(), "second");
    RestAt(10, 10);
    DrawFrames(31);
    EXPECT_TRUE(root->HasOverlay(&label->GetTooltip()));
    EXPECT_EQ(label->GetTooltip().GetText(), "second");
}

TEST_F(TooltipTest, AWidgetDeletedWhileItsTooltipShowsTakesTheBoxOffTheRoot) {
    RestAt(10, 10);
    DrawFrames(31);
    const Tooltip* box = &label->GetTooltip();
    ASSERT_TRUE(root->HasOverlay(box));
    delete label;
    label = nullptr;
    EXPECT_FALSE(root->HasOverlay(box));
}

TEST_F(TooltipTest, BoxWidthIsTheWidestLineAndATrailingNewlineAddsALine) {
    Tooltip tip;
    root->AddOverlay(&tip);
    tip.SetText("abc");
    tip.UpdateTooltipSize();
    EXPECT_EQ(tip.boxWidth, 3 * charWidth);
    EXPECT_EQ(tip.boxHeight, lineHeight);
    tip.SetText("abc\n");
    tip.UpdateTooltipSize();
    EXPECT_EQ(tip.boxHeight, 2 * lineHeight);
    tip.SetText("a\nabcde\nab");
    tip.UpdateTooltipSize();
    EXPECT_EQ(tip.boxWidth, 5 * charWidth) << "the widest line";
    EXPECT_EQ(tip.boxHeight, 3 * lineHeight);
    root->RemoveOverlay(&tip);
}

} // namespace
