// Mouse input: which receivers see which mouse code in which form, the
// click path's order (hidden cursor, dialog, texts, interaction lock,
// game-wide actions, walking, the command), text skipping, and lists that
// change while they are walked.

#include "game/control/MouseCodes.h"
#include "game/control/TCursorControl.h"
#include "game/control/tests/InteractionFixture.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/scenes/TDialogDisplay.h"

namespace {

using interactiontest::FakeText;
using interactiontest::GameRecorder;
using interactiontest::MouseRecorder;
using interactiontest::PaneRecorder;

// Recorders are put into the running control's own lists, so one call of Mouse() can be followed
// from receiver to receiver. Those lists hold plain pointers, while the vectors at the end of the
// class keep the objects alive until the fixture itself goes, after TearDown() has run.
class MouseInput : public interactiontest::InteractionTest {
protected:
    void TearDown() override {
        // The lists are reached through control, so they are emptied before the base class's
        // TearDown() runs.
        control->GetGameBehaviours().clear();
        control->GetActiveScene()->GetBehaviours().clear();
        control->GetTextScrollPanes().clear();
        InteractionTest::TearDown();
    }
    // The test holds the one reference: the lists are emptied before it goes.
    GameRecorder* AddGameBehaviour() {
        m_game.emplace_back(new GameRecorder);
        // No reference is added for the list, so the entry must be gone before m_game releases the
        // recorder.
        control->GetGameBehaviours().push_back(m_game.back().get());
        return m_game.back().get();
    }
    MouseRecorder<SceneBehaviour>* AddSceneBehaviour() {
        m_scene.emplace_back(new MouseRecorder<SceneBehaviour>);
        // The recorder joins the scene that is active at the time of the call. A test that changed
        // the scene afterwards would leave it in the old scene's list, which TearDown() does not
        // empty.
        control->GetActiveScene()->GetBehaviours().push_back(m_scene.back().get());
        return m_scene.back().get();
    }
    PaneRecorder* AddPane() {
        // Each pane has its own heap block, so the pointer in the control's list stays valid when
        // m_panes grows.
        m_panes.push_back(std::make_unique<PaneRecorder>());
        control->GetTextScrollPanes().push_back(m_panes.back().get());
        return m_panes.back().get();
    }

private:
    std::vector<std::unique_ptr<PaneRecorder>> m_panes;
    // Script objects are counted, so the owner gives back the reference it got from new by
    // Release() and does not delete the object.
    struct Owned {
        void operator()(ScriptObject* object) const { object->Release(); }
    };
    std::vector<std::unique_ptr<GameRecorder, Owned>> m_game;
    std::vector<std::unique_ptr<MouseRecorder<SceneBehaviour>, Owned>> m_scene;
};

// The click at the end is the counter-check: the same pane and action do respond to it, so their
// silence before comes from the move code and not from a missing connection.
TEST_F(MouseInput, TheMoveCodeNeverReachesPanesOrTheClickPath) {
    PaneRecorder* pane = AddPane();
    MouseRecorder<SceneBehaviour>* sceneBehaviour = AddSceneBehaviour();
    TTesObjRef clickAction = GameAction(xn::GameLeftClickAction);
    Mouse(kMouseMove);
    EXPECT_TRUE(pane->codes.empty());
    EXPECT_FALSE(Running(clickAction));
    ASSERT_EQ(sceneBehaviour->events.size(), 1u) << "the scene still hears the move";
    EXPECT_EQ(sceneBehaviour->events[0].type, 2);
    Mouse(kMouseClick);
    EXPECT_EQ(pane->codes, std::vector<int32_t>{kMouseClick});
    EXPECT_TRUE(Running(clickAction));
}

// One code is translated twice, by separate rules. kMouseRightUp, for example, reaches the game's
// behaviours as type 3, button 1, and the scene's as type 4, button 1.
TEST_F(MouseInput, GameAndSceneBehavioursSeeTheirOwnTranslation) {
    struct Case {
        int32_t code;
        int32_t gameType, gameButton, sceneType, sceneButton;
    };
    // The last two rows give codes as bare numbers: 16 has its own scene type, 14, while 99 comes
    // out as type 1 for the game and type 2 for the scene, both with button 0.
    const Case cases[] = {{kMouseMove, 2, 0, 2, 0},
                          {kMouseRightUp, 3, 1, 4, 1},
                          {kMouseRightDown, 1, 0, 3, 1},
                          {kMouseMiddleUp, 4, 1, 4, 2},
                          {kMouseHoldRelease, 4, 0, 2, 0},
                          {kMouseWheelDown, 7, 0, 7, 0},
                          {16, 1, 0, 14, 0},
                          {99, 1, 0, 2, 0}};
    GameRecorder* game = AddGameBehaviour();
    MouseRecorder<SceneBehaviour>* sceneBehaviour = AddSceneBehaviour();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The recorders live through all rounds. Emptied here, they must hold exactly one event
        // after each code, which shows that no code is sent twice or dropped.
        game->mouse.clear();
        sceneBehaviour->events.clear();
        Mouse(c.code, wxPoint(7, 9));
        ASSERT_EQ(game->mouse.size(), 1u);
        ASSERT_EQ(sceneBehaviour->events.size(), 1u);
        EXPECT_EQ(game->mouse[0].type, c.gameType);
        EXPECT_EQ(game->mouse[0].button, c.gameButton);
        EXPECT_EQ(sceneBehaviour->events[0].type, c.sceneType);
        EXPECT_EQ(sceneBehaviour->events[0].button, c.sceneButton);
        EXPECT_EQ(sceneBehaviour->events[0].x, 7);
    }
}

TEST_F(MouseInput, AWheelStepRunsItsActionAndCommandAndNeverWalks) {
    TTesObjRef barrel = AddObject("Barrel");
    // The action made with 35 has to answer the step up and the one made with 36 the step down;
    // each check below also tells whether the other one stayed quiet.
    TTesObjRef up = AddAction(barrel, xn::ObjectActions, 35);
    TTesObjRef down = AddAction(barrel, xn::ObjectActions, 36);
    Show();
    TTesObjRef wheelUp = GameAction(xn::GameMouseWheelUpAction);
    TTesObjRef wheelDown = GameAction(xn::GameMouseWheelDownAction);
    // With 1 a left click on empty ground walks, so the setting leaves only the wheel codes
    // themselves as the reason for standing still.
    Game().SetInt(xn::GameLeftClickBehaviour, 1, kSetQuiet);
    Game().SetInt(xn::GameRightClickBehaviour, 1, kSetQuiet);
    // A marker that no mouse position in this test matches: a walk would overwrite it.
    hero.SetPoint(xn::CharacterDestination, wxPoint(-5, -5), kSetQuiet);
    PointAt(barrel);
    Mouse(kMouseWheelUp);
    EXPECT_TRUE(Running(wheelUp));
    EXPECT_TRUE(Running(up));
    EXPECT_FALSE(Running(down));
    Mouse(kMouseWheelDown);
    EXPECT_TRUE(Running(wheelDown));
    EXPECT_TRUE(Running(down));
    // -1 puts no object under the cursor, the situation in which a click could walk.
    PointAt(-1);
    Mouse(kMouseWheelDown);
    EXPECT_EQ(Destination(), wxPoint(-5, -5)) << "not even onto empty ground";
}

// Lock and animation state decide together. Lock 1 stops state 4 but lets 5 through, lock 2 stops
// both, lock 0 stops nothing, and state 0 passes even under lock 2.
TEST_F(MouseInput, TheInteractionLockStopsClicksDuringAnimations) {
    struct Case {
        int32_t lock, state;
        bool through;
    };
    TTesObjRef clickAction = GameAction(xn::GameLeftClickAction);
    for (const Case& c : {Case{1, 5, true}, Case{2, 5, false}, Case{1, 4, false}, Case{2, 4, false},
                          Case{0, 4, true}, Case{2, 0, true}}) {
        SCOPED_TRACE(testing::Message() << "lock " << c.lock << ", state " << c.state);
        // An action started in the round before would still count as running and hide a blocked
        // click, so both running and finished ones are removed first.
        DeleteAllActions();
        DeleteFinishedActions();
        Game().SetInt(xn::GameDisableInteractionDuringAnim, c.lock, kSetQuiet);
        hero.SetInt(xn::CharacterAnimState, c.state, kSetQuiet);
        Mouse(kMouseClick);
        EXPECT_EQ(Running(clickAction), c.through);
    }
}

TEST_F(MouseInput, ARightClickWithAnItemInHandDropsIt) {
    TTesObjRef rightAction = GameAction(xn::GameRightClickAction);
    TTesObjRef key = AddObject("Key");
    // An item in hand is recorded in three places: the game's link, the picked flag and the
    // cursor. The drop has to undo all three, or they would contradict each other.
    Game().SetLink(xn::GameUsedItem, key, false);
    Game().SetBool(xn::GameUsedItemPicked, true, kSetQuiet);
    control->GetCursorControl()->SetItemCursor(key);
    Mouse(kMouseRightUp);
    EXPECT_TRUE(Game().GetLink(xn::GameUsedItem).IsEmpty());
    EXPECT_FALSE(Game().GetBool(xn::GameUsedItemPicked));
    EXPECT_FALSE(control->GetCursorControl()->HasItemCursor());
    // Dropping uses up the click, so the game-wide action does not start as well.
    EXPECT_FALSE(Running(rightAction));
    Mouse(kMouseRightUp);
    EXPECT_TRUE(Running(rightAction)) << "with empty hands the right click's action runs";
}

TEST_F(MouseInput, AHiddenCursorOnlySkipsTheText) {
    FakeText& text = Speak();
    // With two parts the text outlives the one skip, so its count can still be read afterwards; a
    // skip of the last part would end it.
    text.parts = 2;
    control->GetCursorControl()->shown = false;
    TTesObjRef clickAction = GameAction(xn::GameLeftClickAction);
    // The walking behaviour is set so that the unchanged destination below shows the click ended
    // before walking.
    Game().SetInt(xn::GameLeftClickBehaviour, 1, kSetQuiet);
    hero.SetPoint(xn::CharacterDestination, wxPoint(-5, -5), kSetQuiet);
    control->ResetTextSkipTimer();
    Mouse(kMouseClick);
    EXPECT_EQ(text.parts, 1) << "the click advanced the text";
    EXPECT_FALSE(Running(clickAction));
    EXPECT_EQ(Destination(), wxPoint(-5, -5));
}

TEST_F(MouseInput, ADialogTakesClicksInsteadOfTheClickPath) {
    TTesObjRef clickAction = GameAction(xn::GameLeftClickAction);
    TTesObjRef dialog = Make(eDialogs, "Talk");
    TTesObjRef option = Root().CreateObject(eDialogParts, dialog, xn::DialogDialogParts, true);
    // The dialog gets one available option, which is index 0 further down.
    option.SetBool(xn::DialogPartAvailable, true, kSetQuiet);
    control->OpenDialog(dialog);
    // Neither the wheel nor the right button picks an option, so both leave the dialog as it is.
    Mouse(kMouseWheelUp);
    Mouse(kMouseRightUp);
    EXPECT_TRUE(control->GetDialogDisplay().IsShown()) << "only a chosen option closes the dialog";
    // No pointer moves over the options here, so the option is made active by hand before the
    // click that chooses it.
    control->GetDialogDisplay().SetActiveOption(0);
    Mouse(kMouseClick);
    EXPECT_FALSE(control->GetDialogDisplay().IsShown());
    EXPECT_TRUE(Running(Game().GetLink(xn::GameDialogAction)));
    EXPECT_FALSE(Running(clickAction));
}

TEST_F(MouseInput, AClickedTextEndsTheClickPath) {
    TTesObjRef clickAction = GameAction(xn::GameLeftClickAction);
    // The fake now claims the click for itself. Texts are asked before the game-wide actions, so
    // the left click action must not start.
    Speak().takesClick = true;
    Mouse(kMouseClick);
    EXPECT_FALSE(Running(clickAction));
}

TEST_F(MouseInput, AClickOnEmptyGroundWalksOnlyWithTheSendingBehaviour) {
    for (int32_t behaviour : {0, 2, 1}) {
        SCOPED_TRACE(behaviour);
        Game().SetInt(xn::GameLeftClickBehaviour, behaviour, kSetQuiet);
        // Put back in each round, so that a walk from one behaviour cannot be mistaken for a
        // result of the next.
        hero.SetPoint(xn::CharacterDestination, wxPoint(-5, -5), kSetQuiet);
        Mouse(kMouseClick, wxPoint(60, 70));
        EXPECT_EQ(Destination(), behaviour == 1 ? wxPoint(60, 70) : wxPoint(-5, -5));
    }
    // The loop ended with behaviour 1, which is still set. The same click would therefore walk,
    // and only the pause can hold the character back.
    control->pauseEngineUpdate = true;
    hero.SetPoint(xn::CharacterDestination, wxPoint(-5, -5), kSetQuiet);
    Mouse(kMouseClick, wxPoint(60, 70));
    EXPECT_EQ(Destination(), wxPoint(-5, -5)) << "a paused game does not walk";
}

TEST_F(MouseInput, AWalkableObjectWithTheStandardCommandIsWalkedOnto) {
    TTesObjRef floor = AddObject("Floor");
    floor.SetBool(xn::ObjectIsWalkable, true, kSetQuiet);
    // Gives the floor an action of its own, so that the empty list of running actions at the end
    // says something.
    AddAction(floor, xn::ObjectActions, 7);
    Show();
    TTesObjRef bar = Make(eInterfaces, "Bar");
    TTesObjRef walkCommand = Root().CreateObject(eButtons, bar, xn::InterfaceButtons, true);
    // The same button becomes the interface's standard command and the game's active command. This
    // match, together with the walkable flag, turns the click into a walk to the clicked point.
    bar.SetLink(xn::InterfaceStandardCommand, walkCommand, false);
    Game().SetLink(xn::GameActiveCommand, walkCommand, false);
    PointAt(floor);
    Mouse(kMouseClick, wxPoint(33, 44));
    EXPECT_EQ(Destination(), wxPoint(33, 44));
    EXPECT_TRUE(GetRunningActions().empty()) << "the walk replaces the command";
}

// The wait includes its end: at 0 and 499 ms of 500 the skip is refused, at exactly 500 it takes
// one part. Refused skips must not restart the timer, or 499 + 1 would never reach the limit.
TEST_F(MouseInput, SkippingWaitsForTheLeastDelayBetweenSkips) {
    FakeText& text = Speak();
    text.parts = 3;
    Game().SetInt(xn::GameMinDelayBetweenTextSkips, 500, kSetQuiet);
    control->ResetTextSkipTimer();
    control->SkipText();
    EXPECT_EQ(text.parts, 3) << "too soon after the last skip";
    Elapse(499);
    control->SkipText();
    EXPECT_EQ(text.parts, 3);
    Elapse(1);
    control->SkipText();
    EXPECT_EQ(text.parts, 2);
    EXPECT_EQ(control->GetTextSkipTimer(), 0u) << "a skip restarts the wait";
}

TEST_F(MouseInput, TheLastSkipEndsTheSpeechText) {
    Speak();
    // The text is used as Speak() makes it, and one skip is enough. Both the control's text and
    // the game's link to it have to go together.
    control->SkipText();
    EXPECT_EQ(control->GetSpeechText(), nullptr);
    EXPECT_TRUE(Game().GetLink(xn::GameCurrentText).IsEmpty());
}

TEST_F(MouseInput, ATransitionIsSkippedFirstWhenTheGameSaysSo) {
    FakeText& text = Speak();
    // Two skips are needed here: the first only finishes the transition, the second removes the
    // text itself.
    text.transitions = true;
    Game().SetBool(xn::GameSkipTextTransitionFirst, true, kSetQuiet);
    control->SkipText();
    EXPECT_NE(control->GetSpeechText(), nullptr) << "only the transition ended";
    control->SkipText();
    EXPECT_EQ(control->GetSpeechText(), nullptr);
}

TEST_F(MouseInput, AHiddenCursorKeepsItsTextUnlessSkippingIsAllowed) {
    Speak();
    // This is the flag in the game data, not the cursor control's shown field that another test
    // switches off.
    Game().SetBool(xn::GameHideCursor, true, kSetQuiet);
    control->SkipText();
    EXPECT_NE(control->GetSpeechText(), nullptr);
    // The refused skip left the text in place, so the same text can show that this flag overrides
    // the hidden cursor.
    Game().SetBool(xn::GameAlwaysAllowSkipText, true, kSetQuiet);
    control->SkipText();
    EXPECT_EQ(control->GetSpeechText(), nullptr);
}

// A behaviour that takes itself out of the game's list in its own call.
struct Leaver : GameBehaviour {
    TGameControl* control = nullptr;
    int calls = 0;
    // Inside the class the method's name hides the type of the same name, so the type is written
    // with the global scope.
    void MouseEvent(const ::MouseEvent&) override {
        // Counted before the removal, since that drops the list's reference to this object.
        ++calls;
        control->RemoveGameBehaviour(this);
    }
};

TEST_F(MouseInput, ABehaviourRemovedInItsOwnCallLivesToTheEndOfTheWalk) {
    auto* leaver = new Leaver;
    leaver->control = control.get();
    GameRecorder* after = AddGameBehaviour();
    // The list takes over the reference from new, so the test neither releases the leaver nor
    // reads it again. It stands in front: once it is erased, the recorder behind moves down to its
    // place, where a walk by plain index would step over it.
    control->GetGameBehaviours().insert(control->GetGameBehaviours().begin(), leaver);
    Mouse(kMouseClick); // the list's reference goes in the call; ASan sees any use after it
    EXPECT_EQ(after->mouse.size(), 1u) << "the next behaviour is not skipped";
    Mouse(kMouseClick);
    EXPECT_EQ(after->mouse.size(), 2u);
}

TEST_F(MouseInput, LuaMouseHandlersGetTheirCodesAndMayUnregister) {
    Lua("calls = {}\n"
        "function quitter(code) calls[#calls + 1] = 'q' .. code; unregisterMouse() end\n"
        "function stayer(code, where) calls[#calls + 1] = 's' .. code .. '@' .. where.x end");
    // The command layer is not here: the test plays its part.
    lua_register(EngineLuaState(), "unregisterMouse", [](lua_State*) -> int {
        // lua_register takes a plain C function, so the lambda cannot capture the fixture and
        // finds the control through the global accessor.
        GetGameControl()->RemoveMouseEventHandler("quitter");
        // Tells Lua that the function returns no values.
        return 0;
    });
    control->AddMouseEventHandler("quitter", {kMouseClick});
    control->AddMouseEventHandler("stayer", {kMouseClick, kMouseRightUp});
    Mouse(kMouseMove, wxPoint(3, 4));
    Mouse(kMouseClick, wxPoint(3, 4));
    Mouse(kMouseClick, wxPoint(3, 4));
    Mouse(kMouseRightUp, wxPoint(8, 4));
    // The move had no handler registered for it and leaves no trace. The first click calls both
    // handlers in the order they were added, the second only the one that stayed, and the right
    // button only the one that asked for its code. The number after @ is the x of the position
    // passed in.
    EXPECT_EQ(Eval("table.concat(calls, ' ')"), "q4 s4@3 s4@3 s9@8");
}

TEST_F(MouseInput, ATextOnTheSceneTakesItsClickFirst) {
    TTesObjRef sign = AddObject("Sign");
    Show();
    TTesObjRef text = Wording("Sign text");
    FakeText shown(Root().CreateActiveObject(eActiveTexts, text), text, nullptr, sign, TTextDisplay());
    shown.takesClick = true;
    // The text hangs on the object's entity and is not the speech text that Speak() sets up, so
    // this is another way for a text to claim a click.
    control->AttachTextToEntity(EntityOf(sign), &shown);
    TTesObjRef clickAction = GameAction(xn::GameLeftClickAction);
    Mouse(kMouseClick);
    EXPECT_FALSE(Running(clickAction));
    // The text stays attached and only its answer changes: a text that declines lets the click go
    // on to the game-wide action.
    shown.takesClick = false;
    Mouse(kMouseClick);
    EXPECT_TRUE(Running(clickAction));
}

} // namespace
