// Speech and object texts as the game runs them: their timing, skipping,
// pause tags and markup, where they stand next to their speaker, the action
// parts that show them and wait for them, and the dialog options.

#include "game/actions/ActionCommand.h"
#include "game/control/tests/InteractionFixture.h"
#include "game/scenes/TDialogDisplay.h"
#include "game/scripting/ScriptBehaviourClasses.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptObjects.h"
#include "orlin/codegen/ScriptClassTable.h"
#include "orlin/codegen/ScriptFrameHooks.h"
#include "orlin/library/LibraryUnits.h"
#include "orlin/runtime/HandlerLists.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"
#include "text/FXTag.h"
#include "text/TFontManager.h"

namespace {

// Drives speech, object texts and dialog options through the real game control and checks what
// they leave in the data. Speech is shown directly with Say or through an action built by Action
// and Part, time is moved by UpdateTexts or Elapse, and the results are read back from the
// control's text lists, the game object or the captured log. UpdateTexts moves the texts by an
// exact number of milliseconds, while tests of actions use Elapse, so that the parts that wait are
// stepped too. DialogOptions builds on the same helpers and inspects the action that a click on an
// option creates.
class DisplayedTexts : public interactiontest::InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        // The base set-up has to come first, because it creates the game this writes to. Every
        // duration worked out in these tests rests on this speed of 100, so a change here shifts
        // them all.
        Game().SetInt(xn::GameTextSpeed, 100, kSetQuiet);
    }
    void Say(const char* words) {
        control->ShowSpeechText(Wording(words), control->GetCurrentCharacter(), TTextDisplay());
    }
    // Gives the part of the speech that is on show now, not the whole wording: for "Hi<p2>there"
    // it is first "Hi" and later "there". Without a speech text it answers "(none)", so a failed
    // comparison prints something readable instead of following a null pointer.
    std::string Shown() const {
        THText* text = control->GetSpeechText();
        return text != nullptr ? text->GetActiveObject().GetStringWx(xn::TextCurrentText).ToUtf8() : "(none)";
    }
    // Creates one action part for each filler, in list order, and lets the filler set its fields.
    // The order matters to tests that have one part replace the result of the part before it.
    TTesObjRef Action(std::initializer_list<std::function<void(TTesObjRef&)>> parts) {
        TTesObjRef action = Make(eActions, "Talk");
        for (const auto& fill : parts) {
            TTesObjRef part = Root().CreateObject(eActionParts, action, xn::ActionActionParts, true);
            fill(part);
        }
        return action;
    }
    // Makes a filler for Action. The lambda captures by copy, because it runs after this call has
    // returned and its reference arguments may be gone by then. What altInt2 means depends on the
    // command; for ShowObjectText it chooses the alignment.
    static std::function<void(TTesObjRef&)> Part(int32_t command, const TTesObjRef& link,
                                                 const TTesObjRef& altLink = TTesObjRef(), int32_t altInt2 = 0) {
        return [=](TTesObjRef& part) {
            part.SetInt(xn::ActionPartCommand, command, kSetQuiet);
            part.SetLink(xn::ActionPartLink, link, false);
            part.SetLink(xn::ActionPartAltLink, altLink, false);
            part.SetInt(xn::ActionPartAltInt2, altInt2, kSetQuiet);
        };
    }
};

TEST_F(DisplayedTexts, ASpeechTextStays130MillisecondsPerCharacter) {
    Say("Hello");
    ASSERT_NE(control->GetSpeechText(), nullptr);
    EXPECT_TRUE(Game().GetLink(xn::GameCurrentText) == control->GetSpeechText()->GetActiveObject());
    // "Hello" has 5 characters, so it stays 5 × 130 = 650 ms. At 640 ms it must still show, and
    // the next 10 ms reach the limit exactly, which already ends it.
    control->UpdateTexts(640);
    EXPECT_EQ(Shown(), "Hello");
    control->UpdateTexts(10);
    EXPECT_EQ(control->GetSpeechText(), nullptr);
    // The end of a speech has to clear the game's link as well as the control's own text, or the
    // data would go on naming a line that nobody speaks.
    EXPECT_TRUE(Game().GetLink(xn::GameCurrentText).IsEmpty());
}

// The player releases the game root before it ends the control, as a
// player closed while someone speaks does.
TEST_F(DisplayedTexts, TheControlEndsAfterItsRootWentWhileALineIsSpoken) {
    Say("Goodbye");
    ASSERT_NE(control->GetSpeechText(), nullptr);
    // The returned pointer keeps the root alive past the reset below. The control therefore has to
    // clean up its spoken line without a root of its own, and the root must still hold its game
    // object afterwards.
    std::unique_ptr<TTessarlineGame> root = control->ReleaseGameRoot();
    control.reset();
    EXPECT_FALSE(root->GetGameObject().IsEmpty());
}

TEST_F(DisplayedTexts, APauseTagHoldsItsPartForItsTime) {
    Say("Hi<p2>there");
    // The tag sets the time of the part before it: <p2> holds "Hi" for 2000 ms, where its two
    // characters alone would give 260 ms. The text is still there at 1990 ms and moves on at 2000
    // ms.
    control->UpdateTexts(1990);
    EXPECT_EQ(Shown(), "Hi");
    control->UpdateTexts(10);
    EXPECT_EQ(Shown(), "there");
}

TEST_F(DisplayedTexts, ASkipSoonerThanTheGamesLeastDelayDoesNothing) {
    Game().SetInt(xn::GameMinDelayBetweenTextSkips, 1000, kSetQuiet);
    Say("A line long enough to read<p>and its end");
    // The least delay counts from this reset. The first skip comes after 300 ms and is ignored,
    // the second after 300 + 800 = 1100 ms, which is past the 1000 ms. The first part has 26
    // characters and would stay 3380 ms by itself, so the change of part can come from the skip
    // alone.
    control->ResetTextSkipTimer();
    Elapse(300);
    control->SkipText();
    EXPECT_EQ(Shown(), "A line long enough to read");
    Elapse(800);
    control->SkipText();
    EXPECT_EQ(Shown(), "and its end");
}

TEST_F(DisplayedTexts, TheMarkupLeavesThePlainTextAndItsTags) {
    // <bz> is no known tag: it vanishes from the plain text but leaves no entry in the tag list,
    // so the <b> pair accounts for the single entry.
    Say("a <b>bcde</b> <bz>f");
    EXPECT_EQ(Shown(), "a bcde f");
    ASSERT_EQ(control->GetSpeechText()->GetMarkup().tags.size(), 1u);
    // The index counts characters of the plain text, not of the marked-up source. The bold part
    // begins after "a ", at index 2.
    EXPECT_EQ(control->GetSpeechText()->GetMarkup().tags[0]->startIndex, 2);
}

TEST_F(DisplayedTexts, AnEmptyTextNeverBecomesTheSpeechText) {
    // This text object gets no wording, unlike those Say makes. Showing it must leave both the
    // control's text and the game's link empty.
    control->ShowSpeechText(Make(eTexts, "Silent"), control->GetCurrentCharacter(), TTextDisplay());
    EXPECT_EQ(control->GetSpeechText(), nullptr);
    EXPECT_TRUE(Game().GetLink(xn::GameCurrentText).IsEmpty());
}

// The compiled scripts' text hooks: each new part goes to the TextText
// hooks, and a TextRender hook that answers true draws the text itself,
// also when the Lua hook is skipped.
const char* const kTextHookScript = R"(
class HookAdder : ObjectBehaviour {
    HookAdder(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Words words = new Words();
        Game.TextTextHook += words;
        Game.TextRenderHook += words;
    }
}
class Words : TextTextHook, TextRenderHook {
    void TextText(ActiveText text) { Debug.Print("part " + text.CurrentText); }
    bool TextRender(ActiveText text, string[] strs, int[] widths, point point, TextAlignment alignment, float alpha) {
        Debug.Print("drawing " + strs[0]);
        return true;
    }
}
)";

TEST_F(DisplayedTexts, ScriptTextHooksSeeEachPartAndMayDrawIt) {
    LogCapture log;
    ASSERT_TRUE(LoadScriptLibrary());
    // The script reports through Debug.Print, and the checks below find its lines in the captured
    // log, so the level is set before any script runs.
    SetLogLevel(2);
    ASSERT_TRUE(CompileGameScriptBatch({}, kTextHookScript)) << log.Text();
    // The order of these steps is fixed: the batch must be compiled before its constructors run,
    // and the classes must be published before FindScriptClass can return HookAdder.
    RunGameScriptConstructors();
    PublishScriptBehaviourClasses();
    const TScriptClass* adder = FindScriptClass("HookAdder");
    ASSERT_NE(adder, nullptr);
    ObjectBehaviour* behaviour = adder->constructFromSettings(Make(eObjects, "Sign"), 3, "{}", {});
    ASSERT_NE(behaviour, nullptr) << log.Text();
    // One update is enough to register, as the script's Update adds the same Words object to both
    // hooks.
    behaviour->Update(0.1f);
    // The behaviour is given back before any text is shown. The hook list must keep its entry all
    // the same, which the size check on the next line confirms.
    behaviour->Release();
    ASSERT_EQ(GameTextTextHookList()->size(), 1u) << log.Text();
    Say("Hi<p2>there");
    EXPECT_NE(log.Text().find("part Hi"), std::string::npos) << log.Text();
    // 2100 ms is past the 2000 ms pause of "Hi" but well within the 650 ms that "there" stays, so
    // the speech text still exists for the draw below.
    control->UpdateTexts(2100);
    EXPECT_NE(log.Text().find("part there"), std::string::npos) << log.Text();
    ASSERT_NE(control->GetSpeechText(), nullptr);
    control->GetSpeechText()->Draw(nullptr, 1.0f, true, wxPoint(-1, -1), -1);
    EXPECT_NE(log.Text().find("drawing there"), std::string::npos) << log.Text();
    // The hooks and the class table are reached through free functions and do not belong to the
    // control, so they would outlast this fixture and reach later tests if they were not cleared
    // here.
    ClearScriptFrameHooks();
    ScriptClassTable().clear();
}

// The block of 100 × 40 for a speaker's picture in a view of 640 × 360.
TEST(TextPlacement, TheBlockStaysInsideTheViewNextToItsSpeaker) {
    const TRect view(0, 0, 640, 360);
    // In the first case the speaker's middle is 300 + 40 / 2 = 320 and the block's top is 200 - 40
    // = 160. At the right edge the middle of 620 would end the block at 720, so it is pushed back
    // to 539. At the left edge a block centred on 20 would begin at -30, so its centre moves to
    // 50. With the speaker's top at 10 a block above would begin at -30, so it goes beside the
    // speaker: right at 100 + 40 - 1 = 139, or left at 500 - 100 = 400.
    const struct {
        const char* name;
        TRect speaker;
        // Decides what the x of the result means: with 0 it is the block's left edge, with 2 its
        // centre.
        int32_t alignment;
        wxPoint at;
    } cases[] = {
        {"above, left edge at the middle", TRect(300, 200, 40, 96), 0, wxPoint(320, 160)},
        {"above, centred", TRect(300, 200, 40, 96), 2, wxPoint(320, 160)},
        {"at the right edge, pushed left", TRect(600, 200, 40, 96), 0, wxPoint(539, 160)},
        {"at the left edge, pushed right", TRect(0, 200, 40, 96), 2, wxPoint(50, 160)},
        {"no room above: beside, on the roomier right", TRect(100, 10, 40, 96), 0, wxPoint(139, 10)},
        {"no room above: beside, on the roomier left", TRect(500, 10, 40, 96), 0, wxPoint(400, 10)},
    };
    for (const auto& c : cases) {
        const wxPoint at = PlaceTextBlock(c.speaker, view, 100, 40, c.alignment);
        EXPECT_EQ(at, c.at) << c.name;
        // Turns a centred result back into a left edge, half the width of 100 to the left, so that
        // one pair of limits fits both alignments.
        const int32_t left = c.alignment == 2 ? at.x - 50 : at.x;
        EXPECT_GE(left, 0) << c.name;
        EXPECT_LE(left + 100, 640) << c.name;
    }
}

TEST_F(DisplayedTexts, ShowTextWaitsUntilTheSpeechEndsAndASkipEndsTheWait) {
    const TTesObjRef talk = Action({Part(ac::ShowText, Wording("Hello"))});
    StartAction(talk);
    // The line stays 650 ms: after 300 ms the action still waits, after 300 + 400 = 700 ms it is
    // done.
    Elapse(300);
    EXPECT_TRUE(Running(talk));
    EXPECT_EQ(Shown(), "Hello");
    Elapse(400);
    EXPECT_FALSE(Running(talk));
    const TTesObjRef skipped = Action({Part(ac::ShowText, Wording("Hello again, and again"))});
    StartAction(skipped);
    // This line has 22 characters and would stay 2860 ms, so after 200 ms nothing but the skip can
    // end it.
    Elapse(200);
    control->SkipText();
    // The skip ends the text, not the action. A step of no time lets the waiting part notice that
    // its text is gone.
    Elapse(0);
    EXPECT_FALSE(Running(skipped));
}

TEST_F(DisplayedTexts, ABackgroundTextOfASpeakerAlreadyTalkingShowsNothing) {
    Say("Busy talking");
    const TTesObjRef aside = Action({[&](TTesObjRef& part) {
        Part(ac::ShowText, Wording("Aside"))(part);
        // This 1 is what makes the text a background text. The part names no speaker, so it falls
        // to the current character, who is busy with the line above; a text without any speaker
        // would have started.
        part.SetInt(xn::ActionPartInt, 1, kSetQuiet);
    }});
    StartAction(aside);
    Elapse(0);
    EXPECT_TRUE(control->GetRunningTexts().empty());
}

// A line whose speaker has no font is drawn nowhere: the log says so once,
// with its words, so that the author knows why nothing shows.
TEST_F(DisplayedTexts, ALineNoFontCanDrawIsLoggedOnceWithItsWords) {
    // The level is shared by the whole process, so it is remembered here and put back at the end.
    const int level = GetLogLevel();
    SetLogLevel(1);
    LogCapture log;
    ASSERT_NE(control->GetFontManager(), nullptr);
    Say("Hello there");
    control->UpdateTexts(100);
    // The second update gives the message a chance to appear again, which the search from first +
    // 1 would find.
    control->UpdateTexts(100);
    const std::string said = "No font can draw the text 'Hello there'";
    const std::string text = log.Text();
    const size_t first = text.find(said);
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(said, first + 1), std::string::npos) << "once for the text";
    SetLogLevel(level);
}

TEST_F(DisplayedTexts, AnObjectTextWithAnUnknownAlignmentIsLeftAlignedAndWarned) {
    const int level = GetLogLevel();
    SetLogLevel(1);
    LogCapture log;
    const TTesObjRef sign = AddObject("Sign");
    Show();
    // Both parts write to the same sign. The 7 matches no alignment and causes the warning, while
    // the 1 is valid and ends up in the text's data as 2. The second text replaces the first, so a
    // single one is left.
    const TTesObjRef show = Action({Part(ac::ShowObjectText, Wording("Old"), sign, 7),
                                    Part(ac::ShowObjectText, Wording("New"), sign, 1)});
    StartAction(show);
    Elapse(0);
    ASSERT_EQ(control->GetBackgroundTexts().size(), 1u) << "one text per owner";
    const THText& shown = *control->GetBackgroundTexts()[0];
    EXPECT_EQ(shown.GetActiveObject().GetStringWx(xn::TextCurrentText).ToUtf8(), "New");
    EXPECT_EQ(shown.GetActiveObject().GetInt(xn::TextAlignment), 2);
    // The warning names the action by path and data id, so the expected string is built from the
    // object itself rather than from fixed numbers.
    const std::string warning = "Invalid alignment for text in 'Display object text' action part of action '" +
                                std::string(show.GetNamePath(3).ToUtf8()) +
                                "' (data id: " + std::to_string(show.GetRef().objectId) + ").";
    EXPECT_NE(log.Text().find(warning), std::string::npos) << log.Text();
    SetLogLevel(level);
}

TEST_F(DisplayedTexts, TextOutputTakesOnlyItsThreeModes) {
    Game().SetInt(xn::GameTextOutput, 2, kSetQuiet);
    // These are the values on either side of the accepted range of 0 to 2. The field starts at 2,
    // so a value that got through, or one cut to 0, would show.
    for (int32_t output : {3, -1}) {
        StartAction(Action({[output](TTesObjRef& part) {
            part.SetInt(xn::ActionPartCommand, ac::SetTextOutput, kSetQuiet);
            part.SetInt(xn::ActionPartInt, output, kSetQuiet);
        }}));
        Elapse(0);
        EXPECT_EQ(Game().GetInt(xn::GameTextOutput), 2) << output;
    }
}

// Gives the character Guide a dialog whose first option, number 0, is "Ask the way". Tests add
// further options or a deeper dialog, then click one and look at the action this builds.
class DialogOptions : public DisplayedTexts {
protected:
    void SetUp() override {
        DisplayedTexts::SetUp();
        guide = Make(eCharacters, "Guide");
        top = Root().CreateObject(eDialogs, guide, xn::CharacterDialogs, true);
        way = Option(top, "Ask the way");
    }
    TTesObjRef Option(const TTesObjRef& dialog, const char* words) {
        TTesObjRef part = Root().CreateObject(eDialogParts, dialog, xn::DialogDialogParts, true);
        // Choosing an option may clear this flag again, so each option starts out as available
        // explicitly.
        part.SetBool(xn::DialogPartAvailable, true, kSetQuiet);
        part.SetLink(xn::DialogPartText, Wording(words), false);
        return part;
    }
    // The chosen option's action: each part's command and text.
    std::vector<std::pair<int32_t, std::string>> Choose(const TTesObjRef& dialog, int32_t option) {
        // The dialog must be open before an option can be made active, and Click acts on the
        // active one. The click stores its action in the game's GameDialogAction link, which is
        // read back below without running the action.
        control->OpenDialog(dialog);
        control->GetDialogDisplay().SetActiveOption(option);
        control->GetDialogDisplay().Click();
        TObjectVector parts;
        Game().GetLink(xn::GameDialogAction).GetLinkedObjects(xn::ActionActionParts, parts);
        std::vector<std::pair<int32_t, std::string>> built;
        for (const TTesObjRef& part : parts) {
            const TTesObjRef link = part.GetLink(xn::ActionPartLink);
            const TTesObjRef by = part.GetLink(xn::ActionPartAltLink);
            std::string what = link.GetName().c_str();
            // The speaker is added only where the part has one, so a spoken line reads "Go north
            // by Guide" and a part without a speaker gives just the name of its link.
            if (!by.IsEmpty()) what += std::string(" by ") + by.GetName().c_str();
            built.emplace_back(part.GetInt(xn::ActionPartCommand), what);
        }
        return built;
    }
    TTesObjRef guide, top, way;
};

TEST_F(DialogOptions, AClickSpeaksTheOptionThenTheAnswerThenShowsTheDialogAgain) {
    way.SetLink(xn::DialogPartAnswerText, Wording("Go north"), false);
    Option(top, "Leave");
    const auto built = Choose(top, 0);
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {23, "Ask the way by Hero"}, {23, "Go north by Guide"}, {13, ""}};
    ASSERT_EQ(built.size(), expected.size());
    for (size_t i = 0; i < built.size(); ++i) {
        EXPECT_EQ(built[i].first, expected[i].first) << i;
        // The last part links to a dialog instead of a text, so only its command is compared and
        // its name in the expected list is left empty.
        if (i < 2) EXPECT_EQ(built[i].second, expected[i].second) << i;
    }
    EXPECT_FALSE(control->GetDialogDisplay().IsShown());
    EXPECT_TRUE(way.GetBool(xn::DialogPartUsed));
    // A second click must again give three parts. Had the new parts been added to the old action,
    // there would be six.
    EXPECT_EQ(Choose(top, 0).size(), expected.size()) << "the dialog action is built afresh";
}

TEST_F(DialogOptions, ReturnZeroWithNothingLeftLeadsBackUp) {
    TTesObjRef deeper = Root().CreateObject(eDialogs, way, xn::DialogPartNextDialog, true);
    TTesObjRef last = Option(deeper, "Thanks");
    // Choosing this option takes it away, and it is the only one in the deeper dialog. Nothing is
    // left to show there, so the final part must open the dialog above.
    last.SetBool(xn::DialogPartRemove, true, kSetQuiet);
    const auto built = Choose(deeper, 0);
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(built.back().first, 13);
    EXPECT_TRUE(Game().GetLink(xn::GameDialogAction).IsEmpty() == false);
    TObjectVector parts;
    Game().GetLink(xn::GameDialogAction).GetLinkedObjects(xn::ActionActionParts, parts);
    EXPECT_TRUE(parts.back().GetLink(xn::ActionPartLink) == top) << "the dialog above";
    EXPECT_FALSE(last.GetBool(xn::DialogPartAvailable));
}

// Every line is taller than the area: scrolling an option into view must
// stop once the option's first line is at the top.
TEST_F(DialogOptions, AnOptionTallerThanTheAreaScrollsIntoViewAndStops) {
    TTesObjRef font = Make(eFonts, "Sans");
    font.SetBool(xn::FontTrueTypeFont, true, kSetQuiet);
    // The test needs this font file on the machine; the height check below stops it early if the
    // font could not be loaded.
    font.SetStringWx(xn::FontTrueTypeFontPath, L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", kSetQuiet);
    font.SetFloat(xn::FontSize, 16.0f, kSetQuiet);
    control->GetFontManager()->LoadFonts(TObjectVector{font});
    hero.SetLink(xn::CharacterInactiveDialogFont, font, false);
    // An area 10 high is lower than one line of the 16 point font, so no option ever fits
    // completely. The font and the area are set before the dialog opens, because the lines are
    // laid out from them.
    hero.SetRect(xn::CharacterDialogArea, TRect(0, 0, 200, 10), kSetQuiet);
    for (int i = 0; i < 4; ++i)
        Option(top, "More");
    control->OpenDialog(top);
    TDialogDisplay& display = control->GetDialogDisplay();
    ASSERT_EQ(display.GetLineCount(), 5);
    ASSERT_GT(display.GetLineRects()[0].height, 10) << "the font did not load";
    display.SetActiveOption(3);
    EXPECT_EQ(display.GetScrollPosition(), 3);
    display.SetActiveOption(1);
    EXPECT_EQ(display.GetScrollPosition(), 1) << "an option above the view scrolls back";
    // There are five options, so 99 names none: the view stays where it was, and the click that
    // follows must leave the dialog open.
    display.SetActiveOption(99);
    EXPECT_EQ(display.GetScrollPosition(), 1);
    display.Click();
    EXPECT_TRUE(display.IsShown()) << "an option that is not shown chooses nothing";
    control->CloseDialog();
}

} // namespace
