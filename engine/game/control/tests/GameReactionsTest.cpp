// The running game follows notified changes of the game object's fields.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "game/control/PlayerState.h"
#include "game/control/TCursorControl.h"
#include "game/control/TSceneControl.h"
#include "game/control/tests/GameControlFixture.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/scenes/THScene.h"
#include "text/TextLanguages.h"

#include <gtest/gtest.h>

namespace {

// Writes single fields of the game object and checks what the running game does in answer. SetUp
// registers the game event handler, which carries a notified write on to the cursor, scene, player
// state or language. Preparation uses writes that notify nobody (kSetQuiet, or false as the last
// argument), while the write under test notifies (kSetAlways, or true). Keeping the two kinds
// apart matters, since a notified write during preparation would set off a reaction too early.
class GameReactions : public controltest::GameControlTest {
protected:
    void SetUp() override {
        GameControlTest::SetUp();
        control->RegisterGameEventHandler();
    }
    TTessarlineGame& Root() { return *control->GetGame(); }
    TCursorControl& Cursor() { return *control->GetCursorControl(); }
    TTesObjRef Make(int32_t table, const char* name) { return playertest::MakeObject(Root(), table, name); }
    // A command button of an interface, with a cursor of its own.
    TTesObjRef Command(bool draggable) {
        // The button is created in the interface's own button list, so GetParent() on the returned
        // command gives this interface.
        TTesObjRef interface = Make(eInterfaces, "Bar");
        TTesObjRef button = Root().CreateObject(eButtons, interface, xn::InterfaceButtons, true);
        button.SetBool(xn::ButtonDraggable, draggable, kSetQuiet);
        TTesObjRef cursor = Make(eCursors, "Pointer");
        button.SetLink(xn::ButtonCursor, cursor, false);
        // The cursor is added before it is tied to the button. The tests later expect it as the
        // current cursor once the command becomes active.
        Cursor().AddCursor(cursor);
        Cursor().AddCursorButton(cursor, button);
        return button;
    }
    // Both writes are quiet, so whether the item stays is decided by the later change of the
    // active command alone.
    void HoldItem(bool picked) {
        Game().SetLink(xn::GameUsedItem, Make(eObjects, "Key"), false);
        Game().SetBool(xn::GameUsedItemPicked, picked, kSetQuiet);
    }
    bool ItemInHand() { return !Game().GetLink(xn::GameUsedItem).IsEmpty(); }
};

TEST_F(GameReactions, TheCursorShowsOnlyWithoutACurrentTextAndWhenNotHidden) {
    const TTesObjRef text = Make(eTexts, "Hello");
    struct Case {
        bool text, hide, shown;
    };
    // The state carries over from case to case. The second case starts with the text of the first
    // still set, so clearing that link has to bring the cursor back.
    for (const Case& c : {Case{true, false, false}, Case{false, false, true}, Case{false, true, false},
                          Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "text " << c.text << ", hide " << c.hide);
        Game().SetBool(xn::GameHideCursor, c.hide, kSetAlways);
        if (c.text)
            Game().SetLink(xn::GameCurrentText, text, true);
        else
            Game().ClearLink(xn::GameCurrentText, true);
        EXPECT_EQ(Cursor().shown, c.shown);
    }
}

TEST_F(GameReactions, DuringASceneChangeTheCursorIsLeftAlone) {
    Game().SetInt(xn::GameFadeEffect, 2, kSetQuiet); // a fade-out phase runs first
    Game().SetInt(xn::GameFadeDelay, 500, kSetQuiet);
    control->GetSceneControl().RequestSceneChange(Make(eScenes, "Next"), true, false);
    // Without a change still in progress, the loop below would exercise the ordinary cursor
    // reaction instead.
    ASSERT_TRUE(control->GetSceneControl().IsChangeInProgress());
    // Both starting values are tried, because a reaction that forced the cursor on or off would go
    // unnoticed with one of them.
    for (bool shown : {false, true}) {
        Cursor().shown = shown;
        Game().SetLink(xn::GameCurrentText, Make(eTexts, "Line"), true);
        // Negating the stored value makes each write a real change, and the two passes take the
        // flag through both of its values.
        Game().SetBool(xn::GameHideCursor, !Game().GetBool(xn::GameHideCursor), kSetAlways);
        Game().ClearLink(xn::GameCurrentText, true);
        EXPECT_EQ(Cursor().shown, shown);
    }
}

TEST_F(GameReactions, AnItemInHandStaysOnlyWithADraggableCommand) {
    struct Case {
        const char* what;
        bool picked, draggable, kept;
    };
    for (const Case& c :
         {Case{"picked, draggable", true, true, true}, Case{"picked, fixed", true, false, false},
          Case{"not picked, draggable", false, true, false}}) {
        SCOPED_TRACE(c.what);
        // Each case takes a new item in hand, since the case before may have dropped its own.
        HoldItem(c.picked);
        TTesObjRef command = Command(c.draggable);
        Game().SetLink(xn::GameActiveCommand, command, true);
        EXPECT_EQ(ItemInHand(), c.kept);
        // The interface and the cursor follow the new command in every case, also when the item is
        // dropped.
        EXPECT_TRUE(command.GetParent().GetLink(xn::InterfaceActiveCommand) == command);
        EXPECT_TRUE(Cursor().GetCurrentCursor() == command.GetLink(xn::ButtonCursor));
    }
}

TEST_F(GameReactions, EmptyingTheActiveCommandDropsTheItemAndChangesNothingElse) {
    TTesObjRef command = Command(true);
    HoldItem(true);
    Game().SetLink(xn::GameActiveCommand, command, true);
    // Shows that the item survived the choice of a draggable command, so its loss below comes from
    // clearing the link.
    ASSERT_TRUE(ItemInHand());
    Game().ClearLink(xn::GameActiveCommand, true);
    EXPECT_FALSE(ItemInHand());
    EXPECT_FALSE(Game().GetBool(xn::GameUsedItemPicked));
    // The interface keeps its own active command and the cursor keeps its picture: only the game's
    // link was emptied.
    EXPECT_TRUE(command.GetParent().GetLink(xn::InterfaceActiveCommand) == command);
    EXPECT_TRUE(Cursor().GetCurrentCursor() == command.GetLink(xn::ButtonCursor));
}

TEST_F(GameReactions, FieldsWithASimpleReaction) {
    // One force is copied to both axes.
    Game().SetInt(xn::GameQuakeForce, 5, kSetAlways);
    EXPECT_EQ(Game().GetInt(xn::GameQuakeForceX), 5);
    EXPECT_EQ(Game().GetInt(xn::GameQuakeForceY), 5);

    Game().SetInt(xn::GameHoldTime, 777, kSetAlways);
    EXPECT_EQ(PlayerState().holdTime, 777);

    // The field holds thousandths: 2500 becomes a speed of 2.5.
    Game().SetInt(xn::GameScrollSpeed, 2500, kSetAlways);
    EXPECT_FLOAT_EQ(control->GetScrollSpeed(), 2.5f);

    TTesObjRef wait = Make(eCursors, "Wait");
    Game().SetLink(xn::GameWaitCursor, wait, true);
    EXPECT_TRUE(Cursor().GetWaitCursor() == wait);

    TTesObjRef language = Make(eLanguages, "Dansk");
    Game().SetLink(xn::GameStandardLanguage, language, true);
    // The current language is kept as the object id of the language object, not as a link to it.
    EXPECT_EQ(GetCurrentLanguage(), language.GetRef().objectId);
    Game().SetLink(xn::GameSpeechLanguage, language, true);
    EXPECT_EQ(GetSpeechLanguage(), language.GetRef().objectId);
}

TEST_F(GameReactions, ScrollFieldsMoveTheActiveScene) {
    const uint32_t scene = control->GetActiveScene()->GetEntity();
    // The scene's entity gets its scroll component by hand here, so the position written next has
    // a place to arrive.
    TEntityRegistry::Get().Emplace(scene, RSceneScroll{});
    Game().SetPoint(xn::GameScrollPosition, wxPoint(120, 40), kSetAlways);
    const RSceneScroll* scroll = TEntityRegistry::Get().Find<RSceneScroll>(scene);
    ASSERT_NE(scroll, nullptr);
    EXPECT_FLOAT_EQ(scroll->x, 120.0f);
    EXPECT_FLOAT_EQ(scroll->y, 40.0f);
    EXPECT_EQ(control->GetScrollTarget(), wxPoint(120, 40));
    // Writing a point to scroll to also switches GameScrollTo on and leaves edge scrolling off, so
    // the two do not compete for the scene.
    Game().SetPoint(xn::GameScrollToPoint, wxPoint(5, 5), kSetAlways);
    EXPECT_TRUE(Game().GetBool(xn::GameScrollTo));
    EXPECT_FALSE(TEntityRegistry::Get().Find<RSceneScroll>(scene)->edgeScrolling);
}

TEST_F(GameReactions, WritingTheCurrentSceneChangesToIt) {
    TTesObjRef next = Make(eScenes, "Next");
    // With fade effect 0 the change is complete when the link write returns, whereas effect 2 with
    // a delay keeps it in progress in the test above.
    Game().SetInt(xn::GameFadeEffect, 0, kSetQuiet);
    Game().SetLink(xn::GameCurrentScene, next, true);
    EXPECT_TRUE(control->GetActiveScene()->GetDataObject() == next);
    EXPECT_FALSE(control->GetSceneControl().IsChangeInProgress());
    EXPECT_TRUE(control->GetSceneControl().GetQueue().empty()) << "the change wrote the field once, quietly";
}

} // namespace
