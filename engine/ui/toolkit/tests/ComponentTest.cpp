// Component: defaults, sizes at a UI scale, state through the tree,
// coordinates, skin paths and focus.

#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Checks the plain Component and the rectangle helpers on small trees: some tests build their
// components alone, the RootTest ones hang them under the fixture's root. The logging components
// write each event they get into one shared log as name:type, so a test compares the whole order
// of events at once. A test clears the log after its set-up steps, or their events would be
// counted too.
TEST(ComponentDefaults, FreshComponentIsUnsetVisibleEnabledWithoutCursor) {
    Component c("plain");
    EXPECT_EQ(c.GetMinSize().width, kUnsetSize);
    EXPECT_EQ(c.GetMinSize().height, kUnsetSize);
    EXPECT_EQ(c.sizeHint.width, 0);
    EXPECT_EQ(c.sizeHint.height, 0);
    EXPECT_TRUE(c.IsVisible());
    EXPECT_TRUE(c.IsEnabled());
    const CursorPicture* picture = nullptr;
    EXPECT_EQ(c.GetCursor(picture), kCursorNone);
    EXPECT_FALSE(c.minSizeFixed);
}

// At a scale of 1.5, 200 becomes 300 and 20 becomes 30, while 10000 comes back as 10000: it stands
// for a side left unset and must not be scaled.
TEST(ComponentSizes, SetMinSizeScalesSetValuesOnlyAndFixesTheMinimum) {
    SetUiScale(1.5f);
    Component c("plain");
    c.SetMinSize(200, 10000);
    EXPECT_EQ(c.GetMinSize().width, 300);
    EXPECT_EQ(c.GetMinSize().height, 10000);
    EXPECT_TRUE(c.minSizeFixed);
    c.SetSizeHint(10000, 20);
    EXPECT_EQ(c.sizeHint.width, 10000);
    EXPECT_EQ(c.sizeHint.height, 30);
    // The scale is not part of c and outlives it, so it is put back for the tests that run
    // afterwards.
    SetUiScale(1.0f);
}

// Disabling the outer container leaves the leaf's own flag alone; only IsEnabledInTree takes the
// ancestors into account.
TEST(ComponentState, DisabledAncestorDisablesTheTree) {
    Container outer("outer");
    auto* inner = new Container("inner");
    auto* leaf = new Component("leaf");
    outer.AddChild(inner);
    inner->AddChild(leaf);
    EXPECT_TRUE(leaf->IsEnabledInTree());
    outer.Disable();
    EXPECT_TRUE(leaf->IsEnabled());
    EXPECT_FALSE(leaf->IsEnabledInTree());
}

// A child deleted by whoever holds it leaves its container's list: no hit
// test, draw or layout reaches the freed child afterwards.
TEST_F(RootTest, ADeletedChildLeavesItsContainer) {
    auto* container = Placed(new Container("box"), 0, 0, 100, 100);
    root->AddChild(container);
    auto* kept = Placed(new Component("kept"), 0, 0, 10, 10);
    auto* gone = Placed(new Component("gone"), 20, 20, 10, 10);
    container->AddChild(kept);
    container->AddChild(gone);
    // Deleted directly, with no RemoveChild before it, so the container's list has to be corrected
    // by the deletion itself.
    delete gone;
    EXPECT_EQ(container->GetChildren(), std::vector<Component*>{kept});
    EXPECT_EQ(root->FindComponentAt(25, 25), container) << "the hit test finds the container, not the freed child";
    EXPECT_FALSE(container->HasChild(gone));
}

// The leaf's 10.6 is cut to 10 before the container's 5 is added, giving 15; rounding the sum of
// 15.6 would give 16.
TEST_F(RootTest, LocalToScreenTruncatesAtEveryStep) {
    auto* container = Placed(new Container("box"), 5, 5, 100, 100);
    root->AddChild(container);
    auto* c = Placed(new Component("leaf"), 10.6f, 0, 10, 10);
    container->AddChild(c);
    int32_t x = 0, y = 0;
    c->LocalToScreen(x, y, false);
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 5);
}

TEST_F(RootTest, SkinPathListsTheNamesFromTheRootDown) {
    auto* dialog = new Container("dialog");
    root->AddChild(dialog);
    auto* button = new Component("button");
    dialog->AddChild(button);
    std::vector<std::string> path;
    button->CollectSkinPath(path);
    EXPECT_EQ(path, (std::vector<std::string>{"basecontainer", "dialog", "button"}));
}

TEST_F(RootTest, FocusOnTheAlreadyFocusedChildSendsOnlyItsOwnFocusEvent) {
    EventLog log;
    auto* parent = new LoggingContainer(log, "parent");
    root->AddChild(parent);
    auto* child = new LoggingComponent(log, "child");
    parent->AddChild(child);
    child->SetFocus();
    EXPECT_EQ(log, (EventLog{"parent:0", "child:0"}));
    EXPECT_EQ(root->GetFocusedComponent(), child);
    log.clear();
    child->SetFocus();
    EXPECT_EQ(log, (EventLog{"child:0"}));
}

// The new branch's container hears of the focus first, then the old chain loses it from the
// container down to the leaf, and the new leaf comes last.
TEST_F(RootTest, FocusMovingAwaySendsFocusLostDownTheOldChain) {
    EventLog log;
    auto* left = new LoggingContainer(log, "left");
    auto* right = new LoggingContainer(log, "right");
    root->AddChild(left);
    root->AddChild(right);
    auto* a = new LoggingComponent(log, "a");
    left->AddChild(a);
    auto* b = new LoggingComponent(log, "b");
    right->AddChild(b);
    a->RequestFocus();
    log.clear();
    b->RequestFocus();
    EXPECT_EQ(log, (EventLog{"right:0", "left:1", "a:1", "b:0"}));
    EXPECT_EQ(root->GetFocusedComponent(), b);
    EXPECT_FALSE(a->HasFocus());
}

TEST_F(RootTest, SetNeedsLayoutMarksTheComponentAndItsRoot) {
    auto* c = new Component("leaf");
    root->AddChild(c);
    // Drawing first clears the layout mark; otherwise the root could still be marked from AddChild
    // and the last check would prove nothing.
    root->Draw();
    EXPECT_FALSE(root->IsLayoutNeeded());
    c->SetNeedsLayout();
    EXPECT_TRUE(c->IsLayoutNeeded());
    EXPECT_TRUE(root->IsLayoutNeeded());
}

TEST(Geometry, RectHelpersFollowTheToolkitRules) {
    EXPECT_TRUE(RectContains({10, 20}, {10, 10, 5, 10}));
    // The right edge counts as inside: 10 + 5 = 15 is in, 15.5 is out.
    EXPECT_TRUE(RectContains({15, 20}, {10, 10, 5, 10}));
    EXPECT_FALSE(RectContains({15.5f, 20}, {10, 10, 5, 10}));
    UiRect a{0, 0, 40, 40};
    RectIntersect(a, {9, 19, 101, 52});
    EXPECT_EQ(a.x, 9);
    EXPECT_EQ(a.y, 19);
    EXPECT_EQ(a.width, 31);
    EXPECT_EQ(a.height, 21);
    UiRect apart{0, 0, 10, 10};
    // Rectangles that do not meet end with sides of 0, not the negative 10 - 20.
    RectIntersect(apart, {20, 20, 5, 5});
    EXPECT_EQ(apart.width, 0);
    EXPECT_EQ(apart.height, 0);
    UiRect grown{10, 10, 10, 10};
    // The point (30,5) pulls the right edge to 30 and the top to 5 while the bottom stays at 20:
    // 20 wide, 15 high.
    RectExtendTo(grown, 30, 5);
    EXPECT_EQ(grown.y, 5);
    EXPECT_EQ(grown.width, 20);
    EXPECT_EQ(grown.height, 15);
    // The first numbers decide and the second ones count only on a tie, so 5 against 0 does not
    // matter here.
    EXPECT_TRUE(PairLessEqual({1, 5}, {2, 0}));
    EXPECT_TRUE(PairLessEqual({1, 5}, {1, 5}));
    EXPECT_FALSE(PairLessEqual({1, 6}, {1, 5}));
}

} // namespace
