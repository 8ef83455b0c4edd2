// Keys, text and pads: the key-shortcut table built from the game's
// actions, the records the behaviours get, the Lua key handlers that may
// end an event, Escape and cutscenes, and shortcuts while texts, dialogs and
// a hidden cursor are about.

#include "game/actions/ActionCommand.h"
#include "game/control/KeyShortcuts.h"
#include "game/control/tests/InteractionFixture.h"
#include "game/scenes/TDialogDisplay.h"

namespace {

using interactiontest::GameRecorder;

// Most tests here work the same way: make actions named by an execution type, add parts where they
// matter, call BuildKeyShortcuts, then send events through Key or the pad calls and ask whether
// the action runs. The table is made only by that call, so actions and parts have to be in place
// before it.
class KeyInput : public interactiontest::InteractionTest {
protected:
    // The behaviour list holds a plain pointer to the recorder this fixture owns, so it is emptied
    // while the recorder still lives and before the base class takes the rest down.
    void TearDown() override {
        control->GetGameBehaviours().clear();
        InteractionTest::TearDown();
    }
    // A game action whose execution type names the key.
    TTesObjRef Shortcut(int32_t executionType) {
        TTesObjRef action = Root().CreateObject(eActions, Game(), xn::GameActions, true);
        action.SetInt(xn::ActionExecutionType, executionType, kSetQuiet);
        return action;
    }
    void AddPart(const TTesObjRef& action, int32_t command, int32_t value = 0) {
        TTesObjRef part = Root().CreateObject(eActionParts, action, xn::ActionActionParts, true);
        part.SetInt(xn::ActionPartCommand, command, kSetQuiet);
        part.SetInt(xn::ActionPartInt, value, kSetQuiet);
    }
    // Kind 1 is a press and 2 a release. Typed text is kind 3, which the tests send directly with
    // the character and key 0.
    void Key(int32_t kind, int32_t key) { control->KeyEventHandler(kind, wxString(), key, 0, false, 0); }
    // Meant for one call per test: a second call would release the first recorder while the
    // behaviour list still points at it.
    GameRecorder& Recorder() {
        m_recorder.reset(new GameRecorder);
        control->GetGameBehaviours().push_back(m_recorder.get());
        return *m_recorder;
    }

private:
    // The recorder is a ScriptObject, so it is given up through Release and not by delete.
    struct Owned {
        void operator()(ScriptObject* object) const { object->Release(); }
    };
    std::unique_ptr<GameRecorder, Owned> m_recorder;
};

TEST_F(KeyInput, ExecutionTypesBecomeKeysAndStates) {
    struct Case {
        int32_t executionType, key, state;
    };
    // An offset of 10000 marks a release: 10032 becomes the release of key 32, and 1010001 the
    // release of pad key 1000001. It is not taken off everywhere: 10065 and 1010016 keep their
    // whole value as the key and count as presses, so no release of 65 comes from them.
    const Case cases[] = {
        {10032, 32, kKeyStateUp},         {1010001, 1000001, kKeyStatePadUp},   {10065, 10065, kKeyStateDown},
        {65, 65, kKeyStateDown},          {1000003, 1000003, kKeyStatePadDown}, {10097, 97, kKeyStateUp},
        {1010016, 1010016, kKeyStateDown}};
    for (const Case& c : cases)
        Shortcut(c.executionType);
    control->BuildKeyShortcuts();
    const std::vector<TKeyShortcut>& table = control->GetKeyShortcuts();
    // This stops the test on a mismatch, because the loop below uses the table's index to read
    // cases. Entries are expected in the order their actions were made.
    ASSERT_EQ(table.size(), std::size(cases));
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(cases[i].executionType);
        EXPECT_EQ(table[i].key, cases[i].key);
        EXPECT_EQ(table[i].state, cases[i].state);
    }
}

TEST_F(KeyInput, ReleaseShortcutsFireOnTheReleaseOnly) {
    TTesObjRef space = Shortcut(10032);
    TTesObjRef padButton = Shortcut(1010001);
    TTesObjRef never = Shortcut(10065);
    control->BuildKeyShortcuts();
    Key(1, 32);
    EXPECT_FALSE(Running(space));
    Key(2, 32);
    EXPECT_TRUE(Running(space));
    // The second argument is the button, and button 0 answers to pad key 1000001.
    control->OnPadButtonDown(3, 0);
    EXPECT_FALSE(Running(padButton));
    control->OnPadButtonUp(3, 0);
    EXPECT_TRUE(Running(padButton));
    // The entry made from 10065 waits for a press of key 10065, so neither event of key 65 matches
    // it.
    Key(1, 65);
    Key(2, 65);
    EXPECT_FALSE(Running(never)) << "65's release is no shortcut key";
}

TEST_F(KeyInput, OnlyEscapesReleaseSkipsACutscene) {
    TTesObjRef cutscene = Make(eActions, "Cutscene");
    // The link is what marks a cutscene as going on, and skipping it empties the link. The test
    // therefore looks at the link alone.
    Game().SetLink(xn::GameCutsceneAction, cutscene, false);
    Key(1, 27);
    EXPECT_FALSE(Game().GetLink(xn::GameCutsceneAction).IsEmpty());
    Key(2, 27);
    EXPECT_TRUE(Game().GetLink(xn::GameCutsceneAction).IsEmpty());
}

TEST_F(KeyInput, ALuaHandlerThatTakesEscapeKeepsTheCutsceneGoing) {
    // The handler logs each event and returns true for key 27 only, which ends that event before
    // Escape can reach the cutscene.
    Lua("seen = ''\nfunction keys(kind, character, key, modifiers, repeating)\n"
        "  seen = seen .. kind .. ':' .. character .. ':' .. key .. ' '\n  return key == 27\nend");
    control->AddKeyEventHandler("keys");
    Game().SetLink(xn::GameCutsceneAction, Make(eActions, "Cutscene"), false);
    Key(2, 27);
    EXPECT_FALSE(Game().GetLink(xn::GameCutsceneAction).IsEmpty());
    control->KeyEventHandler(3, wxString(L"é"), 0, 0, false, 0);
    // Key sends no character, yet the handler gets the name Escape for key 27. Typed text comes
    // through unchanged.
    EXPECT_EQ(Eval("seen"), "2:Escape:27 3:é:0 ");
}

TEST_F(KeyInput, AxisPositionsAreScaledToHundredths) {
    GameRecorder& recorder = Recorder();
    struct Case {
        int32_t raw, position;
    };
    // Half of the range, 16384, gives 50 and so the value 0.5. The lowest raw value stops at -100,
    // and -100 raw is about a third of a hundredth, which becomes 0 but is still sent.
    for (const Case& c :
         {Case{16384, 50}, Case{-16384, -50}, Case{32767, 100}, Case{-32768, -100}, Case{-100, 0}}) {
        SCOPED_TRACE(c.raw);
        recorder.pads.clear();
        control->OnPadAxis(1, c.raw, 7);
        ASSERT_EQ(recorder.pads.size(), 1u);
        EXPECT_EQ(recorder.pads[0].type, 13);
        EXPECT_FLOAT_EQ(recorder.pads[0].value, float(c.position) / 100.0f);
        EXPECT_EQ(recorder.pads[0].axis, 1);
        EXPECT_EQ(recorder.pads[0].modifiers, 7);
    }
    recorder.pads.clear();
    control->OnPadAxis(6, 16384, 7);
    EXPECT_TRUE(recorder.pads.empty()) << "an axis without a name sends nothing";
}

TEST_F(KeyInput, BehavioursGetKeyAndPadRecords) {
    GameRecorder& recorder = Recorder();
    Key(1, 'a');
    control->KeyEventHandler(3, wxString(L"x"), 0, 0, false, 0);
    control->OnPadButtonDown(2, 4);
    ASSERT_EQ(recorder.keys.size(), 2u);
    // The type tells the records apart: 9 is a key press, 19 typed text and 11 a pad button press.
    // A press carries its key's name, so 'a' arrives as A, while typed text keeps its case.
    EXPECT_EQ(recorder.keys[0].type, 9);
    EXPECT_EQ(recorder.keys[0].text, "A");
    EXPECT_EQ(recorder.keys[1].type, 19);
    EXPECT_EQ(recorder.keys[1].text, "x");
    ASSERT_EQ(recorder.pads.size(), 1u);
    EXPECT_EQ(recorder.pads[0].type, 11);
    EXPECT_EQ(recorder.pads[0].button, 4);
}

TEST_F(KeyInput, AShortcutWhoseActionIsGoneDoesNothing) {
    TTesObjRef action = Shortcut(65);
    control->BuildKeyShortcuts();
    // The table was built earlier and still has the entry, so it is the key press that has to
    // notice that the action no longer exists.
    action.DeleteObject();
    Key(1, 65);
    EXPECT_TRUE(GetRunningActions().empty());
}

TEST_F(KeyInput, DuringATextOnlyTextShortcutsRun) {
    TTesObjRef plain = Shortcut(65);
    TTesObjRef skipper = Shortcut(66);
    AddPart(skipper, ac::SkipCurrentText);
    TTesObjRef snoop = Shortcut(67);
    AddPart(snoop, ac::ShowHideSnoopAnimations, 1);
    control->BuildKeyShortcuts();
    // The flag is settled when the table is built, from the commands of the action's parts. An
    // action without parts stays barred during texts.
    EXPECT_FALSE(control->GetKeyShortcuts()[0].duringText);
    EXPECT_TRUE(control->GetKeyShortcuts()[1].duringText);
    EXPECT_TRUE(control->GetKeyShortcuts()[2].duringText);
    Speak();
    // The barred key goes first, while the text is sure to be showing; the action started by 66
    // may end it.
    Key(1, 65);
    Key(1, 66);
    EXPECT_FALSE(Running(plain));
    EXPECT_TRUE(Running(skipper));
}

TEST_F(KeyInput, AHiddenCursorRunsTextShortcutsOnlyWhenSkippingIsAllowed) {
    TTesObjRef skipper = Shortcut(66);
    AddPart(skipper, ac::SkipCurrentText);
    control->BuildKeyShortcuts();
    Game().SetBool(xn::GameHideCursor, true, kSetQuiet);
    Speak();
    Key(1, 66);
    EXPECT_FALSE(Running(skipper));
    // The setting is read when the key arrives, so the same table serves both presses.
    Game().SetBool(xn::GameAlwaysAllowSkipText, true, kSetQuiet);
    Key(1, 66);
    EXPECT_TRUE(Running(skipper));
}

TEST_F(KeyInput, ADialogHoldsShortcutsBackUnlessTheGameLetsThemRun) {
    TTesObjRef plain = Shortcut(65);
    control->BuildKeyShortcuts();
    control->GetDialogDisplay().Show(Make(eDialogs, "Talk"));
    Key(1, 65);
    EXPECT_FALSE(Running(plain));
    // Here too the change takes effect without building the table again.
    Game().SetBool(xn::GameExecuteActionsDuringDialog, true, kSetQuiet);
    Key(1, 65);
    EXPECT_TRUE(Running(plain));
    control->GetDialogDisplay().Clear();
}

} // namespace
