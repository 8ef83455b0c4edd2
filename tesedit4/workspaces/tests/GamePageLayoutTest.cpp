// The Game page as a dock layout on the demo: the tree and the game panel
// side by side, the saved layout preferred to the default, an unreadable
// one replaced by the default, edge drags saved; the game-name box writes
// one command on Enter that a second bound control follows, and its undo
// reaches both; the panel's rows read English labels and the Texts list the
// texts themselves.

#include "application/WorkspaceLayouts.h"
#include "commands/EditorCommands.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/NotifyingOperations.h"
#include "files/ProjectFiles.h"
#include "lua/TCommandQueue.h"
#include "platform/tests/LogCapture.h"
#include "window/DockContainers.h"
#include "window/DockManager.h"
#include "workspaces/GamePage.h"
#include "workspaces/GamePanel.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "panels/EditorActionPartProperties.h"
#include "panels/EditorActionProperties.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "data/schema/GameTables.h"
#include "datalayer/EditorLanguages.h"
#include "text/TextLanguages.h"

#include "application/GuiLanguageTable.h"
#include "data/store/XmlNames.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TextBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <memory>
#include <string>

namespace {

class GamePageLayoutTest : public ::testing::Test {
protected:
    std::unique_ptr<TTessarlineGame> root = std::make_unique<TTessarlineGame>();
    std::unique_ptr<DockManager> page;
    LogCapture log;

    void SetUp() override {
        InstallProjectFormatHooks();
        SetTessarline(root.get());
        InitEditorCommands(root.get());
        const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
        ASSERT_TRUE(LoadProject(root.get(), wxString::FromStdString(demo), wxString(), 0, 2, nullptr, nullptr, nullptr));
        WorkspaceLayouts().Clear();
        setenv("TES_TREE_PAGE_WORKSPACE", "14", 1);
    }

    void TearDown() override {
        unsetenv("TES_TREE_PAGE_WORKSPACE");
        page.reset();
        WorkspaceLayouts().Clear();
        ShutdownEditorCommands();
        DiscardLinkNotifications();
        SetTessarline(nullptr);
    }

    void Open() {
        page.reset(static_cast<DockManager*>(MakeGamePage(14)));
        ASSERT_NE(page, nullptr);
        page->SetRect({0, 0, 1200, 700});
        page->UpdateSize();
    }

    GamePanel* Panel() { return static_cast<GamePanel*>(page->GetRegisteredWindow("game")); }
    GamePageTree* Tree() {
        auto* pane = dynamic_cast<ScrollPane*>(page->GetRegisteredWindow("tree"));
        return pane != nullptr ? dynamic_cast<GamePageTree*>(pane->GetChild()) : nullptr;
    }
    // Depth first, the next row after item.
    static TreeItem* Next(TreeItem* item) {
        if (!item->children.empty()) return item->children.front();
        for (; item->parent != nullptr; item = item->parent) {
            auto& siblings = item->parent->children;
            auto at = std::find(siblings.begin(), siblings.end(), item);
            if (at + 1 != siblings.end()) return *(at + 1);
        }
        return nullptr;
    }
};

TEST_F(GamePageLayoutTest, TheTreeAndTheGamePanelStandSideBySide) {
    Open();
    DockableContainer* tree = page->FindContainer("tree");
    DockableContainer* game = page->FindContainer("game");
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(tree->x, 0);
    EXPECT_EQ(tree->width, 300);
    // The game panel heads the column beside the tree, above the object list
    // and the dialog tree; the start action's parts and the part editor
    // stand at the right.
    int32_t gameX = 0;
    int32_t gameY = 0;
    game->LocalToScreen(gameX, gameY, false);
    int32_t treeX = 0;
    int32_t treeY = 0;
    tree->LocalToScreen(treeX, treeY, false);
    EXPECT_EQ(gameX - treeX, 300);
    EXPECT_EQ(game->width, 450);
    ASSERT_NE(page->FindContainer("characters"), nullptr);
    ASSERT_NE(page->FindContainer("dialog"), nullptr);
    EXPECT_EQ(page->FindContainer("characters")->width, 450);
    ASSERT_NE(page->FindContainer("parts"), nullptr);
    ASSERT_NE(page->FindContainer("actionpart"), nullptr);
    EXPECT_EQ(page->FindContainer("actionpart")->width, 450);
    EXPECT_EQ(page->SaveLayout(), kGamePageLayout);
    auto* name = dynamic_cast<TextBox*>(Panel()->GetRows()->FindControl(xn::GameGameName));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetText(), "Tessarline Demo") << "the panel shows the game first";
}

// The Texts list shows each text's words, not its id.
TEST_F(GamePageLayoutTest, TheTextsListShowsTheTextsThemselves) {
    TObjectVector languages;
    root->GetObjects(eLanguages, languages, true);
    ASSERT_FALSE(languages.empty());
    SetCurrentLanguage(languages.front());
    Open();
    auto* texts = dynamic_cast<TesObjectList*>(page->GetRegisteredWindow("texts"));
    ASSERT_NE(texts, nullptr);
    TesObjListCtrl* list = texts->GetListCtrl();
    int64_t first = 0;
    while (first < list->RowCount() && !list->IsItemVisible(first)) ++first;
    ASSERT_LT(first, list->RowCount());
    EXPECT_EQ(std::string(list->GetItemText(first)), "What a lovely day.");
    SetCurrentLanguage(TTesObjRef());
}

// The rows read English labels, looked up from each field's key, never the
// field's own name or a key without its text.
TEST_F(GamePageLayoutTest, TheGamePanelsRowsReadTheirEnglishLabels) {
    ASSERT_TRUE(LoadLanguageFile((std::string(TES_SOURCE_DIR) + "/data/editor/xml/language.2.english.xml").c_str()));
    InstallLanguageLookup();
    Open();
    std::map<int32_t, std::string> labels;
    for (const PropertyRows::Row& row : Panel()->GetRows()->GetRows())
        labels[row.fieldId] = row.label->GetText();
    GuiTexts().Clear();
    EXPECT_EQ(labels[-1], "Name");
    EXPECT_EQ(labels[xn::GameFirstScene], "First scene");
    EXPECT_EQ(labels[xn::GameGameName], "Game name");
    for (const auto& [field, label] : labels) {
        EXPECT_NE(label, std::string(GetXmlNameString(field).ToUtf8())) << field;
        EXPECT_NE(label.find_first_of("#"), 0u) << field << " " << label;
    }
}

// On a laptop's screen the page gets what the window leaves below the top
// bar and above the status row. Each field row of the game panel, scrolled
// into view, lies inside the page and inside the panel, and the toolkit's
// hit test at its centre finds the row's control: once the label column kept
// its 300 pixels in a narrow panel and every control lay past the panel's
// edge, under its neighbour.
TEST_F(GamePageLayoutTest, OnSmallScreensTheHitTestFindsEveryFieldRowOfTheGamePanel) {
    const auto within = [](Component* found, Component* control) {
        for (; found != nullptr; found = found->GetParent())
            if (found == control) return true;
        return false;
    };
    for (const auto& [width, height] : {std::pair{1366, 768 - 64}, std::pair{1024, 600 - 64}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Open();
        page->SetRect({0, 0, float(width), float(height)});
        page->UpdateSize();
        DockableContainer* game = page->FindContainer("game");
        ASSERT_NE(game, nullptr);
        int32_t gameX = 0, gameY = 0;
        game->LocalToScreen(gameX, gameY, false);
        PropertyRows* rows = Panel()->GetRows();
        auto* pane = dynamic_cast<ScrollPane*>(rows->GetParent());
        ASSERT_NE(pane, nullptr);
        ASSERT_GE(rows->GetRows().size(), 3u);
        for (const PropertyRows::Row& row : rows->GetRows()) {
            SCOPED_TRACE(row.label->GetText());
            pane->ScrollTo(0, int32_t(row.control->y));
            int32_t x = 0, y = 0;
            row.control->LocalToScreen(x, y, false);
            EXPECT_GE(x, gameX);
            EXPECT_LE(x + row.control->width, gameX + game->width) << "the control's right edge";
            EXPECT_GE(y, gameY);
            EXPECT_LE(y + row.control->height, std::min(gameY + game->height, float(height)));
            const float cx = float(x) + row.control->width / 2, cy = float(y) + row.control->height / 2;
            EXPECT_TRUE(within(page->FindComponentAt(cx, cy), row.control)) << cx << "," << cy;
        }
    }
}

TEST_F(GamePageLayoutTest, TheTreeStandsInOnlyUnderTheButtonTheEnvironmentNames) {
    EXPECT_EQ(MakeGamePage(23), nullptr);
    unsetenv("TES_TREE_PAGE_WORKSPACE");
    EXPECT_EQ(MakeGamePage(14), nullptr) << "the Texts button shows its own page";
}

TEST_F(GamePageLayoutTest, ASavedLayoutIsPreferredAndAnEdgeDragIsSaved) {
    std::string saved = kGamePageLayout;
    saved.replace(saved.find("300"), 3, "420");
    WorkspaceLayouts().Set(14, saved);
    Open();
    EXPECT_EQ(page->FindContainer("tree")->width, 420);
    DockableContainer* tree = page->FindContainer("tree");
    for (const auto& [type, x] : {std::pair{kEventLeftDown, 418}, std::pair{kEventMove, 250}, std::pair{kEventLeftUp, 250}}) {
        Event event(type, nullptr);
        event.x = x;
        event.y = 200;
        tree->ProcessEvent(&event);
    }
    EXPECT_EQ(tree->width, 250);
    ASSERT_NE(WorkspaceLayouts().Find(14), nullptr);
    EXPECT_NE(WorkspaceLayouts().Find(14)->find(R"("prefSize":250)"), std::string::npos);
}

TEST_F(GamePageLayoutTest, AnUnreadableSavedLayoutGivesTheDefaultAndOneLogLine) {
    WorkspaceLayouts().Set(14, "{\"hierarchy\":[");
    Open();
    EXPECT_EQ(page->SaveLayout(), kGamePageLayout);
    const std::string text = log.Text();
    const size_t first = text.find("the dock layout could not be read");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("the dock layout could not be read", first + 1), std::string::npos);
}

TEST_F(GamePageLayoutTest, TheTreeChoosesThePanelsObjectAndEachTypedNameIsOneStep) {
    Open();
    GamePageTree* tree = Tree();
    ASSERT_NE(tree, nullptr);
    TTesObjRef robin;
    for (TreeItem* item = tree->GetRoot(); robin.IsEmpty();) {
        item = Next(item);
        ASSERT_NE(item, nullptr) << "no row Robin";
        TObjectId id;
        if (item->text == "Robin" && tree->ItemObject(item, id)) {
            root->FindObjectById(id, robin, false);
            tree->Select(item);
        }
    }
    auto* name = dynamic_cast<TextBox*>(Panel()->GetRows()->FindControl(-1));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetText(), "Robin");
    EXPECT_GT(Panel()->GetRows()->GetRows().size(), 5u) << "one row per stored field";
    name->GetCarets().front() = {5, 5, 5, 0};
    for (const char c : std::string(" 2")) {
        Event typed(kEventText, nullptr);
        typed.key = c;
        name->ProcessEvent(&typed);
        DispatchLinkEvents();
    }
    EXPECT_EQ(std::string(robin.GetName().c_str()), "Robin 2");
    EXPECT_EQ(name->GetText(), "Robin 2") << "the tree's rebuild left the row alone";
    EXPECT_NE(tree->FindItem(robin.GetRef()), nullptr);
    EXPECT_EQ(tree->FindItem(robin.GetRef())->text, "Robin 2");
    EXPECT_EQ(CommandQueue()->Count(), 2u) << "names are not merged";
    ASSERT_TRUE(CommandQueue()->Undo());
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_EQ(name->GetText(), "Robin");
    EXPECT_EQ(tree->FindItem(robin.GetRef())->text, "Robin");
}

} // namespace

namespace {

// The start action stands in the action editor, and the part chosen there
// reaches the part editor beside it.
TEST_F(GamePageLayoutTest, TheStartActionsPartChosenInTheActionEditorFeedsThePartEditor) {
    Open();
    auto* actions = dynamic_cast<EditorActionProperties*>(page->GetRegisteredWindow("parts"));
    auto* editor = dynamic_cast<EditorActionPartProperties*>(page->GetRegisteredWindow("actionpart"));
    ASSERT_NE(actions, nullptr);
    ASSERT_NE(editor, nullptr);
    const TTesObjRef start = root->GetGameObject().GetLink(xn::GameStartAction);
    EXPECT_TRUE(actions->GetObject() == start);
    TObjectVector expected;
    start.GetLinks(xn::ActionActionParts, 0, expected);
    ASSERT_GE(expected.size(), 2u);
    ASSERT_TRUE(actions->SelectPart(expected[1], false));
    DispatchLinkEvents();
    EXPECT_TRUE(editor->GetObject() == expected[1]);
}

} // namespace

namespace {

// A dialog part chosen in the dialog tree shows in the game panel, its text
// in the editor's language in a text field that edits the record.
TEST_F(GamePageLayoutTest, ADialogPartsTextShowsInATextField) {
    Open();
    auto* dialogs = dynamic_cast<TesObjectTree*>(page->GetRegisteredWindow("dialog"));
    ASSERT_NE(dialogs, nullptr);
    TObjectVector parts;
    root->GetObjects(eDialogParts, parts, true);
    TTesObjRef lovely;
    for (const TTesObjRef& part : parts)
        if (std::string(part.GetName().c_str()) == "What a lovely day.") lovely = part;
    ASSERT_FALSE(lovely.IsEmpty());
    dialogs->GetSelectionContext(0)->Select(lovely);
    DispatchLinkEvents();
    auto* text = dynamic_cast<TesLangTextCtrl*>(Panel()->GetRows()->FindControl(xn::DialogPartText));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetTextBox()->GetText(), "What a lovely day.");
    EXPECT_EQ(CommandQueue()->Count(), 0u) << "showing writes nothing";
}

} // namespace
