// The stand-in Scenes page on the demo: the garden's objects in a plain list,
// a drag to the end one changeOrder, and undo and redo move the row back and
// forth.

#include "commands/EditorCommands.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "files/ProjectFiles.h"
#include "lua/TCommandQueue.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/ListBox.h"
#include "workspaces/StandInPages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

ListBox* FindList(Component* from) {
    if (auto* list = dynamic_cast<ListBox*>(from)) return list;
    auto* container = dynamic_cast<Container*>(from);
    if (container == nullptr) return nullptr;
    for (Component* child : container->GetChildren())
        if (ListBox* found = FindList(child)) return found;
    return nullptr;
}

class SceneObjectsPageTest : public ::testing::Test {
protected:
    std::unique_ptr<TTessarlineGame> root = std::make_unique<TTessarlineGame>();
    std::unique_ptr<Component> page;

    void SetUp() override {
        InstallProjectFormatHooks();
        SetTessarline(root.get());
        InitEditorCommands(root.get());
        const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
        ASSERT_TRUE(LoadProject(root.get(), wxString::FromStdString(demo), wxString(), 0, 2, nullptr, nullptr, nullptr));
        page.reset(MakeStandInPage(4));
    }

    void TearDown() override {
        page.reset();
        ShutdownEditorCommands();
        DiscardLinkNotifications();
        SetTessarline(nullptr);
    }

    static std::vector<std::string> Rows(DataProvider& provider) {
        std::vector<std::string> rows;
        for (uint64_t row = 0; row < provider.GetCount(false); ++row) rows.push_back(provider.GetItemText(int64_t(row)));
        return rows;
    }
};

TEST_F(SceneObjectsPageTest, TheGardensObjectsFollowADragItsUndoAndRedo) {
    ListBox* list = FindList(page.get());
    ASSERT_NE(list, nullptr);
    DataProvider& provider = *list->GetDataProvider();
    const std::vector<std::string> garden{"Path", "Butterfly", "Tree", "Kite", "Net", "Bee"};
    ASSERT_EQ(Rows(provider), garden);
    const size_t queued = CommandQueue()->Count();
    provider.MoveItem(0, int64_t(garden.size()));
    EXPECT_EQ(CommandQueue()->Count(), queued + 1);
    DispatchLinkEvents();
    const std::vector<std::string> moved{"Butterfly", "Tree", "Kite", "Net", "Bee", "Path"};
    EXPECT_EQ(Rows(provider), moved);
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_EQ(Rows(provider), garden);
    ASSERT_TRUE(CommandQueue()->Redo());
    DispatchLinkEvents();
    EXPECT_EQ(Rows(provider), moved);
}

} // namespace
