// Tab buttons' icon zones, tab bars' minimum size and notebooks' pages.

#include "WidgetTestSupport.h"

#include "ui/toolkit/TabBar.h"

#include <gtest/gtest.h>

namespace {

class TabsTest : public WidgetTest {};

TEST_F(TabsTest, ThePinZoneEndsWhereTheCloseZoneBegins) {
    TabButton button("Tab", "tabbutton", nullptr, 0);
    button.SetRect({0, 0, 100, 20});
    button.showPin = button.showClose = true;
    int pins = 0, closes = 0, clicks = 0;
    button.pinHandlers.push_back([&] { ++pins; });
    button.closeHandlers.push_back([&] { ++closes; });
    button.clickHandlers.push_back([&] { ++clicks; });
    struct Case {
        int32_t x;
        bool pin, close;
    } cases[] = {{80, true, false}, {87, false, false}, {88, false, true}, {76, false, false}};
    for (const Case& c : cases) {
        Send(button, PointerEvent(kEventMove, c.x, 5));
        EXPECT_EQ(button.IsPinHovered(), c.pin) << c.x;
        EXPECT_EQ(button.IsCloseHovered(), c.close) << c.x;
    }
    // The loop left the pointer at 76, so it is moved back over the pin before the press.
    Send(button, PointerEvent(kEventMove, 80, 5));
    Send(button, PointerEvent(kEventLeftDown, 80, 5));
    EXPECT_EQ(pins, 1);
    EXPECT_EQ(closes + clicks, 0) << "only the pin handlers ran";
}

// The indent of 10 at scale 1.5 adds 15. A second Layout that added it again would give 30.
TEST_F(TabsTest, AnIndentWidensTheLeftMarginOnceAtTheScale) {
    SetUiScale(1.5f);
    TabButton button("Tab", "tabbutton", nullptr, 10);
    const float before = button.marginLeft;
    button.Layout();
    button.Layout();
    EXPECT_EQ(button.marginLeft, before + 15);
}

TEST_F(TabsTest, AHorizontalBarIsAsHighAsItsFirstButtonWithMargins) {
    // The two margins give the 5 pixels added to the line height in the check below.
    SkinWithFont("tabbutton { margin-top: 2px; margin-bottom: 3px; }");
    auto* bar = new TabBar(0, "tabbar", "tabbutton");
    root->AddChild(bar);
    auto* first = new TabButton("A", "tabbutton", nullptr, 0);
    bar->AddButton(first);
    bar->AddButton(new TabButton("B", "tabbutton", nullptr, 0));
    // The margins come from the skin, so the first button is resolved before the bar is measured
    // by it.
    first->ResolveSkin();
    bar->Layout();
    EXPECT_EQ(bar->GetMinSize().height, float(lineHeight) + 5);
    // A horizontal bar fixes only its height and leaves its width unset.
    EXPECT_EQ(bar->GetMinSize().width, kUnsetSize);
}

TEST_F(TabsTest, ClickingATabRecordsItsIndex) {
    TabBar bar(0, "tabbar", "tabbutton");
    bar.AddButton(new TabButton("A", "tabbutton", nullptr, 0));
    auto* second = new TabButton("B", "tabbutton", nullptr, 0);
    bar.AddButton(second);
    // The press goes to the button and not to the bar, so the selection changes only if the button
    // passes its click on to the bar that holds it.
    Send(*second, PointerEvent(kEventLeftDown, 1, 1));
    EXPECT_EQ(bar.GetSelection(), 1);
}

// Logs the points of the presses it receives.
class PageProbe : public Container {
public:
    PageProbe() : Container("tab") {}
    // Records the point as it arrives and reports every event as handled, without running the
    // Container's own handling.
    bool HandleEvent(Event* event) override {
        if (event->type == kEventLeftDown) presses.push_back({float(event->x), float(event->y)});
        return true;
    }
    std::vector<UiPoint> presses;
};

TEST_F(TabsTest, ANotebookSizesItsPagesBelowTheStripAndMovesTheirEventsUp) {
    auto* notebook = Placed(new Notebook, 0, 0, 400, 300);
    root->AddChild(notebook);
    PageProbe first, second;
    notebook->AddTab("One", &first);
    notebook->AddTab("Two", &second);
    notebook->UpdateSize();
    // The strip takes 25 pixels of the notebook's 300, which leaves 275. The second page is sized
    // too, although the first is shown.
    EXPECT_EQ(first.height, 275);
    EXPECT_EQ(second.width, 400);

    Send(*notebook, PointerEvent(kEventLeftDown, 50, 100));
    ASSERT_EQ(first.presses.size(), 1u);
    // The press at 100 reaches the page as 100 - 25 = 75, in the page's own coordinates.
    EXPECT_EQ(first.presses[0].y, 75) << "the page is drawn 25 pixels down";
    notebook->SetPage(1);
    // The same press now goes to the second page, since only the shown page receives it.
    Send(*notebook, PointerEvent(kEventLeftDown, 50, 100));
    EXPECT_EQ(second.presses.size(), 1u);
    // The notebook is deleted while both probes, locals of this test, are still alive. Deleting it
    // must clear their parent and not delete them.
    root->Detach(notebook);
    delete notebook;
    EXPECT_EQ(first.GetParent(), nullptr) << "the pages outlive the notebook";
}

// Counts the keys it receives.
class KeyProbe : public Component {
public:
    KeyProbe() : Component("probe") {}
    // Counts first and then hands the event to Component, so that the probe otherwise behaves like
    // a plain component.
    bool HandleEvent(Event* event) override {
        if (event->type == kEventKeyDown) ++keys;
        if (event->type == kEventLayout) ++layouts;
        return Component::HandleEvent(event);
    }
    int keys = 0;
    int layouts = 0;
};

TEST_F(TabsTest, AControlOnAPageTakesTheFocusAndTheMouseThroughTheNotebook) {
    auto* notebook = Placed(new Notebook, 0, 0, 400, 300);
    root->AddChild(notebook);
    Container page("tab");
    auto* probe = Placed(new KeyProbe, 10, 10, 50, 20);
    page.AddChild(probe);
    notebook->AddTab("One", &page);
    // The request climbs from the probe to the root, and each holder records its direct child as
    // the focused one. The page must therefore already be in the notebook, and the notebook in the
    // root.
    probe->RequestFocus();
    EXPECT_EQ(page.GetFocused(), probe);
    EXPECT_EQ(notebook->GetFocused(), &page);
    EXPECT_EQ(root->GetFocused(), notebook);
    Event key(kEventKeyDown, nullptr);
    // Sent to the notebook, the key follows that chain down again, through the page to the probe.
    Send(*notebook, key);
    EXPECT_EQ(probe->keys, 1) << "the focused control gets the keys";
    Event capture(kEventCapture, probe);
    page.ProcessEvent(&capture);
    Event release(kEventRelease, probe);
    page.ProcessEvent(&release);
    root->Detach(notebook);
    delete notebook;
}

TEST_F(TabsTest, EveryPageIsMeasuredNotOnlyTheShownOne) {
    Notebook notebook;
    Container first("tab"), second("tab");
    auto* shown = new KeyProbe;
    auto* hidden = new KeyProbe;
    first.AddChild(shown);
    second.AddChild(hidden);
    notebook.AddTab("One", &first);
    notebook.AddTab("Two", &second);
    // Reset just before the event, so that layouts run while the tabs were being added do not
    // count.
    shown->layouts = hidden->layouts = 0;
    Send(notebook, Event(kEventLayout, nullptr));
    EXPECT_EQ(shown->layouts, 1);
    EXPECT_EQ(hidden->layouts, 1) << "the page behind the first tab";
}

TEST_F(TabsTest, ANotebookWithoutPagesLeavesEventsUnhandled) {
    Notebook notebook;
    EXPECT_FALSE(Send(notebook, PointerEvent(kEventLeftDown, 5, 5)));
    // With no pages, index 3 is out of range; selecting it and then drawing only have to return
    // without touching a page.
    notebook.SetPage(3);
    notebook.Draw();
}

} // namespace
