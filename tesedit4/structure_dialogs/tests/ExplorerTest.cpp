// The explorer over the demo project: its tree, the panel each selection
// shows, the context menus' commands, the valid-link and filter-path editors
// and the command list.

#include "../../fieldcontrols/tests/FieldsFixture.h"

#include "application/GuiLanguageTable.h"
#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTypeGroup.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/ValidLinks.h"
#include "fieldcontrols/TesLinkCtrl.h"
#include "lua/ObjectReferences.h"
#include "objectlists/TesObjListCtrl.h"
#include "panels/ExplorerPanels.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"
#include "platform/tests/ScratchDir.h"
#include "structure_dialogs/DlgChooseTesObj.h"
#include "structure_dialogs/DlgCommandQueue.h"
#include "structure_dialogs/DlgEditConstraint.h"
#include "structure_dialogs/DlgExecuteCommand.h"
#include "structure_dialogs/DlgExplorer.h"
#include "structure_dialogs/DlgFilterPath.h"
#include "structure_dialogs/DlgValidLinks.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/StringVecDataProvider.h"
#include "ui/toolkit/TabBar.h"
#include "ui/toolkit/TextBox.h"
#include "window/ComboBox.h"
#include "window/Menu.h"
#include "window/TesCheckBox.h"
#include "window/TesComboBox.h"
#include "window/TesSpinCtrl.h"
#include "window/TesTextCtrl.h"
#include "window/Toolbar.h"
#include "window/TreeView.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Drives a live explorer and its helper dialogs through their own handlers and reads back the
// widgets, the command queue and the saved rules. SetUp shows one explorer on the root container,
// and the derived fixtures add the dialogs that work on valid links, filter paths, constraints and
// the queue. Tests find tree items by their shown text, select them or set menuItem, then call the
// handler that a click would reach. Edits run as commands, so the tests compare Queued() and
// NewestCommand(). Where a change comes from a panel or from another place, DispatchLinkEvents()
// runs before the outcome is read.
class ExplorerTest : public FieldsTest {
protected:
    DlgExplorer* explorer = nullptr;

    void SetUp() override {
        FieldsTest::SetUp();
        explorer = new DlgExplorer;
        explorer->Show(root.get());
        // Drops the reference held since construction. The tests go on using the pointer, so being
        // shown on the root is what keeps the dialog alive, and Show has to come before this.
        explorer->Release();
    }

    // Compares the shown text exactly and takes the first match, or gives nullptr. An object's
    // fields are found only after OnExpand has created their items, and a table's text depends on
    // the language that was installed when the tree was built.
    static TreeItem* Child(TreeItem* parent, const std::string& text) {
        for (TreeItem* item : parent->children)
            if (item->text == text) return item;
        return nullptr;
    }
    TreeItem* Table(const char* name) const { return Child(explorer->tree->GetRoot(), name); }
    // The object item, expanded so that its field items exist.
    TreeItem* Expanded(TreeItem* item) {
        explorer->OnExpand(item);
        return item;
    }
    // Expands the game object first, because its field items do not exist before that. Calling it
    // repeatedly is fine, since a second expansion adds no second set of fields. An unknown field
    // name gives nullptr.
    TreeItem* GameField(const char* field) {
        TreeItem* game = Expanded(Table("eGame")->children.front());
        return Child(game, field);
    }
    // Runs the selection handler directly after moving the selection, so the caption and the panel
    // can be read as soon as this returns.
    void Select(TreeItem* item) {
        explorer->tree->Select(item);
        explorer->OnSelChanged();
    }
    // The first field of the game object with the type code.
    TreeItem* GameFieldOfType(int32_t type, size_t skip = 0) {
        TreeItem* game = Expanded(Table("eGame")->children.front());
        // The record's second value is the field's type code. The skip counter is touched only on
        // a field of the right type, because && stops before it otherwise. With skip 1 the first
        // match compares 1 with 0 and leaves 0, and the second match compares 0 with 0 and is
        // returned.
        for (TreeItem* item : game->children)
            if (DlgExplorer::RecordOf(item)->second == type && skip-- == 0) return item;
        return nullptr;
    }
    // Opens the item's context menu and lists its entries in order. No menu at all gives an empty
    // vector, and popup children that are not Menu entries are passed over. As a side effect the
    // explorer's menuItem now refers to this item.
    std::vector<std::string> MenuTexts(TreeItem* item) {
        explorer->OnTreeMenu(item);
        std::vector<std::string> texts;
        if (explorer->menu == nullptr) return texts;
        for (Component* child : explorer->menu->GetPopup()->GetChildren())
            if (auto* entry = dynamic_cast<Menu*>(child)) texts.push_back(entry->GetTitle());
        return texts;
    }
};

// The tables and the panels read in the editor's language: no registered
// name ("eScenes") and no German caption where a text exists.
TEST_F(ExplorerTest, TablesAndPanelsReadInTheEditorsLanguage) {
    GuiTexts().Set("TableGame", "Game");
    GuiTexts().Set("TableScenes", "Scenes");
    GuiTexts().Set("ExplorerObjects", "Objects");
    InstallLanguageLookup();
    // SetUp has already built the tree with the registered names, so the new texts show only after
    // it is built again. The texts and the lookup have to be in place before this call.
    explorer->BuildTree();
    ASSERT_NE(Table("Game"), nullptr);
    EXPECT_EQ(Table("eScenes"), nullptr);
    ASSERT_NE(Table("Scenes"), nullptr);
    // Only the shown text is translated. The record behind the item still carries the table index,
    // which is what the commands and panels work with.
    EXPECT_EQ(DlgExplorer::RecordOf(Table("Scenes"))->first, eScenes);
    PanelTable panel;
    std::vector<std::string> captions;
    for (Component* child : panel.GetChildren())
        if (auto* label = dynamic_cast<Label*>(child)) captions.push_back(label->GetText());
    EXPECT_NE(std::find(captions.begin(), captions.end(), "Objects"), captions.end());
    // No text was set above for a memory caption, yet the German word must not turn up in any
    // label either.
    for (const std::string& caption : captions)
        EXPECT_EQ(caption.find("Speicher"), std::string::npos) << caption;
    // The lookup and the texts are shared by the whole process. Left in place, they would rename
    // the tables for later tests, which look for names such as "eGame".
    SetTextLookup(nullptr);
    GuiTexts().Clear();
}

TEST_F(ExplorerTest, TheTreeListsTheCurrentTablesAndTheGameObjectAlone) {
    TreeItem* root = explorer->tree->GetRoot();
    ASSERT_FALSE(root->children.empty());
    EXPECT_EQ(root->children.front()->text, "eGame");
    ASSERT_EQ(Table("eGame")->children.size(), 1u);
    // In a tree record the second value is a field's type code, and -1 there marks an object item
    // instead of a field.
    EXPECT_EQ(DlgExplorer::RecordOf(Table("eGame")->children.front())->second, -1);
    // Walks each top-level item and checks its schema, so a table that should be hidden is caught
    // whatever its name. The absent name below is a direct example, and the count of characters
    // shows that a listed table holds one item for each of its objects.
    for (TreeItem* table : root->children) {
        const TTypeGroup* schema = game->GetTableSchema(DlgExplorer::RecordOf(table)->first);
        ASSERT_NE(schema, nullptr);
        EXPECT_EQ(schema->GetProjectTo(), -1) << table->text;
        EXPECT_NE(schema->GetStorageClass(), 1) << table->text << " is run-time state";
    }
    EXPECT_EQ(Table("eActiveAnimations"), nullptr);
    EXPECT_EQ(Table("eCharacters")->children.size(), size_t(game->GetObjectCount(eCharacters)));
}

TEST_F(ExplorerTest, AnObjectExpandsIntoItsFieldsOnceAndShowsItsNewName) {
    TreeItem* item = Table("eGame")->children.front();
    explorer->OnExpand(item);
    const size_t fields = item->children.size();
    ASSERT_GT(fields, 5u);
    EXPECT_NE(Child(item, "GameFirstScene"), nullptr);
    // The name is changed on the object itself, with no command run and no events dispatched, so
    // the second expansion is what has to bring the new text. The unchanged child count shows that
    // the same expansion does not add the fields twice.
    game->GetGameObject().SetName(TUtf8String::FromCStr("Renamed"));
    explorer->OnExpand(item);
    EXPECT_EQ(item->children.size(), fields);
    EXPECT_EQ(item->text, "Renamed");
}

TEST_F(ExplorerTest, ALinkListIsReadAgainOnEveryExpansionAndAnEmptyOneKeepsItsChildren) {
    TreeItem* scenes = GameField("GameSceneLinks");
    ASSERT_NE(scenes, nullptr);
    explorer->OnExpand(scenes);
    const size_t count = scenes->children.size();
    ASSERT_EQ(count, size_t(game->GetObjectCount(eScenes)));
    // The new scene is created behind the explorer's back, after the list was expanded once. The
    // second expansion must therefore read the links again and show exactly one more child, where
    // an object's fields would be left as they are.
    ASSERT_TRUE(ExecuteCommandString(L"createObject(eScenes)", nullptr, 0, L""));
    explorer->OnExpand(scenes);
    EXPECT_EQ(scenes->children.size(), count + 1);

    // A scene's empty list: the warning, and the item stays as it was.
    TreeItem* scene = Expanded(scenes->children.front());
    TreeItem* emptyList = nullptr;
    for (TreeItem* field : scene->children) {
        TObjectVector linked;
        // Type code 17 is a link list, and GetLinks returning false is taken as the sign that it
        // holds nothing. The loop does not stop at a match, so the last empty list of the scene is
        // the one used.
        if (DlgExplorer::RecordOf(field)->second == 17 &&
            !DlgExplorer::RecordOf(scene)->object.GetLinks(DlgExplorer::RecordOf(field)->first, 1, linked))
            emptyList = field;
    }
    ASSERT_NE(emptyList, nullptr);
    explorer->OnExpand(emptyList);
    EXPECT_TRUE(emptyList->children.empty());
}

TEST_F(ExplorerTest, EachSelectionShowsThePanelOfItsKind) {
    Select(Table("eGame"));
    EXPECT_EQ(explorer->caption->GetText(), "eGame");
    auto* table = dynamic_cast<PanelTable*>(explorer->GetPanel());
    ASSERT_NE(table, nullptr);
    // The game object's table has the index -1, which is a real table here and not a sign for
    // "none".
    EXPECT_EQ(table->tableIndex, -1);
    EXPECT_EQ(table->countLabel->GetText(), "1");
    EXPECT_EQ(table->memoryLabel->GetText(), "0 KB");

    Select(Table("eGame")->children.front());
    auto* object = dynamic_cast<PanelObject*>(explorer->GetPanel());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->nameBox->GetText(), std::string(game->GetGameObject().GetName().c_str()));

    // Two bool fields keep one panel, bound to the second.
    Select(GameFieldOfType(0, 0));
    Component* first = explorer->GetPanel();
    ASSERT_NE(dynamic_cast<PanelBool*>(first), nullptr);
    Select(GameFieldOfType(0, 1));
    // Compares pointers: selecting a second field of the same type must bind the existing panel
    // again and not build a new one. The field id checked next proves that the kept panel did move
    // on to the second field.
    EXPECT_EQ(explorer->GetPanel(), first);
    EXPECT_EQ(dynamic_cast<PanelBool*>(first)->box->fieldId, DlgExplorer::RecordOf(GameFieldOfType(0, 1))->first);

    Select(GameFieldOfType(2));
    auto* text = dynamic_cast<PanelString*>(explorer->GetPanel());
    ASSERT_NE(text, nullptr);
    // Placed in the area's room, not only measured: its field can be seen.
    EXPECT_GT(text->width, 0);
    EXPECT_GT(text->height, 0);
    EXPECT_GT(text->text->width, 0);
    Select(GameFieldOfType(3));
    EXPECT_NE(dynamic_cast<PanelPath*>(explorer->GetPanel()), nullptr);
    // Several kinds of panel have been shown by now. Only the current one may remain in the area,
    // so a replaced panel has to be taken out and not merely covered.
    EXPECT_EQ(explorer->panelArea->GetChildren().size(), 1u);

    // Type code 9, the string list, has no panel. The path panel shown before must go away and the
    // caption must still follow the selection.
    TreeItem* list = GameFieldOfType(9);
    ASSERT_NE(list, nullptr);
    Select(list);
    EXPECT_EQ(explorer->GetPanel(), nullptr) << "no panel for a string list";
    EXPECT_EQ(explorer->caption->GetText(), list->text);
}

TEST_F(ExplorerTest, AFieldBelowALinkListExpansionBindsTheLinkedObject) {
    TreeItem* scenes = GameField("GameSceneLinks");
    explorer->OnExpand(scenes);
    TreeItem* scene = Expanded(scenes->children.front());
    TreeItem* name = nullptr;
    // Takes a bool field of the scene, type code 0, and the last one if there are several. A bool
    // field is enough here because its panel exposes the object it is bound to.
    for (TreeItem* field : scene->children)
        if (DlgExplorer::RecordOf(field)->second == 0) name = field;
    ASSERT_NE(name, nullptr);
    Select(name);
    auto* panel = dynamic_cast<PanelBool*>(explorer->GetPanel());
    ASSERT_NE(panel, nullptr);
    // The branch runs from the game object through its link list to the scene and then to the
    // field. The panel must bind the scene, the nearest object above the field, and not the game
    // object at the top of the branch.
    EXPECT_TRUE(panel->box->GetObject() == DlgExplorer::RecordOf(scene)->object);
}

TEST_F(ExplorerTest, ThePanelEditsTheFieldThroughAnUndoableCommand) {
    TreeItem* text = GameFieldOfType(2);
    Select(text);
    auto* panel = dynamic_cast<PanelString*>(explorer->GetPanel());
    ASSERT_NE(panel, nullptr);
    const size_t before = Queued();
    // The text is put in the box and the change handler is run by hand, in the order typing would
    // cause. The events are dispatched before the queue is counted, so a command sent twice by the
    // panel's own update would show up as well.
    panel->text->SetText("Explored");
    panel->text->OnChanged();
    DispatchLinkEvents();
    ASSERT_EQ(Queued(), before + 1);
    // Command text writes a field as V followed by its name, as in VGameSceneLinks, and the item's
    // text is that bare name.
    EXPECT_NE(NewestCommand().find("setValue(V" + text->text), std::string::npos) << NewestCommand();
}

TEST_F(ExplorerTest, TheObjectPanelsNameBoxRenamesTheObject) {
    TreeItem* robin = Table("eCharacters")->children.front();
    Select(robin);
    auto* panel = dynamic_cast<PanelObject*>(explorer->GetPanel());
    ASSERT_NE(panel, nullptr);
    const size_t before = Queued();
    panel->nameBox->SetText("Robin Hood");
    panel->nameBox->OnChanged();
    // Dispatching lets the panel hear about its own rename. The count after it has to stay at one,
    // so the refreshed name box must not answer with a second setName.
    DispatchLinkEvents();
    EXPECT_EQ(Queued(), before + 1) << "one undoable command";
    EXPECT_EQ(std::string(DlgExplorer::RecordOf(robin)->object.GetName().c_str()), "Robin Hood");
    explorer->OnExpand(robin);
    EXPECT_EQ(robin->text, "Robin Hood") << "the item shows the new name when opened";
}

TEST_F(ExplorerTest, RenamesAndDeletionsMadeElsewhereReachTheTree) {
    TreeItem* scenes = GameField("GameSceneLinks");
    ASSERT_NE(scenes, nullptr);
    explorer->OnExpand(scenes);
    ASSERT_FALSE(scenes->children.empty());
    // This is a copy of the reference, because the tree item it comes from disappears when the
    // object is deleted, while the comparisons after the deletion still need it.
    const TTesObjRef scene = DlgExplorer::RecordOf(scenes->children.front())->object;
    const std::string id = FormatIdPair(scene.GetRef()).ToUtf8();
    TreeItem* listed = nullptr;
    // The same scene has two items, one under its table and one under the game's link list. They
    // are matched by object and not by text, since names can repeat and this one is about to
    // change.
    for (TreeItem* item : Table("eScenes")->children)
        if (DlgExplorer::RecordOf(item)->object == scene) listed = item;
    ASSERT_NE(listed, nullptr);
    Expanded(listed);
    Select(listed);
    ASSERT_NE(explorer->GetPanel(), nullptr) << "the scene's panel";

    ASSERT_TRUE(ExecuteCommandString(wxString::FromStdString("setName('" + id + "','Moved hall')"), nullptr, 0, L""));
    // The command ran outside the explorer, so the tree learns of it through the dispatched
    // events. Both items of the scene must change without being expanded again.
    DispatchLinkEvents();
    EXPECT_EQ(listed->text, "Moved hall") << "under its table";
    EXPECT_EQ(scenes->children.front()->text, "Moved hall") << "under the game's link list";

    const size_t count = Table("eScenes")->children.size();
    // Opening the menu makes the scene the menu's item before it is deleted elsewhere. The
    // OnDelObject call at the end then has to find no item and do nothing; a kept item would refer
    // to an object that is gone.
    explorer->OnTreeMenu(listed);
    ASSERT_TRUE(ExecuteCommandString(wxString::FromStdString("deleteObject('" + id + "')"), nullptr, 0, L""));
    DispatchLinkEvents();
    EXPECT_EQ(Table("eScenes")->children.size(), count - 1);
    for (TreeItem* item : scenes->children) EXPECT_FALSE(DlgExplorer::RecordOf(item)->object == scene);
    EXPECT_EQ(explorer->tree->GetSelection(), nullptr);
    EXPECT_EQ(explorer->GetPanel(), nullptr) << "no panel binds what is gone";
    explorer->OnDelObject();
    EXPECT_EQ(Table("eScenes")->children.size(), count - 1) << "the menu's item went with its object";
}

TEST_F(ExplorerTest, ThePanelsBindOnlyWhatTheyShow) {
    PanelInteger integer;
    // The limits of plus and minus 2,000,000,000 lie just inside the 32-bit range, which ends at
    // 2,147,483,647, so a value from the spinner always fits an int32_t field.
    EXPECT_EQ(integer.spinner->GetMinimum(), -2000000000);
    EXPECT_EQ(integer.spinner->GetMaximum(), 2000000000);

    PanelLink link;
    const int32_t scenes = DlgExplorer::RecordOf(GameField("GameSceneLinks"))->first;
    // The wrong kind of field is offered first, and the panel must stay unbound. The call after it
    // offers a real link, which shows that the refusal came from the field's type and not from the
    // object.
    link.SetField(game->GetGameObject(), scenes);
    EXPECT_TRUE(link.link->GetObject().IsEmpty()) << "a link list is not a link";
    link.SetField(game->GetGameObject(), DlgExplorer::RecordOf(GameField("GameFirstScene"))->first);
    EXPECT_TRUE(link.link->GetObject() == game->GetGameObject());

    PanelLinks links;
    links.SetField(game->GetGameObject(), scenes);
    TObjectVector stored;
    ASSERT_TRUE(game->GetGameObject().GetLinks(scenes, 0, stored));
    ASSERT_EQ(links.list->RowCount(), int64_t(stored.size()));
    // Compares row by row, so the order of the stored links counts as well as their number.
    for (size_t at = 0; at < stored.size(); ++at) EXPECT_TRUE(links.list->GetObjectAt(int64_t(at)) == stored[at]);
    // A single link is no list, so the rows of the previous field must be cleared. Keeping them
    // would show the scenes under a field they do not belong to.
    links.SetField(game->GetGameObject(), DlgExplorer::RecordOf(GameField("GameFirstScene"))->first);
    EXPECT_EQ(links.list->RowCount(), 0);
}

TEST_F(ExplorerTest, TheMenusOfferWhatTheItemAllows) {
    // The whole vector is compared, so the game object offers the dump and nothing else, in
    // particular no entry that would delete it.
    EXPECT_EQ(MenuTexts(Table("eGame")->children.front()), std::vector<std::string>{tr("#DumpObject")});
    EXPECT_EQ(MenuTexts(Table("eCharacters")).size(), 1u);
    const std::vector<std::string> link = MenuTexts(GameField("GameFirstScene"));
    ASSERT_EQ(link.size(), 1u);
    EXPECT_EQ(link.front(), "Link to 'Scene'...");
    EXPECT_TRUE(MenuTexts(GameFieldOfType(2)).empty());
    // A menu request that hits no item must also forget the item of the previous request,
    // otherwise a later handler would act on the old one.
    explorer->OnTreeMenu(nullptr);
    EXPECT_EQ(explorer->menuItem, nullptr);
}

TEST_F(ExplorerTest, NewAndDeleteRunTheirCommandsAndRebuildTheTree) {
    const size_t characters = Table("eCharacters")->children.size();
    // Setting menuItem takes the place of a right click, because the menu's handlers act on that
    // item and not on the tree's selection.
    explorer->menuItem = Table("eCharacters");
    explorer->OnNewObject();
    EXPECT_EQ(NewestCommand(), "createObject(eCharacters)");
    // The table is looked up again after the command and not kept in a variable, because creating
    // an object rebuilds the tree. The new object is expected as the last child.
    ASSERT_EQ(Table("eCharacters")->children.size(), characters + 1);

    TreeItem* created = Table("eCharacters")->children.back();
    // The id is copied before the deletion, as the item and its record cannot be relied on
    // afterwards. The expected command below is put together from this copy.
    const TObjectId id = DlgExplorer::RecordOf(created)->object.GetRef();
    Select(created);
    explorer->menuItem = created;
    explorer->OnDelObject();
    EXPECT_EQ(NewestCommand(), "deleteObject('(" + std::to_string(id.tableIndex) + "," + std::to_string(id.objectId) + ")')");
    EXPECT_EQ(Table("eCharacters")->children.size(), characters) << game->GetObjectCount(eCharacters);
    EXPECT_EQ(explorer->GetPanel(), nullptr) << "no panel keeps the deleted object";
}

TEST_F(ExplorerTest, AListFieldsAddEntryCreatesAnObjectIntoTheList) {
    TreeItem* scenes = GameField("GameSceneLinks");
    // The command names the new object's table, then the quoted id pair of the object that owns
    // the list, then the list's field. The owner is read from the parent item, because the field
    // item stands for the list and its parent for the object.
    const std::string game = "'" + FormatIdPairUtf8(DlgExplorer::RecordOf(scenes->parent)->object.GetRef()) + "'";
    explorer->menuItem = scenes;
    explorer->OnAddObject();
    EXPECT_EQ(NewestCommand(), "createObject(eScenes," + game + ",VGameSceneLinks)");
}

// The valid-links dialog over the shipped rules of GameFirstScene.
class ValidLinksDialogTest : public ExplorerTest {
protected:
    // The table and field are set before the dialog is shown, so its lists are filled when it
    // opens. Tests that use this end the dialog with Close, while the tests that never show theirs
    // delete it themselves.
    DlgValidLinks* OpenFor(int32_t table, int32_t field) {
        auto* dialog = new DlgValidLinks;
        dialog->SetTableField(table, field);
        dialog->ShowModal(root.get(), [](char) {});
        return dialog;
    }
    static std::vector<std::string> Lines(StringVecDataProvider* items) { return items->GetItems(); }
};

TEST_F(ValidLinksDialogTest, FieldModeShowsTheOwnersAndTheFirstOwnersPaths) {
    DlgValidLinks* dialog = OpenFor(-1, xn::GameFirstScene);
    EXPECT_EQ(Lines(dialog->ownerItems), std::vector<std::string>{"\\eGame"});
    EXPECT_EQ(Lines(dialog->filterItems), std::vector<std::string>{"\\eScenes"});
    EXPECT_EQ(dialog->ownerList->GetSelection(), 0);
    // EnableCheck hands back the tool's predicate, and the second pair of brackets runs it. The
    // answer is therefore worked out at this moment from the current selection.
    EXPECT_TRUE(dialog->ownerTools->EnableCheck(dialog->addOwnerTool)());
    EXPECT_TRUE(dialog->ownerTools->EnableCheck(dialog->deleteOwnerTool)());
    dialog->Close(0);
}

TEST_F(ValidLinksDialogTest, SingleEntryModeShowsOneOwnerWithTheOwnerButtonsOff) {
    // The rule is copied, so whatever the dialog does to it leaves the shared table of rules
    // alone.
    ValidLink rule = GetValidLinks(-1, xn::GameFirstScene).front();
    auto* dialog = new DlgValidLinks;
    dialog->SetEntry(rule);
    EXPECT_EQ(Lines(dialog->ownerItems).size(), 1u);
    EXPECT_EQ(dialog->ownerList->GetSelection(), 0);
    EXPECT_FALSE(dialog->ownerTools->EnableCheck(dialog->addOwnerTool)());
    EXPECT_FALSE(dialog->ownerTools->EnableCheck(dialog->deleteOwnerTool)());
    delete dialog;
}

TEST_F(ValidLinksDialogTest, DeletingAPathSelectsTheOneBeforeItAndTheLastLeavesNone) {
    ValidLink rule;
    rule.ownerFilter.Parse(game.get(), "\\eGame");
    for (const char* path : {"\\eScenes", "\\eCharacters", "\\eObjects", "\\eValues"}) {
        TTesObjFilter filter;
        filter.Parse(game.get(), path);
        rule.targetFilters.push_back(filter);
    }
    auto* dialog = new DlgValidLinks;
    // The dialog edits the caller's entry directly, as the check on rule.targetFilters below
    // shows. The rule therefore has to outlive the dialog, which is deleted before the test ends.
    dialog->SetEntry(rule);
    dialog->filterList->SetSelection(2);
    dialog->OnDeleteValidLinkClick();
    EXPECT_EQ(Lines(dialog->filterItems), (std::vector<std::string>{"\\eScenes", "\\eCharacters", "\\eValues"}));
    EXPECT_EQ(dialog->filterList->GetSelection(), 1);
    dialog->filterList->SetSelection(0);
    dialog->OnDeleteValidLinkClick();
    EXPECT_EQ(dialog->filterList->GetSelection(), 0) << "the path that moved up";
    dialog->OnDeleteValidLinkClick();
    dialog->OnDeleteValidLinkClick();
    EXPECT_TRUE(rule.targetFilters.empty());
    EXPECT_EQ(dialog->filterList->GetSelection(), -1);
    EXPECT_FALSE(dialog->filterTools->EnableCheck(dialog->deleteFilterTool)());
    delete dialog;
}

TEST_F(ValidLinksDialogTest, CancelledEditorsChangeNothingAndAKnownOwnerAddsNoLine) {
    DlgValidLinks* dialog = OpenFor(-1, xn::GameFirstScene);
    const std::string before = ValidLinksText();
    // All three handlers open the same path editor, so one loop covers adding an owner, adding a
    // path and changing a path.
    for (auto open : {&DlgValidLinks::OnAddValidLinkOwnerClick, &DlgValidLinks::OnAddValidLinkClick,
                      &DlgValidLinks::OnValidLinksDoubleClicked}) {
        // The double click changes the chosen path and needs a selection, so it is set again on
        // each round.
        dialog->filterList->SetSelection(0);
        (dialog->*open)();
        auto* editor = Shown<DlgFilterPath>();
        ASSERT_NE(editor, nullptr);
        // The editor is given a different table before it is cancelled, so that there is a change
        // to throw away. Without it, an editor that wrongly stored its path could go unnoticed.
        editor->OnTableChanged(eObjects);
        editor->Close(0);
        EXPECT_EQ(ValidLinksText(), before);
    }
    dialog->OnAddValidLinkOwnerClick();
    auto* editor = Shown<DlgFilterPath>();
    ASSERT_NE(editor, nullptr);
    // Table -1 gives the path \eGame, which is already an owner. OK must select the existing line
    // and not add a second one for the same owner.
    editor->OnTableChanged(-1);
    editor->Close(1);
    EXPECT_EQ(Lines(dialog->ownerItems).size(), 1u) << "\\eGame is there already";
    EXPECT_EQ(dialog->ownerList->GetSelection(), 0);
    dialog->Close(0);
}

TEST_F(ValidLinksDialogTest, OkInThePathEditorAppendsOrReplacesThePath) {
    DlgValidLinks* dialog = OpenFor(-1, xn::GameFirstScene);
    dialog->OnAddValidLinkClick();
    auto* editor = Shown<DlgFilterPath>();
    ASSERT_NE(editor, nullptr);
    editor->OnTableChanged(eCharacters);
    editor->Close(1);
    EXPECT_EQ(Lines(dialog->filterItems), (std::vector<std::string>{"\\eScenes", "\\eCharacters"}));
    dialog->filterList->SetSelection(0);
    dialog->OnValidLinksDoubleClicked();
    editor = Shown<DlgFilterPath>();
    ASSERT_NE(editor, nullptr);
    editor->OnTableChanged(eObjects);
    editor->Close(1);
    EXPECT_EQ(Lines(dialog->filterItems), (std::vector<std::string>{"\\eObjects", "\\eCharacters"}));
    EXPECT_EQ(dialog->filterList->GetSelection(), 0);
    dialog->Close(0);
}

// "Create..." on a link field: the owner's path, its steps fixed, then a
// link path from the game that joins the owner's entry and is saved; Cancel
// in either step ends the walk and adds nothing.
TEST_F(ExplorerTest, CreateWalksTheOwnerPathThenALinkPathIntoTheOwnersEntry) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "xml");
    // Sends the saved rules into the scratch directory, so the walk does not write over the
    // shipped file. The xml folder is created beforehand, since saving fails when the folder is
    // missing.
    SetEditorDataRoot(wxString::FromStdString(dir.Path() + "/"));
    const std::string before = ValidLinksText();
    for (const int cancelledStep : {1, 2}) {
        SCOPED_TRACE(cancelledStep);
        explorer->menuItem = GameField("GameFirstScene");
        explorer->OnAddValidLink();
        auto* owner = Shown<DlgFilterPath>();
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(owner->filter.PathTextUtf8(), "\\eGame");
        EXPECT_TRUE(owner->fixed);
        // On the first round this cancels the owner's path, and no second editor may open. On the
        // second round it confirms and the link path is cancelled instead, so the unchanged text
        // proves that confirming the owner alone stores nothing.
        owner->Close(cancelledStep == 1 ? 0 : 1);
        auto* links = Shown<DlgFilterPath>();
        if (cancelledStep == 1) {
            EXPECT_EQ(links, nullptr) << "Cancel ends the walk";
        } else {
            ASSERT_NE(links, nullptr);
            links->Close(0);
        }
        EXPECT_EQ(ValidLinksText(), before);
    }
    explorer->menuItem = GameField("GameFirstScene");
    explorer->OnAddValidLink();
    Shown<DlgFilterPath>()->Close(1);
    auto* links = Shown<DlgFilterPath>();
    ASSERT_NE(links, nullptr);
    // The owner's path was fixed because it follows from the chosen item. The link path is free,
    // and its table can be changed on the next line.
    EXPECT_FALSE(links->fixed);
    links->OnTableChanged(eCharacters);
    links->Close(1);
    TTesObjFilter game;
    ASSERT_TRUE(game.Parse(GetTessarline(), "\\eGame"));
    const std::vector<TTesObjFilter>& targets = GetValidLinkTargets(game, xn::GameFirstScene);
    ASSERT_FALSE(targets.empty());
    // The new path must join the entry that \eGame already has, at its end, after the targets that
    // were there.
    EXPECT_EQ(targets.back().PathTextUtf8(), "\\eCharacters");
    EXPECT_TRUE(std::filesystem::exists(dir / "xml/validlinks.xml")) << "the table is saved";
    // The data root is a setting for the whole process, and the scratch directory does not outlast
    // this test.
    SetEditorDataRoot(wxString());
}

TEST(ExplorerOwnerPath, TheTablesFromTheTopOfTheParentChainDownToTheObject) {
    TTessarlineGame game;
    // Builds a small chain of its own: the scene hangs below the game through GameSceneLinks, and
    // the object below the scene through SceneObjects. The path climbs these parents and is
    // written from the top, each level adding the field as V plus its name and then the table. For
    // the game object itself only \eGame is left.
    const TTesObjRef scene = game.CreateObject(eScenes, game.GetGameObject(), xn::GameSceneLinks, true);
    const TTesObjRef object = game.CreateObject(eObjects, scene, xn::SceneObjects, true);
    EXPECT_EQ(DlgExplorer::OwnerPathText(game, game.GetGameObject()), "\\eGame");
    EXPECT_EQ(DlgExplorer::OwnerPathText(game, object),
              "\\eGame\\VGameSceneLinks\\eScenes\\VSceneObjects\\eObjects");
}

class FilterPathTest : public ExplorerTest {
protected:
    // Created together with the fixture, so its constructor runs before SetUp and before there is
    // an explorer. It is used without being shown, and the pointer owns it.
    std::unique_ptr<DlgFilterPath> editor = std::make_unique<DlgFilterPath>();
    // Can be called again within a test to restart the same editor on another path. A path that
    // does not parse fails the test before the editor is touched.
    void Start(const char* text, bool fixed = false) {
        TTesObjFilter path;
        ASSERT_TRUE(path.Parse(game.get(), text));
        editor->SetFilter(path, fixed);
    }
    std::string Text() const { return editor->pathText->GetText(); }
    // Chooses the field by its shown name and presses the add tool. The new step becomes the
    // current one, so two calls in a row lengthen the path by two steps. For a name not in the
    // list the selection stays as it was and the tool is still pressed.
    void Downstream(const char* field) {
        auto& items = *editor->downstreamItems;
        for (int32_t line = 0; line < int32_t(items.GetCount(false)); ++line)
            if (std::string(items.GetItemText(line)) == field)
                editor->downstreamList->SetSelection(line);
        editor->OnAddDownstreamClick();
    }
};

TEST_F(FilterPathTest, UpstreamStepsComeFromTheParentTablesLinkFields) {
    Start("\\eScenes");
    ASSERT_EQ(editor->link->GetPages().size(), 2u) << "Downstream and Upstream";
    EXPECT_EQ(editor->upstreamItems->GetCount(false), 0u) << "until a parent table is chosen";
    // Choosing the parent table is what fills the upstream list, with the link fields of that
    // table. The step itself is added only once one of these fields is chosen.
    editor->parentTableCombo->Select(0); // eGame
    std::vector<std::string> fields;
    for (int32_t line = 0; line < int32_t(editor->upstreamItems->GetCount(false)); ++line)
        fields.emplace_back(editor->upstreamItems->GetItemText(line));
    EXPECT_NE(std::find(fields.begin(), fields.end(), "GameFirstScene"), fields.end());
    const auto at = std::find(fields.begin(), fields.end(), "GameSceneLinks");
    ASSERT_NE(at, fields.end());
    const auto& add = editor->upstreamTools->GetTools()[0];
    EXPECT_FALSE(editor->upstreamTools->EnableCheck(add.id)()) << "no field chosen";
    editor->upstreamList->SetSelection(at - fields.begin());
    EXPECT_TRUE(editor->upstreamTools->EnableCheck(add.id)());
    editor->OnAddUpstreamClick();
    // A backward step is written with two dots before the field: from eScenes back over
    // GameSceneLinks to eGame, the table that holds the field. The step before the new one keeps
    // this direction in its forward flag, which is false here.
    EXPECT_EQ(Text(), "\\eScenes\\..VGameSceneLinks\\eGame");
    EXPECT_EQ(editor->current->table, -1);
    EXPECT_FALSE(editor->current->Prev()->forward);
    EXPECT_EQ(editor->upstreamItems->GetCount(false), fields.size()) << "a step leaves the upstream list alone";
    editor->OnPreviousClick();
    EXPECT_FALSE(editor->upstreamTools->EnableCheck(add.id)()) << "only on the last step";
    // The handler is called although its tool is off. It has to refuse by itself, because adding
    // in the middle would conflict with the step that already follows.
    editor->OnAddUpstreamClick();
    EXPECT_EQ(Text(), "\\eScenes\\..VGameSceneLinks\\eGame") << "not from a step with a next one";

    Start("\\eScenes", true);
    editor->parentTableCombo->Select(0);
    editor->upstreamList->SetSelection(0);
    editor->OnAddUpstreamClick();
    EXPECT_EQ(Text(), "\\eScenes") << "a fixed path keeps its steps";
    EXPECT_FALSE(editor->parentTableCombo->enabledPredicate());
}

TEST_F(FilterPathTest, ANewFirstTableDropsTheConstraintsAndTheLaterSteps) {
    // The constraint names a field of eActionParts, so it has no meaning for eScenes and must go
    // when the first table changes.
    Start("\\eActionParts(VActionPartCommand=12)");
    EXPECT_EQ(editor->constraintItems->GetCount(false), 1u);
    EXPECT_EQ(std::string(editor->constraintItems->GetItemText(0)), "VActionPartCommand=12");
    editor->OnTableChanged(eScenes);
    EXPECT_EQ(Text(), "\\eScenes");
    EXPECT_EQ(editor->constraintItems->GetCount(false), 0u);
}

TEST_F(FilterPathTest, DownstreamStepsFollowTheFieldsTypeAndDeleteToEndCutsTheTail) {
    Start("\\eGame");
    // The step tools are addressed by position: 2 is the deletion to the end, which needs a step
    // before the current one, and 1 leads to the next step.
    EXPECT_FALSE(editor->stepTools->EnableCheck(editor->stepTools->GetTools()[2].id)()) << "not on step 1";
    Downstream("GameFirstScene");
    EXPECT_EQ(editor->current->table, 0) << "a LINK leads to table 0";
    EXPECT_FALSE(editor->stepTools->EnableCheck(editor->stepTools->GetTools()[1].id)()) << "no next step";
    editor->OnDeleteToEndClick();
    EXPECT_EQ(Text(), "\\eGame") << "the link went with the step";
    // The current step is \eGame again after the deletion, so a different field can be taken from
    // the same place. This also shows that the downstream list went back to the game's fields.
    Downstream("GameSceneLinks");
    EXPECT_EQ(editor->current->table, eScenes) << "a LINKS leads to its target table";
    Downstream("SceneObjects");
    EXPECT_EQ(Text(), "\\eGame\\VGameSceneLinks\\eScenes\\VSceneObjects\\eObjects");
    // Deleting step 3 of 3 from step 3 leaves two steps, the second current
    // and without a link.
    editor->OnDeleteToEndClick();
    EXPECT_EQ(Text(), "\\eGame\\VGameSceneLinks\\eScenes");
    EXPECT_EQ(editor->current->table, eScenes);
    // A linkField of 0 means that no link leaves this step. If the old field were kept, the path
    // text would end in a link that leads nowhere.
    EXPECT_EQ(editor->current->linkField, 0);
    EXPECT_EQ(editor->current->Next(), nullptr);
}

TEST_F(FilterPathTest, AFixedPathChangesOnlyItsConstraintsAndAnOwnerPathShowsADot) {
    Start("\\eActionParts(VActionPartCommand=12)", true);
    // Both a new table and a new step are tried on the fixed path and must leave the text as it
    // was. Deleting the constraint below still works, as the constraints are the part that stays
    // open.
    editor->OnTableChanged(eScenes);
    Downstream("ActionPartLink");
    EXPECT_EQ(Text(), "\\eActionParts(VActionPartCommand=12)");
    editor->constraintList->SetSelection(0);
    editor->OnDeleteConstraintClick();
    EXPECT_EQ(Text(), "\\eActionParts");
    Start("\\eGame");
    // The box is set directly and its handler called, since assigning the flag alone does not tell
    // the editor to write the path again.
    editor->startsWithOwnerBox->checked = true;
    editor->OnStartsWithOwnerChanged();
    EXPECT_EQ(Text().substr(0, 1), ".");
}

// The constraint editor on the action parts' table: BOOL and INT fields
// only, "=" only, the value control of the chosen field's type.
class ConstraintEditorTest : public ExplorerTest {
protected:
    std::unique_ptr<DlgEditConstraint> editor = std::make_unique<DlgEditConstraint>();
    void SetUp() override {
        ExplorerTest::SetUp();
        // The editor is made with the fixture, but its table can be set only after the base SetUp.
        // This call fills the list of fields that Choose searches.
        editor->SetTable(eActionParts);
    }
    void Choose(DlgEditConstraint& dialog, const char* field) {
        for (int32_t i = 0; i < dialog.fieldCombo->GetCount(); ++i)
            if (dialog.fieldCombo->GetItem(i)->text == field) dialog.fieldCombo->Select(i);
    }
    // The value type uses the same codes as the fields, 0 for bool and 1 for int, and says which
    // of the stored values counts. The operator is left at its default for the caller to change.
    static TObjFilterCondition BoolOn(int32_t field) {
        TObjFilterCondition condition;
        condition.fieldId = field;
        condition.valueType = 0;
        condition.boolValue = true;
        return condition;
    }
};

TEST_F(ConstraintEditorTest, ANewConstraintChoosesNothingAndOffersOnlyBoolAndIntFields) {
    EXPECT_EQ(editor->fieldCombo->GetSelection(), -1);
    ASSERT_EQ(editor->operatorCombo->GetCount(), 1);
    EXPECT_EQ(editor->operatorCombo->GetItem(0)->text, "=");
    EXPECT_FALSE(editor->boolBox->IsEnabled());
    EXPECT_FALSE(editor->intSpinner->IsEnabled());
    EXPECT_FALSE(editor->CanConfirm());
    for (int32_t i = 0; i < editor->fieldCombo->GetCount(); ++i) {
        // Each combo entry carries its field id as client data, so the type is looked up from the
        // id and not guessed from the shown name.
        const int32_t type = GetFieldType(ClientDataInt(editor->fieldCombo->GetClientData(i)));
        EXPECT_TRUE(type == 0 || type == 1) << editor->fieldCombo->GetItem(i)->text;
    }
    LogCapture log;
    SetLogLevel(1);
    // With no field chosen there is nothing to build a condition from, so the untouched one with
    // field -1 comes back and the message is logged. The next tests also read the result without
    // closing the dialog, but with a field chosen.
    const TObjFilterCondition unchanged = editor->GetConstraint();
    EXPECT_EQ(unchanged.fieldId, -1);
    EXPECT_NE(log.Text().find("Invalid function call. Dialog has not been closed with 'OK'."), std::string::npos);
}

TEST_F(ConstraintEditorTest, ABoolConstraintMovedToAnIntFieldKeepsItsOldBoolValue) {
    editor->SetConstraint(BoolOn(xn::ActionPartDisabled));
    EXPECT_EQ(editor->fieldCombo->GetItem(editor->fieldCombo->GetSelection())->text, "ActionPartDisabled");
    EXPECT_TRUE(editor->boolBox->checked);
    EXPECT_TRUE(editor->boolBox->IsEnabled());
    Choose(*editor, "ActionPartCommand");
    EXPECT_FALSE(editor->boolBox->IsEnabled());
    EXPECT_TRUE(editor->intSpinner->IsEnabled());
    // The range comes from the chosen field, so it is in place only after the choice. The value 12
    // set next lies within 0 to 100.
    EXPECT_EQ(editor->intSpinner->GetMinimum(), 0);
    EXPECT_EQ(editor->intSpinner->GetMaximum(), 100);
    editor->intSpinner->SetValue(12);
    const TObjFilterCondition changed = editor->GetConstraint();
    EXPECT_EQ(changed.fieldId, xn::ActionPartCommand);
    EXPECT_EQ(changed.valueType, 1);
    EXPECT_EQ(changed.intValue, 12);
    // Only the value named by valueType is replaced. The bool from the earlier constraint is
    // carried along unused, so code that reads a condition has to look at valueType first.
    EXPECT_TRUE(changed.boolValue);
}

TEST_F(ConstraintEditorTest, AFieldOutsideTheListIsNotChosenAndAHandedInUnequalStays) {
    // SceneIsMenu belongs to another table than the one the editor was given, so it cannot be
    // chosen. The operator is kept all the same: "!=" appears as a second entry only because the
    // handed-in constraint uses it, where a new constraint offers just "=".
    TObjFilterCondition other = BoolOn(xn::SceneIsMenu);
    other.op = TObjFilterCondition::kNotEqual;
    editor->SetConstraint(other);
    EXPECT_EQ(editor->fieldCombo->GetSelection(), -1);
    ASSERT_EQ(editor->operatorCombo->GetSelection(), 1);
    EXPECT_EQ(editor->operatorCombo->GetItem(1)->text, "!=");
    Choose(*editor, "ActionPartDisabled");
    EXPECT_EQ(editor->GetConstraint().op, TObjFilterCondition::kNotEqual);
}

// The filter-path editor's constraint tools through the real editor over
// its dialog: add, change by double click, and a cancel that changes
// nothing.
TEST_F(ExplorerTest, TheFilterPathsOwnerIsChosenAmongTheFirstStepsObjectsAndCleared) {
    auto* path = new DlgFilterPath;
    TTesObjFilter start;
    // The first step decides what the owner chooser lists, so a path that begins with eScenes and
    // ends with eObjects must offer scenes.
    ASSERT_TRUE(start.Parse(game.get(), "\\eScenes\\VSceneObjects\\eObjects"));
    path->SetFilter(start, false);
    path->ShowModal(root.get(), [](char) {});
    const auto& clear = path->ownerTools->GetTools()[0];
    EXPECT_FALSE(path->ownerTools->EnableCheck(clear.id)()) << "no owner yet";
    TObjectVector scenes;
    game->GetObjects(eScenes, scenes, true);
    ASSERT_FALSE(scenes.empty());
    // Runs once with each closing result, as the owner is taken over in both cases. Clearing it at
    // the end of a round brings back the state without an owner, so the second round starts like
    // the first.
    for (const char result : {0, 1}) {
        path->OnFilterBrowsePreviewOwnerClick();
        auto* chooser = Shown<DlgChooseTesObj>();
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->GetList()->GetCount(false), uint64_t(scenes.size())) << "the first step's table";
        chooser->GetList()->SelectObject(scenes.front());
        chooser->Close(result);
        EXPECT_EQ(path->ownerText->GetText(), scenes.front().GetName().c_str()) << "whatever the chooser closed with";
        EXPECT_TRUE(path->ownerTools->EnableCheck(clear.id)());
        path->OnClearPreviewOwnerClick();
        EXPECT_EQ(path->ownerText->GetText(), "");
        EXPECT_FALSE(path->ownerTools->EnableCheck(clear.id)());
    }
    path->Close(0);
}

TEST_F(ExplorerTest, TheFilterPathAddsAndChangesConstraintsThroughTheConstraintEditor) {
    auto* path = new DlgFilterPath;
    TTesObjFilter start;
    ASSERT_TRUE(start.Parse(game.get(), "\\eActionParts"));
    path->SetFilter(start, false);
    path->ShowModal(root.get(), [](char) {});
    // Works on the constraint editor that the handler just before it has opened, so each call must
    // follow such a handler. A result of 1 confirms and 0 cancels.
    const auto edit = [&](const char* field, int32_t value, char result) {
        auto* constraint = Shown<DlgEditConstraint>();
        ASSERT_NE(constraint, nullptr);
        for (int32_t i = 0; i < constraint->fieldCombo->GetCount(); ++i)
            if (constraint->fieldCombo->GetItem(i)->text == field) constraint->fieldCombo->Select(i);
        constraint->intSpinner->SetValue(value);
        constraint->Close(result);
    };
    path->OnFilterAddConstraintClick();
    edit("ActionPartCommand", 12, 1);
    EXPECT_EQ(path->pathText->GetText(), "\\eActionParts(VActionPartCommand=12)");
    // The double click changes the selected constraint. The second double click below works
    // without choosing the line again, so the selection has to survive the list being refilled.
    // The values run 12, then 30, while 40 and 50 are cancelled, which leaves one constraint with
    // 30.
    path->constraintList->SetSelection(0);
    path->OnFilterConstraintsDoubleClicked();
    edit("ActionPartCommand", 30, 1);
    EXPECT_EQ(std::string(path->constraintItems->GetItemText(0)), "VActionPartCommand=30");
    path->OnFilterConstraintsDoubleClicked();
    edit("ActionPartCommand", 40, 0);
    path->OnFilterAddConstraintClick();
    edit("ActionPartCommand", 50, 0);
    EXPECT_EQ(path->constraintItems->GetCount(false), 1u);
    EXPECT_EQ(std::string(path->constraintItems->GetItemText(0)), "VActionPartCommand=30");
    path->Close(0);
}

class CommandQueueTest : public ExplorerTest {
protected:
    // Reads the rows from top to bottom, and the newest command is at the top.
    static std::vector<int32_t> Colours(DlgCommandQueue& dialog) {
        std::vector<int32_t> out;
        for (TreeItem* item : dialog.tree->GetRoot()->children) out.push_back(item->colour);
        return out;
    }
    // Renames the object with the id pair (-1,0) and can mark the command as the start or end of a
    // group. The label is the caption for the group's row.
    static void Run(const std::string& name, int32_t mark = 0, const wchar_t* label = L"") {
        ASSERT_TRUE(ExecuteCommandString(L"setName('(-1,0)','" + wxString::FromStdString(name) + L"')", nullptr, mark, label));
    }
};

TEST_F(CommandQueueTest, UndoneLinesAreGreyAndUndoGreysTheNextOne) {
    // Commands left over from the set-up would add rows of their own, and the colours are compared
    // as a whole list.
    CommandQueue()->Clear();
    for (const char* name : {"a", "b", "c", "d", "e"}) Run(name);
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Undo());
    DlgCommandQueue dialog;
    const int32_t done = DlgCommandQueue::kDone;
    const int32_t grey = DlgCommandQueue::kUndone;
    // Five renames with two undone give e and d in grey at the top, then c, b and a as done. One
    // more undo from the dialog greys c, which leaves two commands to undo and three to redo, so
    // both buttons stay on.
    EXPECT_EQ(Colours(dialog), (std::vector<int32_t>{grey, grey, done, done, done}));
    dialog.OnUndo();
    EXPECT_EQ(Colours(dialog), (std::vector<int32_t>{grey, grey, grey, done, done}));
    EXPECT_TRUE(dialog.redoButton->IsEnabled());
    EXPECT_TRUE(dialog.undoButton->IsEnabled());
}

TEST_F(CommandQueueTest, AGroupIsOneLineAndAnOrphanEndStopsTheList) {
    CommandQueue()->Clear();
    Run("old");
    Run("x", kMarkGroupStart, L"Renamed twice");
    Run("y", kMarkGroupEnd);
    {
        // A dialog reads the queue when it is built, so each change to the queue gets a new one.
        // The two rows are the group, with x and y under one label, and the single rename below
        // it.
        DlgCommandQueue dialog;
        ASSERT_EQ(dialog.tree->GetRoot()->children.size(), 2u);
        EXPECT_EQ(dialog.tree->GetRoot()->children.front()->text, "Renamed twice");
    }
    // A group given no label reads as its first command, not as a blank row.
    CommandQueue()->CommandAt(1)->SetCallerCaption(wxString());
    {
        DlgCommandQueue dialog;
        ASSERT_EQ(dialog.tree->GetRoot()->children.size(), 2u);
        EXPECT_EQ(dialog.tree->GetRoot()->children.front()->text,
                  CommandQueue()->CommandAt(1)->CommandCaption().ToUtf8());
        EXPECT_FALSE(dialog.tree->GetRoot()->children.front()->text.empty());
    }
    // Without its start mark, the end on the newest command has no partner. Read from the newest,
    // the list meets that end first and stops there, so the one row is the error text and neither
    // x nor "old" appears.
    CommandQueue()->CommandAt(1)->SetMark(kMarkNone);
    DlgCommandQueue broken;
    ASSERT_EQ(broken.tree->GetRoot()->children.size(), 1u);
    EXPECT_EQ(broken.tree->GetRoot()->children.front()->text, "<invalid command group>");
}

TEST_F(CommandQueueTest, AnEmptyQueueGivesAnEmptyListWithBothButtonsOff) {
    CommandQueue()->Clear();
    DlgCommandQueue dialog;
    EXPECT_TRUE(dialog.tree->GetRoot()->children.empty());
    EXPECT_FALSE(dialog.undoButton->IsEnabled());
    EXPECT_FALSE(dialog.redoButton->IsEnabled());
}

TEST_F(ExplorerTest, TheConsoleRunsTypedTextAndKeepsWhatRanInItsHistory) {
    auto* console = new DlgExecuteCommand;
    // A second reference keeps the console alive when a successful command closes it, because its
    // history is read afterwards and it is shown again. It is given back at the end of the test.
    console->AddRef();
    console->Show(root.get());
    console->OnDetails();
    EXPECT_TRUE(console->DetailsShown());
    EXPECT_EQ(console->detailsButton->GetLabel(), "Details <<");
    console->OnDetails();
    EXPECT_FALSE(console->DetailsShown());
    EXPECT_EQ(console->detailsButton->GetLabel(), "Details >>");

    // The command breaks off after the comma and cannot run. The history must stay empty, as it
    // keeps only what ran, and the message is closed before the next attempt.
    console->commandText->SetText("setName('(0,0)',");
    console->OnDoAndClose();
    EXPECT_NE(ShownMessage(), nullptr) << "Can't execute";
    EXPECT_TRUE(root->HasOverlay(console)) << "a failure leaves the console open";
    EXPECT_EQ(console->history->GetCount(), 0);
    ShownMessage()->Close(0);

    const size_t queued = Queued();
    console->commandText->SetText("setName('(0,0)','Robin Hood')");
    console->OnDoAndClose();
    EXPECT_EQ(Queued(), queued + 1) << "recorded like any edit";
    EXPECT_FALSE(root->HasOverlay(console));
    ASSERT_EQ(console->history->GetCount(), 1);
    EXPECT_EQ(console->history->GetItem(0)->text, "setName('(0,0)','Robin Hood')");
    // The same console is shown again and not a new one, which is why its history is still there.
    console->Show(root.get());
    EXPECT_TRUE(root->HasOverlay(console)) << "shown again with its history";
    console->Close(0);
    console->Release();
}

TEST_F(ExplorerTest, TheShippedValidLinkFileIsWrittenBackByteForByte) {
    const std::string path = std::string(TES_SOURCE_DIR) + "/data/editor/xml/validlinks.xml";
    // Opened in binary mode so that line ends are not converted, since the comparison covers every
    // byte of the file.
    std::ifstream in(path, std::ios::binary);
    std::stringstream shipped;
    shipped << in.rdbuf();
    EXPECT_EQ(ValidLinksText(), shipped.str());

    const std::string copy = dir / "validlinks.xml";
    // Changes the loaded rule in place through the returned reference. The table is cleared after
    // saving, so the flag found at the end can only have come from the file.
    GetValidLinks(-1, xn::GameFirstScene).front().parentLink = true;
    ASSERT_TRUE(SaveValidLinks(wxString::FromStdString(copy)));
    ClearValidLinks();
    ASSERT_TRUE(LoadValidLinks(copy.c_str()));
    EXPECT_TRUE(GetValidLinks(-1, xn::GameFirstScene).front().parentLink) << "the edit survives a restart";
    // Saving into a folder that does not exist reports failure, so the caller can tell that
    // nothing was stored.
    EXPECT_FALSE(SaveValidLinks(wxString::FromStdString(dir / "missing/validlinks.xml")));
}

} // namespace
