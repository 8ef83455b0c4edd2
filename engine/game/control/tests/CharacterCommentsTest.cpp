// A character's comments: the texts of its comment set grouped by command,
// the one for a command (or a command group listing it, or the set's
// general texts) spoken as its speech when nothing fits a click, or when a
// script asks for a comment.

#include "game/control/GameLuaLibrary.h"
#include "game/control/MouseCodes.h"
#include "game/control/tests/InteractionFixture.h"
#include "lua/LuaFrameCalls.h"

#include <set>

namespace {

// Gives the hero a comment set that covers each way of finding a text: Look has two entries of its
// own, Pull is reached through the group Hands, and Push has no entry, which leaves it the general
// text.
class CharacterComments : public interactiontest::InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        look = Command("Look", 3);
        pull = Command("Pull", 3);
        push = Command("Push", 3);
        hands = Command("Hands", 5);
        // Hands lists Pull, so the entry made for Hands below has to serve Pull as well.
        hands.SetLinks(xn::ButtonGroup, TObjectVector{pull}, false);
        set = Make(eCommentSets, "Hero's remarks");
        Entry(look, "Nice.");
        // An entry with an empty command is a general text. It stands between the two Look
        // entries, so the texts of one command are not neighbours in the set.
        Entry(TTesObjRef(), "Hmm.");
        Entry(look, "Pretty.");
        Entry(hands, "I'd rather not.");
        hero.SetLink(xn::CharacterCurrentCommentSet, set, true);
    }
    TTesObjRef Command(const char* name, int32_t type) {
        TTesObjRef command = Make(eButtons, name);
        command.SetInt(xn::ButtonType, type, kSetQuiet);
        return command;
    }
    // Adds to the member set, which must therefore be made before the first call.
    void Entry(const TTesObjRef& command, const char* words) {
        TTesObjRef entry = Root().CreateObject(eCommentSetEntries, set, xn::CommentSetEntries, true);
        entry.SetLink(xn::CommentSetEntryCommand, command, false);
        entry.SetLink(xn::CommentSetEntryText, Wording(words), false);
    }
    THCharacter& Hero() { return *control->GetCurrentCharacter(); }
    // What the speech text says and who says it; "(none)" when nobody speaks.
    std::string Spoken() {
        THText* text = control->GetSpeechText();
        if (text == nullptr) return "(none)";
        const std::string words = text->GetTextObject().GetName().c_str();
        // The suffix makes a comparison fail when the right words come from the wrong speaker.
        return text->GetOwner() == &Hero() ? words : words + " (not the hero's)";
    }

    TTesObjRef look, pull, push, hands, set;
};

TEST_F(CharacterComments, ACommandGetsATextOfItsGroup) {
    struct Case {
        const char* name;
        TTesObjRef command;
        std::set<std::string> texts;
    };
    const Case cases[] = {
        {"its own group, either of its texts", look, {"Nice.", "Pretty."}},
        {"a command group listing it", pull, {"I'd rather not."}},
        {"no group: the general texts", push, {"Hmm."}},
        {"no command at all: the general texts", TTesObjRef(), {"Hmm."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<std::string> seen;
        // One call gives one text, so Look needs many to show both of its own. Were the two
        // equally likely, 40 calls would miss one with a chance of 2 in 2^40. Comparing whole sets
        // also catches a text that belongs to another command.
        for (int i = 0; i < 40; ++i)
            seen.insert(Hero().ChooseComment(c.command).GetName().c_str());
        EXPECT_EQ(seen, c.texts);
    }
}

TEST_F(CharacterComments, TheCharacterSpeaksItsComment) {
    Hero().SayComment(push);
    EXPECT_EQ(Spoken(), "Hmm.");
    // The game's link to the current text must name the same object that the speech text is
    // showing.
    EXPECT_TRUE(Game().GetLink(xn::GameCurrentText) == control->GetSpeechText()->GetActiveObject());
    Hero().SayComment(pull);
    EXPECT_EQ(Spoken(), "I'd rather not.") << "the new comment ends the old";
}

TEST_F(CharacterComments, ASetWithoutGeneralTextsSaysNothingForOtherCommands) {
    TTesObjRef terse = Make(eCommentSets, "Terse");
    TTesObjRef entry = Root().CreateObject(eCommentSetEntries, terse, xn::CommentSetEntries, true);
    entry.SetLink(xn::CommentSetEntryCommand, look, false);
    entry.SetLink(xn::CommentSetEntryText, Wording("Yes."), false);
    hero.SetLink(xn::CharacterCurrentCommentSet, terse, true);
    // Push has no entry here and the set has no general text to fall back on, so nobody speaks.
    Hero().SayComment(push);
    EXPECT_EQ(Spoken(), "(none)");
    // "Yes." exists only in the new set; "Nice." or "Pretty." would show that the hero still used
    // the one from SetUp.
    Hero().SayComment(look);
    EXPECT_EQ(Spoken(), "Yes.") << "the set changed with the link";
    hero.ClearLink(xn::CharacterCurrentCommentSet, true);
    // Ends "Yes." first, so that Spoken cannot report the earlier speech as the answer to the next
    // call.
    control->EndSpeechText();
    Hero().SayComment(look);
    EXPECT_EQ(Spoken(), "(none)") << "no set, no comment";
}

TEST_F(CharacterComments, AClickThatFitsNothingGetsTheCommentForTheCommand) {
    TTesObjRef barrel = AddObject("Barrel");
    Show();
    // Push is the active command and has no entry of its own, so the click is expected to bring
    // the general text.
    Game().SetLink(xn::GameActiveCommand, push, false);
    Game().SetBool(xn::GameCommentWithStandardCommand, true, kSetQuiet);
    StandAt(barrel);
    PointAt(barrel);
    Mouse(kMouseClick);
    EXPECT_EQ(Spoken(), "Hmm.");
}

TEST_F(CharacterComments, ScriptsAskTheGivenOrTheCurrentCharacter) {
    Lua("");
    RegisterGameLuaLibrary(EngineLuaState());
    TTesObjRef guard = Make(eCharacters, "Guard");
    SetLuaGlobalObject("guard", guard);
    SetLuaGlobalObject("hero", hero);
    SetLuaGlobalObject("barrel", AddObject("Barrel"));
    // With Pull active the expected text is the one of Hands. A call that lost the command would
    // give "Hmm." instead.
    Game().SetLink(xn::GameActiveCommand, pull, false);
    struct Case {
        const char* call;
        const char* spoken;
    };
    const Case cases[] = {
        {"system.showComment()", "I'd rather not."},
        {"system.showComment(hero)", "I'd rather not."},
        {"system.showComment(barrel)", "I'd rather not."},  // no character: the current one
        {"system.showComment(guard)", "I'd rather not."},   // not running: the current one
        {"system.showComment(42)", "I'd rather not."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // All cases expect the same words, so a speech left from the case before would let a call
        // that does nothing pass.
        control->EndSpeechText();
        Lua(c.call);
        EXPECT_EQ(Spoken(), c.spoken);
    }
}

} // namespace
