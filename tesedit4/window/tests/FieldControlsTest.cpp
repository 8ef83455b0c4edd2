// The simple field controls over a real game root and the editor's
// commands: what each shows, what it writes (checked in the data and the
// command queue), one undo step per edit, the refused texts and values.

#include "EditorFixture.h"

#include "datalayer/EditorTranslation.h"
#include "lua/CommandSystem.h"
#include "lua/TCommand.h"
#include "window/FieldNumberText.h"
#include "window/TesCheckBox.h"
#include "window/TesComboBox.h"
#include "window/TesComboBoxPoint.h"
#include "window/TesDirectionCtrl.h"
#include "window/TesFaderCtrl.h"
#include "window/TesFloatCtrl.h"
#include "window/TesFloatCtrlEx.h"
#include "window/TesFloatCurveCtrl.h"
#include "window/TesRadioButton.h"
#include "window/TesSpinCtrl.h"
#include "window/TesTextCtrl.h"
#include "window/TypedEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Adds input helpers that send events straight to one control, and collects the messages controls
// put on the status row. Tests can thus compare three things after each step: the data, the
// command queue and what the user sees.
class FieldControlsTest : public EditorDataTest {
protected:
    std::vector<std::string> messages;

    void SetUp() override {
        EditorDataTest::SetUp();
        SetFieldMessageHook([this](const std::string& text) { messages.push_back(text); });
    }
    void TearDown() override {
        // The hook captures this fixture, and the base class destroys the controls next. Taking it
        // out first keeps a late message from reaching a test that is ending.
        SetFieldMessageHook(nullptr);
        EditorDataTest::TearDown();
    }

    // The control is placed and put into the tree before SetObject binds it, and the binding
    // already shows the field. Any mode, range or item list that affects the display must
    // therefore be set on the control before this call. The tree owns the control afterwards.
    template <class T> T* Add(T* control, const TTesObjRef& object, int32_t field, float w = 300, float h = 30) {
        Placed(control, 10, 10, w, h);
        root->AddChild(control);
        control->SetObject(object, field);
        return control;
    }
    // Sends one text event per byte without any key-down, so it suits ASCII only. Controls that
    // write on each change write once per character here.
    void Type(Component& target, const std::string& text) {
        for (char c : text) {
            Event event(kEventText, nullptr);
            event.key = c;
            target.ProcessEvent(&event);
        }
    }
    void Backspace(Component& target) {
        Event event(kEventKeyDown, nullptr);
        event.key = kKeyBackspace;
        target.ProcessEvent(&event);
    }
    void SelectAllAndType(TextBox& box, const std::string& text) {
        TextCaret& caret = box.GetCarets().front();
        caret.selectionStart = 0;
        caret.selectionEnd = caret.position = box.GetText().size();
        // Without a character there is no text event to replace the selection, so an empty text is
        // entered by deleting the selection with Backspace.
        if (text.empty()) {
            Backspace(box);
            return;
        }
        Type(box, text);
    }
    // The left argument is the state of the button during the event: true for a press and for the
    // moves of a drag, false for the release.
    bool Pointer(Component& target, int32_t type, int32_t x, int32_t y, bool left = false) {
        Event event = PointerEvent(type, x, y);
        event.leftDown = left;
        return target.ProcessEvent(&event);
    }
    // Sends only the notice. The focus itself stays where the root has it, which is why tests that
    // need a real change of focus call RequestFocus on another box.
    void LoseFocus(Component& target) {
        Event lost(kEventFocusLost, nullptr);
        target.ProcessEvent(&lost);
    }
    // Changes a field by a command from outside the control under test, as another window would.
    bool Run(const std::string& text) { return ExecuteCommandString(wxString::FromStdString(text), nullptr, 0, L""); }
    TTesObjRef Font() { return Make(eFonts, "Mono"); }
    std::string LastCommand() {
        TCommandQueue* queue = CommandQueue();
        return queue != nullptr && queue->Count() > 0 ? queue->At(queue->CurrentIndex()).ToUtf8() : std::string();
    }
};

TEST_F(FieldControlsTest, TypingIntoAStringFieldIsOneUndoStep) {
    Game().SetStringUtf8(xn::GameDescription, TUtf8String::FromCStr("ab"), kSetAlways);
    auto* text = Add(new TesTextCtrl, Game(), xn::GameDescription);
    ASSERT_EQ(text->GetText(), "ab");
    text->GetCarets().front() = {2, 2, 2, 0};
    Type(*text, "xyz");
    EXPECT_EQ(Game().GetString(xn::GameDescription).c_str(), std::string("abxyz"));
    EXPECT_EQ(Queued(), 1u) << "three letters end as one queue entry";
    EXPECT_EQ(text->GetCaret(), 5u) << "the control's own notices leave the caret alone";
    ASSERT_TRUE(CommandQueue()->Undo());
    // Undo restores the data at once, but controls hear of it through link notices that wait until
    // they are dispatched. A check of a control's text has to follow this call; a check of the
    // data does not.
    DispatchLinkEvents();
    EXPECT_EQ(Game().GetString(xn::GameDescription).c_str(), std::string("ab"));
    EXPECT_EQ(text->GetText(), "ab");
}

TEST_F(FieldControlsTest, NamesAreNotMerged) {
    TTesObjRef robin = Make(eCharacters, "Robin");
    // Field -1 binds the control to the object as a whole, and the text shown is then its name.
    auto* text = Add(new TesTextCtrl, robin, -1);
    ASSERT_EQ(text->GetText(), "Robin");
    text->GetCarets().front() = {5, 5, 5, 0};
    // A blank and a 2 are two renames and two queue entries, so two undos are needed to return to
    // "Robin".
    Type(*text, " 2");
    EXPECT_EQ(std::string(robin.GetName().c_str()), "Robin 2");
    EXPECT_EQ(Queued(), 2u);
    CommandQueue()->Undo();
    CommandQueue()->Undo();
    DispatchLinkEvents();
    EXPECT_EQ(std::string(robin.GetName().c_str()), "Robin");
    EXPECT_EQ(text->GetText(), "Robin") << "the rename notice refreshes a whole-object binding";
}

TEST_F(FieldControlsTest, LineBreaksAreStoredAsBrAndShownAgain) {
    auto* text = Add(new TesTextCtrl, Game(), xn::GameDescription);
    text->SetText("one\ntwo");
    // SetText alone does not write here, so the value is applied by hand. The line break becomes
    // the markup on writing and is turned back on reading, as the second control shows.
    text->ApplyToData();
    EXPECT_EQ(Game().GetString(xn::GameDescription).c_str(), std::string("one<br/>two"));
    auto* other = Add(new TesTextCtrl, Game(), xn::GameDescription);
    EXPECT_EQ(other->GetText(), "one\ntwo");
}

TEST_F(FieldControlsTest, AFloatFieldShowsTwoDecimals) {
    TTesObjRef font = Font();
    font.SetFloat(xn::FontSize, 0.5f, kSetAlways);
    auto* text = Add(new TesTextCtrl, font, xn::FontSize);
    EXPECT_EQ(text->GetText(), "0.50");
    SelectAllAndType(*text, "1.25");
    EXPECT_FLOAT_EQ(font.GetFloat(xn::FontSize), 1.25f);
}

TEST_F(FieldControlsTest, AnIntFieldInATextControlLogsAndShowsNothing) {
    auto* text = Add(new TesTextCtrl, Game(), xn::GameFadeDelay);
    EXPECT_EQ(text->GetText(), "");
    // The first line comes from binding the control and the second from the one typed character.
    // Neither attempt reaches the queue.
    EXPECT_EQ(CountLogged("TesTextCtrl doesn't support type 1 ('t_int')"), 1);
    Type(*text, "5");
    EXPECT_EQ(CountLogged("TesTextCtrl doesn't support type 1 ('t_int')"), 2);
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(FieldControlsTest, TextThatIsNoNumberWritesNothingAndFocusLossShowsTheField) {
    TTesObjRef font = Font();
    font.SetFloat(xn::FontSize, 3.0f, kSetAlways);
    // Each text covers a different refusal: a number with a tail, no text at all, and "nan", which
    // common parsers would accept as a floating-point value.
    for (const char* typed : {"1.5x", "", "nan"}) {
        SCOPED_TRACE(typed);
        messages.clear();
        auto* text = Add(new TesTextCtrl, font, xn::FontSize);
        const size_t before = Queued();
        text->SetText(typed);
        text->ApplyToData();
        EXPECT_FLOAT_EQ(font.GetFloat(xn::FontSize), 3.0f);
        EXPECT_TRUE(text->ShowsError());
        EXPECT_EQ(text->GetSkinClass(), kFieldErrorSkinClass);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), tr(kMsgNotANumber));
        LoseFocus(*text);
        EXPECT_EQ(text->GetText(), "3.00");
        EXPECT_FALSE(text->ShowsError());
        // The last message is empty because recovering from an error also clears the status row.
        EXPECT_EQ(messages.back(), "");
        EXPECT_EQ(Queued(), before);
    }
}

TEST_F(FieldControlsTest, TheFloatControlWritesCompleteNumbersAndKeepsTheTypedText) {
    TTesObjRef font = Font();
    auto* control = Add(new TesFloatCtrl, font, xn::FontSize);
    // This control shows six decimals where TesTextCtrl shows two; 12 is the size a new font
    // starts with.
    EXPECT_EQ(control->GetText(), "12.000000");
    SelectAllAndType(*control, "1.5");
    EXPECT_FLOAT_EQ(font.GetFloat(xn::FontSize), 1.5f);
    EXPECT_EQ(control->GetText(), "1.5") << "its own write leaves the typed text";
    // The letters are appended, giving "1.5abc", so the field keeps 1.5 from before. Losing the
    // focus drops the text and formats the field anew.
    Type(*control, "abc");
    EXPECT_FLOAT_EQ(font.GetFloat(xn::FontSize), 1.5f);
    EXPECT_TRUE(control->ShowsError());
    LoseFocus(*control);
    EXPECT_EQ(control->GetText(), "1.500000");
}

TEST_F(FieldControlsTest, RadiosWriteTheirValueOnceAndFollowTheField) {
    std::vector<TesRadioButton*> radios;
    for (int32_t v = 0; v < 3; ++v) {
        auto* radio = new TesRadioButton("choice " + std::to_string(v));
        // The radio needs its value before Add binds it, since binding compares that value with
        // the field to decide whether it is selected.
        SetRadioValue(radio, v);
        radios.push_back(Add(radio, Game(), xn::GameFadeEffect));
    }
    Pointer(*radios[2], kEventLeftUp, 2, 2);
    EXPECT_EQ(Game().GetInt(xn::GameFadeEffect), 2);
    EXPECT_EQ(Queued(), 1u) << "the button unchecked by the click writes nothing";
    // The change comes from a command, not a click, so the radios can follow only through their
    // notices, and they end with exactly one selected.
    ASSERT_TRUE(Run("setValue(VGameFadeEffect,1,'')"));
    DispatchLinkEvents();
    EXPECT_FALSE(radios[0]->IsSelected());
    EXPECT_TRUE(radios[1]->IsSelected());
    EXPECT_FALSE(radios[2]->IsSelected());
}

TEST_F(FieldControlsTest, ACheckBoxInIntModeWritesOneOrZero) {
    TTesObjRef font = Font();
    font.SetInt(xn::FontSpaceWidth, 7, kSetAlways);
    auto* box = new TesCheckBox("wide");
    // Must be set before Add, because binding reads the field at once and the field holds an int.
    box->boolMode = false;
    Add(box, font, xn::FontSpaceWidth);
    EXPECT_TRUE(box->checked) << "any value but 0 shows checked";
    Pointer(*box, kEventLeftUp, 1, 1);
    EXPECT_EQ(font.GetInt(xn::FontSpaceWidth), 0);
    Pointer(*box, kEventLeftUp, 1, 1);
    // The original 7 does not come back. Unchecking stored 0, and checking again can only store 1.
    EXPECT_EQ(font.GetInt(xn::FontSpaceWidth), 1);
    auto* flag = Add(new TesCheckBox("break"), font, xn::FontAutoLineBreak);
    Pointer(*flag, kEventLeftUp, 1, 1);
    EXPECT_TRUE(font.GetBool(xn::FontAutoLineBreak));
}

TEST_F(FieldControlsTest, ASpinnerScalesAFloatFieldByItsDecimals) {
    TTesObjRef font = Font();
    font.SetFloat(xn::FontSize, 0.5f, kSetAlways);
    auto* spin = new TesSpinCtrl(0, 100, 0);
    // The spinner counts in whole steps of its last decimal. With one decimal 0.5 is shown as 5,
    // and the 7 set below is written as 7 / 10 = 0.7.
    spin->SetDecimals(1);
    Add(spin, font, xn::FontSize);
    EXPECT_EQ(spin->GetValue(), 5);
    spin->SetValue(7);
    spin->ApplyToData();
    EXPECT_FLOAT_EQ(font.GetFloat(xn::FontSize), 0.7f);
    // Finding "0.7," exactly at the length of the prefix means that the number follows it directly
    // and ends there. A float printed in full, such as 0.699999988, would fail.
    EXPECT_EQ(LastCommand().find("0.7,"), std::string("setValue(VFontSize,").size());

    auto* fine = new TesSpinCtrl(0, 100, 0);
    fine->SetDecimals(2);
    // 0.53 has no exact float form and is stored slightly too small, so cutting off after scaling
    // by 100 could give 52.
    font.SetFloat(xn::FontSize, 0.53f, kSetAlways);
    Add(fine, font, xn::FontSize);
    EXPECT_EQ(fine->GetValue(), 53) << "rounded, not truncated";
}

// A new object's int field holds -1 until it is set. A box whose range
// admits no -1 shows it empty (the Game page's "Min delay between text
// skips" read "-1"); where -1 lies in the range it is a value and shows,
// unless the field's rules make it the unset value.
TEST_F(FieldControlsTest, AnUnsetIntShowsAnEmptySpinnerWhereItsRangeAdmitsNoMinusOne) {
    struct Case {
        int32_t low, stored;
        const char* shown;
        bool minusOneUnset = false;
    };
    // The last three: a field whose -1 means "not set" although the range
    // holds negative values (an object's centre line).
    const Case cases[] = {{0, -1, ""}, {0, 0, "0"},          {0, 250, "250"},        {-100, -1, "-1"},
                          {1, -1, ""}, {-100, -1, "", true}, {-100, -5, "-5", true}, {-100, 0, "0", true}};
    for (const Case& c : cases) {
        Game().SetInt(xn::GameMinDelayBetweenTextSkips, c.stored, kSetAlways);
        auto* made = new TesSpinCtrl(c.low, 99999, 0);
        // Has to come before Add, like the range. With it only -1 itself is blank; the case with
        // -5 shows that other negative numbers remain values.
        if (c.minusOneUnset) made->SetMinusOneUnset();
        auto* spin = Add(made, Game(), xn::GameMinDelayBetweenTextSkips);
        EXPECT_EQ(spin->GetText(), c.shown) << c.low << " " << c.stored << " " << c.minusOneUnset;
        // Once out of the tree the control belongs to the caller, so it is deleted here.
        root->RemoveChild(spin);
        delete spin;
    }
    Game().SetInt(xn::GameMinDelayBetweenTextSkips, -1, kSetAlways);
    auto* spin = Add(new TesSpinCtrl(0, 99999, 0), Game(), xn::GameMinDelayBetweenTextSkips);
    const size_t queued = Queued();
    LoseFocus(*spin);
    EXPECT_EQ(spin->GetText(), "") << "leaving the empty box keeps it empty";
    EXPECT_EQ(Queued(), queued) << "and writes nothing";
    EXPECT_FALSE(spin->ShowsError());
    spin->RequestFocus();
    // The box was empty, so no selection is needed. The first digit alone is already a valid
    // number and is written on the way to 40.
    Type(*spin, "40");
    EXPECT_EQ(Game().GetInt(xn::GameMinDelayBetweenTextSkips), 40) << "a number typed into it is written";
}

// The author's typing stays while the entry runs in the focused box; once
// it has ended (here by Return) the box shows every change of the field,
// focused or not, and showing it writes nothing.
TEST_F(FieldControlsTest, AFocusedSpinnerKeepsTheTypingUntilTheEntryEnds) {
    auto* spin = Add(new TesSpinCtrl(0, 1000, 0), Game(), xn::GameScrollSpeed);
    EXPECT_EQ(spin->GetValue(), 300);
    auto* other = Placed(new TextBox, 10, 100, 100, 30);
    root->AddChild(other);
    spin->RequestFocus();
    ASSERT_TRUE(spin->HasFocus());
    SelectAllAndType(*spin, "35");
    // This value arrives while the entry is open. It changes the field but must not overwrite what
    // is being typed.
    ASSERT_TRUE(Run("setValue(VGameScrollSpeed,400,'')"));
    DispatchLinkEvents();
    EXPECT_EQ(spin->GetText(), "35") << "the typing stays";
    const size_t queued = Queued();
    Event enter(kEventKeyDown, nullptr);
    enter.key = kKeyEnter;
    spin->ProcessEvent(&enter);
    // Return shows the field's current 400 and not the typed 35, because the outside change came
    // after the last digit was written.
    EXPECT_EQ(spin->GetText(), "400");
    ASSERT_TRUE(spin->HasFocus());
    ASSERT_TRUE(Run("setValue(VGameScrollSpeed,410,'')"));
    DispatchLinkEvents();
    EXPECT_EQ(spin->GetText(), "410") << "no entry runs: the focused box follows the field";
    other->RequestFocus();
    EXPECT_EQ(spin->GetValue(), 410);
    // The one extra entry is the command that set 410. Neither Return nor the loss of focus added
    // another.
    EXPECT_EQ(Queued(), queued + 1) << "showing the field again writes nothing";
}

// Ctrl+Z with the box still focused: the frame ends the open entry first,
// so one undo takes back the whole entry and the box shows the field's old
// value; Ctrl+Y brings the entry back, shown too. The step is named.
TEST_F(FieldControlsTest, UndoInAFocusedSpinnerTakesBackTheEntryAndShowsTheField) {
    auto* spin = Add(new TesSpinCtrl(0, 1000, 0), Game(), xn::GameScrollSpeed);
    spin->RequestFocus();
    SelectAllAndType(*spin, "750");
    // 7, 75 and 750 all lie within the range and were written as they were typed. These three
    // entries must still undo as one, which the rest of the test checks.
    ASSERT_EQ(Queued(), 3u);
    const TCommand& opening = *CommandQueue()->CommandAt(0);
    EXPECT_FALSE(opening.CallerCaption().IsEmpty()) << "the entry's row has a name";
    // The caption is compared with that of the last command, so the step carries the name of its
    // final value although its first command wrote only 7.
    EXPECT_EQ(opening.CallerCaption(), CommandQueue()->CommandAt(2)->CommandCaption());
    // Called by hand because no frame runs in this test. It closes the entry before the undo, so
    // the box no longer holds on to its typing and can show the field.
    EndOpenTypedEntry();
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_EQ(Game().GetInt(xn::GameScrollSpeed), 300);
    EXPECT_TRUE(spin->HasFocus());
    EXPECT_EQ(spin->GetText(), "300") << "the box shows the data, not the typed text";
    EndOpenTypedEntry();
    ASSERT_TRUE(CommandQueue()->Redo());
    DispatchLinkEvents();
    EXPECT_EQ(Game().GetInt(xn::GameScrollSpeed), 750);
    EXPECT_EQ(spin->GetText(), "750");
    Type(*spin, "1");
    EXPECT_EQ(spin->GetText(), "7501");
    EXPECT_TRUE(spin->ShowsError()) << "beyond the range";
    // 7501 exceeds 1000 and was never written, so closing the entry has nothing to store and the
    // box returns to the 750 in the field.
    EndOpenTypedEntry();
    EXPECT_EQ(spin->GetText(), "750") << "an undo drops a refused text";
    EXPECT_FALSE(spin->ShowsError());
}

// A number typed into a spinner is one undo step (select all, "750",
// Return), though each digit that fits was written on its way; an arrow step
// after it, and a second entry after the focus left, are steps of their own.
TEST_F(FieldControlsTest, ANumberTypedIntoASpinnerIsOneUndoStep) {
    auto* spin = Add(new TesSpinCtrl(0, 1000, 0), Game(), xn::GameScrollSpeed);
    const int32_t before = Game().GetInt(xn::GameScrollSpeed);
    SelectAllAndType(*spin, "750");
    Event enter(kEventKeyDown, nullptr);
    enter.key = kKeyEnter;
    spin->ProcessEvent(&enter);
    EXPECT_EQ(Game().GetInt(xn::GameScrollSpeed), 750);
    Event up(kEventKeyDown, nullptr);
    up.key = kKeyUp;
    spin->ProcessEvent(&up);
    EXPECT_EQ(Game().GetInt(xn::GameScrollSpeed), 751);
    // Ends the arrow step's context, so the digits of 20 start a new entry. Without a boundary
    // here they could join the step before.
    LoseFocus(*spin);
    SelectAllAndType(*spin, "20");
    EXPECT_EQ(Game().GetInt(xn::GameScrollSpeed), 20);
    // Each undo removes one whole step: 20 goes back to 751, the arrow to 750, and the first entry
    // to the starting value. The intermediate 2, 7 and 75 must not appear.
    const std::vector<int32_t> expected = {751, 750, before};
    for (int32_t value : expected) {
        ASSERT_TRUE(CommandQueue()->Undo());
        DispatchLinkEvents();
        EXPECT_EQ(Game().GetInt(xn::GameScrollSpeed), value);
    }
    EXPECT_FALSE(CommandQueue()->Undo()) << "nothing before the first entry";
    ASSERT_TRUE(CommandQueue()->Redo());
    EXPECT_EQ(Game().GetInt(xn::GameScrollSpeed), 750) << "the entry comes back whole";
}

// A drag over the arrows writes as it goes and is one step at its release;
// a click on them after it is a step of its own.
TEST_F(FieldControlsTest, ADragOverTheSpinnersArrowsIsOneStep) {
    auto* spin = Add(new TesSpinCtrl(0, 1000, 0), Game(), xn::GameScrollSpeed);
    // A drag counts one per pixel upward: from y 20 to 10 gives 310, and on to 4 gives 316. The
    // press adds no step of its own, or the result would not be 316.
    Pointer(*spin, kEventLeftDown, 290, 20, true);
    Pointer(*spin, kEventMove, 290, 10, true);
    Pointer(*spin, kEventMove, 290, 4, true);
    Pointer(*spin, kEventLeftUp, 290, 4);
    EXPECT_EQ(Game().GetInt(xn::GameScrollSpeed), 316);
    // Press and release at one point, without a move, make a click, which steps by one.
    Pointer(*spin, kEventLeftDown, 290, 5, true);
    Pointer(*spin, kEventLeftUp, 290, 5);
    EXPECT_EQ(Game().GetInt(xn::GameScrollSpeed), 317);
    for (int32_t value : {316, 300}) {
        ASSERT_TRUE(CommandQueue()->Undo());
        EXPECT_EQ(Game().GetInt(xn::GameScrollSpeed), value);
    }
    EXPECT_FALSE(CommandQueue()->Undo());
}

// A drag let go where the click before it was let go ends as a double
// click (the host's second quick release at one point): still one step,
// ended there, so that the next drag is a step of its own.
TEST_F(FieldControlsTest, ADragEndedAsADoubleClickIsAStepOfItsOwn) {
    auto* spin = Add(new TesSpinCtrl(0, 1000, 0), Game(), xn::GameScrollSpeed);
    for (const int32_t release : {kEventDoubleClick, kEventLeftUp}) {
        // Moving back down takes away what moving up added: 10 up, 10 down and 5 up leave a net 5.
        // Two rounds give 300 to 305 to 310.
        Pointer(*spin, kEventLeftDown, 290, 20, true);
        Pointer(*spin, kEventMove, 290, 10, true);
        Pointer(*spin, kEventMove, 290, 20, true);
        Pointer(*spin, kEventMove, 290, 15, true);
        Pointer(*spin, release, 290, 15);
        // A drag still held after the double click would go on with the next round, and both
        // rounds would then undo together.
        EXPECT_FALSE(spin->ArrowsHeld());
    }
    EXPECT_EQ(Game().GetInt(xn::GameScrollSpeed), 310);
    for (int32_t value : {305, 300}) {
        ASSERT_TRUE(CommandQueue()->Undo());
        EXPECT_EQ(Game().GetInt(xn::GameScrollSpeed), value);
    }
    EXPECT_FALSE(CommandQueue()->Undo());
}

TEST_F(FieldControlsTest, ATypedSpinnerValueOutsideTheRangeWritesNothing) {
    auto* spin = Add(new TesSpinCtrl(0, 500, 0), Game(), xn::GameScrollSpeed);
    struct Case {
        const char* typed;
        const char* message;
    };
    // The text as the spinner's change callback reads it.
    const auto enter = [spin](const char* text) {
        // The text is set whole, not typed. Typed digit by digit, "900" would have written 9 and
        // 90 on its way, and the empty queue expected below could not hold.
        spin->SetText(text);
        spin->ParseText();
    };
    for (const Case& c : {Case{"900", kMsgNumberOutOfRange}, Case{"-3", kMsgNumberOutOfRange},
                          Case{"12x", kMsgNotANumber}}) {
        SCOPED_TRACE(c.typed);
        enter(c.typed);
        EXPECT_EQ(Game().GetInt(xn::GameScrollSpeed), 300);
        EXPECT_TRUE(spin->ShowsError());
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), tr(c.message));
    }
    EXPECT_EQ(Queued(), 0u);
    // A value within the range is written and also ends the error state, without any loss of
    // focus.
    enter("450");
    EXPECT_EQ(Game().GetInt(xn::GameScrollSpeed), 450);
    EXPECT_FALSE(spin->ShowsError());
}

// Return (key, then character, as the window loop sends it) and Tab commit
// a number field: no line break enters the text, the typed value stays
// written and the box shows the field's value; a refused text gives way
// to the field's value without its message (a spinner's to the value from
// before the entry).
TEST_F(FieldControlsTest, ReturnAndTabCommitANumberFieldWithoutALineBreak) {
    TTesObjRef font = Font();
    struct Case {
        const char* name;
        int32_t key;
        const char* typed;
        float stored;
        const char* shown;
        bool spinner;
    };
    // All cases share one font, so each starts from the value the previous one stored. That is why
    // the refused "7x" returns to 46. The float text has no such return: "2x" keeps the 2 written
    // before the letter.
    const Case cases[] = {
        {"return in a spinner", kKeyEnter, "45", 45.0f, "45", true},
        {"tab in a spinner", kKeyTab, "46", 46.0f, "46", true},
        // Typing wrote the 7 before the letter was refused; Return takes
        // the refused entry back whole, and the field keeps its value.
        {"return after a refused text in a spinner", kKeyEnter, "7x", 46.0f, "46", true},
        {"return in a float text", kKeyEnter, "1.5", 1.5f, "1.50", false},
        {"keypad enter in a float text", kKeyPadEnter, "2.25", 2.25f, "2.25", false},
        {"tab after a refused text in a float text", kKeyTab, "2x", 2.0f, "2.00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // The cast gives both branches of the conditional a common type; pointers to two sibling
        // classes do not convert to each other.
        TextBox* box = c.spinner ? static_cast<TextBox*>(Add(new TesSpinCtrl(0, 500, 0), font, xn::FontSize))
                                 : Add(new TesTextCtrl, font, xn::FontSize);
        box->RequestFocus();
        SelectAllAndType(*box, c.typed);
        Event key(kEventKeyDown, nullptr);
        key.key = c.key;
        box->ProcessEvent(&key);
        // Plain Return is followed by its character, as in the loop, and the box must swallow it.
        // Otherwise the character would be added to the value just shown.
        if (c.key == kKeyEnter) Type(*box, "\r");
        EXPECT_EQ(box->GetText(), c.shown);
        EXPECT_FLOAT_EQ(font.GetFloat(xn::FontSize), c.stored);
        EXPECT_TRUE(messages.empty() || messages.back().empty()) << "no message stays on the status row";
    }
}

class FaderTest : public FieldControlsTest {
protected:
    TesFaderCtrl* fader = nullptr;
    std::vector<double> heard;

    // This name hides the fixture's Make(table, name), so tests of this class cannot create
    // objects by the short call. The fader is 100 wide, which makes x a percentage of its length.
    void Make(bool db) {
        fader = Add(new TesFaderCtrl(db), Game(), xn::GameFadeDelay, 100, 30);
        fader->changeHandlers.push_back([this](double level) { heard.push_back(level); });
    }
};

TEST_F(FaderTest, DecibelLevelsAreWrittenOnRelease) {
    Make(true);
    struct Case {
        int32_t x;
        int32_t level;
    };
    // The last two positions lie outside the fader and are held at its ends, -96 and 0.
    for (const Case& c : {Case{75, -10}, Case{50, -28}, Case{40, -36}, Case{0, -96}, Case{-20, -96}, Case{130, 0}}) {
        SCOPED_TRACE(c.x);
        const int32_t before = Game().GetInt(xn::GameFadeDelay);
        Pointer(*fader, kEventLeftDown, c.x, 5, true);
        // Pressing moves the level and tells the handlers, but the field keeps its old value until
        // the button is let go, so a drag need not fill the queue.
        EXPECT_EQ(Game().GetInt(xn::GameFadeDelay), before) << "nothing before the release";
        EXPECT_DOUBLE_EQ(heard.back(), c.level) << "the handlers hear the clamped level";
        Pointer(*fader, kEventLeftUp, c.x, 5);
        EXPECT_EQ(Game().GetInt(xn::GameFadeDelay), c.level);
    }
}

TEST_F(FaderTest, TheAmplitudeMiddleIsMinusSeven) {
    Make(false);
    Pointer(*fader, kEventLeftDown, 50, 5, true);
    Pointer(*fader, kEventLeftUp, 50, 5);
    // Half the amplitude is 20 * log10(0.5), about -6.02 dB, and the field receives the next whole
    // number below, -7. That level is an amplitude of about 0.447, so the percentage reads 45 and
    // not 50.
    EXPECT_EQ(Game().GetInt(xn::GameFadeDelay), -7);
    EXPECT_EQ(FaderPercentOf(fader->GetLevel()), 45);
}

TEST_F(FaderTest, TheWheelAndADoubleClickWriteNothing) {
    // Seeded directly in the data before the fader is bound, so the fader starts at -50 and the
    // queue gains no entry from it.
    Game().SetInt(xn::GameFadeDelay, -50, kSetAlways);
    Make(true);
    const size_t queued = Queued();
    Pointer(*fader, kEventWheelDown, 10, 5);
    EXPECT_DOUBLE_EQ(fader->GetLevel(), -51);
    Pointer(*fader, kEventWheelUp, 10, 5);
    Pointer(*fader, kEventWheelUp, 10, 5);
    EXPECT_DOUBLE_EQ(fader->GetLevel(), -49);
    // Jumps to 0, the top of the scale, and tells the handlers, again without a command. Like the
    // wheel, it changes the level only within the control.
    Pointer(*fader, kEventDoubleClick, 10, 5);
    EXPECT_DOUBLE_EQ(fader->GetLevel(), 0);
    EXPECT_DOUBLE_EQ(heard.back(), 0);
    EXPECT_EQ(Queued(), queued);
}

TEST_F(FieldControlsTest, AComboBoxMatchesClientData) {
    auto* combo = new TesComboBox;
    combo->useClientData = true;
    for (int32_t v : {10, 20, 30})
        combo->Append(std::to_string(v), IntClientData(v));
    // An item can stand in the list without being a value. Selecting it later writes nothing and
    // puts the selection back on the item of the field's value.
    combo->Append("not a value", IntClientData(kNotAValueItem));
    ASSERT_TRUE(Run("setValue(VGameFadeEffect,20,'')"));
    Add(combo, Game(), xn::GameFadeEffect);
    EXPECT_EQ(combo->GetSelection(), 1);
    combo->Select(2);
    EXPECT_EQ(Game().GetInt(xn::GameFadeEffect), 30);
    const size_t queued = Queued();
    combo->Select(3);
    EXPECT_EQ(Queued(), queued);
    EXPECT_EQ(combo->GetSelection(), 2) << "back on the value's item";
    ASSERT_TRUE(Run("setValue(VGameFadeEffect,25,'')"));
    DispatchLinkEvents();
    EXPECT_EQ(combo->GetSelection(), 2) << "a value matching no item keeps the selection";
    // The command above accounts for the one new entry, so applying with no selection must add
    // none.
    combo->SetSelection(-1);
    combo->ApplyToData();
    EXPECT_EQ(Queued(), queued + 1) << "no selection writes nothing";
}

TEST_F(FieldControlsTest, AComboBoxWritesTheIndexOrTheText) {
    // Client data is not switched on here, so the type of the field decides: an int field receives
    // the index of the item, a string field its text.
    auto* byIndex = new TesComboBox;
    byIndex->AppendStrings({"a", "b", "c"});
    Add(byIndex, Game(), xn::GameFadeEffect);
    byIndex->Select(2);
    EXPECT_EQ(Game().GetInt(xn::GameFadeEffect), 2);
    auto* byText = new TesComboBox;
    // The apostrophe matters because string values travel inside single quotes in the command
    // text. It must be escaped on the way and arrive unchanged.
    byText->AppendStrings({"plain", "it's"});
    Add(byText, Game(), xn::GameDescription);
    byText->Select(1);
    EXPECT_EQ(Game().GetString(xn::GameDescription).c_str(), std::string("it's"));
}

TEST_F(FieldControlsTest, APointComboSelectsTheOtherEntryForUnlistedPoints) {
    auto* combo = new TesComboBoxPoint;
    combo->AppendStrings({"origin", "wide", "other"});
    combo->AddPoint({0, 0, 0, false});
    combo->AddPoint({1, 100, 50, false});
    // The flag makes this the entry for every point not listed, and its zeros are not compared.
    // The point 0,0 still belongs to item 0.
    combo->AddPoint({2, 0, 0, true});
    ASSERT_TRUE(Run("setValue(VGameWindowResolution,{x=100,y=50},'')"));
    Add(combo, Game(), xn::GameWindowResolution);
    EXPECT_EQ(combo->GetSelection(), 1);
    ASSERT_TRUE(Run("setValue(VGameWindowResolution,{x=7,y=7},'')"));
    DispatchLinkEvents();
    EXPECT_EQ(combo->GetSelection(), 2);
    const size_t queued = Queued();
    // This entry stands for many points, so there is no single one to write and the field keeps
    // 7,7.
    combo->Select(2);
    EXPECT_EQ(Queued(), queued) << "the other-entry writes nothing";
    combo->Select(0);
    EXPECT_EQ(Game().GetPoint(xn::GameWindowResolution).x, 0);
}

TEST_F(FieldControlsTest, TheCompassWritesOnReleaseOnly) {
    auto* compass = Add(new TesDirectionCtrl, Game(), xn::GameFadeEffect, 80, 60);
    const int32_t c = compass->Centre();
    struct Case {
        int32_t dx, dy, direction;
    };
    // Angles run counterclockwise from the right. Screen y grows downward, so a negative dy points
    // up and gives 90. An offset of 2,2 is too close to the centre for a direction and gives -1.
    // Neighbouring cases must differ, since each checks that the field does not yet hold its
    // direction.
    for (const Case& k : {Case{10, 0, 0}, Case{0, -10, 90}, Case{-10, 0, 180}, Case{0, 10, 270}, Case{2, 2, -1}}) {
        SCOPED_TRACE(testing::Message() << k.dx << "," << k.dy);
        Pointer(*compass, kEventLeftDown, c + k.dx, c + k.dy, true);
        EXPECT_EQ(compass->GetDirection(), k.direction);
        EXPECT_NE(Game().GetInt(xn::GameFadeEffect), k.direction) << "nothing before the release";
        // The release lies far from the pressed point on purpose: the direction chosen at the
        // press is written, not one worked out from the release.
        Pointer(*compass, kEventLeftUp, 70, 70);
        EXPECT_EQ(Game().GetInt(xn::GameFadeEffect), k.direction);
    }
    compass->SetEnabled(false);
    EXPECT_FALSE(Pointer(*compass, kEventLeftDown, c + 10, c, true));
}

TEST_F(FieldControlsTest, TheDigitEditorStepsTheDigitUnderThePointer) {
    TTesObjRef font = Font();
    font.SetFloat(xn::FontSize, 0.5f, kSetAlways);
    auto* digits = new TesFloatCtrlEx;
    // One digit before the point and two after it, so the control counts in hundredths and 0.5 is
    // held as 50.
    digits->SetRange(0, 1, 1, 2);
    Add(digits, font, xn::FontSize, 200, 23);
    EXPECT_EQ(digits->GetScaledValue(), 50);
    // Each character takes 15 px, and the point has a column too: 0 is the units digit, 1 the
    // point, 2 the tenths. A press of the left button there adds 0.1.
    Pointer(*digits, kEventMove, 2 * 15 + 3, 5);
    ASSERT_EQ(digits->GetSelectedDigit(), 2) << "the first decimal";
    Pointer(*digits, kEventLeftDown, 2 * 15 + 3, 5);
    EXPECT_FLOAT_EQ(font.GetFloat(xn::FontSize), 0.6f);
    Pointer(*digits, kEventMove, 3, 5);
    Pointer(*digits, kEventLeftDown, 3, 5);
    EXPECT_FLOAT_EQ(font.GetFloat(xn::FontSize), 0.6f) << "1.6 would leave the range";
    // The right button steps down, and 0.6 - 1 = -0.4 falls below the range. A step that leaves
    // the range is dropped whole and not cut to the nearest limit.
    Pointer(*digits, kEventRightDown, 3, 5);
    EXPECT_FLOAT_EQ(font.GetFloat(xn::FontSize), 0.6f);
}

TEST_F(FieldControlsTest, TheCurveWritesBothListsAsOneUndoStep) {
    TTesObjRef outfit = Make(eParticles, "Sparks");
    auto* curve = new TesFloatCurveCtrl;
    // The curve lives in two lists, the samples and the marks of its key points. The second field
    // must be known before Add binds the first.
    curve->SetKeyField(xn::ParticleColorControlPoints0);
    Add(curve, outfit, xn::ParticleBlendColorCurve0, 108, 105);
    EXPECT_FLOAT_EQ(curve->GetSample(50), 0.0f) << "lists of the wrong length give the default curve";
    // One pixel stands for one sample, with a margin of 3 px on the left, so x 53 is sample 50.
    // The press at y 0 below drags that sample to the top, which is 1.
    Pointer(*curve, kEventMove, 53, 50);
    ASSERT_EQ(curve->GetHovered(), 50);
    Pointer(*curve, kEventLeftDown, 53, 0, true);
    EXPECT_FLOAT_EQ(curve->GetSample(50), 1.0f);
    EXPECT_TRUE(curve->IsKey(50));
    // Samples between keys are interpolated: halfway from 0 at the start to 1 at sample 50 lies
    // 0.5.
    EXPECT_NEAR(curve->GetSample(25), 0.5f, 1e-6);
    Pointer(*curve, kEventLeftUp, 53, 0);
    TFloatList samples;
    TIntList keys;
    outfit.GetFloats(xn::ParticleBlendColorCurve0, samples);
    outfit.GetInts(xn::ParticleColorControlPoints0, keys);
    ASSERT_EQ(samples.size(), 100u);
    EXPECT_FLOAT_EQ(samples[50], 1.0f);
    EXPECT_EQ(keys[50], 1);
    // A single undo must empty both lists. Were they separate steps, one undo would leave samples
    // and key marks that do not belong together.
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(outfit.GetListCount(xn::ParticleBlendColorCurve0), 0);
    EXPECT_EQ(outfit.GetListCount(xn::ParticleColorControlPoints0), 0);
}

TEST(CurveCaption, TheCaptionIsNoFormat) {
    EXPECT_EQ(CurveEditCaption("Curve of %s", "Outfit", "Coat"), "Curve of Outfit \"Coat\"");
    // Only %s is replaced, by the type and the quoted name. Other percent signs stay as plain
    // text, so a translated caption cannot act as a printf format; a caption without %s is
    // returned as it is.
    EXPECT_EQ(CurveEditCaption("%d %s %n", "T", "x"), "%d T \"x\" %n");
    EXPECT_EQ(CurveEditCaption("no place", "T", "x"), "no place");
}

} // namespace
