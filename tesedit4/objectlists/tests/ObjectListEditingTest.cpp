// The list's edits over the demo's garden: what each sends, that each user
// action is one undo step whose undo and redo save the same bytes, the
// keys, and the confirmations.

#include "ObjectListFixture.h"

#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorOptions.h"
#include "lua/LuaRunners.h"
#include "lua/LuaState.h"
#include "objectlists/TesObjListCtrl.h"
#include "platform/tests/LogCapture.h"
#include "ui/toolkit/TextBox.h"
#include "window/Menu.h"

#include <lua.hpp>

namespace {

// Binds a list to scene 0 before each test, so row n starts out as object n for n from 0 to 5. The
// tests act through the list or through command strings, let DispatchLinkEvents() deliver the
// change notices of those strings, then compare rows, queue counts and saved bytes. Row numbers
// and object ids part as soon as a row is deleted, moved or inserted.
class ObjectListEditingTest : public ObjectListTest {
protected:
    // Created in SetUp() and hung under root. A test that destroys it early has to detach it there
    // first and clear this pointer.
    TesObjListCtrl* list = nullptr;

    void SetUp() override {
        ObjectListTest::SetUp();
        // With the option off a single row is deleted without a question, while deleting three
        // rows still opens one.
        EditorSettings().AskDelete = false;
        list = new TesObjListCtrl;
        list->SetRect({0, 0, 300, 400});
        root->AddChild(list);
        const auto filter = Filter("\\eScenes\\VSceneObjects\\eObjects");
        ASSERT_TRUE(list->SetSource(filter.get(), 1, Object(eScenes, 0)));
    }

    void TearDown() override {
        // The setting lives outside the fixture and one test switches it on, so it is put back
        // here, which runs even after a failed ASSERT.
        EditorSettings().AskDelete = false;
        ObjectListTest::TearDown();
    }

    std::vector<int32_t> RowIds() const {
        std::vector<int32_t> ids;
        for (int64_t i = 0; i < list->RowCount(); ++i)
            ids.push_back(list->GetObjectAt(i).GetRef().objectId);
        return ids;
    }

    // Takes row numbers, not object ids. Passing true to SelectItem() adds to the selection, so
    // the old one has to be cleared first.
    void Select(std::initializer_list<int64_t> rows) {
        list->ClearSelection();
        for (int64_t row : rows)
            list->SelectItem(row, true);
    }

    // Sends the release alone, with no key press before it, because the list's shortcuts act on
    // release.
    void KeyUp(int32_t key, bool ctrl = false) {
        Event event(kEventKeyUp, nullptr);
        event.key = key;
        event.ctrl = ctrl;
        list->ProcessEvent(&event);
    }
};

TEST_F(ObjectListEditingTest, ACreatedObjectFollowsTheCurrentRowAndRedoPutsItThereAgain) {
    ASSERT_TRUE(ExecuteCommandString(L"deleteObject('(6,3)')", nullptr, 0, L""));
    ASSERT_TRUE(ExecuteCommandString(L"deleteObject('(6,4)')", nullptr, 0, L""));
    DispatchLinkEvents();
    ASSERT_EQ(RowIds(), (std::vector<int32_t>{0, 1, 2, 5}));
    list->SelectObject(Object(eObjects, 0));
    // Counted after the two deletions, so that CurrentIndex() must come back to this count minus
    // one: with 2 commands queued, to index 1. A create that took two undo steps would stop one
    // higher.
    const size_t history = Queued();
    const std::string before = Saved("before.ked");
    list->CreateObject(nullptr);
    ASSERT_EQ(list->RowCount(), 5);
    // The id is read from the row rather than assumed. The redo check below needs it, since redo
    // has to bring the object back under the same id, not just fill row 1.
    const int32_t created = list->GetObjectAt(1).GetRef().objectId;
    EXPECT_EQ(RowIds(), (std::vector<int32_t>{0, created, 1, 2, 5}));
    EXPECT_EQ(list->GetCurrentIndex(), 1);
    EXPECT_TRUE(list->IsEditing());
    // Creating leaves the new row's name open for editing. It is closed before the save, and
    // closing it unchanged may not add a step of its own, or the single Undo() below would not
    // reach the old state.
    list->StopEditing();
    const std::string after = Saved("after.ked");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(RowIds(), (std::vector<int32_t>{0, 1, 2, 5}));
    EXPECT_EQ(Saved("undone.ked"), before);
    EXPECT_EQ(CommandQueue()->CurrentIndex(), int32_t(history) - 1);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(list->IndexOfObjectId(created), 1);
    EXPECT_EQ(Saved("redone.ked"), after);
}

// The new row's name is still being edited when its creation is undone:
// the edit ends unwritten with the row, and leaving the list renames no
// other row.
TEST_F(ObjectListEditingTest, UndoingACreationEndsTheRenameOfItsRow) {
    const std::string before = Saved("before.ked");
    list->SelectObject(Object(eObjects, 0));
    list->CreateObject(nullptr);
    ASSERT_TRUE(list->IsEditing());
    // The typed text differs from every name in the demo's saved state, so a late write would show
    // in the byte comparison at the end.
    list->GetEditBox()->SetText("Renamed");
    ASSERT_TRUE(Undo());
    EXPECT_FALSE(list->IsEditing());
    EXPECT_FALSE(list->GetEditBox()->IsVisible());
    EXPECT_EQ(RowIds(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    // Losing the focus and pressing Enter are both tried after the undo. Row 1 held the created
    // object and now holds object 1, so an edit that remembered only its row would rename that
    // one.
    Event lost(kEventFocusLost, nullptr);
    list->ProcessEvent(&lost);
    Event enter(kEventKeyDown, nullptr);
    enter.key = kKeyEnter;
    list->ProcessEvent(&enter);
    DispatchLinkEvents();
    EXPECT_EQ(Saved("after.ked"), before);
}

TEST_F(ObjectListEditingTest, DeletingSeveralRowsIsOneCaptionedStep) {
    const std::string before = Saved("before.ked");
    Select({0, 2, 4});
    list->OnDelete();
    MessageDialog* question = ShownMessage();
    ASSERT_NE(question, nullptr);
    question->Close(1);
    EXPECT_EQ(RowIds(), (std::vector<int32_t>{1, 3, 5}));
    // Each of the three rows has its own queue entry, so Count() - 3 is the first of them, and the
    // caption with the number of objects is expected there.
    EXPECT_EQ(CommandQueue()->CommandAt(CommandQueue()->Count() - 3)->CallerCaption().ToUtf8(),
              "CmdDeleteObjects3Objects");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(RowIds(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Saved("after.ked"), before);
}

TEST_F(ObjectListEditingTest, AFailingDeleteOpensNoGroupThatReachesOlderHistory) {
    // A list of the whole table hears no removals: its rows may name
    // objects that are already gone.
    const auto table = Filter("\\eObjects");
    ASSERT_TRUE(list->SetTableSource(table.get(), 1));
    ASSERT_TRUE(ExecuteCommandString(L"setName('(6,1)','Older')", nullptr, 0, L""));
    ASSERT_TRUE(ExecuteCommandString(L"deleteObject('(6,0)')", nullptr, 0, L""));
    DispatchLinkEvents();
    // Makes sure the case is set up: row 0 is still listed but its object is gone, so its delete
    // fails while those of rows 2 and 3 succeed. The undo must then bring back objects 2 and 3 and
    // leave the earlier rename alone.
    ASSERT_TRUE(list->GetObjectAt(0).IsEmpty());
    Select({0, 2, 3});
    list->OnDelete();
    ASSERT_NE(ShownMessage(), nullptr);
    ShownMessage()->Close(1);
    EXPECT_TRUE(Object(eObjects, 2).IsEmpty());
    EXPECT_TRUE(Object(eObjects, 3).IsEmpty());
    ASSERT_TRUE(Undo());
    EXPECT_FALSE(Object(eObjects, 2).IsEmpty());
    EXPECT_FALSE(Object(eObjects, 3).IsEmpty());
    EXPECT_EQ(std::string(Object(eObjects, 1).GetName().c_str()), "Older");
}

TEST_F(ObjectListEditingTest, DeleteAsksAndAnswersSafely) {
    // No selection: a message, nothing deleted.
    list->OnDelete();
    ASSERT_NE(ShownMessage(), nullptr);
    ShownMessage()->Close(0);
    // A hook that answers no.
    int32_t asked = 0;
    // The hook gets the number of selected rows, the number of all rows and a function that takes
    // the answer. One selected row of six gives 1 * 10 + 6 = 16.
    list->SetDeleteHandler([&](int32_t selected, int32_t rows, std::function<void(bool)> next) {
        asked = selected * 10 + rows;
        next(false);
    });
    Select({1});
    const size_t history = Queued();
    list->OnDelete();
    EXPECT_EQ(asked, 16);
    EXPECT_EQ(Queued(), history);
    EXPECT_EQ(ShownMessage(), nullptr);
    list->SetDeleteHandler(nullptr);
    // The question answered after its list is gone does nothing.
    EditorSettings().AskDelete = true;
    list->OnDelete();
    MessageDialog* question = ShownMessage();
    ASSERT_NE(question, nullptr);
    // The dialog outlives the list here, so its answer arrives with no list to act on. Detaching
    // before the delete keeps root from holding a dead child.
    root->Detach(list);
    delete list;
    list = nullptr;
    question->Close(1);
    EXPECT_EQ(Queued(), history);
    EXPECT_FALSE(Object(eObjects, 1).IsEmpty());
}

TEST_F(ObjectListEditingTest, MovesSendTheirCommands) {
    struct Case {
        std::vector<int64_t> rows;
        bool up;
        const char* sent; // "" when nothing may be sent
    };
    // The cases run on one list and build on each other. Moving row 3 down puts object 4 in row 3,
    // which is why the third case ends with (6,4). Moving up sends the lower row last. If one
    // selected row is already at the edge, row 0 going up or row 5 going down, nothing is sent for
    // the others either.
    const Case cases[] = {
        {{0, 3}, true, ""},
        {{3}, false, "changeOrder('down','(6,3)')"},
        {{1, 3}, true, "changeOrder('up','(6,4)')"},
        {{1, 5}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        list->ClearSelection();
        for (int64_t row : c.rows)
            list->SelectItem(row, true);
        const size_t history = Queued();
        c.up ? list->MoveUp() : list->MoveDown();
        DispatchLinkEvents();
        if (*c.sent == 0)
            EXPECT_EQ(Queued(), history);
        else
            EXPECT_EQ(NewestCommand(), c.sent);
    }
}

TEST_F(ObjectListEditingTest, DraggedRowsMoveTheirOwnObjectsPlaces) {
    // Dropped directly below itself: down by nothing, which the command
    // itself refuses.
    LogCapture log;
    // The target is the gap before row 2, so the distance is 2 - 1 - 1 = 0. The command is
    // refused, so the text is looked for in the log and not in the queue.
    list->MoveItem(1, 2);
    EXPECT_NE(log.Text().find("changeOrder('down','(6,1)',{flags=1,amount=0})"), std::string::npos);
    // With rows hidden by a sub-filter, a row's place is its object's place.
    ASSERT_TRUE(ExecuteCommandString(L"setName('(6,2)','-Folder')", nullptr, 0, L""));
    for (int32_t id = 0; id < 5; ++id)
        ASSERT_TRUE(ExecuteCommandString(
            wxString::Format(L"setValue(VObjectIsItem,%s,'(6,%d)')", id == 4 ? L"true" : L"false", id), nullptr, 0,
            L""));
    DispatchLinkEvents();
    list->SetSubFilter(Filter("\\eObjects(VObjectIsItem=true)").get());
    list->Refresh(false, 0);
    ASSERT_EQ(RowIds(), (std::vector<int32_t>{2, 4}));
    // Object 4 moves one visible row up, but from place 4 to place 2 among all the scene's
    // objects, hence an amount of 2. Counting visible rows would leave it behind the hidden object
    // 3.
    list->MoveItem(1, 0);
    EXPECT_EQ(NewestCommand(), "changeOrder('up','(6,4)',{flags=1,amount=2})");
    DispatchLinkEvents();
    TObjectVector siblings;
    Object(eScenes, 0).GetLinkObjects(xn::SceneObjects, 1, siblings);
    EXPECT_EQ(siblings[2], Object(eObjects, 4));
}

TEST_F(ObjectListEditingTest, SortingOrdersByCentreAsOneStepAndNothingWhenSorted) {
    // Larger centres come first and equal ones keep their order: 50 (object 1), 50 (object 3), 20,
    // 10, 0 gives 1, 3, 2, 0, 4. Object 5 gets no centre here and stays last.
    const int32_t centres[] = {10, 50, 20, 50, 0};
    for (int32_t id = 0; id < 5; ++id)
        ASSERT_TRUE(ExecuteCommandString(wxString::Format(L"setValue(VObjectCenter,%d,'(6,%d)')", centres[id], id),
                                         nullptr, 0, L""));
    DispatchLinkEvents();
    const size_t history = Queued();
    list->SortSceneObjects();
    DispatchLinkEvents();
    EXPECT_EQ(RowIds(), (std::vector<int32_t>{1, 3, 2, 0, 4, 5}));
    ASSERT_GT(Queued(), history);
    const size_t sorted = Queued();
    list->SortSceneObjects();
    EXPECT_EQ(Queued(), sorted);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(RowIds(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(CommandQueue()->CurrentIndex(), int32_t(history) - 1);
}

TEST_F(ObjectListEditingTest, CopyPasteAndDuplicateLandAfterTheCurrentRow) {
    Select({3});
    list->CopySelected();
    EXPECT_EQ(NewestCommand().find("copyObjects"), std::string::npos); // copying is no undo step
    EXPECT_TRUE(clipboard.Contains(L"Kite"));
    list->SelectObject(Object(eObjects, 0));
    list->Paste();
    ASSERT_EQ(list->RowCount(), 7);
    EXPECT_NE(std::string(list->GetObjectAt(1).GetName().c_str()).find("Kite"), std::string::npos);
    EXPECT_EQ(list->GetSelections(), (std::vector<int64_t>{1}));
    // The pasted row has pushed object 1 from row 1 to row 2, so its duplicate is expected in row
    // 3.
    list->SelectObject(Object(eObjects, 1));
    list->Duplicate();
    DispatchLinkEvents();
    ASSERT_EQ(list->RowCount(), 8);
    EXPECT_NE(std::string(list->GetObjectAt(3).GetName().c_str()).find("Butterfly"), std::string::npos);
}

TEST_F(ObjectListEditingTest, PastedTextsReachTheCommandWhole) {
    // Stands in for the command to see what the text arrives as.
    ASSERT_TRUE(RunLuaString("pasteObjectsFromString = function(c, t, o, f) pastedText = t end"));
    // In a Lua long string, a closing bracket at the end of the text or a pair inside it would end
    // a [[ ]] literal early, and ]=] would end the next level. The first and third texts must
    // arrive unchanged; an inner pair arrives in its replaced form.
    const std::pair<const wchar_t*, const char*> cases[] = {
        {L"ends]", "ends]"},
        {L"a]]b", "a_\\]\\]_b"},
        {L"a]=]b]", "a]=]b]"},
    };
    for (const auto& [text, arrived] : cases) {
        SCOPED_TRACE(arrived);
        EXPECT_TRUE(list->PasteFromString(text));
        lua_State* L = EngineLuaState();
        lua_getglobal(L, "pastedText");
        // lua_tostring() gives null when the command was never called, which std::string may not
        // be built from. The text is copied before the pop, as the pointer holds only while the
        // value is on the stack.
        EXPECT_EQ(std::string(lua_tostring(L, -1) ? lua_tostring(L, -1) : ""), arrived);
        lua_pop(L, 1);
    }
}

TEST_F(ObjectListEditingTest, KeysActOnReleaseAndOnlyAddAndDuplicateDuringARename) {
    Select({1});
    list->StartEditing();
    ASSERT_TRUE(list->IsEditing());
    const size_t history = Queued();
    // During a rename Delete belongs to the text being edited, so it may not remove the row.
    KeyUp(kKeyDelete);
    EXPECT_EQ(Queued(), history);
    KeyUp(kKeyF1 + 3); // F4
    EXPECT_GT(Queued(), history);
    const size_t duplicated = Queued();
    KeyUp(kKeyF1 + 2); // F3
    EXPECT_GT(Queued(), duplicated);
    list->StopEditing();
    Select({0});
    const size_t added = Queued();
    KeyUp(kKeyDelete);
    EXPECT_GT(Queued(), added);
}

} // namespace

namespace {

// After an undo, while a rename opened by a click is still open.
TEST_F(ObjectListEditingTest, ACharacterCreatedUnderTheGameFollowsTheCurrentRow) {
    const auto characters = Filter("\\eGame\\VGameCharacterLinks\\eCharacters");
    ASSERT_TRUE(list->SetSource(characters.get(), 1, game->GetGameObject()));
    // Renaming and undoing leaves a command in the queue that could be redone, so the create below
    // starts from the middle of the history.
    list->SetItemText(0, "Robin2");
    ASSERT_TRUE(Undo());
    list->SelectItem(0, true);
    list->StartEditing();
    // F3 arrives while row 0 is being renamed. The new character, id 2, must land between 0 and 1,
    // and the rename must pass on to its row.
    KeyUp(kKeyF1 + 2);
    ASSERT_EQ(list->RowCount(), 3);
    EXPECT_EQ(RowIds(), (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(list->GetCurrentIndex(), 1);
    EXPECT_TRUE(list->IsEditing());
}

} // namespace

namespace {

// The Add menu's entries create with their template's conditions preset, in
// the create's own undo step.
TEST_F(ObjectListEditingTest, ATemplateEntryPresetsItsConditions) {
    list->SetTemplates({"\\eObjects(VObjectIsItem=true)"}, {"Item"});
    list->SelectObject(Object(eObjects, 0));
    const size_t history = Queued();
    list->OnAdd();
    Menu* menu = nullptr;
    // The list adds the opened menu to its own children, so it is found there by type.
    for (Component* child : list->GetChildren())
        if (auto* found = dynamic_cast<Menu*>(child)) menu = found;
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetEntries().size(), 1u);
    EXPECT_TRUE(menu->IsOpen());
    for (const auto& run : menu->Handlers(0))
        run();
    list->StopEditing();
    ASSERT_EQ(list->RowCount(), 7);
    const TTesObjRef created = list->GetObjectAt(1);
    EXPECT_TRUE(created.GetBool(xn::ObjectIsItem));
    // A single undo has to remove the object together with its preset value. A preset sent as a
    // step of its own would leave the seventh row in place.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(list->RowCount(), 6);
    EXPECT_EQ(CommandQueue()->CurrentIndex(), int32_t(history) - 1);
}

} // namespace
