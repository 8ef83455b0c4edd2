// Event routing through containers and the root's overlays.

#include "ToolkitTestSupport.h"

#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/SwitchableComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pins down which component gets an event, in which order and in whose coordinates. The fixture
// puts A at (10,10) and B at (200,10), both 100 square, under the root; the overlay fixture built
// on it adds a popup that each test shows in its own way. Events enter at the root, and the
// logging components note them as name:type, with @x,y for pointer events. Where a test needs a
// hovered child it sends a move first, then clears the log so that only the step under test is
// compared.
class RoutingTest : public RootTest {
protected:
    EventLog log;
    LoggingComponent* a = nullptr;
    LoggingComponent* b = nullptr;

    void SetUp() override {
        RootTest::SetUp();
        a = Placed(new LoggingComponent(log, "A"), 10, 10, 100, 100);
        b = Placed(new LoggingComponent(log, "B"), 200, 10, 100, 100);
        root->AddChild(a);
        root->AddChild(b);
    }
};

// A is left before B is entered, and only then does B get the move, less its origin: 250 - 200 =
// 50 and 30 - 10 = 20.
TEST_F(RoutingTest, MoveFromAToBSendsLeaveEnterThenTheMoveInBsCoordinates) {
    SendToRoot(PointerEvent(kEventMove, 20, 20));
    log.clear();
    SendToRoot(PointerEvent(kEventMove, 250, 30));
    EXPECT_EQ(log, (EventLog{"A:15", "B:14", "B:13@50,20"}));
    EXPECT_EQ(root->GetHovered(), b);
}

TEST_F(RoutingTest, MoveOutsideEveryChildLeavesTheHoveredOne) {
    SendToRoot(PointerEvent(kEventMove, 20, 20));
    log.clear();
    SendToRoot(PointerEvent(kEventMove, 150, 300));
    EXPECT_EQ(log, (EventLog{"A:15"}));
    EXPECT_EQ(root->GetHovered(), nullptr);
}

// The point lies outside A, yet A gets the move because it holds the mouse, as 500 - 10 and 400 -
// 10. B hears nothing until the capture is released.
TEST_F(RoutingTest, CapturingChildGetsAFarMoveTranslated) {
    SendToRoot(PointerEvent(kEventMove, 20, 20));
    a->CaptureMouse();
    EXPECT_EQ(root->GetCapturing(), a);
    log.clear();
    SendToRoot(PointerEvent(kEventMove, 500, 400));
    EXPECT_EQ(log, (EventLog{"A:13@490,390"}));
    a->ReleaseMouse();
    EXPECT_EQ(root->GetCapturing(), nullptr);
}

TEST_F(RoutingTest, KeysAndTextGoToTheFocusedChild) {
    b->RequestFocus();
    log.clear();
    Event key(kEventKeyDown, nullptr);
    key.key = kKeyA;
    root->ProcessEvent(&key);
    Event text(kEventText, nullptr);
    text.key = 'a';
    root->ProcessEvent(&text);
    EXPECT_EQ(log, (EventLog{"B:2", "B:22"}));
}

// Unlike a move or a press, the wheel keeps the root's point: A logs 20,20, not 10,10. A wheel
// handler must not take the point for a local one.
TEST_F(RoutingTest, WheelGoesToTheHoveredChildUntranslated) {
    SendToRoot(PointerEvent(kEventMove, 20, 20));
    log.clear();
    Event wheel = PointerEvent(kEventWheelDown, 20, 20);
    wheel.amount = -1;
    root->ProcessEvent(&wheel);
    EXPECT_EQ(log, (EventLog{"A:17@20,20"}));
}

// The point (60,60) lies in both A and the later child. The hit test takes the one added last, a
// move the one added first, so changing the order of the children affects the two in opposite
// ways.
TEST_F(RoutingTest, HitTestPicksTheTopmostChildAndMovesPickTheFirst) {
    auto* over = Placed(new LoggingComponent(log, "over"), 50, 50, 100, 100);
    root->AddChild(over);
    EXPECT_EQ(root->FindComponentAt(60, 60), over);
    EXPECT_EQ(root->FindComponentAt(5, 5), root.get());
    SendToRoot(PointerEvent(kEventMove, 60, 60));
    EXPECT_EQ(root->GetHovered(), a);
}

TEST_F(RootTest, LeftPressFocusesByWhatLiesUnderThePointer) {
    EventLog log;
    auto* panel = Placed(new LoggingContainer(log, "panel"), 0, 0, 300, 300);
    root->AddChild(panel);
    auto* inner = Placed(new Container("inner"), 10, 10, 100, 100);
    panel->AddChild(inner);
    auto* grandchild = Placed(new LoggingComponent(log, "grandchild"), 0, 0, 50, 50);
    inner->AddChild(grandchild);
    auto* leaf = Placed(new LoggingComponent(log, "leaf"), 200, 200, 50, 50);
    panel->AddChild(leaf);

    struct Case {
        const char* what;
        int32_t x, y;
        Component* focused;
    };
    // The first point misses the inner container, which ends at 110, and the leaf, which starts at
    // 200. The last one goes through inner at (10,10) to the grandchild, which covers 10 to 60.
    const Case cases[] = {{"empty area of the panel", 150, 150, panel},
                          {"leaf child", 210, 210, leaf},
                          {"grandchild inside a child container", 20, 20, grandchild}};
    for (const Case& c : cases) {
        SendToRoot(PointerEvent(kEventMove, c.x, c.y));
        SendToRoot(PointerEvent(kEventLeftDown, c.x, c.y));
        EXPECT_EQ(root->GetFocusedComponent(), c.focused) << c.what;
    }
}

// A dialog laid out under a pointer standing still (a question asked
// again where the last one was answered): its button gets the press and
// the release though no move came first, entered and moved to first as a
// pointer that travels would have. The release of the press that opened
// the dialog clicks nothing.
TEST_F(RootTest, APressThatNoMoveBroughtReachesTheChildUnderThePointer) {
    EventLog log;
    auto* dialog = Placed(new LoggingContainer(log, "dialog"), 100, 100, 300, 200);
    auto* button = Placed(new LoggingComponent(log, "button"), 20, 150, 80, 30);
    dialog->AddChild(button);
    root->AddModalOverlay(dialog);
    // Keeps the button's lines except its focus event, which is not what this test is about, and
    // empties the log, so each call returns only what came since the one before.
    const auto buttonLog = [&log] {
        std::vector<std::string> lines;
        for (const std::string& line : log)
            if (line.rfind("button:", 0) == 0 && line != "button:0") lines.push_back(line);
        log.clear();
        return lines;
    };
    // In the button's coordinates the point is 150 - 100 - 20 = 30 and 260 - 100 - 150 = 10.
    SendToRoot(PointerEvent(kEventLeftUp, 150, 260));
    EXPECT_EQ(buttonLog(), std::vector<std::string>{});
    SendToRoot(PointerEvent(kEventLeftDown, 150, 260));
    SendToRoot(PointerEvent(kEventLeftUp, 150, 260));
    EXPECT_EQ(buttonLog(), (std::vector<std::string>{"button:14", "button:13@30,10", "button:5@30,10", "button:6@30,10"}));
    root->RemoveOverlay(dialog); // deletes it: the root held the creator's reference
}

class OverlayRoutingTest : public RoutingTest {
protected:
    LoggingComponent* popup = nullptr;

    void SetUp() override {
        RoutingTest::SetUp();
        popup = Placed(new LoggingComponent(log, "popup"), 400, 300, 200, 100);
    }
    // AddOverlay leaves the creator's reference with the fixture, so the popup is taken off the
    // root and then deleted here, while the root still exists. After AddModalOverlay, removal
    // deletes the popup, so such a test must set the pointer to nullptr or it would be deleted
    // twice.
    void TearDown() override {
        if (popup != nullptr && root->HasOverlay(popup)) root->RemoveOverlay(popup);
        delete popup;
        RoutingTest::TearDown();
    }
};

// A lies under the press but logs nothing, not even focus, and the root still reports the event as
// handled.
TEST_F(OverlayRoutingTest, ClickOutsideAModalOverlayIsSwallowed) {
    root->AddModalOverlay(popup);
    SendToRoot(PointerEvent(kEventMove, 20, 20));
    log.clear();
    EXPECT_TRUE(SendToRoot(PointerEvent(kEventLeftDown, 20, 20)));
    EXPECT_EQ(log, EventLog{});
    root->RemoveOverlay(popup); // deletes it: the root held the creator's reference
    popup = nullptr;
}

// A is focused before it gets the press. No second move is sent, as the pointer already stands at
// that point.
TEST_F(OverlayRoutingTest, ClickOutsideANonModalOverlayReachesTheChildren) {
    root->AddOverlay(popup);
    SendToRoot(PointerEvent(kEventMove, 20, 20));
    log.clear();
    SendToRoot(PointerEvent(kEventLeftDown, 20, 20));
    EXPECT_EQ(log, (EventLog{"A:0", "A:5@10,10"}));
}

TEST_F(OverlayRoutingTest, ClickInsideAnOverlayGoesToItInItsCoordinates) {
    root->AddOverlay(popup);
    SendToRoot(PointerEvent(kEventMove, 410, 310));
    log.clear();
    EXPECT_TRUE(SendToRoot(PointerEvent(kEventLeftDown, 420, 330)));
    EXPECT_EQ(log, (EventLog{"popup:13@20,30", "popup:5@20,30"})) << "a move to the press's point first";
}

TEST_F(OverlayRoutingTest, OverlayRemovingItselfDuringAClickPassesItToTheChildren) {
    auto* self = Placed(new LoggingComponent(log, "closing"), 0, 0, 300, 300);
    self->AddRef(); // kept past its removal, as a closing dialog keeps itself
    // Removing the overlay drops the root's reference in the middle of the call; the extra one
    // taken above keeps self alive until the Release at the end. Returning false lets the press go
    // on to the root's own handler.
    self->AddHandler(kEventLeftDown, [this, self](Event*) {
        root->RemoveOverlay(self);
        return false;
    });
    root->AddHandler(kEventLeftDown, [this](Event*) {
        log.push_back("root:5");
        return false;
    });
    root->AddModalOverlay(self);
    SendToRoot(PointerEvent(kEventMove, 20, 20));
    log.clear();
    SendToRoot(PointerEvent(kEventLeftDown, 20, 20));
    EXPECT_EQ(log, (EventLog{"closing:13@20,20", "closing:5@20,20", "root:5"}));
    EXPECT_FALSE(root->HasOverlay(self));
    self->Release();
}

// Showing the modal popup has given it the focus, so the key reaches it without any pointer event.
TEST_F(OverlayRoutingTest, KeysGoToTheFocusedComponentWhateverTheOverlays) {
    root->AddModalOverlay(popup);
    log.clear();
    Event key(kEventKeyDown, nullptr);
    root->ProcessEvent(&key);
    EXPECT_EQ(log, (EventLog{"popup:2"}));
    root->RemoveOverlay(popup);
    popup = nullptr;
}

TEST_F(RootTest, SwitchableForwardsToItsCurrentAndTheNewOneTakesItsPlaceAtTheNextUpdate) {
    EventLog log;
    auto* first = new LoggingComponent(log, "first");
    auto* second = new LoggingComponent(log, "second");
    auto* panel = Placed(new Container("panel"), 0, 0, 200, 200);
    root->AddChild(panel);
    panel->SetSizer(new AlignSizer(1));
    auto* switchable = new SwitchableComponent(first, true);
    panel->AddToSizer(switchable, 0);
    panel->UpdateSize();
    EXPECT_EQ(first->GetRect().width, 200);
    // The current component is itself a child of the panel, with no layer for the switchable
    // between them.
    EXPECT_EQ(first->GetParent(), panel);
    panel->AddHandler(kEventFocusLost, [&](Event*) {
        log.push_back("panel:1");
        return false;
    });
    log.clear();
    switchable->SwitchTo(second);
    // Focus lost at the parent, then its two size updates reach the new one.
    EXPECT_EQ(log, (EventLog{"panel:1", "second:18", "second:18"}));
    EXPECT_EQ(switchable->GetCurrent(), second);
    // The old component is not freed inside SwitchTo but at the next event sent to the root, so
    // first may still be asked about here.
    EXPECT_TRUE(IsDeleteLaterPending(first));
    EXPECT_EQ(second->GetRect().width, 200);
    EXPECT_EQ(second->GetRect().height, 200);
    log.clear();
    SendToRoot(PointerEvent(kEventMove, 20, 20));
    EXPECT_EQ(log, (EventLog{"second:14", "second:13@20,20"}));
    EXPECT_FALSE(IsDeleteLaterPending(first)); // the move carried the deletion out
}

} // namespace
