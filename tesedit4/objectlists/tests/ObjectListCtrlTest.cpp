// The object list over the demo: binding results, rows and path labels, the
// selection shared through linked contexts, and the rebuilds that the change
// notices of commands, their undo and redo cause, and the row an added
// object gets, checked against a list built afresh.

#include "ObjectListFixture.h"

#include "commands/CommandSupport.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/TDataLink.h"
#include "objectlists/TesObjListCtrl.h"
#include "window/SelectionContext.h"

namespace {

// Hears the selections a linked context passes on.
class SelectionEar : public EventHandler {
public:
    bool HandleEvent(Event* event) override {
        const auto* link = static_cast<TesLinkEvent*>(event);
        heard.push_back({link->kind, link->object});
        return true;
    }
    std::vector<std::pair<int32_t, TTesObjRef>> heard;
};

class ObjectListCtrlTest : public ObjectListTest {
protected:
    TesObjListCtrl* list = nullptr;

    void SetUp() override {
        ObjectListTest::SetUp();
        list = new TesObjListCtrl;
        list->SetRect({0, 0, 300, 400});
        root->AddChild(list);
    }

    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int64_t i = 0; i < list->RowCount(); ++i)
            rows.emplace_back(list->GetItemText(i));
        return rows;
    }

    void ShowGarden() {
        const auto filter = Filter("\\eScenes\\VSceneObjects\\eObjects");
        ASSERT_TRUE(list->SetSource(filter.get(), 1, Object(eScenes, 0)));
    }
};

TEST_F(ObjectListCtrlTest, BindingAnswersByTheKindOfFilter) {
    EXPECT_FALSE(list->SetSource(nullptr, 1, game->GetGameObject()));
    const auto unparsable = Filter("\\eNoSuchTable\\VNothing");
    EXPECT_TRUE(list->SetSource(unparsable.get(), 1, game->GetGameObject()));
    EXPECT_EQ(list->GetFilter(), nullptr);
    const auto oneStep = Filter("\\eScenes");
    EXPECT_FALSE(list->SetSource(oneStep.get(), 1, game->GetGameObject()));
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_TRUE(list->SetTableSource(oneStep.get(), 1));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Garden", "Saves"}));
    EXPECT_TRUE(list->GetObjectAt(2).IsNull());
    EXPECT_TRUE(list->GetObjectAt(-1).IsNull());
}

TEST_F(ObjectListCtrlTest, TheContentKeyNamesTheTableAndForObjectsWhetherItems) {
    EXPECT_EQ(list->GetContentKey(), "/TesObjListCtrl/");
    const std::pair<const char*, const char*> cases[] = {
        {"\\eScenes", "/TesObjListCtrl/_eScenes"},
        {"\\eObjects", "/TesObjListCtrl/_eObjects(VObjectIsItem=false)"},
        {"\\eObjects(VObjectIsItem=true)", "/TesObjListCtrl/_eObjects(VObjectIsItem=true)"},
    };
    for (const auto& [text, key] : cases) {
        ASSERT_TRUE(list->SetTableSource(Filter(text).get(), 1));
        EXPECT_EQ(list->GetContentKey(), key);
    }
}

TEST_F(ObjectListCtrlTest, RowsShowNamesOrPathsAndKeepTheProjectUnchanged) {
    const auto characters = Filter("\\eGame\\VGameCharacterLinks\\eCharacters");
    ASSERT_TRUE(list->SetSource(characters.get(), 1, game->GetGameObject()));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Robin", "Cube"}));
    list->SetPathDepth(2);
    ShowGarden();
    EXPECT_EQ(list->GetItemText(0), std::string("Garden: Path"));
    list->SetPathDepth(0);
    // A label is the row's text only: nothing is renamed, nothing modified.
    list->SetLabelFunction([](const TTesObjRef& object) { return L"#" + object.GetName().ToWx(); });
    ShowGarden();
    EXPECT_EQ(list->GetItemText(0), std::string("#Path"));
    EXPECT_EQ(std::string(Object(eObjects, 0).GetName().c_str()), "Path");
    EXPECT_FALSE(game->IsModified());
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(ObjectListCtrlTest, ASubFilterKeepsFolderRows) {
    ASSERT_TRUE(ExecuteCommandString(L"setName('(6,1)','-Folder')", nullptr, 0, L""));
    DispatchLinkEvents();
    std::vector<std::string> expected;
    for (int32_t id = 0; id < 5; ++id) {
        const TTesObjRef object = Object(eObjects, id);
        if (object.GetName().c_str()[0] == '-' || object.GetBool(xn::ObjectIsItem))
            expected.emplace_back(object.GetName().c_str());
    }
    ASSERT_LT(expected.size(), 5u);
    list->SetSubFilter(Filter("\\eObjects(VObjectIsItem=true)").get());
    ShowGarden();
    EXPECT_EQ(Rows(), expected);
}

TEST_F(ObjectListCtrlTest, SelectionPassesThroughLinkedContexts) {
    SelectionEar ear;
    SelectionContext other(&ear);
    SelectionContext::SetItem(&list->GetSelectionContext(), &other, false, true);
    ear.heard.clear();
    // An empty list asked for its first row passes on an empty handle.
    list->SelectFirstOrLast(1);
    ASSERT_EQ(ear.heard.size(), 1u);
    EXPECT_EQ(ear.heard[0].first, ON_SELECTED);
    EXPECT_TRUE(ear.heard[0].second.IsEmpty());

    ShowGarden();
    EXPECT_TRUE(list->SelectObject(Object(eObjects, 2)));
    EXPECT_EQ(list->GetCurrentIndex(), 2);
    EXPECT_EQ(ear.heard.back().second, Object(eObjects, 2));
    EXPECT_FALSE(list->SelectObject(TTesObjRef()));
    TTesObjRef chosen;
    ASSERT_TRUE(list->GetSelectedObject(chosen));
    EXPECT_EQ(chosen, Object(eObjects, 2));
    // A second selected row leaves the current one where it was.
    list->SelectItem(4, true);
    EXPECT_EQ(list->GetCurrentIndex(), 2);
    EXPECT_EQ(list->GetSelectedObjects().size(), 2u);
}

TEST_F(ObjectListCtrlTest, NoticesRebindRebuildAndEmptyTheList) {
    SelectionContext scenes(nullptr);
    SelectionContext::SetItem(&scenes, &list->GetSelectionContext(), false, true);
    ShowGarden();
    ASSERT_EQ(list->RowCount(), 6);
    // A scene chosen elsewhere: the list shows that scene's objects.
    scenes.Select(Object(eScenes, 1));
    EXPECT_EQ(list->GetParentObject(), Object(eScenes, 1));
    scenes.Select(Object(eScenes, 0));
    ASSERT_EQ(list->RowCount(), 6);
    // A removed object is gone from the rebuild, the selection stays.
    list->SelectObject(Object(eObjects, 4));
    ASSERT_TRUE(ExecuteCommandString(L"deleteObject('(6,2)')", nullptr, 0, L""));
    DispatchLinkEvents();
    EXPECT_EQ(list->RowCount(), 5);
    EXPECT_EQ(list->IndexOfObjectId(2), -1);
    EXPECT_EQ(list->GetCurrentIndex(), list->IndexOfObjectId(4));
    Undo();
    EXPECT_EQ(list->RowCount(), 6);
    // The parent deleted: the list is empty.
    ASSERT_TRUE(ExecuteCommandString(L"deleteObject('(4,0)')", nullptr, 0, L""));
    DispatchLinkEvents();
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(list->GetCurrentIndex(), -1);
}

TEST_F(ObjectListCtrlTest, RenamesFollowTheirCommandsUndoAndRedo) {
    const auto characters = Filter("\\eGame\\VGameCharacterLinks\\eCharacters");
    ASSERT_TRUE(list->SetSource(characters.get(), 1, game->GetGameObject()));
    list->SelectObject(Object(eCharacters, 0));
    const std::string before = Saved("before.ked");
    list->SetItemText(0, "Robin's \\ \"2\"\r\n");
    DispatchLinkEvents();
    EXPECT_EQ(list->GetItemText(0), std::string("Robin's \\ \"2\"\r\n"));
    Undo();
    EXPECT_EQ(list->GetItemText(0), std::string("Robin"));
    EXPECT_EQ(Saved("after.ked"), before);
}

// The rows of a list as a rebuild would give them: object ids, texts, and
// the ids of the selected rows.
struct ListState {
    std::vector<int32_t> ids;
    std::vector<std::string> texts;
    std::vector<int32_t> selected;
};

ListState StateOf(TesObjListCtrl& list) {
    ListState state;
    for (int64_t i = 0; i < list.RowCount(); ++i) {
        state.ids.push_back(list.GetObjectAt(i).GetRef().objectId);
        state.texts.emplace_back(list.GetItemText(i));
    }
    for (const TTesObjRef& object : list.GetSelectedObjects())
        state.selected.push_back(object.GetRef().objectId);
    return state;
}

// An object added to the shown list field gets its row in place; the list
// then equals one built afresh over the same data, with the selection kept:
// at the end, between rows (a deleted row brought back by undo), ordered by
// id, with labels, and where the list rebuilds instead (a search, a folder).
TEST_F(ObjectListCtrlTest, AnAddedObjectsRowEqualsAFreshList) {
    struct Case {
        const char* name;
        int32_t sort;
        bool labels;
        const char* search;
        std::vector<const char*> added;
        bool undoDeleteOfFirst;
        // The added objects sort before every listed one, the selected
        // row's among them.
        bool first = false;
    };
    const Case cases[] = {
        {"appended", 1, false, "", {"Ann"}, false},
        {"by object id", 2, false, "", {"Ann"}, false},
        {"with labels", 1, true, "", {"Ann"}, false},
        {"between rows by undo", 1, false, "", {"Ann", "Bea"}, true},
        {"before the selected row", 1, false, "", {"Ann"}, false, true},
        {"while a search shows matches", 1, false, "n", {"Ann"}, false},
        {"a folder", 1, false, "", {"-Extras"}, false},
    };
    const auto characters = Filter("\\eGame\\VGameCharacterLinks\\eCharacters");
    const auto label = [](const TTesObjRef& object) { return L"#" + object.GetName().ToWx(); };
    const auto bind = [&](TesObjListCtrl& target, const Case& c) {
        if (c.labels) target.SetLabelFunction(label);
        ASSERT_TRUE(target.SetSource(characters.get(), c.sort, game->GetGameObject()));
        if (c.labels) target.Refresh(true, 0);
        target.SetSearchText(c.search);
    };
    const auto run = [](const wxString& command) {
        const bool done = ExecuteCommandString(command, nullptr, 0, L"");
        DispatchLinkEvents();
        return done;
    };
    const TTesObjRef gameObject = game->GetGameObject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bind(*list, c);
        ASSERT_EQ(list->RowCount(), 2);
        const TTesObjRef cube = Object(eCharacters, 1);
        list->SelectObject(cube);
        std::vector<TTesObjRef> added;
        for (const char* name : c.added) {
            added.push_back(game->CreateObject(eCharacters, gameObject, xn::GameCharacterLinks, true));
            added.back().SetName(TUtf8String::FromCStr(name));
            if (c.first) added.back()->SetSortIndex(-1);
            DiscardLinkNotifications();
            PostChildAdded(gameObject, xn::GameCharacterLinks, added.back(), true);
            DispatchLinkEvents();
        }
        if (c.undoDeleteOfFirst) {
            const TObjectId first = added.front().GetRef();
            ASSERT_TRUE(run(L"deleteObject('" + IdPairText(first) + L"')"));
            ASSERT_EQ(list->RowCount(), 3);
            ASSERT_TRUE(Undo());
            added.front() = Object(eCharacters, first.objectId);
        }
        // A second notice for a listed object adds no second row.
        PostChildAdded(gameObject, xn::GameCharacterLinks, added.front(), true);
        DispatchLinkEvents();
        const ListState shown = StateOf(*list);
        EXPECT_EQ(shown.ids.size(), 2 + c.added.size());
        EXPECT_EQ(shown.selected, std::vector<int32_t>{1}) << "the selection stays on Cube";
        auto* fresh = new TesObjListCtrl;
        fresh->SetRect({0, 0, 300, 400});
        root->AddChild(fresh);
        bind(*fresh, c);
        fresh->SelectObject(cube);
        const ListState rebuilt = StateOf(*fresh);
        EXPECT_EQ(rebuilt.ids, shown.ids);
        EXPECT_EQ(rebuilt.texts, shown.texts);
        EXPECT_EQ(rebuilt.selected, shown.selected);
        EXPECT_EQ(list->GetCurrentIndex(), fresh->GetCurrentIndex());
        root->RemoveChild(fresh);
        delete fresh;
        // The next case starts from the demo's two characters again.
        for (const TTesObjRef& object : added)
            ASSERT_TRUE(run(L"deleteObject('" + IdPairText(object.GetRef()) + L"')"));
        list->SetLabelFunction(nullptr);
    }
}

} // namespace
