// The list-of-links field: the condition list's three lists and their
// commands, undo and redo of one edit, the row texts, deleting, copying and
// pasting, and the add chooser.

#include "FakeChoosers.h"
#include "FieldsFixture.h"

#include "application/FindObjectAtPoint.h"
#include "commands/CopyPasteCommands.h"
#include "window/ObjectAtPoint.h"
#include "fieldcontrols/TesObjLinksCtrl.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScriptEditor.h"
#include "window/ComboBox.h"

namespace {

// Binds a TesObjLinksCtrl mostly to the conditions of Condition(5), whose entries are spread over
// three parallel lists: links, negate flags and settings. Row i is entry i of each list, and a Lua
// entry is an empty link (-1,-1) whose source sits in the settings. An edit goes from the field to
// the command queue, and DispatchLinkEvents then brings the result back into the rows, so it runs
// before the texts or the selection are checked. Set() writes through the queue without the field,
// while an unbound field keeps its entries and calls applyListeners.
class ObjectLinksTest : public FieldsTest {
protected:
    ChooserScript script;
    TesObjLinksCtrl* field = nullptr;

    void SetUp() override {
        FieldsTest::SetUp();
        UseFakeChooser(script);
        // Creates C0 to C5, which the commands below address as (10,0) to (10,5). C5 owns the list
        // under test and the others serve as entries. The check after the loop stops the test
        // early if the ids came out differently.
        for (int i = 0; i < 6; ++i) {
            TTesObjRef made = game->CreateObject(eConditions, TTesObjRef(), -1, true);
            made.SetName(TUtf8String::FromCStr(("C" + std::to_string(i)).c_str()));
        }
        ASSERT_FALSE(Condition(5).IsEmpty());
        field = new TesObjLinksCtrl;
        field->SetRect({0, 0, 300, 300});
        root->AddChild(field);
    }
    // The installed factories answer from this fixture's script, so they are removed before the
    // fixture goes.
    void TearDown() override {
        SetFieldDialogFactories({});
        FieldsTest::TearDown();
    }

    TTesObjRef Condition(int32_t id) const { return Object(eConditions, id); }

    // The filter and the negate field are set before SetObject, so the field knows both when it
    // first reads the entries. An ASSERT that fails in here leaves only this helper; the calling
    // test goes on.
    void BindConditionList() {
        ASSERT_TRUE(field->SetObjFilter(Filter("\\eConditions").get(), TTesObjRef()));
        field->SetNegateField(xn::ConditionConditionsNegate);
        field->SetObject(Condition(5), xn::ConditionConditions);
    }

    // Runs the command text as it stands and then dispatches, so the field's rows have caught up
    // when it returns.
    void Set(const std::string& command) {
        ASSERT_TRUE(ExecuteCommandString(wxString::FromStdString(command), nullptr, 0, L""));
        DispatchLinkEvents();
    }

    // Plays a whole add: script the answer, open the chooser, press OK, let the field refresh. An
    // empty reference plays OK without a choice.
    void AddChosen(const TTesObjRef& chosen) {
        script.chosen = chosen;
        field->AddCondition();
        Shown<FakeChooserAdv>()->Close(1);
        DispatchLinkEvents();
    }

    // Reads the settings from the condition itself, so a test sees the stored source and not the
    // shortened row text.
    std::vector<std::string> StoredSettings() const {
        TStringList list;
        Condition(5).GetStrings(xn::ConditionSettings, list);
        std::vector<std::string> out;
        for (const TUtf8String& text : list) out.emplace_back(text.c_str());
        return out;
    }
};

TEST_F(ObjectLinksTest, AConditionListWritesLinksFlagsAndSettingsAsOneStep) {
    BindConditionList();
    AddChosen(Condition(3));
    field->GetList()->SetSelection(0);
    // The first entry's flag is set beforehand so that the add below must carry it along: the
    // flags become {true,false}, not two defaults.
    field->OnNegateToggled(true);
    DispatchLinkEvents();
    const size_t before = Queued();
    field->AddLua();
    DispatchLinkEvents();
    // Adding a row rewrites all three lists, which keeps them equally long. The Lua entry
    // contributes an empty link, a false flag and an empty setting.
    EXPECT_EQ(CommandsFrom(before), (std::vector<std::string>{
                                        "setValue(VConditionConditions,{'(10,3)','(-1,-1)'},'(10,5)')",
                                        "setValue(VConditionConditionsNegate,{true,false},'(10,5)')",
                                        "setValue(VConditionSettings,{\"\",\"\"},'(10,5)')",
                                    }));
    std::vector<int32_t> marks;
    for (size_t at = before; at < Queued(); ++at) marks.push_back(CommandQueue()->CommandAt(at)->Mark());
    // The marks bracket the group: 1 on its first command, 0 in between, 2 on its last. That makes
    // the three commands a single undo step.
    EXPECT_EQ(marks, (std::vector<int32_t>{1, 0, 2}));
    EXPECT_EQ(field->GetTexts(), (std::vector<std::string>{"C3", "Lua: "}));
}

TEST_F(ObjectLinksTest, UndoThenOneRedoRestoresTheWholeEdit) {
    BindConditionList();
    AddChosen(Condition(3));
    field->AddLua();
    DispatchLinkEvents();
    field->GetList()->SetSelection(1);
    // Holds what a command text has to escape: quotes, two backslashes, a lone line feed, a
    // carriage return with line feed, a tab and a control character. If one were lost, the
    // comparison with the stored source would fail.
    const std::string source = "print(\"a \\\\ b\")\nlocal s = 'x'\r\n\tend\x01";
    field->GetScriptEditor()->ResetText(source);
    field->OnLuaChanged();
    DispatchLinkEvents();
    EXPECT_EQ(StoredSettings(), (std::vector<std::string>{"", source})) << "the source reads back unchanged";
    const std::string edited = Saved("edited.ked");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(StoredSettings(), (std::vector<std::string>{"", ""}));
    ASSERT_TRUE(Redo());
    EXPECT_EQ(StoredSettings(), (std::vector<std::string>{"", source}));
    // Comparing the saved projects also catches a list that redo left out, which the settings
    // alone would not show.
    EXPECT_EQ(Saved("redone.ked"), edited);
}

TEST_F(ObjectLinksTest, RowTextsOfValuesAndLuaEntries) {
    BindConditionList();
    const std::string thirty(30, 'x');
    // the settings first: the list refreshes on a change of its own field
    Set("setValue(VConditionSettings,{\"\",\"4,-1234567890\",\"" + thirty + "y\",\"" + thirty + "\",\"ab\\ncd\"},'(10,5)')");
    Set("setValue(VConditionConditions,{'(20,0)','(20,1)','(-1,-1)','(-1,-1)','(-1,-1)'},'(10,5)')");
    // An empty setting reads as "= 0", and operator 4 shows as ">=". The number is cut to nine
    // characters, so -1234567890 becomes -12345678. Lua text is cut after 30 characters: 31 get
    // the dots, exactly 30 do not, and a line break is dropped.
    EXPECT_EQ(field->GetTexts(), (std::vector<std::string>{"ButterflyMet = 0", "NetTaken >= -12345678", "Lua: " + thirty + "...",
                                                           "Lua: " + thirty, "Lua: abcd"}));
    field->GetList()->SetSelection(0);
    // Called by hand after SetSelection so that the boxes follow the row. A value row offers an
    // operator where a condition row offers the negate box.
    field->OnSelectionChanged({0});
    EXPECT_TRUE(field->GetOperatorBox()->IsVisible());
    EXPECT_FALSE(field->GetNegateBox()->IsVisible());
}

TEST_F(ObjectLinksTest, ItsRowsNameTheirObjectsForADrag) {
    BindConditionList();
    Set("setValue(VConditionConditions,{'(10,0)','(-1,-1)','(10,2)'},'(10,5)')");
    ListBox* list = field->GetList();
    // Placed by hand: the test's root lays nothing out.
    list->GetParent()->SetRect({0, 30, 300, 200});
    list->SetRect({0, 0, 300, 200});
    float rect[4];
    // Rows 0 and 2 hold conditions 0 and 2, so the row number doubles as the expected id. Row 1 is
    // the Lua entry, checked separately below.
    for (int64_t row : {0, 2}) {
        const UiRect local = list->ItemRect(row);
        const UiRect own = RootRectOf(*list);
        EXPECT_TRUE(FindObjectAtPoint(root.get(), own.x + 5, own.y + local.y + local.height / 2, rect) ==
                    Condition(int32_t(row)));
        // The lookup also returns the row's rectangle in root coordinates; its second value is the
        // top edge.
        EXPECT_FLOAT_EQ(rect[1], own.y + local.y);
    }
    const UiRect lua = list->ItemRect(1);
    EXPECT_TRUE(FindObjectAtPoint(root.get(), RootRectOf(*list).x + 5, RootRectOf(*list).y + lua.y + 2, rect).IsEmpty())
        << "a Lua entry shows no object";
}

TEST_F(ObjectLinksTest, DeletingMovesTheSelectionToTheNewLastRow) {
    BindConditionList();
    Set("setValue(VConditionConditions,{'(10,0)','(10,1)','(10,2)'},'(10,5)')");
    field->GetList()->SetSelection(1);
    field->DeleteSelected();
    DispatchLinkEvents();
    EXPECT_EQ(field->GetTexts(), (std::vector<std::string>{"C0", "C2"}));
    // The selection keeps its index until that passes the end: 1 stays 1 with two rows left,
    // becomes 0 with one row, and -1 once the list is empty.
    EXPECT_EQ(field->GetList()->GetSelection(), 1) << "the middle row now holds the former third";
    field->DeleteSelected();
    DispatchLinkEvents();
    EXPECT_EQ(field->GetList()->GetSelection(), 0);
    field->DeleteSelected();
    DispatchLinkEvents();
    EXPECT_EQ(field->GetList()->GetSelection(), -1);
    // Emptying the list still writes the settings, last of the three, so no stale setting stays
    // behind without a link.
    EXPECT_EQ(NewestCommand(), "setValue(VConditionSettings,{},'(10,5)')");
    const size_t before = Queued();
    field->DeleteSelected();
    EXPECT_EQ(Queued(), before);
}

TEST_F(ObjectLinksTest, CopyAndPasteByIdText) {
    BindConditionList();
    Set("setValue(VConditionConditions,{'(10,3)','(-1,-1)'},'(10,5)')");
    // Nothing is selected yet, so a message appears instead of a copy. It is closed before the
    // copy that should succeed.
    field->CopyToClipboard();
    ASSERT_NE(ShownMessage(), nullptr) << "nothing selected";
    EXPECT_EQ(ShownMessage()->GetTitle(), tr(std::string("#TesListMsgTitle")));
    ShownMessage()->Close(0);
    field->GetList()->SetSelection(0);
    // The second argument keeps row 0 selected, so both rows go to the clipboard, in list order.
    field->GetList()->SelectItem(1, false);
    field->CopyToClipboard();
    EXPECT_EQ(clipboard.ToUtf8(), "{'(10,3)','(-1,-1)'}");
    field->PasteFromClipboard();
    // Pasting appends and accepts an entry the list already has: C3 appears twice. A Lua entry is
    // copied only as (-1,-1), which names no object to paste.
    EXPECT_EQ(field->GetTexts(), (std::vector<std::string>{"C3", "Lua: ", "C3"})) << "the Lua entry pastes nothing";
    EXPECT_EQ(field->GetList()->GetSelections(), (std::vector<int64_t>{0}));
}

TEST_F(ObjectLinksTest, APasteOfAnotherTablesObjectsWritesNothing) {
    ASSERT_TRUE(field->SetObjFilter(Filter("\\eValues").get(), TTesObjRef()));
    field->SetObject(game->GetGameObject(), xn::GameConfigValues);
    // In turn: an object of the wrong table, an id that gives the field nothing to add, plain
    // text, and text that begins like XML. The valid paste after the loop shows that the field
    // does accept values, so the refusals are not down to its setup.
    for (const char* text : {"{'(10,3)'}", "{'(99,1)'}", "garbage", "<?xml nonsense"}) {
        SCOPED_TRACE(text);
        clipboard = wxString::FromCStr(text);
        const size_t before = Queued();
        field->PasteFromClipboard();
        EXPECT_EQ(Queued(), before);
    }
    clipboard = L"{'(20,1)'}";
    field->PasteFromClipboard();
    DispatchLinkEvents();
    // Outside a condition list a value shows its bare name, with no operator and number behind it.
    EXPECT_EQ(field->GetTexts().back(), "NetTaken");
}

TEST_F(ObjectLinksTest, TheValueChooserOffersTheSixOwnerKinds) {
    BindConditionList();
    field->AddValue();
    ASSERT_TRUE(script.gotValidLinks);
    // An ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(script.validLinks.size(), 1u);
    const ValidLink& rule = script.validLinks.front();
    EXPECT_TRUE(rule.ownerFilter.Matches(Condition(5)));
    std::vector<std::string> targets;
    for (const TTesObjFilter& target : rule.targetFilters) targets.push_back(target.PathTextUtf8());
    EXPECT_EQ(targets.size(), 6u);
    for (const TTesObjFilter& target : rule.targetFilters) EXPECT_EQ(target.TargetTable(), eValues);
    // The order of the targets counts too, since the test looks for this one at index 3.
    EXPECT_NE(targets[3].find("ObjectIsItem"), std::string::npos) << targets[3];
    Shown<FakeChooserAdv>()->Close(0);
}

TEST_F(ObjectLinksTest, OkWithoutAChoiceAddsNothing) {
    ASSERT_TRUE(field->SetObjFilter(Filter("\\eValues").get(), TTesObjRef()));
    field->SetObject(game->GetGameObject(), xn::GameConfigValues);
    const size_t before = Queued();
    // In a condition list an empty link would read as a Lua entry, and here it would be a row
    // without an object, so OK without a choice must not reach the list at all.
    AddChosen(TTesObjRef());
    EXPECT_EQ(Queued(), before);
    EXPECT_TRUE(field->GetTexts().empty());
}

TEST_F(ObjectLinksTest, AChooserAnsweredAfterTheFieldWentWritesNothing) {
    BindConditionList();
    script.chosen = Condition(3);
    field->AddCondition();
    auto* chooser = Shown<FakeChooserAdv>();
    // The chooser outlives the field here. Its answer arrives after the delete and must neither
    // reach the freed field nor queue a command.
    root->RemoveChild(field);
    delete field;
    const size_t before = Queued();
    chooser->Close(1);
    EXPECT_EQ(Queued(), before);
}

TEST_F(ObjectLinksTest, AnUnboundListKeepsItsEntriesForItsOwner) {
    ASSERT_TRUE(field->SetObjFilter(Filter("\\eScenes").get(), TTesObjRef()));
    int applied = 0;
    field->applyListeners.push_back([&applied] { ++applied; });
    TObjectVector scenes;
    scenes.push_back(Object(eScenes, 1));
    // Handing the field its entries does not count as an edit, so the listener hears only the add
    // that follows.
    field->SetLinks(scenes);
    AddChosen(Object(eScenes, 0));
    EXPECT_TRUE(script.gotValidLinks) << "the chooser offers the control's own filter";
    // A new entry goes to the end, so Saves, set by the owner, stays ahead of Garden.
    EXPECT_EQ(field->GetTexts(), (std::vector<std::string>{"Saves", "Garden"}));
    EXPECT_EQ(applied, 1);
    TObjectVector out;
    field->GetLinks(out);
    EXPECT_EQ(out.size(), 2u);
}

} // namespace
