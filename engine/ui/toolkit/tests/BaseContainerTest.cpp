// The root: overlays and their references, deferred deletion, the clip
// stack (through the recording back end), callbacks at drawing time, and
// the areas drawn again alone.

#include "ToolkitTestSupport.h"

#include "RecordingGraphics.h"
#include "ui/toolkit/PositionedPopup.h"
#include "ui/toolkit/TabBar.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sets its flag when it is destroyed.
class Watched : public Component {
public:
    explicit Watched(bool& destroyed) : Component("watched"), m_destroyed(destroyed) { m_destroyed = false; }
    ~Watched() override { m_destroyed = true; }

private:
    bool& m_destroyed;
};

// The root is 1024 wide: a popup 300 wide at x 900 would end at 1200, so it moves to 1024 - 300 =
// 724, while y 100 fits and stays. The root's reference comes on top of the creator's, hence 2.
// The repeated add takes no further reference, since one removal brings the count back to 1.
TEST_F(RootTest, AddOverlayKeepsAWidePopupInsideTheRootOnTheRight) {
    auto popup = std::unique_ptr<Component>(Placed(new Component("popup"), 900, 100, 300, 50));
    root->AddOverlay(popup.get());
    EXPECT_EQ(popup->GetRect().x, 724);
    EXPECT_EQ(popup->GetRect().y, 100);
    EXPECT_EQ(popup->GetParent(), root.get());
    EXPECT_EQ(popup->GetRefCount(), 2);
    root->AddOverlay(popup.get());
    EXPECT_EQ(root->GetOverlays().size(), 1u);
    root->RemoveOverlay(popup.get());
    EXPECT_EQ(popup->GetRefCount(), 1);
}

// A modal overlay hands its creation reference to the root, so removal frees it. A plain overlay
// still belongs to its creator, who has to delete it; removal only clears its parent.
TEST_F(RootTest, RemovedModalOverlayIsDeletedAndANonModalOneIsNot) {
    bool modalGone = false, plainGone = false;
    auto* modal = new Watched(modalGone);
    auto* plain = new Watched(plainGone);
    root->AddModalOverlay(modal);
    root->AddOverlay(plain);
    EXPECT_TRUE(root->HasModalOverlay());
    root->RemoveOverlay(modal);
    root->RemoveOverlay(plain);
    EXPECT_TRUE(modalGone);
    EXPECT_FALSE(plainGone);
    EXPECT_EQ(plain->GetParent(), nullptr);
    delete plain;
}

TEST_F(RootTest, ModalOverlayAddedTwiceIsShownOnce) {
    bool gone = false;
    auto* modal = new Watched(gone);
    root->AddModalOverlay(modal);
    root->AddModalOverlay(modal);
    EXPECT_EQ(root->GetOverlays().size(), 1u);
    root->RemoveOverlay(modal);
    EXPECT_TRUE(gone);
}

// A list's double click that opens a dialog: the list holds the pointer
// from its press, yet the rest of that click and the clicks after it reach
// the dialog, which keeps the focus.
TEST_F(RootTest, AModalOverlayTakesThePointerFromTheComponentThatOpenedIt) {
    auto* panel = Placed(new Container("panel"), 600, 0, 400, 400);
    auto* list = Placed(new Component("list"), 0, 0, 400, 400);
    panel->AddChild(list);
    root->AddOverlay(panel);
    auto* dialog = Placed(new Component("dialog"), 0, 0, 500, 500);
    int listPresses = 0, dialogPresses = 0;
    // The list takes the capture before the dialog opens, so it already holds the pointer when the
    // modal overlay arrives.
    list->AddHandler(kEventLeftDown, [&](Event*) {
        list->RequestFocus();
        list->CaptureMouse();
        if (++listPresses == 1) root->AddModalOverlay(dialog);
        return true;
    });
    dialog->AddHandler(kEventLeftDown, [&](Event*) {
        ++dialogPresses;
        return true;
    });
    SendToRoot(PointerEvent(kEventMove, 700, 100));
    SendToRoot(PointerEvent(kEventLeftDown, 700, 100));
    ASSERT_EQ(listPresses, 1);
    // This press falls outside the panel, which starts at x 600; were the list's capture still in
    // force, listPresses would become 2.
    SendToRoot(PointerEvent(kEventMove, 100, 100));
    SendToRoot(PointerEvent(kEventLeftDown, 100, 100));
    EXPECT_EQ(listPresses, 1);
    EXPECT_EQ(dialogPresses, 1);
    EXPECT_EQ(root->GetFocused(), dialog);
    root->RemoveOverlay(dialog);
    root->RemoveOverlay(panel);
    delete panel;
}

// The pointer moves before the popup exists, so the root has to keep the last position and send
// the new overlay a move itself. The popup sees it in its own coordinates: (450, 320) less its
// corner (400, 300) is 50,20.
TEST_F(RootTest, OverlayUnderThePointerBecomesHoveredAndSeesAMove) {
    EventLog log;
    SendToRoot(PointerEvent(kEventMove, 450, 320));
    auto* popup = Placed(new LoggingComponent(log, "popup"), 400, 300, 200, 100);
    root->AddOverlay(popup);
    EXPECT_EQ(root->GetHovered(), popup);
    EXPECT_EQ(log, (EventLog{"popup:13@50,20"}));
    root->RemoveOverlay(popup);
    delete popup;
}

// A tooltip stands where the pointer rests: the pointer passes through it to
// the widget under it, which keeps the press, the hover and the cursor.
TEST_F(RootTest, APointerTransparentOverlayLeavesThePointerToWhatLiesUnderIt) {
    EventLog log;
    auto* button = Placed(new LoggingComponent(log, "button"), 400, 300, 200, 100);
    root->AddChild(button);
    SendToRoot(PointerEvent(kEventMove, 450, 320));
    auto* tip = Placed(new LoggingComponent(log, "tip"), 440, 310, 100, 30);
    tip->pointerTransparent = true;
    root->AddOverlay(tip);
    EXPECT_NE(root->GetHovered(), tip);
    EXPECT_EQ(root->FindComponentAt(450, 320), button);
    // Emptied so that only the press is judged; the non-empty check below keeps the loop from
    // passing with nothing to look at.
    log.clear();
    SendToRoot(PointerEvent(kEventLeftDown, 450, 320));
    ASSERT_FALSE(log.empty());
    for (const std::string& entry : log)
        EXPECT_EQ(entry.rfind("button:", 0), 0u) << entry;
    root->RemoveOverlay(tip);
    delete tip;
}

// Each pass schedules a component from inside its own handler, where deleting at once would
// destroy an object still in use. Focus, focus-lost and layout events leave it alive; the key,
// button or move event that follows frees it.
TEST_F(RootTest, DeleteLaterTargetLivesUntilTheNextKeyButtonOrMove) {
    const Event kinds[] = {Event(kEventKeyDown, nullptr), PointerEvent(kEventLeftDown, 1, 1),
                           PointerEvent(kEventMove, 1, 1)};
    for (const Event& next : kinds) {
        bool gone = false;
        auto* doomed = new Watched(gone);
        doomed->AddHandler(kEventLeftUp, [doomed](Event*) {
            DeleteLater(doomed);
            DeleteLater(doomed); // scheduled once only
            return true;
        });
        Event release(kEventLeftUp, nullptr);
        doomed->ProcessEvent(&release);
        EXPECT_FALSE(gone);
        for (int32_t quiet : {kEventFocus, kEventFocusLost, kEventLayout}) {
            SendToRoot(Event(quiet, nullptr));
            EXPECT_FALSE(gone) << "after type " << quiet;
        }
        SendToRoot(next);
        EXPECT_TRUE(gone) << "after type " << next.type;
    }
}

// The child is hovered when it is detached, so the root must forget it before the memory goes. The
// second move still falls in the child's old 50 by 50 area, where a stale pointer would be used.
TEST_F(RootTest, DeferDeleteOfAChildClearsTheRootsPointers) {
    bool gone = false;
    auto* child = Placed(new Watched(gone), 0, 0, 50, 50);
    root->AddChild(child);
    SendToRoot(PointerEvent(kEventMove, 10, 10));
    EXPECT_EQ(root->GetHovered(), child);
    root->Detach(child);
    root->DeferDelete(child);
    root->DeferDelete(child);
    SendToRoot(PointerEvent(kEventMove, 11, 11));
    EXPECT_TRUE(gone);
    EXPECT_EQ(root->GetHovered(), nullptr);
}

// The closing key event is one of the kinds that run scheduled deletions: an entry left behind by
// the delete would make it free c a second time.
TEST_F(RootTest, ComponentDeletedByItsOwnerWhileScheduledIsNotDeletedAgain) {
    bool gone = false;
    auto* c = new Watched(gone);
    DeleteLater(c);
    delete c;
    EXPECT_FALSE(IsDeleteLaterPending(c));
    SendToRoot(Event(kEventKeyDown, nullptr));
}

// The root ends while it still holds a modal overlay and a scheduled component, which go with it,
// and a plain overlay, which is left with its creator's one reference and no parent.
TEST(RootLifetime, DestroyedRootDropsOnlyItsOwnReferences) {
    bool modalGone = false, plainGone = false, scheduledGone = false;
    auto* plain = new Watched(plainGone);
    {
        BaseContainer root;
        root.AddModalOverlay(new Watched(modalGone));
        root.AddOverlay(plain);
        DeleteLater(new Watched(scheduledGone));
    }
    EXPECT_TRUE(modalGone);
    EXPECT_TRUE(scheduledGone);
    EXPECT_FALSE(plainGone);
    EXPECT_EQ(plain->GetParent(), nullptr);
    EXPECT_EQ(plain->GetRefCount(), 1);
    delete plain;
    EXPECT_EQ(GlobalRootContainer(), nullptr);
}

// An overlay that opened another and closes and frees it as it goes, as a
// dialog does with the popup of its open menu.
class Opener : public Component {
public:
    Opener(BaseContainer& root, bool& ownedGone) : Component("opener"), m_root(root), owned(new Watched(ownedGone)) {}
    ~Opener() override {
        // When the root's own destruction frees the opener, this call reaches a root that is still
        // letting its overlays go, so its list changes during that work.
        m_root.RemoveOverlay(owned);
        delete owned;
    }

private:
    BaseContainer& m_root;

public:
    Component* owned;
};

// Both orders are needed: the owned overlay is added before the opener in one pass and after it in
// the other, so the entry that vanishes lies on either side of the one being released.
TEST(RootLifetime, AnOverlayThatFreesAnotherAsItGoesLeavesTheRootNothingToRelease) {
    for (const bool ownedFirst : {false, true}) {
        bool ownedGone = false;
        {
            BaseContainer root;
            auto* opener = new Opener(root, ownedGone);
            if (ownedFirst) root.AddOverlay(opener->owned);
            root.AddModalOverlay(opener);
            if (!ownedFirst) root.AddOverlay(opener->owned);
        }
        EXPECT_TRUE(ownedGone) << (ownedFirst ? "opened before its owner" : "opened by its owner");
    }
}

// AddClosing takes a reference that the root's destructor gives back: 1, 2, then 1 again. The
// first root is on the heap so that it can end before the next is built and becomes the global
// one.
TEST(RootLifetime, CallsOnARootThatIsGoneDoNothing) {
    auto* root = new BaseContainer;
    auto* kept = new Component("kept");
    root->AddClosing(kept);
    EXPECT_EQ(kept->GetRefCount(), 2);
    delete root;
    EXPECT_EQ(kept->GetRefCount(), 1);
    BaseContainer next;
    EXPECT_EQ(GlobalRootContainer(), &next);
    next.AddOverlay(kept);
    next.RemoveOverlay(kept);
    EXPECT_EQ(kept->GetRefCount(), 1);
    delete kept;
}

// The popup owns its panel and deletes it in its destructor, whether or not the root has shown it.
// A left press puts the panel, 80 by 40, at the popup's own position.
class Popup : public PositionedPopup {
public:
    Popup(bool& popupGone, bool& panelGone) : PositionedPopup("popup"), m_gone(popupGone) {
        m_gone = false;
        panel = new Watched(panelGone);
    }
    ~Popup() override {
        delete panel;
        m_gone = true;
    }
    bool HandleEvent(Event* event) override {
        if (event->type == kEventLeftDown) GetBaseContainer()->AddOverlay(Placed(panel, x, y, 80, 40));
        return true;
    }

private:
    bool& m_gone;
};

// No press is sent here, yet the panel must already be an overlay when AddPositioned returns.
// Removing the panel only schedules the popup; the key event then frees it, and its destructor
// frees the panel.
TEST_F(RootTest, PositionedPopupOpensAtThePointerAndGoesWhenItsPanelIsRemoved) {
    bool popupGone = false, panelGone = false;
    SendToRoot(PointerEvent(kEventMove, 120, 80));
    auto* popup = new Popup(popupGone, panelGone);
    root->AddPositioned(popup);
    EXPECT_EQ(popup->GetRect().x, 120);
    EXPECT_EQ(popup->GetRect().y, 80);
    ASSERT_TRUE(root->HasOverlay(popup->GetPanel()));
    root->RemoveOverlay(popup->GetPanel());
    EXPECT_FALSE(popupGone);
    SendToRoot(Event(kEventKeyDown, nullptr));
    EXPECT_TRUE(popupGone);
    EXPECT_TRUE(panelGone);
}

// Registering key1 again replaces its callback and moves it behind key2. Run-once callbacks are
// taken from the end: once2 runs first and adds once3, which is then the latest and runs before
// once1. The second drawing finds only draw1, as the run-once calls are spent and key2 is removed.
TEST_F(RootTest, DrawRunsDrawCallbacksInOrderThenRunOnceCallbacksLatestFirst) {
    std::vector<std::string> calls;
    int key1 = 0, key2 = 0;
    root->AddDrawCallback(&key1, [&] { calls.push_back("draw1 old"); });
    root->AddDrawCallback(&key2, [&] { calls.push_back("draw2"); });
    root->AddDrawCallback(&key1, [&] { calls.push_back("draw1"); });
    root->CallAfter([&] { calls.push_back("once1"); });
    root->CallAfter([&] {
        calls.push_back("once2");
        root->CallAfter([&] { calls.push_back("once3"); });
    });
    root->Draw();
    EXPECT_EQ(calls, (std::vector<std::string>{"draw2", "draw1", "once2", "once3", "once1"}));
    calls.clear();
    root->RemoveDrawCallback(&key2);
    root->Draw();
    EXPECT_EQ(calls, (std::vector<std::string>{"draw1"}));
}

// Notes its drawings; the first one may take it off the root, as the
// editor's splash does in its last frame.
class DrawCounted : public Component {
public:
    explicit DrawCounted(bool leaves) : Component("counted"), leaves(leaves) {}
    // The count goes up before the removal, because removal may release the last reference to this
    // object; no member is touched afterwards.
    void Draw() override {
        ++drawn;
        if (leaves && drawn == 1) GetBaseContainer()->RemoveOverlay(this);
    }
    int drawn = 0;

private:
    bool leaves;
};

// A box opened over the splash, in the frame the splash ends, is drawn in
// that frame: the editor draws only on change, and a skipped box stayed off
// the screen until the next input.
TEST_F(RootTest, AnOverlayThatLeavesAsItDrawsLetsTheNextOneDrawInTheSameFrame) {
    auto* leaving = new DrawCounted(true);
    // The extra reference keeps the object alive after the root drops it, so its count can still
    // be read; Release ends it.
    leaving->AddRef();
    auto* box = new DrawCounted(false);
    auto* last = new DrawCounted(false);
    root->AddModalOverlay(leaving);
    root->AddModalOverlay(box);
    root->AddModalOverlay(last);
    // The list starts as leaving, box, last. Once leaving is gone, box sits at index 0, and a loop
    // that simply went on to index 1 would skip it.
    root->Draw();
    EXPECT_EQ(leaving->drawn, 1);
    EXPECT_EQ(box->drawn, 1) << "the box that took the leaving overlay's place";
    EXPECT_EQ(last->drawn, 1);
    EXPECT_EQ(root->GetOverlays().size(), 2u);
    root->Draw();
    EXPECT_EQ(leaving->drawn, 1);
    EXPECT_EQ(box->drawn, 2);
    leaving->Release();
}

// The field covers x 10 to 60 and y 10 to 30, so at (20, 15) its cursor wins over the panel's;
// (100, 100) is over the panel alone, and (500, 500) is over neither.
TEST_F(RootTest, CursorFollowsTheDeepestHoveredRequest) {
    auto* panel = Placed(new Container("panel"), 0, 0, 200, 200);
    panel->SetCursor(kCursorHand);
    root->AddChild(panel);
    auto* field = Placed(new Component("field"), 10, 10, 50, 20);
    field->SetCursor(kCursorText);
    panel->AddChild(field);
    struct Case {
        int32_t x, y, cursor;
    };
    for (const Case& c :
         {Case{20, 15, kCursorText}, Case{100, 100, kCursorHand}, Case{500, 500, kCursorNone}}) {
        SendToRoot(PointerEvent(kEventMove, c.x, c.y));
        root->Draw();
        EXPECT_EQ(root->GetCurrentCursor(), c.cursor) << c.x << "," << c.y;
    }
}

// The scissor the recording back end received for the root's clip stack.
class ClipStackTest : public RootTest {
protected:
    std::unique_ptr<TGraphicsSubSystemRecording> graphics;

    void SetUp() override {
        RootTest::SetUp();
        graphics = std::make_unique<TGraphicsSubSystemRecording>();
        SetGraphicsSubSystem(graphics.get());
    }
    // The global back end is cleared here because graphics is freed with the fixture, after
    // TearDown, and the global pointer would then dangle.
    void TearDown() override {
        SetGraphicsSubSystem(nullptr);
        RootTest::TearDown();
    }
    TRect Scissor() const { return graphics->GetScissor(); }
};

// The first rectangle grows by a pixel at the left, top and bottom: x 9, width 101, top 19, height
// 52. The scissor counts y from the bottom of the 600-pixel window, so 600 - 19 - 52 = 529. The
// second is cut to the first without growing: x 9 to 40 gives 31, y 19 to 40 gives 21, and 600 -
// 40 = 560.
TEST_F(ClipStackTest, FirstPushGrowsNestedPushIntersectsAndTheLastPopSwitchesOff) {
    root->PushClipRect({10, 20, 100, 50});
    EXPECT_TRUE(graphics->IsScissorEnabled());
    EXPECT_EQ(Scissor(), TRect(9, 529, 101, 52));
    root->PushClipRect({0, 0, 40, 40});
    EXPECT_EQ(Scissor(), TRect(9, 560, 31, 21));
    root->PopClipRect();
    EXPECT_EQ(Scissor(), TRect(9, 529, 101, 52));
    int32_t x = 0, y = 0, w = 0, h = 0;
    root->GetScissorRect(x, y, w, h);
    EXPECT_EQ(TRect(x, y, w, h), TRect(9, 529, 101, 52));
    root->PopClipRect();
    EXPECT_FALSE(graphics->IsScissorEnabled());
    root->GetScissorRect(x, y, w, h);
    EXPECT_EQ(TRect(x, y, w, h), TRect(0, 0, 1024, 600));
}

// The leaf's corner in the window is 100 + 10 = 110 across and 50 + 20 = 70 down, which the first
// push grows to 109 and 69. The whole climb makes one entry, so a single pop empties the stack.
TEST_F(ClipStackTest, ComponentClipTravelsUpAddingEachPosition) {
    auto* panel = Placed(new Container("panel"), 100, 50, 400, 400);
    root->AddChild(panel);
    auto* c = Placed(new Component("leaf"), 10, 20, 100, 50);
    panel->AddChild(c);
    c->PushClip();
    EXPECT_EQ(Scissor(), TRect(109, 600 - 69 - 52, 101, 52));
    root->PopClipRect();
    EXPECT_EQ(root->ClipDepth(), 0u);
}

// The leaf's top is 50 for the notebook, 25 for the strip and 20 for its own place, 95 in all, or
// 94 once grown.
TEST_F(ClipStackTest, AControlOnANotebookPageClipsBelowTheStrip) {
    auto* notebook = Placed(new Notebook, 100, 50, 400, 400);
    root->AddChild(notebook);
    Container page("tab");
    notebook->AddTab("One", &page);
    auto* c = Placed(new Component("leaf"), 10, 20, 100, 50);
    page.AddChild(c);
    c->PushClip();
    EXPECT_EQ(Scissor(), TRect(109, 600 - 94 - 52, 101, 52)) << "the page starts 25 pixels down";
    root->PopClipRect();
    // The page is a local, so the notebook that refers to it has to go first.
    root->Detach(notebook);
    delete notebook;
}

// Draws nothing; counts its drawings and keeps the scissor it drew under.
class CountingDraw : public Component {
public:
    explicit CountingDraw(TGraphicsSubSystemRecording& graphics) : Component("counting"), graphics(graphics) {}
    void Draw() override {
        ++draws;
        scissor = graphics.GetScissor();
    }
    int draws = 0;
    TRect scissor;

private:
    TGraphicsSubSystemRecording& graphics;
};

// A part of the window drawn again over the last drawing: the components
// that meet one of the areas, at any depth, each under that area's
// scissor; the rest not at all. An overlay over an area, a drawing
// callback or a layout to do leaves the whole window to draw.
TEST_F(ClipStackTest, DrawingAreasDrawsWhatMeetsThemUnderTheirScissorAlone) {
    auto* panel = Placed(new Container("panel"), 100, 100, 600, 400);
    root->AddChild(panel);
    auto* canvas = Placed(new CountingDraw(*graphics), 0, 0, 300, 200);
    auto* aside = Placed(new CountingDraw(*graphics), 400, 0, 100, 100);
    panel->AddChild(canvas);
    panel->AddChild(aside);
    auto* below = Placed(new CountingDraw(*graphics), 0, 550, 50, 50);
    root->AddChild(below);
    root->Draw();
    const std::vector<UiRect> areas = {{150, 120, 20, 10}, {10, 560, 5, 5}};
    ASSERT_TRUE(root->CanDrawAreas());
    // The first area lies in the canvas, which spans x 100 to 400 and y 100 to 300 in the window,
    // and the second lies in below; aside starts at x 500 and meets neither.
    root->DrawAreas(areas);
    EXPECT_EQ(canvas->draws, 2);
    EXPECT_EQ(canvas->scissor, TRect(150, 600 - 120 - 10, 20, 10)) << "the area as it is, not grown";
    EXPECT_EQ(aside->draws, 1) << "apart from both areas";
    EXPECT_EQ(below->draws, 2);
    EXPECT_EQ(below->scissor, TRect(10, 600 - 560 - 5, 5, 5));
    EXPECT_FALSE(graphics->IsScissorEnabled());
    EXPECT_EQ(root->ClipDepth(), 0u);

    // The fixture's address serves as the key. The callback is removed before the layout is
    // requested, so the second refusal can only come from the pending layout.
    root->AddDrawCallback(this, [] {});
    EXPECT_FALSE(root->CanDrawAreas()) << "a callback may draw anywhere";
    root->RemoveDrawCallback(this);
    root->SetNeedsLayout();
    EXPECT_FALSE(root->CanDrawAreas());
}

// An overlay over an area (a dialog whose caret blinks, the splash playing)
// is drawn again over it, under its scissor, as a whole drawing would; one
// elsewhere stays as the last drawing left it.
TEST_F(ClipStackTest, DrawingAreasDrawsTheOverlaysOverThemAgainAndNoOther) {
    auto* canvas = Placed(new CountingDraw(*graphics), 100, 100, 300, 200);
    root->AddChild(canvas);
    auto tip = std::unique_ptr<CountingDraw>(Placed(new CountingDraw(*graphics), 800, 20, 50, 20));
    root->AddOverlay(tip.get());
    root->Draw();
    const std::vector<UiRect> areas = {{150, 120, 20, 10}};
    ASSERT_TRUE(root->CanDrawAreas());
    root->DrawAreas(areas);
    EXPECT_EQ(tip->draws, 1) << "an overlay elsewhere stays as it was drawn";
    // Now at x 140 to 190 and y 110 to 130, the tip covers the whole area, x 150 to 170 and y 120
    // to 130. Moving it must not by itself rule out drawing areas.
    tip->SetRect({140, 110, 50, 20});
    ASSERT_TRUE(root->CanDrawAreas());
    root->DrawAreas(areas);
    EXPECT_EQ(canvas->draws, 3);
    EXPECT_EQ(tip->draws, 2) << "one over the area is drawn again over it";
    EXPECT_EQ(tip->scissor, TRect(150, 600 - 120 - 10, 20, 10));
    root->RemoveOverlay(tip.get());
}

} // namespace
