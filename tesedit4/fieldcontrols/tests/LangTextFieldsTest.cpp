// The per-language text fields: typed edits as textUpdate commands, the
// caret after undo and redo, showing that changes nothing, the quoting of
// any byte, the flag pictures and the edited language.

#include "../../window/tests/EditorFixture.h"

#include "datalayer/EditorLanguages.h"
#include "fieldcontrols/FieldDialogs.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "lua/CommandSystem.h"
#include "platform/tests/ScratchDir.h"
#include "text/TextLanguages.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/TextBox.h"
#include "window/Menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// One button whose name is a text object with two records: German at index 0 and English at index
// 1. English is the language being edited, which is why many expected commands carry index=1 and
// many checks read record 1.
class LangTextFieldsTest : public EditorDataTest {
protected:
    void SetUp() override {
        EditorDataTest::SetUp();
        german = Make(eLanguages, "Deutsch");
        english = Make(eLanguages, "EN");
        button = Make(eButtons, "Go");
        text = data->CreateObject(eTexts, button, xn::ButtonName, true);
        TRecordList records(2);
        // A record names its language by the language object's id, so both languages have to exist
        // before the records are built.
        records[0] = {TUtf8String::FromCStr("Schoen."), TUtf8String(), german.GetRef().objectId};
        records[1] = {TUtf8String::FromCStr("What a lovely day."), TUtf8String::FromCStr("speech/a.ogg"),
                      english.GetRef().objectId};
        text.SetRecordList(xn::TextTextLanguages, records, kSetAlways);
        SetCurrentTextLanguage(english);
    }
    void TearDown() override {
        // The three chosen languages are kept outside the fixture and refer to objects of this
        // test's data, so they are emptied before the base class takes the data down.
        SetCurrentTextLanguage(TTesObjRef());
        SetEditorTranslationLanguage(TTesObjRef());
        SetCurrentLanguage(TTesObjRef());
        EditorDataTest::TearDown();
    }
    std::string Record(const TTesObjRef& of, size_t index) const {
        TRecordList records;
        of.GetRecordList(xn::TextTextLanguages, records);
        return index < records.size() ? records[index].text.c_str() : "<none>";
    }
    static size_t Records(const TTesObjRef& of) {
        TRecordList records;
        of.GetRecordList(xn::TextTextLanguages, records);
        return records.size();
    }
    // Gives an empty string when there is no queue or nothing in it, so a test can call it before
    // the first command.
    std::string LastCommand() const {
        TCommandQueue* queue = CommandQueue();
        return queue != nullptr && queue->Count() > 0 ? queue->At(int32_t(queue->Count()) - 1).ToUtf8() : "";
    }
    // Replaces whatever carets the box has by a single one without a selection, so the next key
    // acts at exactly this place.
    static void Caret(TextBox* box, uint64_t at) { box->GetCarets().assign(1, TextCaret{at, at, at, 0}); }
    // Characters reach the box as text events, while Backspace below is a key event; the box
    // handles the two by different ways, so each helper has to send the right kind.
    static void Type(TextBox* box, char32_t c) {
        Event event(kEventText, nullptr);
        event.key = int32_t(c);
        box->ProcessEvent(&event);
    }
    static void Backspace(TextBox* box) {
        Event event(kEventKeyDown, nullptr);
        event.key = kKeyBackspace;
        box->ProcessEvent(&event);
    }
    template <typename Control>
    Control* Placed(Control* control) {
        // Laid out and drawn once before it is returned, so a test starts with a control in the
        // state it has on the screen.
        root->AddChild(control);
        control->SetRect({10, 10, 400, 120});
        control->Layout();
        control->Draw();
        return control;
    }

    TTesObjRef german, english, button, text;
};

// A typed key must arrive as a small change and not as a rewrite of the whole text. The command
// names the text object, the characters, whether they are removed, the position, the signed length
// and the record's index.
TEST_F(LangTextFieldsTest, EachTypedEditIsOneTextUpdateAndUndoAndRedoPlaceTheCaret) {
    auto* control = Placed(new TesLangTextCtrl(false));
    control->SetObject(button, xn::ButtonName);
    control->Draw();
    TextBox* box = control->GetTextBox();
    EXPECT_EQ(box->GetText(), "What a lovely day.");
    Caret(box, 3);
    Type(box, U'!');
    DispatchLinkEvents();
    const std::string ref = "'(" + std::to_string(eTexts) + "," + std::to_string(text.GetRef().objectId) + ")'";
    // The "!" is inserted at position 3 with length 1, into record 1, the English one.
    EXPECT_EQ(LastCommand(), "textUpdate(VTextTextLanguages," + ref + ",\"!\",false,3,1,{flags=1,index=1})");
    EXPECT_EQ(Record(text, 1), "Wha!t a lovely day.");
    EXPECT_EQ(Record(text, 0), "Schoen.") << "other languages keep their record";

    // Left and come back to: a second entry, a step of its own.
    Event left(kEventFocusLost, nullptr);
    box->ProcessEvent(&left);
    Caret(box, 3);
    Backspace(box);
    DispatchLinkEvents();
    // The caret stands at 3, after the "a", so Backspace removes the character at 2 with length
    // -1. The command carries the removed "a" too, which lets an undo put it back.
    EXPECT_EQ(LastCommand(), "textUpdate(VTextTextLanguages," + ref + ",\"a\",true,2,-1,{flags=1,index=1})");
    EXPECT_EQ(Record(text, 1), "Wh!t a lovely day.");

    // The first undo brings back the "a", the second takes out the "!". The focus loss in between
    // kept them from being one step.
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_EQ(box->GetText(), "What a lovely day.");
    EXPECT_EQ(box->GetCaret(), 3u) << "undoing an insertion puts the caret at it";
    ASSERT_TRUE(CommandQueue()->Redo());
    DispatchLinkEvents();
    EXPECT_EQ(box->GetText(), "Wha!t a lovely day.");
    // The insertion at 3 is one character long, so the redo leaves the caret at 4.
    EXPECT_EQ(box->GetCaret(), 4u) << "redoing it puts the caret after it";
}

// One typed entry is one undo step, however many keys it took: a name typed
// letter by letter goes back whole, the text object its first letter made
// with it; after the focus left, the next letters are an entry of their own.
TEST_F(LangTextFieldsTest, ANameTypedLetterByLetterIsOneUndoStep) {
    // The new button may already come with a name, so the link is emptied and its text object
    // deleted; the first letter typed then has to create one. This is done on the data directly
    // and not by commands, so the undo steps below are the control's alone.
    TTesObjRef empty = Make(eButtons, "Unnamed");
    TTesObjRef made = empty.GetLink(xn::ButtonName);
    empty.SetLink(xn::ButtonName, TTesObjRef(), false);
    if (!made.IsEmpty()) made.DeleteObject();
    auto* control = Placed(new TesLangTextCtrl(false));
    control->SetObject(empty, xn::ButtonName);
    control->Draw();
    TextBox* box = control->GetTextBox();
    Caret(box, 0);
    for (char32_t c : std::u32string(U"Hero"))
        Type(box, c);
    DispatchLinkEvents();
    const TTesObjRef name = empty.GetLink(xn::ButtonName);
    ASSERT_FALSE(name.IsEmpty());
    EXPECT_EQ(Record(name, 0), "Hero");
    Event left(kEventFocusLost, nullptr);
    box->ProcessEvent(&left);
    // Behind the "o" of "Hero", so the second entry appends its two letters.
    Caret(box, 4);
    for (char32_t c : std::u32string(U"es"))
        Type(box, c);
    DispatchLinkEvents();
    EXPECT_EQ(Record(name, 0), "Heroes");
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_EQ(Record(name, 0), "Hero") << "the second entry goes back whole";
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_TRUE(empty.GetLink(xn::ButtonName).IsEmpty()) << "the first entry, its text object with it";
    ASSERT_TRUE(CommandQueue()->Redo());
    DispatchLinkEvents();
    // The link is read again and `name` is not used, because the undo before removed the text
    // object that it referred to.
    EXPECT_EQ(Record(empty.GetLink(xn::ButtonName), 0), "Hero");
}

// Return in a one-line name row ends the entry: no line break reaches the
// name, no command is made; the scrolled text field takes it as a new line.
TEST_F(LangTextFieldsTest, ReturnInANameRowEndsTheEntryAndBreaksALineInAText) {
    // Both kinds of control get the same two events; what differs is what they may do with them.
    for (bool scrolled : {false, true}) {
        SCOPED_TRACE(scrolled ? "scrolled text" : "name row");
        auto* control = Placed(new TesLangTextCtrl(scrolled));
        control->SetObject(button, xn::ButtonName);
        control->Draw();
        TextBox* box = control->GetTextBox();
        const size_t before = Queued();
        const std::string record = Record(text, 1);
        Caret(box, 4);
        Event key(kEventKeyDown, nullptr);
        key.key = kKeyEnter;
        // A Return press is played as a key event followed by its text event. The name row has to
        // refuse both, and the scrolled field must make one line break of the two, not two.
        box->ProcessEvent(&key);
        Type(box, U'\r');
        DispatchLinkEvents();
        if (scrolled) {
            // The caret stood at 4, so the break falls behind "What". It is stored as "<br/>" and
            // not as a newline character.
            EXPECT_EQ(Record(text, 1), record.substr(0, 4) + "<br/>" + record.substr(4));
            ASSERT_TRUE(CommandQueue()->Undo());
            DispatchLinkEvents();
        } else {
            EXPECT_EQ(Record(text, 1), record);
            EXPECT_EQ(Queued(), before);
        }
        // Removed and deleted by hand, so the second round runs without the first control still on
        // the same text.
        root->RemoveChild(control);
        delete control;
    }
}

// Opening a panel must not change the project: the text object and its
// record come with the first edit, by commands of its one undo step.
TEST_F(LangTextFieldsTest, ShowingCreatesNothingAndTheFirstEditCreatesTextAndRecordInOneStep) {
    // As above, the button is first freed of any name, so that showing it has nothing to show.
    TTesObjRef empty = Make(eButtons, "Empty");
    TTesObjRef made = empty.GetLink(xn::ButtonName);
    empty.SetLink(xn::ButtonName, TTesObjRef(), false);
    if (!made.IsEmpty()) made.DeleteObject();
    // Counted after the cleanup, so it is the number to which both showing and undoing have to
    // return.
    const size_t texts = data->GetObjectCount(eTexts);
    auto* control = Placed(new TesLangTextCtrl(true));
    control->SetObject(empty, xn::ButtonName);
    control->UpdateFromData();
    control->Draw();
    EXPECT_EQ(data->GetObjectCount(eTexts), texts);
    // The setup changed the data without commands, so a count of 0 here means that showing the
    // field queued none either.
    EXPECT_EQ(Queued(), 0u);
    EXPECT_TRUE(empty.GetLink(xn::ButtonName).IsEmpty());

    TextBox* box = control->GetTextBox();
    Caret(box, 0);
    Type(box, U'H');
    DispatchLinkEvents();
    const TTesObjRef created = empty.GetLink(xn::ButtonName);
    ASSERT_FALSE(created.IsEmpty());
    EXPECT_EQ(Record(created, 0), "H");
    // Creating the text object, its record and the letter may take several commands, but they are
    // one group, so one undo is enough.
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_TRUE(empty.GetLink(xn::ButtonName).IsEmpty()) << "one undo removes object and record";
    EXPECT_EQ(data->GetObjectCount(eTexts), texts);

    // A text without a record for the language gets one the same way.
    TTesObjRef french = Make(eLanguages, "fr");
    // From here the edited language has no record in the button's text, which holds German and
    // English. Showing it must leave the count at 2, and the first letter adds the record at index
    // 2.
    SetCurrentTextLanguage(french);
    control->SetObject(button, xn::ButtonName);
    EXPECT_EQ(Records(text), 2u);
    Caret(box, 0);
    Type(box, U'B');
    DispatchLinkEvents();
    EXPECT_EQ(Record(text, 2), "B");
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Records(text), 2u);
}

// Every byte a text can hold reaches the record unchanged, a CR and the
// other control bytes included (they used to end the command's string).
TEST_F(LangTextFieldsTest, AnyTypedByteArrivesThroughTheCommandUnchanged) {
    // The edits are built by hand and run as commands, without a text box, so what is tested is
    // the way through the command's quoted string and back. The second text mixes both kinds of
    // quote with a backslash.
    std::vector<std::string> texts = {"\r\n", "a'b\\c\"d"};
    // Starts at 1, as Record reads the text as a C string, which a zero byte would end.
    for (int byte = 1; byte < 32; ++byte) texts.push_back(std::string(1, char(byte)));
    for (const std::string& typed : texts) {
        // Each text starts from a single empty English record, so after an insertion at 0 the
        // record holds the typed bytes and nothing else.
        TRecordList records(1);
        records[0].language = english.GetRef().objectId;
        text.SetRecordList(xn::TextTextLanguages, records, kSetAlways);
        TextEdit edit;
        edit.position = 0;
        edit.delta = int32_t(typed.size());
        edit.text = typed;
        ASSERT_TRUE(TextUpdateCommand(text, edit, 0).Run()) << int(typed[0]);
        // Stored line breaks are "<br/>"; every other byte stays as typed.
        std::string stored = typed;
        // Gives the expected stored form: "\r\n" becomes a CR followed by "<br/>", so the CR stays
        // although its newline is replaced.
        for (size_t at = stored.find('\n'); at != std::string::npos; at = stored.find('\n', at))
            stored.replace(at, 1, "<br/>");
        EXPECT_EQ(Record(text, 0), stored) << int(typed[0]);
    }
}

// The language's name is typed by the author and ends up in a file name, so a name with path parts
// must get the "none" picture. "en" has no picture of its own and gets the English one, while
// "Deutsch" with its capital letter does not find "deutsch".
TEST_F(LangTextFieldsTest, FlagPicturesFallBackByCodeAndNeverLeaveTheFolder) {
    ScratchDir skin;
    std::filesystem::create_directories(skin / "languages");
    // The files only have to exist under these names; their content is no picture.
    for (const char* name : {"english", "deutsch", "none"})
        skin.Write(std::string("languages/lang_") + name + ".png", "x");
    const std::string folder = skin.Path() + "/";
    const auto picture = [&](const char* stem) { return folder + "languages/lang_" + stem + ".png"; };
    struct Case {
        const char* name;
        const char* stem;
    } cases[] = {{"english", "english"}, {"en", "english"},  {"nederlands", "deutsch"}, {"Deutsch", "none"},
                 {"klingon", "none"},    {"fr", "none"},     {"../en", "none"},         {"a/english", "none"},
                 {"..", "none"}};
    for (const Case& c : cases) EXPECT_EQ(FlagPicture(folder, c.name), picture(c.stem)) << c.name;
}

// Valid indexes run from 0 to the count less one, so the count itself is the first that must be
// refused. The refusal is logged once and leaves English chosen.
TEST_F(LangTextFieldsTest, ALanguageIndexAtTheCountIsLoggedAndChangesNothing) {
    auto* control = Placed(new TesLangTextCtrl(false));
    const TObjectVector languages = GameLanguages();
    const int32_t count = int32_t(languages.size());
    control->SelectLanguage(count);
    EXPECT_EQ(CountLogged("Language-index out of range: " + std::to_string(count)), 1);
    EXPECT_TRUE(CurrentTextLanguage() == english);
    // The German entry's place is looked up, because the game's list may hold languages besides
    // the two made here.
    const int32_t at = int32_t(std::find(languages.begin(), languages.end(), german) - languages.begin());
    control->SelectLanguage(at);
    EXPECT_TRUE(CurrentTextLanguage() == german);
    EXPECT_EQ(GetCurrentLanguage(), german.GetRef().objectId) << "the engine's text language follows";
}

// Modes 2 and 3 edit the translation language and mode 0 edits the current one. The two are kept
// apart, so choosing German in mode 3 must leave the current language at English.
TEST_F(LangTextFieldsTest, TheSpeechFieldEditsTheTranslationLanguageInItsModesAndKeepsTheSoundPath) {
    auto* control = Placed(new TesLangTextCtrlEx(1));
    const TObjectVector languages = GameLanguages();
    control->SetMode(2);
    EXPECT_TRUE(EditorTranslationLanguage() == languages.front()) << "the first language, as none was chosen";
    EXPECT_TRUE(CurrentTextLanguage() == english) << "the current language stays";
    control->SetMode(3);
    EXPECT_FALSE(control->GetDialogButton()->IsVisible());
    // The text object itself is given here, with -1 for the field, in place of an owner and the
    // field that links to the text.
    control->SetObject(text, -1);
    control->SelectLanguage(int32_t(std::find(languages.begin(), languages.end(), german) - languages.begin()));
    EXPECT_TRUE(EditorTranslationLanguage() == german);
    EXPECT_TRUE(CurrentTextLanguage() == english);
    EXPECT_EQ(control->GetTextBox()->GetText(), "Schoen.");
    // German is the first record, although English at index 1 is still the current language.
    EXPECT_EQ(control->GetCurrentEntryIndex(), 0);

    // Back on the current language, the control has to show the English record again, the one with
    // a sound path.
    control->SetMode(0);
    control->SetObject(text, -1);
    EXPECT_EQ(control->GetSpeechPath()->GetPath(), "speech/a.ogg");
    // Setting the text and applying it replaces the record as a whole. The control therefore has
    // to write the sound path along with the text, or the speech file would be lost.
    control->GetTextBox()->SetText("Lovely.");
    control->ApplyToData();
    TRecordList records;
    text.GetRecordList(xn::TextTextLanguages, records);
    EXPECT_STREQ(records[1].text.c_str(), "Lovely.");
    EXPECT_STREQ(records[1].sound.c_str(), "speech/a.ogg") << "a whole-record write keeps the speech file";
}

// The inline preview plays the text as the game shows it: play twice keeps
// one preview and one active text; while a page shows only stop and skip
// are offered, after stop play again.
TEST_F(LangTextFieldsTest, PlayingTwiceKeepsOnePreviewAndItsButtonsFollowThePage) {
    // The preview creates an active text in the game's data, which has to be accounted for: at
    // most one at a time, and none once the control is gone.
    auto* control = Placed(new TesLangTextCtrlEx(0));
    control->SetMode(1);
    control->SetObject(text, -1);
    const int32_t before = data->GetObjectCount(eActiveTexts);
    control->StartPreview();
    control->Draw();
    EXPECT_EQ(control->PreviewText(), "What a lovely day.");
    EXPECT_EQ(control->GetPreviewBox()->GetText(), "What a lovely day.");
    EXPECT_FALSE(control->GetPlayButton()->IsEnabled());
    EXPECT_TRUE(control->GetStopButton()->IsEnabled());
    // Started again without a stop in between: the old active text must be replaced or used again,
    // so the count stays one above `before`.
    control->StartPreview();
    EXPECT_EQ(data->GetObjectCount(eActiveTexts), before + 1) << "one preview, one active text";
    control->StopPreview();
    control->Draw();
    EXPECT_EQ(control->PreviewText(), "");
    EXPECT_TRUE(control->GetPlayButton()->IsEnabled());
    EXPECT_FALSE(control->GetSkipButton()->IsEnabled());
    // Deleted inside the test, because the last check counts the active texts after the control's
    // end.
    root->RemoveChild(control);
    delete control;
    EXPECT_EQ(data->GetObjectCount(eActiveTexts), before) << "the control takes its active text with it";
}

// The dialog button opens the registered preview dialog over the root: its
// own field on the same object and field, in the current language with the
// inline preview shown and playing. Without a dialog nothing opens.
TEST_F(LangTextFieldsTest, TheDialogButtonPreviewsTheSameTextInADialog) {
    // Holds a second speech field, which the control under test fills through GetTextCtrl. Its
    // `text` member is that field and hides the fixture's `text` object inside this struct only.
    struct PreviewDialog : TextPreviewDialog {
        TesLangTextCtrlEx* text = new TesLangTextCtrlEx(0);
        PreviewDialog() : TextPreviewDialog("preview") { AddChild(text); }
        TesLangTextCtrlEx* GetTextCtrl() override { return text; }
    };
    auto* control = Placed(new TesLangTextCtrlEx(1));
    // A translation mode, chosen on purpose: the dialog must not take it over but show the current
    // language.
    control->SetMode(2);
    control->SetObject(button, xn::ButtonName);
    const size_t overlays = root->GetOverlays().size();
    // Runs the button's handler directly, without a mouse event. With no factory set this has to
    // do nothing.
    control->GetDialogButton()->clickHandlers.front()();
    EXPECT_EQ(root->GetOverlays().size(), overlays) << "no dialog registered";

    SetTextPreviewFactory([] { return new PreviewDialog; });
    control->GetDialogButton()->clickHandlers.front()();
    // The factory holds for the whole program, so it is taken out as soon as the one click that
    // needs it is done; the dialog already open is not affected.
    SetTextPreviewFactory(nullptr);
    ASSERT_EQ(root->GetOverlays().size(), overlays + 1);
    // The newest overlay is the last in the list.
    auto* dialog = dynamic_cast<PreviewDialog*>(root->GetOverlays().back());
    ASSERT_NE(dialog, nullptr);
    TesLangTextCtrlEx* shown = dialog->text;
    // The dialog's field gets the button and its name field, as the opener had them, and has to
    // find the same text object by itself.
    EXPECT_EQ(shown->GetObject(), button);
    EXPECT_EQ(shown->TextObject(), text);
    EXPECT_FALSE(shown->IsTranslationMode()) << "the dialog edits the current language";
    EXPECT_FALSE(shown->GetDialogButton()->IsVisible());
    EXPECT_TRUE(shown->GetPlayButton()->IsVisible());
    EXPECT_TRUE(shown->GetPreviewBox()->IsVisible());
    ASSERT_NE(shown->GetPreview(), nullptr);
    EXPECT_EQ(shown->PreviewText(), "What a lovely day.");
    dialog->Close(0);
}

// The flag's menu lists the game's languages in table order; choosing the
// entry of one makes it the language every text field edits.
TEST_F(LangTextFieldsTest, TheLanguageMenuListsTheLanguagesAndChoosesOne) {
    // The menu's entries and GameLanguages have the same order, so one index serves for both. The
    // test relies on this to find the German entry.
    auto* control = Placed(new TesLangTextCtrl(false));
    control->SetObject(button, xn::ButtonName);
    control->OnTextctrlLanguageClick();
    Menu* menu = control->GetLanguageMenu();
    ASSERT_NE(menu, nullptr);
    const TObjectVector languages = GameLanguages();
    ASSERT_EQ(menu->GetEntries().size(), languages.size());
    const size_t at = size_t(std::find(languages.begin(), languages.end(), german) - languages.begin());
    ASSERT_LT(at, languages.size());
    EXPECT_EQ(menu->GetEntries()[at].item->GetTitle(), "Deutsch");
    // Runs the entry's handlers as a click would. The control then has to show the German record
    // without being given its object again.
    for (const auto& handler : menu->GetEntries()[at].handlers) handler();
    EXPECT_TRUE(CurrentTextLanguage() == german);
    EXPECT_EQ(control->GetTextBox()->GetText(), "Schoen.");
    control->OnTextctrlLanguageClick();
    // Had the second click added to the first menu, there would be twice as many entries.
    EXPECT_EQ(control->GetLanguageMenu()->GetEntries().size(), languages.size()) << "a new menu replaces the old";
}

} // namespace
