// The Game page on the demo: the game, the tables that hold the game's
// objects, the scenes with their objects below; renaming a row runs setName,
// and the tree follows the change notices of the command, its undo and redo;
// a scene opened by the author stays open through rebuilds and in the next
// tree, closed ones stay closed.

#include "application/TreeStateFile.h"
#include "application/GuiLanguageTable.h"
#include "commands/EditorCommands.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "files/ProjectFiles.h"
#include "lua/TCommandQueue.h"
#include "ui/toolkit/TextBox.h"
#include "workspaces/GamePage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Every test starts with the demo project loaded and a tree built from it. The project root, the
// command queue and the set of expanded nodes are global, so SetUp and TearDown set and clear them
// around each test. Changes reach the tree through notices that a test delivers with
// DispatchLinkEvents, and rows are looked up again after a rebuild instead of being held.
class GamePageTest : public ::testing::Test {
protected:
    std::unique_ptr<TTessarlineGame> root = std::make_unique<TTessarlineGame>();
    std::unique_ptr<GamePageTree> tree;

    void SetUp() override {
        InstallProjectFormatHooks();
        SetTessarline(root.get());
        InitEditorCommands(root.get());
        // Cleared before the first Rebuild, which would otherwise open rows remembered from
        // elsewhere.
        ExpandedTreeNodes().clear();
        const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
        ASSERT_TRUE(LoadProject(root.get(), wxString::FromStdString(demo), wxString(), 0, 2, nullptr, nullptr, nullptr));
        tree = std::make_unique<GamePageTree>();
        tree->Rebuild();
    }

    void TearDown() override {
        // The tree goes first, while the project and the commands are still in place; notices left
        // waiting are dropped before the root is unset.
        tree.reset();
        ExpandedTreeNodes().clear();
        ShutdownEditorCommands();
        DiscardLinkNotifications();
        SetTessarline(nullptr);
    }

    // Looks at direct children only, compares the whole text and gives null if none matches.
    TreeItem* Child(TreeItem* parent, const std::string& text) {
        for (TreeItem* child : parent->children)
            if (child->text == text) return child;
        return nullptr;
    }

    // Finds the scene by its place, first under Scenes, and not by its name, so it still returns
    // the same row after the rename to "Garden 2".
    TreeItem* Garden() {
        TreeItem* scenes = Child(tree->GetRoot()->children.at(0), "Scenes");
        return scenes != nullptr ? scenes->children.at(0) : nullptr;
    }
};

TEST_F(GamePageTest, TheGameItsTablesAndTheScenesWithTheirObjects) {
    ASSERT_EQ(tree->GetRoot()->children.size(), 1u);
    TreeItem* game = tree->GetRoot()->children[0];
    EXPECT_EQ(game->text, "Game");
    TreeItem* characters = Child(game, "Characters");
    ASSERT_NE(characters, nullptr);
    EXPECT_NE(Child(characters, "Robin"), nullptr);
    TreeItem* scenes = Child(game, "Scenes");
    ASSERT_NE(scenes, nullptr);
    TreeItem* garden = Child(scenes, "Garden");
    ASSERT_NE(garden, nullptr);
    EXPECT_NE(Child(scenes, "Saves"), nullptr);
    EXPECT_NE(Child(garden, "Butterfly"), nullptr) << "the scene's objects below it";
    EXPECT_EQ(Child(game, "Buttons"), nullptr) << "buttons belong to their interface, not the game";
    EXPECT_TRUE(game->expanded && scenes->expanded && characters->expanded) << "the game and its tables are open";
}

// The table rows read the tables' English names, not their identifiers.
TEST_F(GamePageTest, TheTableRowsReadTheirEnglishNames) {
    ASSERT_TRUE(LoadLanguageFile((std::string(TES_SOURCE_DIR) + "/data/editor/xml/language.2.english.xml").c_str()));
    InstallLanguageLookup();
    // SetUp built the tree before the language file was loaded, so the rows have to be made again
    // to pick up the labels.
    tree->Rebuild();
    TreeItem* game = tree->GetRoot()->children.at(0);
    std::vector<std::string> rows;
    for (TreeItem* child : game->children)
        rows.push_back(child->text);
    // The language table is global and is emptied for later tests; the rows keep their own text,
    // so the checks below still work.
    GuiTexts().Clear();
    EXPECT_EQ(game->text, "Game");
    EXPECT_NE(Child(game, "Particle containers"), nullptr);
    EXPECT_NE(Child(game, "Interface classes"), nullptr);
    for (const std::string& row : rows) {
        EXPECT_NE(row[0], '#') << row;
        // The search is case-sensitive: "Interface classes" passes, while an identifier with a
        // capital "Classes" inside does not.
        EXPECT_EQ(row.find("Classes"), std::string::npos) << row;
        EXPECT_EQ(row.find("Containers"), std::string::npos) << row;
    }
}

TEST_F(GamePageTest, AScenesObjectsShowWhileTheAuthorKeepsItOpenAlsoInTheNextTree) {
    ASSERT_NE(Garden(), nullptr);
    EXPECT_FALSE(Garden()->expanded) << "nothing opened yet";
    // The handlers are called directly, without a click, so the row is open later only because
    // Rebuild reads what they recorded.
    for (const auto& opened : tree->onExpand)
        opened(Garden());
    TObjectId garden;
    ASSERT_TRUE(tree->ItemObject(Garden(), garden));
    EXPECT_EQ(ExpandedTreeNodes()[garden.tableIndex].count(garden.objectId), 1u) << "kept for the tree-state file";
    tree->Rebuild();
    EXPECT_TRUE(Garden()->expanded) << "a change notice's rebuild keeps it open";
    // A second tree has no rows in common with the first; the expanded nodes are all it can learn
    // from.
    GamePageTree next;
    next.Rebuild();
    TreeItem* scenes = Child(next.GetRoot()->children.at(0), "Scenes");
    ASSERT_NE(scenes, nullptr);
    EXPECT_TRUE(Child(scenes, "Garden")->expanded);
    EXPECT_FALSE(Child(scenes, "Saves")->expanded) << "only the scene that was opened";
    for (const auto& closed : tree->onCollapse)
        closed(Garden());
    // The collapse handlers only change the record here, and the rebuild carries it over to the
    // row.
    tree->Rebuild();
    EXPECT_FALSE(Garden()->expanded);
    EXPECT_EQ(ExpandedTreeNodes()[garden.tableIndex].count(garden.objectId), 0u);
}

TEST_F(GamePageTest, RenamingARowRunsSetNameAndUndoAndRedoComeBackToTheTree) {
    tree->Select(Garden());
    tree->EditLabel(tree->GetSelection());
    ASSERT_TRUE(tree->IsEditing());
    tree->GetRenameBox()->SetText("Garden 2");
    // Enter arrives as a text event with key 13, and it goes to the tree, which ends the edit and
    // runs the rename.
    Event enter(kEventText, nullptr);
    enter.key = 13;
    tree->ProcessEvent(&enter);
    DispatchLinkEvents();
    ASSERT_NE(Garden(), nullptr);
    EXPECT_EQ(Garden()->text, "Garden 2");
    // Garden() fetches the row as it is after the notices, so the selection must point to the
    // current item and not to an earlier one.
    EXPECT_EQ(tree->GetSelection(), Garden()) << "the selection survives the rebuild";
    ASSERT_NE(CommandQueue(), nullptr);
    // Undo and redo change only the data; the row's text follows once the notices are dispatched.
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_EQ(Garden()->text, "Garden");
    ASSERT_TRUE(CommandQueue()->Redo());
    DispatchLinkEvents();
    EXPECT_EQ(Garden()->text, "Garden 2");
}

TEST_F(GamePageTest, TableRowsAndTheGameCannotBeRenamed) {
    TreeItem* game = tree->GetRoot()->children[0];
    // Neither row stands for an object with a name of its own to edit, so EditLabel must leave the
    // tree out of editing mode.
    for (TreeItem* item : {game, Child(game, "Scenes")}) {
        tree->EditLabel(item);
        EXPECT_FALSE(tree->IsEditing()) << item->text;
    }
}

} // namespace
