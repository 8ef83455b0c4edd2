// Tooltips: the rest of half a second on the holder's clock, the drawing
// asked for while the pointer rests, the box hidden with its widget, kept
// inside the root and sized from its lines.

#include "WidgetTestSupport.h"

#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/RedrawRequests.h"
#include "ui/toolkit/Spinner.h"
#include "ui/toolkit/TextBox.h"

#include <gtest/gtest.h>

namespace {

uint64_t fakeNow = 0;
uint64_t FakeClock() {
    return fakeNow;
}

class TooltipTest : public WidgetTest {
protected:
    Label* label = nullptr;
    uint64_t (*realClock)() = nullptr;

    void SetUp() override {
        WidgetTest::SetUp();
        realClock = TooltipHolder::clock;
        TooltipHolder::clock = FakeClock;
        fakeNow = 1000;
        label = Placed(new Label("text", "help", "label"), 100, 100, 200, 30);
        root->AddChild(label);
    }
    void TearDown() override {
        TooltipHolder::clock = realClock;
        WidgetTest::TearDown();
    }

    // Enters the label at the point.
    void RestAt(int32_t px, int32_t py) {
        Send(*label, Event(kEventEnter, nullptr));
        Send(*label, PointerEvent(kEventMove, px, py));
    }
    // Lets the milliseconds pass, then the whole root draws once.
    void After(uint64_t ms) {
        fakeNow += ms;
        root->Draw();
    }
};

TEST_F(TooltipTest, ShowsAfterHalfASecondOfRestAndAsksForThatDrawing) {
    RestAt(10, 10);
    TakeRedrawRequest();
    After(100);
    EXPECT_FALSE(label->IsTooltipShown());
    EXPECT_EQ(TakeRedrawRequest(), int64_t(TooltipHolder::kRestMs - 100))
        << "the drawing that shows it is asked for";
    After(TooltipHolder::kRestMs - 101);
    EXPECT_FALSE(label->IsTooltipShown());
    After(1);
    EXPECT_TRUE(label->IsTooltipShown());
    EXPECT_TRUE(root->HasOverlay(&label->GetTooltip()));
    // Shown at the rest point in root coordinates.
    EXPECT_EQ(label->GetTooltip().x, 110);
    EXPECT_EQ(label->GetTooltip().y, 110);
    Send(*label, Event(kEventLeave, nullptr));
    EXPECT_FALSE(root->HasOverlay(&label->GetTooltip()));
    TakeRedrawRequest();
    After(1000);
    EXPECT_EQ(TakeRedrawRequest(), -1) << "nothing is asked for once the pointer left";
}

TEST_F(TooltipTest, JitterOfFourPixelsKeepsTheRestAndFiveRestartsIt) {
    RestAt(10, 10);
    After(300);
    Send(*label, PointerEvent(kEventMove, 14, 6));
    After(200);
    EXPECT_TRUE(label->IsTooltipShown()) << "a 4-pixel move kept the rest";

    label->HideTooltip();
    RestAt(10, 10);
    After(300);
    Send(*label, PointerEvent(kEventMove, 15, 10));
    After(200);
    EXPECT_FALSE(label->IsTooltipShown()) << "a 5-pixel move restarted the rest";
    After(300);
    EXPECT_TRUE(label->IsTooltipShown());
}

TEST_F(TooltipTest, LeavingEarlyOrAnEmptyTextShowsNothing) {
    RestAt(10, 10);
    After(300);
    Send(*label, Event(kEventLeave, nullptr));
    After(1000);
    EXPECT_FALSE(label->IsTooltipShown());

    auto* silent = Placed(new Label("plain"), 0, 0, 50, 20);
    root->AddChild(silent);
    Send(*silent, Event(kEventEnter, nullptr));
    After(1000);
    EXPECT_FALSE(silent->IsTooltipShown());
}

// A press hides the tip for as long as the pointer stays: the top bar's
// button that opened a page keeps no tip over the new page.
TEST_F(TooltipTest, APressHidesTheTipUntilThePointerComesBack) {
    RestAt(10, 10);
    After(TooltipHolder::kRestMs);
    ASSERT_TRUE(label->IsTooltipShown());
    Send(*label, PointerEvent(kEventLeftDown, 10, 10));
    EXPECT_FALSE(label->IsTooltipShown());
    After(1000);
    EXPECT_FALSE(label->IsTooltipShown());
    Send(*label, Event(kEventLeave, nullptr));
    RestAt(10, 10);
    After(TooltipHolder::kRestMs);
    EXPECT_TRUE(label->IsTooltipShown());
}

// A page put away takes its widgets out of the drawing, without a leave:
// their box goes with them.
TEST_F(TooltipTest, AHiddenWidgetsBoxHidesWithIt) {
    RestAt(10, 10);
    After(TooltipHolder::kRestMs);
    ASSERT_TRUE(label->IsTooltipShown());
    After(10);
    EXPECT_TRUE(label->GetTooltip().IsVisible()) << "drawn while its widget is";
    label->Hide();
    After(10);
    EXPECT_FALSE(label->IsTooltipShown());
    EXPECT_FALSE(label->GetTooltip().IsVisible());
    label->SetVisible(true);
    RestAt(12, 12);
    After(TooltipHolder::kRestMs);
    EXPECT_TRUE(label->IsTooltipShown()) << "shown again after a new rest";
    EXPECT_TRUE(label->GetTooltip().IsVisible());
}

// Text boxes and spinners carry their rows' tips on the field itself.
TEST_F(TooltipTest, ATextBoxAndASpinnerShowTheirTips) {
    auto* box = Placed(new TextBox, 0, 200, 200, 30);
    auto* spinner = Placed(new Spinner(0, 10, 1), 0, 300, 200, 30);
    root->AddChild(box);
    root->AddChild(spinner);
    for (TextBox* field : {box, static_cast<TextBox*>(spinner)}) {
        field->SetTooltip("the field's tip");
        Send(*field, Event(kEventEnter, nullptr));
        Send(*field, PointerEvent(kEventMove, 10, 10));
        After(TooltipHolder::kRestMs);
        EXPECT_TRUE(field->IsTooltipShown());
        EXPECT_EQ(field->GetTooltip().GetText(), "the field's tip");
        Send(*field, Event(kEventLeave, nullptr));
        EXPECT_FALSE(field->IsTooltipShown());
    }
}

TEST_F(TooltipTest, AtTheRightEdgeTheBoxTouchesTheRootsRightSide) {
    label->x = 1000;
    RestAt(20, 10);
    After(TooltipHolder::kRestMs);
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
    After(TooltipHolder::kRestMs);
    EXPECT_TRUE(root->HasOverlay(&label->GetTooltip()));
    EXPECT_EQ(label->GetTooltip().GetText(), "second");
}

TEST_F(TooltipTest, AWidgetDeletedWhileItsTooltipShowsTakesTheBoxOffTheRoot) {
    RestAt(10, 10);
    After(TooltipHolder::kRestMs);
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

namespace {

// A click that opens a chooser over the widget leaves the pointer resting
// where the widget is: its tip showed inside the chooser ("Choose the
// linked object" over the objects to choose). Under a modal dialog it
// waits for the pointer to come back; over one, and beside a dialog that
// is not modal, it shows.
TEST_F(TooltipTest, ATipWaitsWhileAModalDialogCoversItsWidget) {
    const struct {
        const char* what;
        bool modal;
        bool onDialog;
        bool shown;
    } cases[] = {
        {"under a modal dialog", true, false, false},
        {"in the modal dialog", true, true, true},
        {"beside a dialog that is not modal", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* dialog = new Dialog("Choose an object");
        if (c.modal) {
            dialog->ShowModal(root.get(), nullptr);
        } else {
            dialog->Show(root.get());
            // The root's overlay reference keeps it until it closes.
            dialog->Release();
        }
        Label* rested = label;
        if (c.onDialog) {
            rested = new Label("in it", "its help", "label");
            rested->SetRect({10, 40, 100, 30});
            dialog->GetContent()->AddChild(rested);
        }
        Send(*rested, Event(kEventEnter, nullptr));
        Send(*rested, PointerEvent(kEventMove, 10, 10));
        After(TooltipHolder::kRestMs + 1);
        EXPECT_EQ(rested->IsTooltipShown(), c.shown);
        rested->HideTooltip();
        dialog->Close(0);
        SendToRoot(PointerEvent(kEventMove, 1, 1));
    }
}

} // namespace
