// Folder rows that hide the rows below them, shared through the fold
// registry, and the search: matches found with case ignored, every
// occurrence highlighted, texts found by id and by either language.

#include "ObjectListFixture.h"

#include "data/schema/GameXmlIds.h"
#include "lua/ObjectReferences.h"
#include "objectlists/FoldRegistry.h"
#include "objectlists/TesObjListCtrl.h"
#include "text/TextLanguages.h"

namespace {

// Tests which rows a list shows, as the combined result of folder rows, the shared fold registry
// and the search. Names are set through commands and texts directly; the list is then given its
// source, and Shown or IsItemVisible reads the outcome row by row. Folds are kept per table
// outside the lists, so one list's change reaches another when that one refreshes. The text tests
// also depend on the current language, a global that they set and clear.
class ObjectListRowsTest : public ObjectListTest {
protected:
    TesObjListCtrl* list = nullptr;

    void SetUp() override {
        ObjectListTest::SetUp();
        list = MakeList();
    }
    void TearDown() override {
        // The language references are let go while the project is still in place, since the base
        // class takes it down.
        english.Reset();
        german.Reset();
        ObjectListTest::TearDown();
    }

    TesObjListCtrl* MakeList() {
        auto* made = new TesObjListCtrl;
        made->SetRect({0, 0, 300, 400});
        root->AddChild(made);
        return made;
    }

    void Name(int32_t id, const wchar_t* name) {
        // The first number is the table and the second the object: Name(1, L"one") sends
        // setName('(6,1)','one'). The name stands between single quotes, so it must not contain
        // one.
        ASSERT_TRUE(ExecuteCommandString(wxString::Format(L"setName('(6,%d)','%s')", id, name), nullptr, 0, L""));
    }

    void ShowGarden(TesObjListCtrl& target) {
        // Renames sent just before must be delivered first, so that the list is built from the new
        // names.
        DispatchLinkEvents();
        const auto filter = Filter("\\eScenes\\VSceneObjects\\eObjects");
        ASSERT_TRUE(target.SetSource(filter.get(), 1, Object(eScenes, 0)));
    }

    static std::vector<bool> Shown(TesObjListCtrl& target) {
        std::vector<bool> shown;
        for (int64_t row = 0; row < target.RowCount(); ++row) {
            // Each row is prepared before it is asked for its visibility.
            target.PrepareItem(row);
            shown.push_back(target.IsItemVisible(row));
        }
        return shown;
    }

    // The game's texts in a list, in English with a German beside it.
    void ListTexts() {
        english = Object(eLanguages, 0);
        // The second language is created directly, not by a command, so it adds no undo step.
        german = game->CreateObject(eLanguages, game->GetGameObject(), xn::GameLanguages, true);
        SetCurrentLanguage(english);
        const auto texts = Filter("\\eTexts");
        ASSERT_TRUE(list->SetTableSource(texts.get(), 1));
    }
    void Words(int64_t row, const char* en, const char* de) {
        TTesObjRef text = list->GetObjectAt(row);
        // Writes both languages at once, replacing the text's record list. An empty German string
        // makes the text count as untranslated.
        TRecordList records{{TUtf8String::FromCStr(en), {}, english.GetRef().objectId},
                            {TUtf8String::FromCStr(de), {}, german.GetRef().objectId}};
        text.SetRecordList(xn::TextTextLanguages, records, kSetAlways);
    }
    TTesObjRef english;
    TTesObjRef german;

    static void PressFolder(TesObjListCtrl& target, int64_t row) {
        Event press(kEventLeftDown, nullptr);
        // The event carries the row in amount. The x of 5 lies where a folder row takes the press
        // itself, which the true result confirms.
        press.amount = int32_t(row);
        press.x = 5;
        EXPECT_TRUE(target.OnItemEvent(&press));
    }
};

TEST_F(ObjectListRowsTest, CollapsedFoldersHideTheirRowsInEveryListOfTheTable) {
    Name(0, L"-A");
    Name(1, L"one");
    Name(2, L"-B");
    Name(3, L"two");
    DispatchLinkEvents();
    // Folds object 2 before the list has a source, so the list has to look in the registry when it
    // is built.
    FoldRegistry::Insert(eObjects, 2);
    ShowGarden(*list);
    // A leading dash makes a row a folder, here rows 0 and 2. Folder 2 is folded and hides rows 3
    // to 5, everything below it; folder 0 is open, so row 1 shows.
    EXPECT_EQ(Shown(*list), (std::vector<bool>{true, true, true, false, false, false}));
    PressFolder(*list, 0);
    // Folding row 0 hides only row 1, because the next folder ends its range.
    EXPECT_EQ(Shown(*list), (std::vector<bool>{true, false, true, false, false, false}));
    // Another list of the table, and a rebuild, keep the folds.
    TesObjListCtrl* other = MakeList();
    ShowGarden(*other);
    EXPECT_EQ(Shown(*other), (std::vector<bool>{true, false, true, false, false, false}));
    PressFolder(*other, 0);
    PressFolder(*other, 2);
    // Both folders were opened in the other list; this one learns of it from the registry when it
    // refreshes.
    list->Refresh(false, 0);
    EXPECT_EQ(Shown(*list), (std::vector<bool>{true, true, true, true, true, true}));
    // A press on a row that is no folder is the list's own.
    Event press(kEventLeftDown, nullptr);
    press.amount = 1;
    press.x = 5;
    EXPECT_FALSE(list->OnItemEvent(&press));
}

TEST_F(ObjectListRowsTest, TheGameActionsListHasNoFolders) {
    const auto actions = Filter("\\eGame\\VGameActions\\eActions");
    ASSERT_TRUE(list->SetSource(actions.get(), 1, game->GetGameObject()));
    ASSERT_GE(list->RowCount(), 2);
    const TTesObjRef first = list->GetObjectAt(0);
    ASSERT_TRUE(ExecuteCommandString(L"setName('" + FormatIdPair(first.GetRef()) + L"','-Plain')", nullptr, 0, L""));
    DispatchLinkEvents();
    // The action gets both a folder's name and an entry in the registry, so neither alone nor
    // together may they make it a folder in this list.
    FoldRegistry::Insert(first.GetRef().tableIndex, first.GetRef().objectId);
    list->Refresh(false, 0);
    EXPECT_FALSE(list->IsFolderRow(0));
    EXPECT_EQ(Shown(*list), std::vector<bool>(size_t(list->RowCount()), true));
    Event press(kEventLeftDown, nullptr);
    press.amount = 0;
    press.x = 2;
    EXPECT_FALSE(list->OnItemEvent(&press));
}

TEST_F(ObjectListRowsTest, SearchHighlightsEveryMatchIgnoringCase) {
    Name(1, L"Robin and Rosa");
    ShowGarden(*list);
    list->SetSearchText("ro");
    // This counts rows, not occurrences: row 1 matches twice and counts once.
    EXPECT_EQ(list->GetMatchCount(), 1);
    EXPECT_EQ(list->GetCount(true), 1u);
    EXPECT_EQ(list->GetCount(false), 6u);
    const std::vector<ListHighlight>* ranges = list->RowHighlights(1);
    ASSERT_NE(ranges, nullptr);
    ASSERT_EQ(ranges->size(), 2u);
    // Ends are exclusive. In "Robin and Rosa" the two matches are characters 0 to 1 and 10 to 11,
    // giving 0-2 and 10-12.
    EXPECT_EQ((*ranges)[0].start, 0u);
    EXPECT_EQ((*ranges)[0].end, 2u);
    EXPECT_EQ((*ranges)[1].start, 10u);
    EXPECT_EQ((*ranges)[1].end, 12u);
    EXPECT_EQ(Shown(*list), (std::vector<bool>{false, true, false, false, false, false}));
    // A rebuild searches again; an empty search shows all.
    list->Refresh(false, 0);
    EXPECT_NE(list->RowHighlights(1), nullptr);
    list->SetSearchText("");
    EXPECT_EQ(list->RowHighlights(1), nullptr);
    EXPECT_EQ(Shown(*list), std::vector<bool>(6, true));
}

TEST_F(ObjectListRowsTest, TextsAreFoundByEitherLanguageOrByIdAndMayKeepOnlyMissingOnes) {
    ListTexts();
    ASSERT_GE(list->RowCount(), 3);
    Words(0, "Rose garden", "Rosengarten");
    Words(1, "Kite\nhigh in the sky", "");
    Words(2, "Net", "Netz");
    list->compareLanguage = german;
    list->textMode = true;
    // Only the English holds this word, as the German has "garten" with a t, so the row shows its
    // English text.
    list->SetSearchText("gARDEN");
    EXPECT_EQ(list->GetItemText(0), std::string("Rose garden"));
    // "Net" does not contain the search but "Netz" does, so the row switches to the language that
    // matched.
    list->SetSearchText("netz");
    ASSERT_TRUE(list->IsItemVisible(2));
    EXPECT_EQ(list->GetItemText(2), std::string("Netz"));
    list->SetSearchText("");
    EXPECT_EQ(list->GetItemText(1), std::string("Kite")) << "a row shows the text's first line";
    const int32_t id = list->GetObjectAt(1).GetRef().objectId;
    list->SetSearchText(std::to_string(id));
    EXPECT_TRUE(list->IsItemVisible(1));
    list->onlyMissing = true;
    // The letter occurs in all three English texts, so it is the missing German that keeps row 1
    // and drops rows 0 and 2. The flag is set before the search that applies it.
    list->SetSearchText("e");
    EXPECT_FALSE(list->IsItemVisible(0));
    EXPECT_TRUE(list->IsItemVisible(1));
    EXPECT_FALSE(list->IsItemVisible(2));
    // The current language is global and would otherwise still refer to an object of this test's
    // project.
    SetCurrentLanguage(TTesObjRef());
}

// The Texts page's filter reads "Only untranslated (lacking/found)": a
// search for one text among many counted every untranslated text of the
// list as lacking, not those it found.
TEST_F(ObjectListRowsTest, TheLackingCountTellsOfTheTextsFoundOnly) {
    ListTexts();
    ASSERT_GE(list->RowCount(), 4);
    // The rows past the fourth keep the demo's English only: untranslated.
    Words(0, "Quokka garden", "Quokkagarten");
    Words(1, "Quokka hedge", "");
    Words(2, "Kite", "");
    Words(3, "Net", "Netz");
    list->compareLanguage = german;
    list->textMode = true;
    // Starts at -2 because the loop also counts rows 0 and 3, which have a German text. With ten
    // texts that are not empty it would end at 8.
    int32_t untranslated = -2;
    for (int64_t row = 0; row < list->RowCount(); ++row)
        if (!std::string(list->GetItemText(row)).empty()) ++untranslated;
    // No search can report -1, so a callback that never ran is noticed.
    int32_t found = -1, lacking = -1;
    list->onSearchCounts = [&](int32_t matches, int32_t lack) {
        found = matches;
        lacking = lack;
    };
    const std::string kiteId = std::to_string(list->GetObjectAt(2).GetRef().objectId);
    const struct {
        std::string search;
        int32_t found, lacking;
    } cases[] = {
        {"quokka", 2, 1},
        {"netz", 1, 0},
        {kiteId, 1, 1},
        {"no such words", 0, 0},
    };
    for (const auto& c : cases) {
        list->SetSearchText(c.search);
        EXPECT_EQ(found, c.found) << c.search;
        EXPECT_EQ(lacking, c.lacking) << c.search;
    }
    // Without a search every text with a text of its own counts.
    list->SetSearchText("");
    EXPECT_EQ(lacking, untranslated);
    SetCurrentLanguage(TTesObjRef());
}

} // namespace
