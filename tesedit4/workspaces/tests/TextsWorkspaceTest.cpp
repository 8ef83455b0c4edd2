// The Texts page on the demo: its two windows and kept layout, the language
// selectors, the character filter, the count labels, a found text chosen,
// the translator panel of a chosen text with its two navigation buttons,
// and the translate buttons without a key.

#include "workspaces/TextsWorkspace.h"

#include "DemoProjectTest.h"
#include "TestActionDialog.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorLanguages.h"
#include "datalayer/EditorTranslation.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "panels/EditorTranslator.h"
#include "platform/TConfigFile.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "window/DockManager.h"
#include "window/ObjectComboItems.h"
#include "window/TesObjComboBox.h"
#include "workspaces/TranslateOptionsDialog.h"
#include "workspaces/TranslationBatch.h"

#include <unistd.h>

namespace {

// Opens a Texts page over the demo project, works its controls, calling button and box handlers
// directly, and reads the list, labels, translator panel and overlays back. SetUp installs a
// settings file of its own before a page is built; Show creates and sizes the page and dispatches
// the queued link events, after which Listed returns the rows in list order. The two chosen
// languages, the dialog factories and the editor settings are state outside the page, so TearDown
// resets them: the first three while the project is still open, the settings after it is torn down
// and before their object is freed.
class TextsWorkspaceTest : public DemoProjectTest {
protected:
    void SetUp() override {
        DemoProjectTest::SetUp();
        settingsPath =
            std::filesystem::temp_directory_path() / ("tes-texts-page-" + std::to_string(::getpid()));
        settings = std::make_unique<TConfigFile>(wxString::FromStdString(settingsPath.string()), true);
        SetEditorSettings(settings.get());
    }
    void TearDown() override {
        SetFieldDialogFactories({});
        SetCurrentTextLanguage(TTesObjRef());
        SetEditorTranslationLanguage(TTesObjRef());
        DemoProjectTest::TearDown();
        SetEditorSettings(nullptr);
        settings.reset();
        std::filesystem::remove(settingsPath);
    }
    DockManager* Show() {
        DockManager* page = CreateTextsWorkspace(search, &parts);
        root->AddChild(page);
        page->SetRect({0, 0, 1600, 900});
        page->UpdateSize();
        DispatchLinkEvents();
        return page;
    }
    TTesObjRef AddLanguage(const char* name) {
        TTesObjRef language = data->CreateObject(eLanguages, TTesObjRef(), -1, false);
        language.SetName(TUtf8String::FromCStr(name));
        return language;
    }
    // Runs the handlers without an event, so the button's visibility, focus and enabled state play
    // no part.
    static void Click(Button* button) {
        for (auto& handler : button->clickHandlers)
            handler();
    }
    // Returns the first overlay of the wanted type, or null, which tests use to show that nothing
    // opened.
    template <class T> T* Overlay() const {
        for (Component* overlay : root->GetOverlays())
            if (auto* found = dynamic_cast<T*>(overlay)) return found;
        return nullptr;
    }
    TObjectVector Listed() const {
        TObjectVector rows;
        TesObjListCtrl* list = parts.texts->GetListCtrl();
        for (int64_t row = 0; row < list->RowCount(); ++row)
            rows.push_back(list->GetObjectAt(row));
        return rows;
    }

    TextsPageParts parts;
    std::filesystem::path settingsPath;
    std::unique_ptr<TConfigFile> settings;
};

TEST_F(TextsWorkspaceTest, ThePageKeepsItsLayoutUnderItsWorkspace) {
    DockManager* page = Show();
    EXPECT_NE(page->GetRegisteredWindow("texts"), nullptr);
    EXPECT_NE(page->GetRegisteredWindow("translations"), nullptr);
    // Building the page stores nothing; the layout is written when the change handlers run.
    EXPECT_EQ(WorkspaceLayouts().Find(kTextsWorkspace), nullptr);
    for (auto& changed : page->onLayoutChanged)
        changed();
    ASSERT_NE(WorkspaceLayouts().Find(kTextsWorkspace), nullptr);
    const std::string stored = *WorkspaceLayouts().Find(kTextsWorkspace);
    EXPECT_EQ(stored, page->SaveLayout());
    TextsPageParts second;
    ShowObjectsFunction secondSearch;
    DockManager* again = CreateTextsWorkspace(secondSearch, &second);
    root->AddChild(again);
    // The second page is not sized and no events are dispatched for it, so the layout must have
    // been taken over while it was created.
    EXPECT_EQ(again->SaveLayout(), stored);
}

TEST_F(TextsWorkspaceTest, OneLanguageSetsBothSelectorsOnItAndASecondBecomesTheTranslation) {
    TObjectVector languages;
    data->GetObjects(eLanguages, languages, false);
    ASSERT_EQ(languages.size(), 1u) << "the demo speaks one language";
    Show();
    EXPECT_EQ(parts.currentLanguage->GetSelection(), 0);
    EXPECT_EQ(parts.translationLanguage->GetSelection(), 0);
    EXPECT_EQ(CurrentTextLanguage(), languages[0]);
    EXPECT_EQ(EditorTranslationLanguage(), languages[0]);

    // Added after the first page was built; the second page makes the choice anew and prefers a
    // language other than the current one for the translation.
    const TTesObjRef deutsch = AddLanguage("Deutsch");
    TextsPageParts second;
    root->AddChild(CreateTextsWorkspace(search, &second));
    EXPECT_EQ(second.translationLanguage->GetSelection(), 1);
    EXPECT_EQ(EditorTranslationLanguage(), deutsch);
    EXPECT_EQ(second.texts->GetListCtrl()->compareLanguage, deutsch);
    EXPECT_EQ(CurrentTextLanguage(), languages[0]);
}

TEST_F(TextsWorkspaceTest, ACharacterAloneListsTheTextsItSpeaks) {
    TObjectVector characters, actions;
    data->GetObjects(eCharacters, characters, false);
    data->GetObjects(eActions, actions, false);
    ASSERT_FALSE(characters.empty());
    ASSERT_FALSE(actions.empty());
    const TTesObjRef character = characters.front();
    // Builds the chain the filter follows: the text belongs to an action part, and that part links
    // to the character. It is made before the page opens, so the unfiltered count includes it.
    TTesObjRef part = data->CreateObject(eActionParts, actions.front(), xn::ActionActionParts, false);
    part.SetInt(xn::ActionPartCommand, 23, kSetAlways);
    part.SetLink(xn::ActionPartAltLink, character, false);
    const TTesObjRef said = data->CreateObject(eTexts, part, xn::ActionPartLink, true);
    Show();
    const size_t all = Listed().size();
    const int32_t index = FindObjectItem(*parts.characters, character);
    // Item 0 is the empty entry that lifts the filter, so a character found in the box has an
    // index of at least 1.
    ASSERT_GT(index, 0) << "after the empty entry";
    parts.characters->Select(index);
    DispatchLinkEvents();
    EXPECT_EQ(Listed(), TObjectVector{said});
    parts.characters->Select(0);
    EXPECT_EQ(Listed().size(), all);
}

TEST_F(TextsWorkspaceTest, TheLabelsCountTheFoundAndTheUntranslatedTexts) {
    Show();
    // The counts are reported by hand, found first and untranslated second. The check box puts
    // them as 5/17; the count label shows 17 while the box is off and 5 once it is on.
    parts.texts->GetListCtrl()->onSearchCounts(17, 5);
    EXPECT_EQ(parts.untranslated->GetLabel(), tr("#OnlyUntranslated") + " (5/17)");
    EXPECT_EQ(parts.count->GetText(), "17 " + tr("#Texts"));
    parts.untranslated->checked = true;
    for (auto& handler : parts.untranslated->changeHandlers)
        handler(true);
    EXPECT_TRUE(parts.texts->GetListCtrl()->onlyMissing);
    parts.texts->GetListCtrl()->onSearchCounts(17, 5);
    EXPECT_EQ(parts.count->GetText(), "5 " + tr("#Texts"));
}

TEST_F(TextsWorkspaceTest, AFoundTextIsChosenAndShownInTheTranslatorPanel) {
    Show();
    EXPECT_EQ(parts.translator->GetIdLabel()->GetText(), "") << "no text chosen, no id";
    const TObjectVector rows = Listed();
    ASSERT_GE(rows.size(), 2u);
    // The second row, so that a page which simply chose the first would fail.
    const TTesObjRef text = rows[1];
    search({text, text.GetParent()}, nullptr, "");
    DispatchLinkEvents();
    TTesObjRef chosen;
    ASSERT_TRUE(parts.texts->GetListCtrl()->GetSelectedObject(chosen));
    EXPECT_EQ(chosen, text);
    EXPECT_EQ(parts.translator->GetObject(), text);
    EXPECT_EQ(parts.translator->GetCurrentText()->TextObject(), text);
    EXPECT_EQ(parts.translator->GetTranslation()->TextObject(), text);
    EXPECT_EQ(parts.translator->GetIdLabel()->GetText(), "ID " + std::to_string(text.GetRef().objectId));
    EXPECT_EQ(parts.translator->GetNameLabel()->GetText(), std::string(text.GetName().c_str()));
    search({text.GetParent()}, nullptr, "");
    ASSERT_TRUE(parts.texts->GetListCtrl()->GetSelectedObject(chosen));
    EXPECT_EQ(chosen, text) << "an object that is no text changes nothing";
}

TEST_F(TextsWorkspaceTest, ShowActionOpensTheSpeakingActionWithItsPartSelected) {
    FieldDialogFactories factories;
    // The panel gets its dialog from this factory, so the test can recognise it by type among the
    // overlays. TearDown puts empty factories back.
    factories.editAction = [] { return new TestActionDialog; };
    SetFieldDialogFactories(factories);
    Show();
    TTesObjRef spoken, unspoken;
    for (const TTesObjRef& text : Listed()) {
        // A text spoken by an action has the action part as parent and the action as grandparent,
        // so the table is checked two levels up.
        const bool byAction = text.GetParent().GetParent().GetRef().tableIndex == eActions;
        if (byAction && spoken.IsEmpty()) spoken = text;
        if (!byAction && unspoken.IsEmpty()) unspoken = text;
    }
    ASSERT_FALSE(spoken.IsEmpty());
    ASSERT_FALSE(unspoken.IsEmpty());
    parts.translator->SetObject(unspoken);
    // ShowAction opens nothing for a text with no action behind it.
    parts.translator->ShowAction();
    EXPECT_EQ(Overlay<TestActionDialog>(), nullptr);

    parts.translator->SetObject(spoken);
    parts.translator->ShowAction();
    auto* opened = Overlay<TestActionDialog>();
    ASSERT_NE(opened, nullptr);
    EXPECT_FLOAT_EQ(opened->width, root->width * 0.9f);
    EXPECT_FLOAT_EQ(opened->height, root->height * 0.9f);
    // The static cast holds because Overlay has matched TestActionDialog, whose editor is created
    // as this very type.
    auto* editor = static_cast<EditorActionProperties*>(opened->GetEditor());
    EXPECT_EQ(editor->GetObject(), spoken.GetParent().GetParent());
    TTesObjRef selected;
    ASSERT_TRUE(editor->GetProvider()->GetSelectionContext().GetCurrent(selected));
    EXPECT_EQ(selected, spoken.GetParent());
}

TEST_F(TextsWorkspaceTest, WithoutAKeyTheTranslateButtonsOpenTheOptions) {
    Show();
    for (Button* button : {parts.translateButton, parts.batchButton}) {
        Click(button);
        auto* options = Overlay<TranslateOptionsDialog>();
        ASSERT_NE(options, nullptr);
        // Closed before the next round, so the second button is judged by a dialog of its own.
        options->Close(1);
        EXPECT_EQ(Overlay<TranslateOptionsDialog>(), nullptr);
    }
}

TEST_F(TextsWorkspaceTest, TheBatchTakesTheListedTextsWithoutATranslation) {
    const TTesObjRef deutsch = AddLanguage("Deutsch");
    Show();
    const TObjectVector rows = Listed();
    ASSERT_GE(rows.size(), 2u);
    const int32_t english = CurrentTextLanguage().GetRef().objectId;
    // Texts without wording in the current language have nothing to translate and stay out of the
    // batch. With 10 rows, 8 of them worded, and one of those given a translation, the batch holds
    // 7.
    size_t withWording = 0;
    for (const TTesObjRef& text : rows)
        withWording += TextWording(text, english).empty() ? 0 : 1;
    const auto worded = std::find_if(rows.begin(), rows.end(), [&](const TTesObjRef& text) {
        return !TextWording(text, english).empty();
    });
    ASSERT_NE(worded, rows.end());
    // Chosen among the worded texts, since translating one without wording would not shorten the
    // batch.
    TTesObjRef translated = *worded;
    TRecordList records;
    // The whole record list is read, extended and written back, so the wording in the other
    // language stays.
    translated.GetRecordList(xn::TextTextLanguages, records);
    records.push_back(TTextRecord{TUtf8String::FromCStr("Hallo"), TUtf8String(), deutsch.GetRef().objectId});
    translated.SetRecordList(xn::TextTextLanguages, records, kSetAlways);
    const std::vector<TTesObjRef> batch =
        UntranslatedListedTexts(*parts.texts, english, deutsch.GetRef().objectId);
    EXPECT_EQ(batch.size(), withWording - 1);
    EXPECT_EQ(std::find(batch.begin(), batch.end(), translated), batch.end());
    ASSERT_FALSE(batch.empty());
    TRecordList after;
    // The lookup of a missing translation must not leave an empty German record behind in the
    // text.
    batch.front().GetRecordList(xn::TextTextLanguages, after);
    EXPECT_EQ(std::count_if(after.begin(), after.end(),
                            [&](const TTextRecord& r) { return r.language == deutsch.GetRef().objectId; }),
              0)
        << "reading adds no entry";
}

} // namespace
