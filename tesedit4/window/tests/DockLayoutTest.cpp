// Docking: the split layout of rows and columns (static, proportional and
// end-aligned parts, the free area), tabs, the manager's content area, the
// panel-hiding key, edge resizing and the layout text.

#include "../../../engine/ui/toolkit/tests/WidgetTestSupport.h"

#include "platform/tests/LogCapture.h"
#include "ui/toolkit/TabBar.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiScale.h"
#include "window/DockContainers.h"
#include "window/DockManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Short description of one part for Leaf. For a static part the size is a length in pixels,
// otherwise a share of the parent; alignment 1 puts the part at the far end, so {true, 200, 1} is
// a fixed 200 pixels at the right of a row.
struct Part {
    bool isStatic;
    int32_t size;
    int32_t alignment = 0;
};

// Counts its own destruction, so a test sees who deleted it.
class Window : public Component {
public:
    // The counter is optional and not owned. It has to outlive the window, since the destructor
    // writes to it.
    explicit Window(int* gone = nullptr) : Component(""), gone(gone) {}
    ~Window() override {
        if (gone != nullptr) ++*gone;
    }
    // Every event is reported as handled, but only left presses are counted, so a test can send
    // moves as well without disturbing the count.
    bool HandleEvent(Event* event) override {
        if (event->type == kEventLeftDown) ++presses;
        return true;
    }
    int* gone;
    int presses = 0;
};

class DockTest : public WidgetTest {
protected:
    DockManager* manager = nullptr;
    LogCapture log;

    // root holds the manager as a child. A test that deletes the manager itself has to detach it
    // from root first.
    void SetUp() override {
        WidgetTest::SetUp();
        manager = Placed(new DockManager, 0, 0, 1000, 500);
        root->AddChild(manager);
    }

    // The returned leaf belongs to nobody yet: the caller adds it to a split or puts it in an
    // owning pointer.
    DockableContainer* Leaf(const Part& part) {
        auto* leaf = new DockableContainer;
        leaf->staticSizing = part.isStatic;
        leaf->prefSize = part.size;
        // The alignment must be set before the leaf is added to a split, because the append orders
        // siblings by it.
        leaf->alignment = part.alignment;
        return leaf;
    }

    // The split knows the manager but is not put into its tree. Tests own it and call Arrange
    // themselves, with any length they like, independent of the manager's 1000 by 500.
    DockingHierarchy* Split(bool vertical, const std::vector<Part>& parts) {
        auto* node = new DockingHierarchy;
        node->vertical = vertical;
        node->manager = manager;
        for (const Part& part : parts)
            node->AddSubContainer(Leaf(part), nullptr);
        return node;
    }

    // The rectangles come in the order of subContainers, which follows alignment, and are copies:
    // after another Arrange they have to be fetched again.
    std::vector<UiRect> Rects(const DockingHierarchy& node) {
        std::vector<UiRect> rects;
        for (const DockableContainer* c : node.subContainers)
            rects.push_back(c->GetRect());
        return rects;
    }

    // The manager takes over the window and destroys it at its own end, so the returned pointer is
    // only for looking at it.
    Window* Register(const std::string& id, int* gone = nullptr) {
        auto* window = new Window(gone);
        manager->RegisterWindow(id, "Title " + id, window);
        return window;
    }

    // Sends press, move and release straight to the container, past the manager's own routing.
    // Both points are relative to that container, and fractions are cut off. The target may lie
    // outside the container, as in a real drag that leaves it.
    void Drag(DockableContainer& c, UiPoint from, UiPoint to) {
        for (const auto& [type, point] : {std::pair{kEventLeftDown, from}, std::pair{kEventMove, to},
                                          std::pair{kEventLeftUp, to}}) {
            Event event(type, nullptr);
            event.x = int32_t(point.x);
            event.y = int32_t(point.y);
            c.ProcessEvent(&event);
        }
    }

    bool Logged(const std::string& text) { return log.Text().find(text) != std::string::npos; }
};

// Rectangles are compared as text, so a failed check prints both of them in readable form.
std::string Text(const UiRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

TEST_F(DockTest, ARowOfStaticProportionalAndEndAlignedPartsLeavesNoFreeArea) {
    std::unique_ptr<DockingHierarchy> row(Split(false, {{true, 180}, {false, 100}, {true, 200, 1}}));
    // The negative rectangle is a marker: with a proportional part in the row nothing is left
    // over, and Arrange must leave the caller's value untouched. The middle part gets 1000 - 180 -
    // 200 = 620.
    UiRect free{-1, -1, -1, -1};
    row->Arrange(0, 0, 1000, 400, free);
    const std::vector<UiRect> rects = Rects(*row);
    EXPECT_EQ(Text(rects[0]), Text(UiRect{0, 0, 180, 400}));
    EXPECT_EQ(Text(rects[1]), Text(UiRect{180, 0, 620, 400}));
    EXPECT_EQ(Text(rects[2]), Text(UiRect{800, 0, 200, 400}));
    EXPECT_FALSE(row->holdsFreeArea);
    EXPECT_EQ(Text(free), Text(UiRect{-1, -1, -1, -1}));
}

TEST_F(DockTest, ALoneStaticPartReportsTheRestAsFreeArea) {
    std::unique_ptr<DockingHierarchy> row(Split(false, {{true, 180}}));
    UiRect free{};
    // The origin is not zero, to show that it is carried into the free area: x is 10 + 180 = 190
    // and the width 1000 - 180 = 820.
    row->Arrange(10, 20, 1000, 400, free);
    EXPECT_TRUE(row->holdsFreeArea);
    EXPECT_EQ(Text(free), Text(UiRect{190, 20, 820, 400}));
}

TEST_F(DockTest, AnEmptySplitReportsItsWholeRectangle) {
    std::unique_ptr<DockingHierarchy> column(Split(true, {}));
    UiRect free{};
    // With no parts there is nothing to subtract, so the free area equals the rectangle passed in,
    // origin included.
    column->Arrange(5, 6, 300, 200, free);
    EXPECT_EQ(Text(free), Text(UiRect{5, 6, 300, 200}));
}

TEST_F(DockTest, ProportionalShares) {
    struct Case {
        const char* name;
        bool vertical;
        std::vector<Part> parts;
        std::vector<float> lengths;
    };
    // Rows and columns read shares differently. In a row 40 means 40 percent, so the first part
    // gets 400 and the last the remaining 600; in a column shares are weighed against their sum,
    // so 40 and 40 give halves. Static parts of 800 and 450 are scaled by 1000 / 1250 to 640 and
    // 360. Shares that add up to zero are split evenly, which avoids a division by zero.
    const Case cases[] = {
        {"row 30/70", false, {{false, 30}, {false, 70}}, {300, 700}},
        {"column 40/40 halves", true, {{false, 40}, {false, 40}}, {500, 500}},
        {"row 40/40: the last takes what is left", false, {{false, 40}, {false, 40}}, {400, 600}},
        {"statics past the length shrink, proportionals get nothing", false,
         {{true, 800}, {true, 450}, {false, 100}}, {640, 360, 0}},
        {"row of zero shares: equal shares", false, {{false, 0}, {false, 0}}, {500, 500}},
        {"column of zero shares: equal shares", true, {{false, 0}, {false, 0}, {false, 0}, {false, 0}},
         {250, 250, 250, 250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<DockingHierarchy> node(Split(c.vertical, c.parts));
        UiRect free{};
        node->Arrange(0, 0, 1000, 1000, free);
        std::vector<float> lengths;
        for (const UiRect& r : Rects(*node))
            lengths.push_back(c.vertical ? r.height : r.width);
        EXPECT_EQ(lengths, c.lengths);
    }
}

// The room for static parts is the length less the proportional minimum. With 300 that leaves 200
// for a wanted 400, so both are halved to 150 and 50. With 260 it leaves 160: the small part would
// get 40, is held at 60, and the other takes 100.
TEST(FitStaticHeights, ShrinkInProportionButKeepEachMinimumAndRoomForTheRest) {
    struct Case {
        const char* name;
        float length;
        std::vector<float> wanted;
        std::vector<float> minimums;
        float proportionalMinimum;
        std::vector<float> heights;
    };
    // A minimum never enlarges a part: one that wants 20 stays at 20 although the minimum is 60.
    // When the minimums themselves do not fit, 100 + 100 + 100 in 150, each is halved, and the
    // proportional rest gets its 50 too.
    const Case cases[] = {
        {"room enough: as wanted", 1000, {250, 250, 200}, {100, 100, 100}, 100, {250, 250, 200}},
        {"short: in proportion", 500, {300, 100}, {50, 50}, 100, {300, 100}},
        {"shorter: in proportion", 300, {300, 100}, {50, 50}, 100, {150, 50}},
        {"the small part stays at its minimum", 260, {300, 100}, {60, 60}, 100, {100, 60}},
        {"a part smaller than its minimum keeps its own", 200, {300, 20}, {60, 60}, 100, {80, 20}},
        {"not even the minimums: all shrink alike", 150, {300, 300}, {100, 100}, 100, {50, 50}},
        {"no length at all", 0, {300}, {100}, 100, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> heights = FitStaticHeights(c.length, c.wanted, c.minimums, c.proportionalMinimum);
        // Scaling can leave fractions, so heights are compared as whole pixels.
        for (float& height : heights)
            height = std::round(height);
        EXPECT_EQ(heights, c.heights);
    }
}

// The Game page's middle column (the game panel over the characters, the
// dialogs and the texts) on a 768 and a 600 pixel high screen: the game
// panel, proportional, once got no height at all.
TEST_F(DockTest, AShortColumnKeepsEveryPanelItsTitleAndThreeRows) {
    // The static parts want 700 together. At 704 they would fit but leave 4 pixels to the
    // proportional panel, and at 536 they do not fit at all, so both lengths force them to give
    // way.
    for (const float length : {704.0f, 536.0f, 300.0f}) {
        SCOPED_TRACE(length);
        std::unique_ptr<DockingHierarchy> column(Split(true, {{false, 100}, {true, 250}, {true, 250}, {true, 200}}));
        UiRect free{};
        column->Arrange(0, 0, 800, length, free);
        float bottom = 0;
        for (const UiRect& r : Rects(*column)) {
            // Below four minimums the promise cannot be kept. Then only the order and the total
            // length are checked.
            if (length >= 4 * DockPanelMinimumHeight()) EXPECT_GE(r.height, DockPanelMinimumHeight()) << Text(r);
            EXPECT_GE(r.y, bottom) << Text(r);
            bottom = r.y + r.height;
        }
        EXPECT_LE(bottom, length);
    }
}

TEST_F(DockTest, APartOfARowNarrowerThanItsTabsGrowsToThemAndTheSharedPartsGiveTheWidth) {
    // A shared panel gives what it has above its own tab row; the free area,
    // which the content fits itself to, gives nothing.
    const struct {
        const char* name;
        std::vector<Part> parts;
        // Index of the part that receives the four tabs, counted in subContainers after the
        // ordering by alignment.
        size_t tabbed;
        float length;
        bool grows;
    } cases[] = {
        {"static", {{true, 60}, {false, 100}}, 0, 1000, true},
        {"shared", {{false, 5}, {false, 95}}, 0, 1000, true},
        {"end-aligned static", {{false, 100}, {true, 60, 1}}, 1, 1000, true},
        {"static before the free area", {{true, 60}}, 0, 1000, false},
        {"a row too short for the tabs", {{true, 60}, {false, 100}}, 0, 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The windows outlive the row, as their manager's do.
        std::vector<std::unique_ptr<Window>> windows;
        std::unique_ptr<DockingHierarchy> row(Split(false, c.parts));
        DockableContainer& leaf = *row->subContainers[c.tabbed];
        for (const char* title : {"Conditions", "Values", "Action", "Frames"}) {
            windows.push_back(std::make_unique<Window>());
            leaf.SetContainer(windows.back().get(), title, title, 0);
        }
        const float tabs = leaf.MinimumWidth();
        // Guards the premise: if the captions fitted into 60 pixels, no part would have to grow
        // and the cases below would prove nothing.
        ASSERT_GT(tabs, 60.0f) << "four captions are wider than the part was made";
        UiRect free{};
        row->Arrange(0, 0, c.length, 400, free);
        // Walks from left to right: each part must start at or after the end of the one before,
        // and the last must end within the row, so width gained by one part really is taken from
        // another.
        float right = 0;
        for (const UiRect& r : Rects(*row)) {
            EXPECT_GE(r.x, right) << Text(r);
            right = r.x + r.width;
        }
        EXPECT_LE(right, c.length);
        // Without a neighbour that can give, the part keeps at most its 60 pixels, or the whole
        // row if that is shorter, as with 40.
        if (!c.grows) {
            EXPECT_LE(leaf.GetRect().width, std::min(60.0f, c.length));
            continue;
        }
        // Growing to the total is not enough on its own, so each button is also compared with the
        // width its own caption needs.
        EXPECT_GE(leaf.GetRect().width, tabs);
        for (Component* button : leaf.tabBar->GetChildren())
            EXPECT_GE(button->GetRect().width, button->GetMinSize().width) << static_cast<TabButton*>(button)->GetText();
    }
    // A shared split node (which may hold the content) gives nothing.
    std::vector<std::unique_ptr<Window>> windows;
    std::unique_ptr<DockingHierarchy> row(Split(false, {{true, 60}}));
    DockingHierarchy* inner = Split(true, {{false, 100}});
    row->AddSubContainer(inner, nullptr);
    for (const char* title : {"Conditions", "Values", "Action", "Frames"}) {
        windows.push_back(std::make_unique<Window>());
        row->subContainers[0]->SetContainer(windows.back().get(), title, title, 0);
    }
    UiRect free{};
    row->Arrange(0, 0, 1000, 400, free);
    // The tabbed part stays at its 60 pixels although its captions need more, and the inner split
    // keeps the other 940.
    EXPECT_EQ(Text(row->subContainers[0]->GetRect()), Text(UiRect{0, 0, 60, 400}));
    EXPECT_EQ(Text(inner->GetRect()), Text(UiRect{60, 0, 940, 400}));
}

TEST_F(DockTest, TabsAPartCannotGrowToGoOnFurtherRowsAtTheirWidthsAndTheWindowStartsBelowThem) {
    // Widths with one row (the part as wide as its tabs), two and one tab a
    // row; the part before the free area keeps its width in each.
    for (const float width : {400.0f, 150.0f, 60.0f}) {
        SCOPED_TRACE(width);
        std::vector<std::unique_ptr<Window>> windows;
        std::unique_ptr<DockingHierarchy> row(Split(false, {{true, int32_t(width)}}));
        DockableContainer& leaf = *row->subContainers[0];
        for (const char* title : {"Conditions", "Values", "Action", "Frames"}) {
            windows.push_back(std::make_unique<Window>());
            leaf.SetContainer(windows.back().get(), title, title, 0);
        }
        // Whether the tabs fit in one row is measured, not assumed, because caption widths depend
        // on the font and the scale.
        const bool oneRow = leaf.MinimumWidth() <= width;
        UiRect free{};
        row->Arrange(0, 0, 1000, 400, free);
        // The rest of the row is free area, which gives no width. The part must keep exactly the
        // width under test, or the row count expected below would not apply.
        ASSERT_EQ(leaf.GetRect().width, width);
        float bottom = 0;
        float firstTop = leaf.tabBar->GetChildren().front()->GetRect().y;
        bool severalRows = false;
        for (Component* child : leaf.tabBar->GetChildren()) {
            auto* button = static_cast<TabButton*>(child);
            const UiRect& r = button->GetRect();
            EXPECT_GE(r.width, button->GetMinSize().width) << button->GetText();
            // A caption wider than the strip itself cannot fit on any row, so only tabs that could
            // fit are held to the right edge.
            if (!oneRow && button->GetMinSize().width <= width) EXPECT_LE(r.x + r.width, width) << button->GetText();
            // A button whose top lies below that of the first one shows that the strip has
            // wrapped.
            severalRows = severalRows || r.y > firstTop;
            bottom = std::max(bottom, r.y + r.height);
        }
        EXPECT_EQ(severalRows, !oneRow);
        // The strip must be as high as all its rows. The window starts at that height and gets the
        // rest of the 400 pixels, so a strip that is too low would let the window cover the last
        // tabs.
        EXPECT_LE(bottom, leaf.tabBar->GetRect().height);
        EXPECT_EQ(windows.front()->GetRect().y, leaf.tabBar->GetRect().height) << "the window starts below";
        EXPECT_EQ(windows.front()->GetRect().height, 400 - leaf.tabBar->GetRect().height);
    }
}

// The three field rows a panel keeps below its tab strip.
float FieldRows() {
    // The panel minimum counts one tab strip of normal thickness. Taking that strip off at the
    // current scale leaves the room below it, which the tests compare with strips of any height.
    return DockPanelMinimumHeight() - TabBar::kThickness * UiScale();
}

// The leaf does not own the windows, the vector does. Callers declare the vector before the leaf,
// so that the windows are destroyed after it.
void AddFourTabs(DockableContainer& leaf, std::vector<std::unique_ptr<Window>>& windows) {
    for (const char* title : {"Conditions", "Values", "Action", "Frames"}) {
        windows.push_back(std::make_unique<Window>());
        leaf.SetContainer(windows.back().get(), title, title, 0);
    }
}

TEST_F(DockTest, AWrappedTabStripsMinimumHeightHoldsAllItsRowsAndThreeFieldRows) {
    // One row, two rows and a tab a row; arranged twice, as every resize of
    // the manager does.
    for (const float width : {400.0f, 150.0f, 60.0f}) {
        SCOPED_TRACE(width);
        std::vector<std::unique_ptr<Window>> windows;
        std::unique_ptr<DockableContainer> leaf(Leaf({true, 100}));
        AddFourTabs(*leaf, windows);
        const bool oneRow = leaf->MinimumWidth() <= width;
        UiRect free{};
        // The second pass starts from a strip that is already wrapped, so a minimum that grew or
        // shrank with the previous arrangement would show.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            leaf->Arrange(0, 0, width, 400, free);
            // The minimum is asked for a given width, because the width decides on how many rows
            // the tabs lie.
            const float minimum = leaf->MinimumHeight(width);
            EXPECT_GE(minimum, leaf->tabBar->GetRect().height + FieldRows());
            if (oneRow)
                EXPECT_EQ(minimum, DockPanelMinimumHeight()) << "one row keeps the panel's own minimum";
        }
    }
}

TEST_F(DockTest, AShortColumnKeepsAWrappedTabStripAllItsRowsAndThreeFieldRowsBelowThem) {
    // The narrow part wraps its tabs onto four rows; in a column of its own
    // and inside a row of the column.
    for (const bool inRow : {false, true}) {
        SCOPED_TRACE(inRow ? "in a row" : "in the column");
        std::vector<std::unique_ptr<Window>> windows;
        // A column of its own is only 60 wide. In the other case the column has 1000 and the row
        // inside narrows the tabbed part to 60, so the need for more height must pass up through a
        // nested split.
        const float columnWidth = inRow ? 1000 : 60;
        std::unique_ptr<DockingHierarchy> column(Split(true, {}));
        DockableContainer* tabbed = nullptr;
        if (inRow) {
            DockingHierarchy* row = Split(false, {{true, 60}});
            // The row takes the same static 250 pixels that the lone leaf has in the other case,
            // so both columns compete for height on equal terms.
            row->staticSizing = true;
            row->prefSize = 250;
            column->AddSubContainer(row, nullptr);
            tabbed = row->subContainers[0];
        } else {
            tabbed = Leaf({true, 250});
            column->AddSubContainer(tabbed, nullptr);
        }
        column->AddSubContainer(Leaf({true, 250}), nullptr);
        column->AddSubContainer(Leaf({false, 100}), nullptr);
        AddFourTabs(*tabbed, windows);
        const float minimum = column->MinimumHeight(columnWidth);
        // Three parts with one row of tabs each need three panel minimums. Anything above that can
        // only come from the further tab rows.
        ASSERT_GT(minimum, 3 * DockPanelMinimumHeight()) << "the wrapped strip counts";
        UiRect free{};
        // Ten pixels above the minimum is deliberately tight: the static parts want 500 together,
        // so the height has to be shared out by need.
        column->Arrange(0, 0, columnWidth, minimum + 10, free);
        // A part that had grown wider would have fewer tab rows, and the height check below would
        // no longer test a wrapped strip.
        ASSERT_EQ(tabbed->GetRect().width, 60);
        EXPECT_GE(windows.front()->GetRect().height, FieldRows()) << Text(tabbed->GetRect());
        float bottom = 0;
        for (const UiRect& r : Rects(*column)) {
            EXPECT_GE(r.y, bottom) << Text(r);
            bottom = r.y + r.height;
        }
        EXPECT_LE(bottom, minimum + 10);
    }
}

// Listeners hear the new id while currentTab still holds the old index, so they can compare old
// and new. Code that reads currentTab in a listener gets the tab that is being left.
TEST_F(DockTest, TabListenersHearASelectionBeforeCurrentTabChangesAndOnlyThatWindowShows) {
    auto* leaf = Leaf({false, 100});
    manager->GetRoot()->AddSubContainer(leaf, nullptr);
    Window* first = Register("a");
    Window* second = Register("b");
    leaf->SetContainer(first, "a", "A", 0);
    leaf->SetContainer(second, "b", "B", 0);
    EXPECT_EQ(leaf->currentTab, 0) << "adding a tab never changes the current one";
    std::vector<std::pair<std::string, int32_t>> heard;
    manager->onTabActivated.push_back(
        [&](std::string_view id) { heard.emplace_back(std::string(id), leaf->currentTab); });
    manager->UpdateSize();
    EXPECT_TRUE(first->IsVisible());
    leaf->SelectTab(1);
    // Exactly one entry is expected: adding the tabs and the first UpdateSize announced nothing,
    // and the 0 beside "b" is the index of "a".
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int32_t>>{{"b", 0}}));
    EXPECT_EQ(leaf->currentTab, 1);
    EXPECT_FALSE(first->IsVisible());
    EXPECT_TRUE(second->IsVisible());
    // Finding a window is more than a lookup: it also brings the window's tab to the front.
    manager->FindWindow("a");
    EXPECT_EQ(leaf->currentTab, 0);
    EXPECT_EQ(manager->FindContainer("b"), leaf);
    EXPECT_EQ(manager->FindContainer("nobody"), nullptr);
}

// Counts the layouts of its content.
class LaidOutWindow : public Window {
public:
    // The base layout is not called. Only the number of calls matters, and a plain window has no
    // children to place.
    void Layout() override { ++layouts; }
    int layouts = 0;
};

TEST_F(DockTest, OnlyTheShownTabsWindowLaysOutAndAnotherOnceItIsShown) {
    auto* leaf = Leaf({false, 100});
    manager->GetRoot()->AddSubContainer(leaf, nullptr);
    auto* first = new LaidOutWindow;
    auto* second = new LaidOutWindow;
    manager->RegisterWindow("a", "A", first);
    manager->RegisterWindow("b", "B", second);
    leaf->SetContainer(first, "a", "A", 0);
    leaf->SetContainer(second, "b", "B", 0);
    manager->UpdateSize();
    EXPECT_GT(first->layouts, 0);
    // Laying out only the visible window spares the work for hidden tabs. The hidden one still
    // gets its rectangle, so its size is already right when it is shown.
    EXPECT_EQ(second->layouts, 0) << "a hidden tab's window waits";
    EXPECT_EQ(Text(second->GetRect()), Text(first->GetRect())) << "but takes the window area";
    // No UpdateSize follows: selecting the tab must lay out the window by itself.
    leaf->SelectTab(1);
    EXPECT_GT(second->layouts, 0) << "shown, it is laid out";
    EXPECT_TRUE(second->IsVisible());
}

TEST_F(DockTest, TheContentGetsTheFreeAreaOrTheWholeManagerAndIsHitFirst) {
    auto* content = new Window;
    manager->SetContent(content);
    Register("tree");
    // The static part of 200 leaves a free area 800 wide, and the content goes there.
    ASSERT_TRUE(manager->RestoreLayout(
        R"({"hierarchy":[{"hierarchy":true,"staticSizing":false,"prefSize":0,"alignment":0,"vertical":false,)"
        R"("subContainer":[{"hierarchy":false,"staticSizing":true,"prefSize":200,"alignment":0,"name":"tree"}]}]})"));
    manager->UpdateSize();
    EXPECT_EQ(Text(content->GetRect()), Text(UiRect{200, 0, 800, 500}));
    // Now a proportional part fills the root and no free area remains, so the content falls back
    // to the whole manager, beneath the panel. This layout replaces the earlier one and leaves the
    // content in place.
    ASSERT_TRUE(manager->RestoreLayout(
        R"({"hierarchy":[{"hierarchy":true,"vertical":false,)"
        R"("subContainer":[{"hierarchy":false,"staticSizing":false,"prefSize":100,"name":"tree"}]}]})"));
    manager->UpdateSize();
    EXPECT_EQ(Text(content->GetRect()), Text(UiRect{0, 0, 1000, 500}));
    // The point (50, 50) lies on the tree panel as well, yet the content must be found.
    EXPECT_EQ(manager->FindComponentAt(50, 50), content);
    for (const int32_t type : {kEventMove, kEventLeftDown}) {
        Event event(type, nullptr);
        event.x = 50;
        event.y = 50;
        manager->ProcessEvent(&event);
    }
    EXPECT_EQ(content->presses, 1) << "the content lies under the panels but is hit first";
}

TEST_F(DockTest, CtrlTabHidesThePanelsUnlessATextBoxHasTheFocusOrAltIsHeld) {
    manager->SetContent(new Window);
    // The box is a child of root, not of the manager, so the manager has to notice a text focus
    // outside its own tree.
    auto* box = new TextBox;
    root->AddChild(box);
    struct Case {
        const char* name;
        bool shift;
        bool alt;
        bool textFocused;
        bool hides;
    };
    const Case cases[] = {{"Ctrl+Tab", false, false, false, true},
                          {"Ctrl+Shift+Tab", true, false, false, true},
                          {"with Alt", false, true, false, false},
                          {"a text box focused", false, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases leave the panels hidden, so each one starts by showing them again.
        manager->SetPanelsHidden(false);
        if (c.textFocused)
            box->RequestFocus();
        else
            manager->RequestFocus();
        // The key acts on release, so a single key-up event with the modifier flags set is enough.
        // It goes directly to the manager whatever has the focus, which leaves the refusal for a
        // focused text box to the manager's own check.
        Event up(kEventKeyUp, nullptr);
        up.key = kKeyTab;
        up.ctrl = true;
        up.shift = c.shift;
        up.alt = c.alt;
        manager->ProcessEvent(&up);
        EXPECT_EQ(manager->ArePanelsHidden(), c.hides);
    }
}

TEST_F(DockTest, ResizingARowNeverGoesBelowFiftyPixelsOrAShareOfFifty) {
    DockingHierarchy* row = manager->GetRoot();
    auto* fixed = Leaf({true, 300});
    auto* shared = Leaf({false, 100});
    row->AddSubContainer(fixed, nullptr);
    row->AddSubContainer(shared, nullptr);
    manager->UpdateSize();
    // The press lies two pixels inside the right edge of the 300 pixel part. The pointer asks for
    // a width of 10, which is raised to 50.
    Drag(*fixed, {298, 100}, {10, 100});
    EXPECT_EQ(fixed->prefSize, 50);
    // The edge is now grabbed at 48, which works only if the first drag has already arranged the
    // part again at its new width of 50.
    Drag(*fixed, {48, 100}, {250, 100});
    EXPECT_EQ(fixed->prefSize, 250);
    // A share is the pointer's part of the parent's width, in percent.
    const float right = shared->width - 2;
    // Pointer position 20 would be a few percent of the parent's 1000 pixels, far below the lowest
    // share of 50.
    Drag(*shared, {right, 100}, {20, 100});
    EXPECT_EQ(shared->prefSize, 50);
}

TEST_F(DockTest, AColumnOfThreeSharesTradesWithTheNeighbour) {
    // A height of 300 matches three shares of 100, so one pixel equals one unit of share and the
    // expected numbers can be read straight from the pointer.
    manager->SetRect({0, 0, 1000, 300});
    DockingHierarchy* column = manager->GetRoot();
    column->vertical = true;
    std::vector<DockableContainer*> parts;
    for (int i = 0; i < 3; ++i) {
        parts.push_back(Leaf({false, 100}));
        column->AddSubContainer(parts.back(), nullptr);
    }
    int changed = 0;
    bool resizingWhenTold = true;
    // The listener looks at the resizing flags at the moment it is told, because one that saves or
    // rebuilds the layout must find the drag already over.
    manager->onLayoutChanged.push_back([&] {
        ++changed;
        resizingWhenTold = parts[0]->resizing || parts[1]->resizing;
    });
    manager->UpdateSize();
    Drag(*parts[0], {500, 98}, {500, 50});
    // The first part goes from 100 to 50, and the next one takes the 50 it gave up. The third is
    // untouched and the sum stays 300.
    EXPECT_EQ(std::vector<int32_t>({parts[0]->prefSize, parts[1]->prefSize, parts[2]->prefSize}),
              std::vector<int32_t>({50, 150, 100}));
    EXPECT_EQ(changed, 1) << "once per finished drag";
    EXPECT_FALSE(resizingWhenTold);
    // Points are relative to the part, so its lower edge is near its own height, about 150 after
    // the first drag, and not near its place in the column.
    Drag(*parts[1], {500, parts[1]->height - 2}, {500, 50});
    EXPECT_EQ(parts[1]->prefSize, 50);
    EXPECT_GT(parts[0]->prefSize, 50) << "the previous one absorbs the change";
    EXPECT_EQ(changed, 2);
}

TEST_F(DockTest, APressOnTheStartEdgeNeitherResizesNorReachesTheWindow) {
    auto* leaf = Leaf({true, 300});
    manager->GetRoot()->AddSubContainer(leaf, nullptr);
    Window* window = Register("w");
    leaf->SetContainer(window, "w", "W", 0);
    manager->UpdateSize();
    Event press(kEventLeftDown, nullptr);
    press.x = 2;
    press.y = 100;
    // The container reports the press as handled although it starts no resize. If it did not, the
    // press could fall through to something behind it.
    EXPECT_TRUE(leaf->ProcessEvent(&press));
    EXPECT_FALSE(leaf->resizing);
    EXPECT_EQ(window->presses, 0);
}

TEST_F(DockTest, AZeroShareColumnTradesNothingInsteadOfDividingByZero) {
    // With no height and two zero shares, both the pixel length and the sum of shares are zero, so
    // either would be a zero divisor when a drag is turned into a share.
    manager->SetRect({0, 0, 1000, 0});
    DockingHierarchy* column = manager->GetRoot();
    column->vertical = true;
    auto* top = Leaf({false, 0});
    auto* bottom = Leaf({false, 0});
    column->AddSubContainer(top, nullptr);
    column->AddSubContainer(bottom, nullptr);
    manager->UpdateSize();
    // The arranged part has no height and could not be grabbed. Setting a rectangle by hand gives
    // it a lower edge at 100, so the drag reaches the trading of shares.
    top->SetRect({0, 0, 1000, 100});
    Drag(*top, {500, 98}, {500, 40});
    EXPECT_EQ(top->prefSize, 0);
    EXPECT_EQ(bottom->prefSize, 0);
}

TEST_F(DockTest, AWindowRegisteredTwiceIsReplacedAndBothAreDestroyedWithTheManager) {
    int gone = 0;
    // Both windows count into the same variable, so a total of 2 at the end shows that each was
    // destroyed once: the replaced one was neither leaked nor deleted twice.
    Register("same", &gone);
    Window* second = Register("same", &gone);
    EXPECT_EQ(manager->GetRegisteredWindow("same"), second);
    // Detaching first keeps root from holding a pointer to the deleted manager; the member is
    // cleared for the same reason.
    root->Detach(manager);
    delete manager;
    manager = nullptr;
    EXPECT_EQ(gone, 2);
}

// --- The layout text ---

constexpr const char* kTwoLeaves =
    R"({"hierarchy":[{"hierarchy":true,"staticSizing":false,"prefSize":0,"alignment":0,"vertical":false,)"
    R"("subContainer":[{"hierarchy":false,"staticSizing":true,"prefSize":180,"alignment":0,"name":"tree"},)"
    R"({"hierarchy":false,"staticSizing":false,"prefSize":100,"alignment":0,"tabs":["a","b"]}]}]})";

TEST_F(DockTest, ALayoutTextRoundTripsAtScaleOne) {
    // Windows have to be registered before the restore, because an id that is unknown at that
    // moment is left out of the layout.
    for (const char* id : {"tree", "a", "b"})
        Register(id);
    ASSERT_TRUE(manager->RestoreLayout(kTwoLeaves));
    // The texts are compared character by character, so the order of members, the written defaults
    // and the choice between "name" for one tab and "tabs" for several are all fixed by this test.
    // A change to the writer has to keep them.
    EXPECT_EQ(manager->SaveLayout(), kTwoLeaves);
}

// The append orders the siblings by alignment: a split whose alignment was
// read after it swapped places with an end-aligned sibling at every restore.
TEST_F(DockTest, EndAlignedSplitsKeepTheirOrderAcrossARestore) {
    // Two splits share alignment 1, one holding "a" and the other "b". Only their order in the
    // text tells them apart, so siblings with equal alignment must stay in the order they are
    // read.
    constexpr const char* kEndSplits =
        R"({"hierarchy":[{"hierarchy":true,"staticSizing":false,"prefSize":0,"alignment":0,"vertical":false,)"
        R"("subContainer":[{"hierarchy":false,"staticSizing":true,"prefSize":180,"alignment":0,"name":"tree"},)"
        R"({"hierarchy":true,"staticSizing":false,"prefSize":0,"alignment":1,"vertical":true,)"
        R"("subContainer":[{"hierarchy":false,"staticSizing":false,"prefSize":0,"alignment":0,"name":"a"}]},)"
        R"({"hierarchy":true,"staticSizing":false,"prefSize":0,"alignment":1,"vertical":false,)"
        R"("subContainer":[{"hierarchy":false,"staticSizing":false,"prefSize":0,"alignment":0,"name":"b"}]}]}]})";
    for (const char* id : {"tree", "a", "b"})
        Register(id);
    ASSERT_TRUE(manager->RestoreLayout(kEndSplits));
    // The order is checked after the first restore already: two swaps would cancel out and a check
    // after the second alone would pass.
    EXPECT_EQ(manager->SaveLayout(), kEndSplits);
    ASSERT_TRUE(manager->RestoreLayout(manager->SaveLayout()));
    EXPECT_EQ(manager->SaveLayout(), kEndSplits);
}

TEST_F(DockTest, AOneElementTabsArrayIsReadAndWrittenAsName) {
    Register("a");
    // The leaf and the split leave out most members, so this also shows that missing ones take
    // defaults and do not make the text unreadable.
    ASSERT_TRUE(manager->RestoreLayout(R"({"hierarchy":[{"hierarchy":true,"subContainer":[{"tabs":["a"]}]}]})"));
    EXPECT_NE(manager->SaveLayout().find(R"("name":"a")"), std::string::npos);
}

TEST_F(DockTest, AStaticSizeIsWrittenUnscaled) {
    SetUiScale(1.5f);
    Register("tree");
    ASSERT_TRUE(manager->RestoreLayout(kTwoLeaves));
    // In memory the size is scaled, 180 * 1.5 = 270, and saving divides it again. If the scaled
    // number were written, the panel would grow by half at each save and restore.
    EXPECT_EQ(manager->GetRoot()->subContainers[0]->prefSize, 270);
    EXPECT_NE(manager->SaveLayout().find(R"("prefSize":180)"), std::string::npos);
}

TEST_F(DockTest, ASpacerInTabsWidensTheNextTabsMargin) {
    SetUiScale(2.0f);
    Register("a");
    Register("c");
    ASSERT_TRUE(manager->RestoreLayout(
        R"({"hierarchy":[{"hierarchy":true,"subContainer":[{"tabs":["a","sp","c","sp"]}]}]})"));
    DockableContainer* leaf = manager->FindContainer("c");
    ASSERT_NE(leaf, nullptr);
    // "sp" never becomes a tab: the list of ids holds only windows, so its indexes match those of
    // the buttons. The last "sp" has no tab after it and adds no entry.
    ASSERT_EQ(leaf->ids, (std::vector<std::string>{"a", "c"}));
    leaf->tabBar->Layout();
    std::vector<Component*>& buttons = leaf->tabBar->GetChildren();
    ASSERT_EQ(buttons.size(), 2u);
    // The difference of 60 at scale 2 is a gap of 30 unscaled pixels.
    EXPECT_EQ(static_cast<TabButton*>(buttons[1])->marginLeft - static_cast<TabButton*>(buttons[0])->marginLeft,
              60.0f);
}

TEST_F(DockTest, ASplitWithoutSubContainersIsAnEmptySplitWithFreeArea) {
    auto* content = new Window;
    manager->SetContent(content);
    ASSERT_TRUE(manager->RestoreLayout(R"({"hierarchy":[{"hierarchy":true,"vertical":true}]})"));
    manager->UpdateSize();
    // The root counts as holding the free area even though it has no parts, and so the content
    // gets all of the manager.
    EXPECT_TRUE(manager->GetRoot()->subContainers.empty());
    EXPECT_TRUE(manager->GetRoot()->holdsFreeArea);
    EXPECT_EQ(Text(content->GetRect()), Text(UiRect{0, 0, 1000, 500}));
}

TEST_F(DockTest, RestoringNeverDestroysARegisteredWindowNorChangesTheContent) {
    int gone = 0;
    auto* content = new Window(&gone);
    manager->SetContent(content);
    for (const char* id : {"tree", "a", "b"})
        Register(id, &gone);
    ASSERT_TRUE(manager->RestoreLayout(kTwoLeaves));
    // This layout names no window at all, so every panel loses its place at once. The windows must
    // be taken out of the old containers before those are destroyed, or they would go with them.
    ASSERT_TRUE(manager->RestoreLayout(R"({"hierarchy":[{"hierarchy":true}]})"));
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(manager->GetContent(), content);
    EXPECT_EQ(manager->GetRegisteredWindow("a")->GetParent(), nullptr) << "detached, not destroyed";
    root->Detach(manager);
    delete manager;
    manager = nullptr;
    // Four are counted: the content and the three registered windows. The manager owns the content
    // as well.
    EXPECT_EQ(gone, 4);
}

TEST_F(DockTest, AnUnknownIdIsLoggedAndSkipped) {
    Register("a");
    ASSERT_TRUE(manager->RestoreLayout(
        R"({"hierarchy":[{"hierarchy":true,"subContainer":[{"name":"ghost"},{"tabs":["ghost2","a"]}]}]})"));
    // Both forms of a leaf are covered, since an unknown id is met on separate ways through "name"
    // and "tabs".
    EXPECT_TRUE(Logged("cant dock window with id 'ghost'"));
    EXPECT_TRUE(Logged("cant dock window with id 'ghost2'"));
    ASSERT_EQ(manager->GetRoot()->subContainers.size(), 1u) << "the name leaf is left out, the tabs leaf stays";
    EXPECT_EQ(manager->GetRoot()->subContainers[0]->ids, std::vector<std::string>{"a"});
}

TEST_F(DockTest, TextsThatAreNoLayoutAreRefusedWithOneLogLine) {
    // The nested text is well formed, with every bracket closed. It is refused for its depth of 40
    // splits alone, which keeps recursion over a layout bounded.
    std::string deep = R"({"hierarchy":[)";
    for (int i = 0; i < 40; ++i)
        deep += R"({"hierarchy":true,"subContainer":[)";
    for (int i = 0; i < 40; ++i)
        deep += "]}";
    deep += "]}";
    // Some of these are broken JSON, such as text after the end or a comment; others are valid
    // JSON with the wrong shape, such as an array at the top, an empty hierarchy or a number in
    // place of a split.
    const std::string cases[] = {"", "{", "[1]", R"({"hierarchy":[]})", R"({"hierarchy":{}})",
                                 R"({"hierarchy":[1]})", R"({"hierarchy":[{}]} x)", "{/*c*/}", deep};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        // Each case gets a capture of its own, so the message of an earlier text cannot satisfy
        // the check for this one.
        LogCapture own;
        EXPECT_FALSE(manager->RestoreLayout(text));
        EXPECT_NE(own.Text().find("the dock layout could not be read"), std::string::npos);
        // A refused text must leave no half-built split behind.
        EXPECT_TRUE(manager->GetRoot()->subContainers.empty());
    }
}

TEST_F(DockTest, MembersOfOtherTypesAreTakenAsMissing) {
    Register("a");
    // One wrong member does not spoil the text. The 7 is no name, so that leaf is dropped; "yes"
    // and "1" are strings and count as missing; 1e300 fits no int32_t; and the 3 among the tabs is
    // passed over while "a" is still docked.
    ASSERT_TRUE(manager->RestoreLayout(
        R"({"hierarchy":[{"hierarchy":true,"vertical":1,"subContainer":[{"name":7},)"
        R"({"staticSizing":"yes","prefSize":1e300,"alignment":"1","tabs":[3,"a"]}]}]})"));
    ASSERT_EQ(manager->GetRoot()->subContainers.size(), 1u);
    const DockableContainer* leaf = manager->GetRoot()->subContainers[0];
    EXPECT_FALSE(leaf->staticSizing);
    EXPECT_EQ(leaf->alignment, 0);
    // The number 1 is not taken as true, so the root stays a row.
    EXPECT_FALSE(manager->GetRoot()->vertical);
    EXPECT_EQ(leaf->ids, std::vector<std::string>{"a"});
}

} // namespace
