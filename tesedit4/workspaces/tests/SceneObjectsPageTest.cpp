// The stand-in Scenes page on the demo: the garden's objects in a plain list,
// a drag to the end one changeOrder, and undo and redo move the row back and
// forth.

#include "canvas/EditorAnimation.h"
#include "canvas/TToolBox.h"
#include "fieldcontrols/TimelineCtrl.h"
#include "datalayer/EditorTranslation.h"
#include "commands/EditorCommands.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "files/ProjectFiles.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"
#include "objectlists/TTesObjDataProvider.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/ListBox.h"
#include "workspaces/StandInPages.h"

#include <gtest/gtest.h>

#include <iterator>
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

template <typename T>
void FindAll(Component* from, std::vector<T*>& out) {
    if (auto* found = dynamic_cast<T*>(from)) out.push_back(found);
    auto* container = dynamic_cast<Container*>(from);
    if (container == nullptr) return;
    for (Component* child : container->GetChildren()) FindAll(child, out);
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

// The second list chooses the scene the canvas shows; the buttons put the
// savegame areas or the position arrows on it, and a drag of an area is the
// one command the player's menu then reads.
TEST_F(SceneObjectsPageTest, TheChosenScenesSavegameAreaIsDraggedByOneCommand) {
    page->SetRect({0, 0, 1000, 600});
    dynamic_cast<Container&>(*page).UpdateSize();
    std::vector<ListBox*> lists;
    std::vector<TToolBox*> boxes;
    std::vector<Button*> buttons;
    FindAll(page.get(), lists);
    FindAll(page.get(), boxes);
    FindAll(page.get(), buttons);
    // Objects, scenes and the chosen object's animations come before the
    // graphics tool panel's two lists.
    ASSERT_EQ(lists.size(), 5u);
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_EQ(buttons.size(), 9u);
    EXPECT_EQ(buttons[0]->GetLabel(), tr("#CanvasPositions"));
    EXPECT_EQ(buttons[1]->GetLabel(), tr("#CanvasSavegameAreas"));
    EXPECT_EQ(buttons[2]->GetLabel(), tr("#CanvasObjects"));
    EXPECT_EQ(Rows(*lists[1]->GetDataProvider()), (std::vector<std::string>{"Garden", "Saves"}));
    TToolBox& canvas = *boxes[0];
    ASSERT_GT(canvas.GetPaintBoxSize().width, 150);
    auto* scenes = dynamic_cast<TTesObjDataProvider*>(lists[1]->GetDataProvider());
    ASSERT_NE(scenes, nullptr);
    TTesObjRef saves;
    ASSERT_TRUE(root->FindObjectById(TObjectId(1, 4), saves, false));
    scenes->GetSelectionContext().Select(saves);
    EXPECT_TRUE(canvas.BoundObject() == saves);
    // The scene's objects are on from the start, through the graphics tool;
    // the other buttons put that tool to rest beside theirs.
    ASSERT_EQ(canvas.Tools().size(), 1u);
    EXPECT_NE(canvas.FindTool(L"ObjectsTool|GraphicsTool"), nullptr);
    EXPECT_TRUE(canvas.Tools()[0]->active && canvas.Tools()[0]->persistent);

    for (auto& click : buttons[1]->clickHandlers) click();
    ASSERT_EQ(canvas.Tools().size(), 2u);
    EXPECT_FALSE(canvas.Tools()[0]->active);
    EXPECT_EQ(canvas.Tools()[1]->name, wxString(L"RectangleTool"));
    EXPECT_TRUE(canvas.Tools()[1]->object == saves);
    const size_t queued = CommandQueue()->Count();
    const auto send = [&](int32_t type, int32_t x, bool left) {
        Event event(type, nullptr);
        event.x = x;
        event.y = 85;
        event.leftDown = left;
        canvas.HandleEvent(&event);
    };
    send(kEventLeftDown, 120, true);
    send(kEventMove, 150, true);
    send(kEventLeftUp, 150, false);
    ASSERT_EQ(CommandQueue()->Count(), queued + 1);
    EXPECT_EQ(CommandQueue()->CommandAt(queued)->CommandString().ToUtf8(),
              "setValue(VSceneSavegameAreas,{x=70,y=40,width=160,height=90},'(4,1)',{flags=1,i=0})");

    for (auto& click : buttons[0]->clickHandlers) click();
    ASSERT_EQ(canvas.Tools().size(), 2u);
    EXPECT_NE(canvas.FindTool(L"PositionsTool|PositionsTool"), nullptr);

    for (auto& click : buttons[2]->clickHandlers) click();
    ASSERT_EQ(canvas.Tools().size(), 1u);
    EXPECT_NE(canvas.FindTool(L"ObjectsTool|GraphicsTool"), nullptr);
}

} // namespace

namespace {

// Below the canvas: the objects list's choice roots the animations list,
// whose choice the animation editor shows.
TEST_F(SceneObjectsPageTest, TheAnimationsOfTheChosenObjectAreListedAndTheChosenOneEdited) {
    page->SetRect({0, 0, 1000, 800});
    dynamic_cast<Container&>(*page).UpdateSize();
    std::vector<ListBox*> lists;
    std::vector<EditorAnimation*> editors;
    FindAll(page.get(), lists);
    FindAll(page.get(), editors);
    // Objects, scenes, animations, then the graphics tool panel's two.
    ASSERT_EQ(lists.size(), 5u);
    ASSERT_EQ(editors.size(), 1u);
    auto* objects = dynamic_cast<TTesObjDataProvider*>(lists[0]->GetDataProvider());
    auto* animations = dynamic_cast<TTesObjDataProvider*>(lists[2]->GetDataProvider());
    ASSERT_NE(objects, nullptr);
    ASSERT_NE(animations, nullptr);
    ASSERT_EQ(Rows(*objects)[1], "Butterfly");
    objects->OnSelectionChanged({1});
    EXPECT_EQ(Rows(*animations), (std::vector<std::string>{"Butterfly flying", "Butterfly snoop"}));
    animations->OnSelectionChanged({0});
    DispatchLinkEvents();
    ASSERT_NE(editors[0]->GetAnimation(), nullptr);
    EXPECT_EQ(editors[0]->GetObject().GetName().ToWx(), wxString(L"Butterfly flying"));
    EXPECT_EQ(editors[0]->GetTimeline()->GetFrameCount(), 2);
}

// The second row: each button puts its tool set on the chosen scene, the
// way border and the way points on its first way system.
TEST_F(SceneObjectsPageTest, TheToolButtonsUnderTheCanvasInstallTheirTools) {
    std::vector<TToolBox*> boxes;
    std::vector<Button*> buttons;
    FindAll(page.get(), boxes);
    FindAll(page.get(), buttons);
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_EQ(buttons.size(), 9u);
    TToolBox& canvas = *boxes[0];
    TTesObjRef garden;
    ASSERT_TRUE(root->FindObjectById(TObjectId(0, 4), garden, false));
    canvas.SetObject(garden);
    const struct {
        const char* label;
        const wchar_t* path;
        bool boundToWaySystem;
    } cases[] = {
        {"#CanvasWayBorder", L"WayborderTool", true},
        {"#CanvasWayPoints", L"WaypointsTool", true},
        {"#CanvasObjectPolygons", L"ObjectPolygonsTool|PolygonTool", false},
        {"#CanvasActionAreas", L"ActionAreasTool|PolygonTool", false},
        {"#CanvasSnoop", L"SnoopTool|SnoopAnimationsTool", false},
        {"#CanvasCurves", L"CurveTool", false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // After the first row's three (the objects button last).
        Button& button = *buttons[i + 3];
        EXPECT_EQ(button.GetLabel(), tr(cases[i].label));
        for (auto& click : button.clickHandlers) click();
        // The persistent objects tool stays on the box, resting.
        ASSERT_EQ(canvas.Tools().size(), 2u) << cases[i].label;
        EXPECT_TRUE(canvas.Tools()[1]->active) << cases[i].label;
        EXPECT_FALSE(canvas.Tools()[0]->active) << cases[i].label;
        TTool* tool = canvas.FindTool(cases[i].path);
        ASSERT_NE(tool, nullptr) << cases[i].label;
        if (cases[i].boundToWaySystem) EXPECT_TRUE(tool->object.GetRef() == TObjectId(0, 29)) << cases[i].label;
    }
}

} // namespace
