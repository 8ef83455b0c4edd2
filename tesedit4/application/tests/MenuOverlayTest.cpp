// The drop-down overlay: its start size at the UI scale, opening below an
// anchor and sizing to its content plus the margins, kept inside the window
// at its right edge, closing on a lost focus, and a close pending after the
// pointer left its opener.

#include "../../../engine/ui/toolkit/tests/ToolkitTestSupport.h"

#include "application/MenuOverlayHandler.h"
#include "ui/toolkit/BaseContainer.h"

#include <gtest/gtest.h>

namespace {

class MenuOverlayTest : public RootTest {
protected:
    MenuOverlayHandler* overlay = nullptr;
    Component* content = nullptr;
    Component* anchor = nullptr;
    Component* elsewhere = nullptr;

    // Called by each test instead of from SetUp, so that a test can set the UI scale first: the
    // overlay scales its size when it is made.
    void Make() {
        content = new Component("");
        content->SetMinSize(200, 120);
        overlay = new MenuOverlayHandler(content, 0, 0, 500, 300);
        root->AddOverlay(overlay);
        // The root holds the overlay from here on; this gives up the creator's own reference.
        overlay->Release();
        anchor = Placed(new Component(""), 40, 10, 100, 35);
        elsewhere = Placed(new Component(""), 600, 400, 50, 50);
        root->AddChild(anchor);
        root->AddChild(elsewhere);
    }
};

TEST_F(MenuOverlayTest, ItStartsHiddenAtItsScaledSizeAndOpensSizedToItsContent) {
    SetUiScale(1.5f);
    Make();
    EXPECT_FALSE(overlay->IsVisible());
    EXPECT_FLOAT_EQ(overlay->width, 750);
    EXPECT_FLOAT_EQ(overlay->height, 450);
    // 500 x 1.5 is 750, less 10 on both sides. The margin itself is not scaled.
    EXPECT_FLOAT_EQ(content->width, 730) << "a margin of 10 each way";
    overlay->Layout();
    // The content's minimum 200 x 120 becomes 300 x 180 at this scale, and the two margins add 20
    // each way.
    EXPECT_FLOAT_EQ(overlay->GetMinSize().width, 300 + 20);
    EXPECT_FLOAT_EQ(overlay->GetMinSize().height, 180 + 20);
    overlay->OpenBelow(*anchor);
    EXPECT_TRUE(overlay->IsVisible());
    EXPECT_EQ(overlay->x, 40);
    // The anchor's top 10 plus its height 35.
    EXPECT_EQ(overlay->y, 45) << "below the anchor";
}

TEST_F(MenuOverlayTest, AnAnchorAtTheRightEdgeOpensItInsideTheWindow) {
    Make();
    // Only 60 remain to the right of this anchor's left edge, so the overlay is pushed left until
    // the right edges meet; its y is unaffected.
    Component* edge = Placed(new Component(""), root->width - 60, 10, 50, 35);
    root->AddChild(edge);
    overlay->OpenBelow(*edge);
    EXPECT_FLOAT_EQ(overlay->x + overlay->width, root->width);
    EXPECT_EQ(overlay->y, 45);
}

TEST_F(MenuOverlayTest, ToggleHidesAnOpenOverlayAndALostFocusClosesIt) {
    Make();
    overlay->ToggleBelow(*anchor);
    ASSERT_TRUE(overlay->IsVisible());
    overlay->ToggleBelow(*anchor);
    EXPECT_FALSE(overlay->IsVisible());
    overlay->ToggleBelow(*anchor);
    elsewhere->RequestFocus();
    EXPECT_FALSE(overlay->IsVisible()) << "the focus went elsewhere";
}

TEST_F(MenuOverlayTest, APendingCloseHidesItAtTheNextDrawUnlessThePointerIsOverIt) {
    Make();
    overlay->OpenBelow(*anchor);
    // Only marks the overlay; the decision falls in Draw, by where the pointer is then.
    overlay->CloseWhenLeft();
    EXPECT_TRUE(overlay->IsClosePending());
    // Inside the overlay, whose corner is at 40,45.
    SendToRoot(PointerEvent(kEventMove, 50, 60));
    overlay->Draw();
    EXPECT_TRUE(overlay->IsVisible()) << "the pointer moved into the drop-down";
    SendToRoot(PointerEvent(kEventMove, 900, 500));
    overlay->CloseWhenLeft();
    overlay->Draw();
    EXPECT_FALSE(overlay->IsVisible());
    EXPECT_FALSE(overlay->IsClosePending());
    overlay->CloseWhenLeft();
    EXPECT_FALSE(overlay->IsClosePending()) << "nothing to close while hidden";
}

} // namespace
