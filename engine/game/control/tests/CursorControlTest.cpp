// The cursor control: records of the game's cursors, which is current and in
// which look, the wait cursor while the normal one is hidden, an animation
// deleted elsewhere, and an item shown in place of the cursor.

#include "game/control/TCursorControl.h"
#include "game/objects/TCAnimation.h"
#include "game/objects/tests/AnimationFixture.h"
#include "platform/tests/ScratchDir.h"
#include "render/pictures/TPictureIO.h"
#include "render/tests/PictureFiles.h"
#include "render/tests/support/PictureTestHost.h"

#include <gtest/gtest.h>

namespace {

class CursorControl : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        host.Install();
        // The sizes matter for the anchor test below, which works out edges from a width of 16 for
        // the arrow and 40 by 20 for the key.
        work.Write("arrow.png", GradientPng(16, 24));
        work.Write("key.png", GradientPng(40, 20));
    }
    void TearDown() override {
        // The control holds running animations, so it goes first, while what the base fixture set
        // up is still there. Left to the destructor, it would outlive the base's TearDown.
        cursor.reset();
        AnimationTest::TearDown();
    }
    TTesObjRef Animation(const char* name) {
        TTesObjRef animation = MakeAnimation(0, 100, 0, 0, name);
        animation.SetSprites(xn::AnimationSprites,
                             TSpriteList{TSprite(wxString::FromStdString(work / "arrow.png"))}, kSetQuiet);
        // The hotspot lies 4 to the right of the picture's left edge, so the picture is drawn 4 to
        // the left of the cursor position.
        animation.SetPoint(xn::AnimationCenter, wxPoint(4, 0), kSetQuiet);
        return animation;
    }
    // Each cursor gets two animations of its own, so the animation that runs tells both the cursor
    // and its look.
    TTesObjRef Cursor(const char* name) {
        TTesObjRef object = root.CreateObject(eCursors, TTesObjRef(), -1, true);
        object.SetName(TUtf8String::FromCStr(name));
        object.SetLink(xn::CursorActiveAnimation, Animation("on"), false);
        object.SetLink(xn::CursorInactiveAnimation, Animation("off"), false);
        cursor->AddCursor(object);
        return object;
    }
    TTesObjRef Button(const TTesObjRef& of) {
        TTesObjRef button = root.CreateObject(eButtons, TTesObjRef(), -1, true);
        cursor->AddCursorButton(of, button);
        return button;
    }
    // Gives an empty reference when nothing runs, so that a comparison fails cleanly without
    // following a null pointer.
    TTesObjRef Shown() const {
        return cursor->GetRunningAnimation() ? cursor->GetRunningAnimation()->GetAnimationRef()
                                             : TTesObjRef();
    }

    PictureTestHost host;
    ScratchDir work;
    std::unique_ptr<TCursorControl> cursor = std::make_unique<TCursorControl>();
};

TEST_F(CursorControl, AddedCursorsShowNothingUntilOneIsShown) {
    const TTesObjRef a = Cursor("A");
    Cursor("B");
    EXPECT_TRUE(cursor->GetCurrentCursor().IsEmpty());
    // Adding a cursor does not make it current, so this draw has nothing to show.
    cursor->DrawCursor();
    EXPECT_EQ(cursor->GetRunningAnimation(), nullptr);
    EXPECT_TRUE(host.scaledDraws.empty());
    cursor->ShowCursor(false, a);
    EXPECT_TRUE(cursor->GetCurrentCursor() == a);
    EXPECT_TRUE(Shown() == a.GetLink(xn::CursorInactiveAnimation));
    // The helper named this animation off; the control has renamed it after its cursor and its
    // look.
    EXPECT_EQ(a.GetLink(xn::CursorInactiveAnimation).GetName().ToWx(), wxString(L"A (inactive)"));
}

// SetCursor is given the button, not the cursor, and finds the cursor through what AddCursorButton
// registered.
TEST_F(CursorControl, ButtonsShowTheirCursorAndTheCurrentOneKeepsItsLook) {
    const TTesObjRef a = Cursor("A"), b = Cursor("B");
    const TTesObjRef button = Button(b);
    cursor->ShowCursor(true, a);
    cursor->SetCursor(button);
    EXPECT_TRUE(cursor->GetCurrentCursor() == b);
    EXPECT_TRUE(cursor->IsActiveLook()) << "the look of the cursor before";
    TCAnimation* running = cursor->GetRunningAnimation();
    cursor->SetCursor(button);
    // The same pointer as before shows that the animation was not started again, which would have
    // put it back to its beginning.
    EXPECT_EQ(cursor->GetRunningAnimation(), running) << "already current: nothing changes";
    cursor->ShowCursor(false, b);
    EXPECT_TRUE(Shown() == b.GetLink(xn::CursorInactiveAnimation))
        << "the current cursor restarts in the other look";
    // Changes the look alone: B stays the current cursor.
    cursor->SetActive();
    EXPECT_TRUE(Shown() == b.GetLink(xn::CursorActiveAnimation));
    cursor->SetCursor(root.CreateObject(eObjects, TTesObjRef(), -1, true));
    EXPECT_TRUE(cursor->GetCurrentCursor() == b) << "other objects change nothing";
}

// The two draw calls exclude each other: each ends the animation of the other before it shows its
// own.
TEST_F(CursorControl, TheWaitCursorStandsInWhileTheCursorIsHidden) {
    const TTesObjRef a = Cursor("A"), wait = Cursor("Wait");
    cursor->SetWaitCursor(wait);
    cursor->ShowCursor(true, a);
    cursor->DrawWaitCursor();
    ASSERT_NE(cursor->GetWaitAnimation(), nullptr);
    // The wait cursor runs in its inactive look although the cursor it stands in for is active.
    EXPECT_TRUE(cursor->GetWaitAnimation()->GetAnimationRef() == wait.GetLink(xn::CursorInactiveAnimation));
    EXPECT_EQ(cursor->GetRunningAnimation(), nullptr);
    cursor->DrawCursor();
    EXPECT_EQ(cursor->GetWaitAnimation(), nullptr);
    // A comes back in the active look it had before, without another ShowCursor.
    EXPECT_TRUE(Shown() == a.GetLink(xn::CursorActiveAnimation));
}

TEST_F(CursorControl, AnAnimationDeletedElsewhereIsStartedAgainOnTheNextDraw) {
    const TTesObjRef a = Cursor("A");
    cursor->ShowCursor(false, a);
    HideAnimation(a.GetLink(xn::CursorInactiveAnimation));
    // The control has to drop its pointer when the animation is deleted by someone else, or the
    // next draw would use freed memory. The current cursor itself is kept, which lets that draw
    // start the animation again.
    EXPECT_EQ(cursor->GetRunningAnimation(), nullptr);
    cursor->DrawCursor();
    EXPECT_TRUE(Shown() == a.GetLink(xn::CursorInactiveAnimation));
}

TEST_F(CursorControl, TheTextAnchorIsTheRightEdgeOfWhatIsShown) {
    const TTesObjRef a = Cursor("A");
    cursor->SetPosition(100, 50);
    // With no picture to measure, the anchor is the cursor position itself.
    EXPECT_EQ(cursor->GetTextAnchor(), wxPoint(100, 50)) << "nothing shown";
    cursor->ShowCursor(false, a);
    cursor->DrawCursor();
    // The picture runs from 100 - 4 = 96 to 96 + 16 = 112. The height of the anchor stays that of
    // the cursor.
    EXPECT_EQ(cursor->GetTextAnchor(), wxPoint(100 + 16 - 4, 50))
        << "the picture's right edge past the hotspot";
    TTesObjRef sprite = root.CreateObject(eSprites, TTesObjRef(), -1, true);
    sprite.SetSprite(xn::SpriteSprite, TSprite(wxString::FromStdString(work / "key.png")), kSetQuiet);
    TTesObjRef item = root.CreateObject(eObjects, TTesObjRef(), -1, true);
    item.SetLink(xn::ObjectSprite, sprite, false);
    cursor->SetItemCursor(item);
    // Drops the arrow's draw from above, so that the count below covers the next draw alone.
    host.scaledDraws.clear();
    cursor->DrawCursor();
    ASSERT_EQ(host.scaledDraws.size(), 1u) << "the item instead of the cursor";
    // The key is 40 by 20 and centred on (100, 50): 100 - 20 = 80 across and 50 - 10 = 40 down.
    // Its right edge, 80 + 40 = 120, is the anchor checked below; the arrow's hotspot plays no
    // part.
    EXPECT_EQ(host.scaledDraws[0].x, 80.0f) << "centred on the cursor";
    EXPECT_EQ(host.scaledDraws[0].y, 40.0f);
    EXPECT_EQ(cursor->GetTextAnchor(), wxPoint(120, 50));
    cursor->ClearItemCursor();
    EXPECT_FALSE(cursor->HasItemCursor());
}

} // namespace
