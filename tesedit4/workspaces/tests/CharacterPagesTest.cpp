// The Characters, Items and Interfaces pages on the demo: a chosen
// character fills the page and resets the outfit side; outfits and
// animations switch the panel beside the tree and fill the frame list; the
// search places found objects; the tool groups of the two canvases; the
// floating panels; each page's layout stored under its workspace.

#include "workspaces/CharactersWorkspace.h"
#include "workspaces/InterfacesWorkspace.h"
#include "workspaces/ItemsWorkspace.h"
#include "workspaces/SceneWorkspace.h"

#include "application/WorkspaceLayouts.h"
#include "canvas/EditorAnimation.h"
#include "canvas/TTool.h"
#include "canvas/TToolBox.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "fieldcontrols/FieldDialogs.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjTreeCtrl.h"
#include "objectlists/TActionDataProvider.h"
#include "panels/EditorActionProperties.h"
#include "panels/EditorOutfitProperties.h"
#include "ui/toolkit/ListBox.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/TabBar.h"
#include "window/DockContainers.h"
#include "window/DockManager.h"
#include "window/Toolbar.h"
#include "workspaces/FastLayout.h"

#include "../../../engine/ui/toolkit/tests/SkinTestSupport.h"
#include "DemoProjectTest.h"
#include "TestActionDialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

namespace {

template <typename T> void CollectWidgets(Component* from, std::vector<T*>& out) {
    if (auto* found = dynamic_cast<T*>(from)) out.push_back(found);
    auto* container = dynamic_cast<Container*>(from);
    if (container == nullptr) return;
    for (Component* child : container->GetChildren()) CollectWidgets(child, out);
}

template <typename T> T* FirstWidget(Component* from) {
    std::vector<T*> all;
    CollectWidgets(from, all);
    return all.empty() ? nullptr : all.front();
}

class CharacterPagesTest : public DemoProjectTest {
protected:
    DockManager* page = nullptr;

    void Show(DockManager* built) {
        page = built;
        root->AddChild(page);
        page->SetRect({0, 0, 1600, 900});
        page->UpdateSize();
    }
    TTesObjRef Object(int32_t table, int32_t id) const {
        TTesObjRef found;
        data->FindObjectById(TObjectId(id, table), found, false);
        return found;
    }
    TesObjListCtrl* List(const char* window) const { return FirstWidget<TesObjListCtrl>(page->GetRegisteredWindow(window)); }
    TesObjTreeCtrl* Tree(const char* window) const { return FirstWidget<TesObjTreeCtrl>(page->GetRegisteredWindow(window)); }
    void Choose(const char* window, const TTesObjRef& object) {
        List(window)->SelectObject(object);
        DispatchLinkEvents();
    }
    static void Click(Toolbar& bar, int32_t id) {
        bar.OnToolClicked(bar.GetTool(id));
        DispatchLinkEvents();
    }
    TTesObjRef Robin() const { return Object(eCharacters, 0); }
};

TEST_F(CharacterPagesTest, AChosenCharacterFillsThePageAndItsOutfitsSwitchThePanelBesideTheTree) {
    Show(CreateCharactersWorkspace(search));
    Choose("characters", Robin());
    EXPECT_GT(List("dialogs")->RowCount(), 0);
    TTesObjRef dialog;
    ASSERT_TRUE(List("dialogs")->GetSelectedObject(dialog)) << "the first dialog is chosen";
    auto* outfitPanel = FirstWidget<EditorOutfitProperties>(page->GetRegisteredWindow("outfits"));
    auto* animation = FirstWidget<EditorAnimation>(page->GetRegisteredWindow("outfits"));
    ASSERT_NE(outfitPanel, nullptr);
    EXPECT_FALSE(outfitPanel->IsVisible());
    EXPECT_TRUE(animation->IsVisible());
    TObjectVector outfits;
    Robin().GetLinkObjects(xn::CharacterOutfits, 1, outfits);
    ASSERT_FALSE(outfits.empty());
    TesObjTreeCtrl* tree = Tree("outfits");
    tree->SelectObject(outfits[0]);
    DispatchLinkEvents();
    EXPECT_TRUE(outfitPanel->IsVisible());
    EXPECT_FALSE(animation->IsVisible());
    EXPECT_EQ(outfitPanel->GetObject(), outfits[0]);
    TObjectVector walks;
    outfits[0].GetLinkObjects(xn::OutfitWalkAnimations, 1, walks);
    ASSERT_FALSE(walks.empty());
    tree->SelectObject(walks[0]);
    DispatchLinkEvents();
    EXPECT_FALSE(outfitPanel->IsVisible());
    EXPECT_EQ(animation->GetObject(), walks[0]);
    auto* frames = FirstWidget<ListBox>(page->GetRegisteredWindow("frames"));
    ASSERT_NE(frames, nullptr);
    TSpriteList sprites;
    walks[0].GetSprites(xn::AnimationSprites, sprites);
    ASSERT_EQ(frames->GetDataProvider()->GetCount(false), sprites.size());
    if (!sprites.empty())
        EXPECT_EQ(std::string(frames->GetDataProvider()->GetItemText(0)), "000: " + sprites[0].GetPath().ToUtf8());
    // Another character empties the outfit side again.
    Choose("characters", Object(eCharacters, 1));
    EXPECT_TRUE(animation->GetObject().IsEmpty());
    EXPECT_TRUE(outfitPanel->GetObject().IsEmpty());
    EXPECT_FALSE(outfitPanel->IsVisible());
}

TEST_F(CharacterPagesTest, TheSearchBringsTheFoundObjectsWindowToTheFront) {
    Show(CreateCharactersWorkspace(search));
    TObjectVector outfits;
    Robin().GetLinkObjects(xn::CharacterOutfits, 1, outfits);
    TObjectVector walks;
    outfits.at(0).GetLinkObjects(xn::OutfitWalkAnimations, 1, walks);
    search({walks.at(0), outfits[0], Robin()}, nullptr, "");
    DispatchLinkEvents();
    TTesObjRef chosen;
    ASSERT_TRUE(List("characters")->GetSelectedObject(chosen));
    EXPECT_EQ(chosen, Robin());
    EXPECT_EQ(Tree("outfits")->GetSelectedObject(), walks[0]);
    // A chain that does not start at a character changes nothing.
    search({Object(eScenes, 0)}, nullptr, "");
    ASSERT_TRUE(List("characters")->GetSelectedObject(chosen));
    EXPECT_EQ(chosen, Robin());
}

// A hit in the action of a dialog part: the dialog, its part, then the
// part's action opened through the part panel's link with the hit's part
// chosen in it.
TEST_F(CharacterPagesTest, TheSearchDescendsThroughTheDialogPartIntoItsAction) {
    Show(CreateCharactersWorkspace(search));
    FieldDialogFactories factories;
    factories.editAction = [] { return new TestActionDialog; };
    SetFieldDialogFactories(factories);
    const TTesObjRef dialog = Object(eDialogs, 0);
    const TTesObjRef part = Object(eDialogParts, 1);
    const TTesObjRef action = part.GetLink(xn::DialogPartAction);
    TObjectVector actionParts;
    action.GetLinkObjects(xn::ActionActionParts, 1, actionParts);
    ASSERT_FALSE(actionParts.empty());
    const TTesObjRef hit = actionParts.back();
    search({hit, action, part, dialog, Robin()}, nullptr, "");
    DispatchLinkEvents();
    TTesObjRef chosen;
    ASSERT_TRUE(List("dialogs")->GetSelectedObject(chosen));
    EXPECT_EQ(chosen, dialog);
    EXPECT_EQ(Tree("dialogs")->GetSelectedObject(), part);
    ASSERT_FALSE(root->GetOverlays().empty());
    auto* opened = dynamic_cast<TestActionDialog*>(root->GetOverlays().back());
    ASSERT_NE(opened, nullptr) << "the part's action opens";
    auto* editor = static_cast<EditorActionProperties*>(opened->GetEditor());
    EXPECT_EQ(editor->GetObject(), action);
    TTesObjRef selected;
    ASSERT_TRUE(editor->GetProvider()->GetSelectionContext().GetCurrent(selected));
    EXPECT_EQ(selected, hit) << "the found part is selected in the dialog";
    SetFieldDialogFactories({});
}

TEST_F(CharacterPagesTest, TheDialogAreaToolsSwitchEachOtherOff) {
    Show(CreateCharactersWorkspace(search));
    Choose("characters", Robin());
    auto* bar = FirstWidget<Toolbar>(page->GetRegisteredWindow("dialog_area"));
    auto* canvas = FirstWidget<TToolBox>(page->GetRegisteredWindow("dialog_area"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(canvas, nullptr);
    const auto names = [canvas] {
        std::vector<std::wstring> out;
        for (TTool* tool : canvas->Tools()) out.push_back(tool->name.wc_str());
        return out;
    };
    EXPECT_EQ(names(), std::vector<std::wstring>{L"GraphicsTool"});
    Click(*bar, kDialogAreaTool);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"GraphicsTool", L"RectangleTool"}));
    Click(*bar, kDialogAreaTool);
    EXPECT_EQ(names(), std::vector<std::wstring>{L"GraphicsTool"});
    EXPECT_FALSE(canvas->Tools()[0]->active);
    Click(*bar, kDialogAreaTool);
    Click(*bar, kDialogAreaSpritesTool);
    EXPECT_FALSE(bar->IsToolChecked(kDialogAreaTool));
    EXPECT_EQ(names(), std::vector<std::wstring>{L"GraphicsTool"});
    EXPECT_TRUE(canvas->Tools()[0]->activatable);
}

TEST_F(CharacterPagesTest, EachPageStoresItsLayoutUnderItsWorkspaceAndANewPageOpensWithIt) {
    struct Case {
        int32_t workspace;
        DockManager* (*build)(ShowObjectsFunction&);
    };
    const Case cases[] = {{kCharactersWorkspace, CreateCharactersWorkspace},
                          {kItemsWorkspace, CreateItemsWorkspace},
                          {kInterfacesWorkspace, CreateInterfacesWorkspace}};
    for (const Case& c : cases) {
        WorkspaceLayouts().Clear();
        Show(c.build(search));
        EXPECT_EQ(WorkspaceLayouts().Find(c.workspace), nullptr);
        for (const auto& handler : page->onLayoutChanged) handler();
        const std::string* stored = WorkspaceLayouts().Find(c.workspace);
        ASSERT_NE(stored, nullptr) << c.workspace;
        const std::string layout = *stored;
        Show(c.build(search));
        EXPECT_EQ(page->SaveLayout(), layout) << c.workspace;
    }
}

// The tabbed parts below a dock node, depth first.
void CollectLeaves(DockableContainer* node, std::vector<DockableContainer*>& out) {
    if (auto* split = dynamic_cast<DockingHierarchy*>(node)) {
        for (DockableContainer* c : split->subContainers)
            CollectLeaves(c, out);
        return;
    }
    if (node->tabBar != nullptr) out.push_back(node);
}

// The Scenes and Interfaces pages at their first layout in the window of a
// large screen and of a laptop's, below the top bar, their captions measured
// in a proportional font (as their keys: no language is loaded, and the keys
// are at least as long as the English texts): their docks' tabs once cut
// them. Each tab's button is as wide as its caption and lies inside its
// part's strip.
TEST_F(CharacterPagesTest, TheScenesAndInterfacesPagesShowEveryTabCaptionWholeOnLargeAndLaptopScreens) {
    Skin skin;
    const SkinFolder folder;
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", folder.directory + "/DejaVuSans.ttf");
    folder.Write("global { font-family: DejaVuSans.ttf; font-size: 12px; }\n");
    RootPartName() = "skin0";
    skin.directory = folder.directory + "/";
    LoadSkin(skin);
    ASSERT_TRUE(UIFont()->IsLoaded()) << "the skin font did not load";
    const struct {
        const char* name;
        DockManager* (*build)(ShowObjectsFunction&);
    } pages[] = {{"Scenes", CreateSceneWorkspace}, {"Interfaces", CreateInterfacesWorkspace}};
    const UiSize windows[] = {{1920, 1040}, {1366, 728}};
    for (const auto& p : pages) {
        for (const UiSize& window : windows) {
            SCOPED_TRACE(std::string(p.name) + " " + std::to_string(int(window.width)));
            WorkspaceLayouts().Clear();
            page = p.build(search);
            root->AddChild(page);
            page->SetRect({0, 0, window.width, window.height});
            page->UpdateSize();
            std::vector<DockableContainer*> leaves;
            CollectLeaves(page->GetRoot(), leaves);
            ASSERT_FALSE(leaves.empty());
            for (DockableContainer* leaf : leaves) {
                const UiRect strip = leaf->tabBar->GetRect();
                for (Component* child : leaf->tabBar->GetChildren()) {
                    auto* button = dynamic_cast<TabButton*>(child);
                    if (button == nullptr || !button->IsVisible()) continue;
                    const UiRect r = button->GetRect();
                    ASSERT_GT(button->GetMinSize().width, 0.0f) << button->GetText();
                    EXPECT_GE(r.width, button->GetMinSize().width) << button->GetText();
                    EXPECT_LE(r.x + r.width, strip.width) << button->GetText();
                    EXPECT_LE(r.y + r.height, strip.height) << button->GetText();
                }
            }
        }
    }
    LoadEmptySkin(skin);
}

TEST_F(CharacterPagesTest, TheGraphicsToolLeavesTheResolutionToggleAndTheSettingsPictureNeedsTheButtonsLeaf) {
    const size_t overlays = root->GetOverlays().size();
    Show(CreateInterfacesWorkspace(search));
    // The value and condition panels and the interface panel float.
    EXPECT_EQ(root->GetOverlays().size(), overlays + 3);
    Choose("interfaces", Object(eInterfaces, 0));
    auto* bar = FirstWidget<Toolbar>(page->GetContent());
    auto* canvas = FirstWidget<TToolBox>(page->GetContent());
    Click(*bar, kInterfaceResolution);
    Click(*bar, kInterfaceObjectPolygonTool);
    ASSERT_EQ(canvas->Tools().size(), 2u);
    Click(*bar, kInterfaceGraphicsTool);
    EXPECT_FALSE(bar->IsToolChecked(kInterfaceObjectPolygonTool));
    EXPECT_TRUE(bar->IsToolChecked(kInterfaceResolution));
    ASSERT_EQ(canvas->Tools().size(), 1u);
    EXPECT_TRUE(canvas->Tools()[0]->active);
    Click(*bar, kInterfaceGraphicsTool);
    EXPECT_FALSE(canvas->Tools()[0]->active);
    // A stored layout without the buttons leaf: no settings picture.
    std::string description = kInterfacesWorkspaceLayout;
    description.erase(description.find("buttons,"), 8);
    WorkspaceLayouts().Set(kInterfacesWorkspace, FastLayout(description.c_str(), false));
    const size_t before = root->GetOverlays().size();
    Show(CreateInterfacesWorkspace(search));
    EXPECT_EQ(root->GetOverlays().size(), before + 2);
    Choose("interfaces", Object(eInterfaces, 0));
    DispatchLinkEvents();
}

TEST_F(CharacterPagesTest, ANewItemGetsAnAnimationWhichTheItemsPageShowsWithIt) {
    Show(CreateItemsWorkspace(search));
    for (const char* window : {"items", "conditions", "values", "properties", "action"})
        EXPECT_NE(page->FindContainer(window), nullptr) << window;
    TesObjListCtrl* items = List("items");
    const int64_t before = items->RowCount();
    items->OnAdd();
    DispatchLinkEvents();
    ASSERT_EQ(items->RowCount(), before + 1);
    const TTesObjRef item = items->GetObjectAt(before);
    EXPECT_TRUE(item.GetBool(xn::ObjectIsItem));
    ASSERT_FALSE(item.GetLink(xn::ObjectAnimation).IsEmpty()) << "the added-object hook gave it an animation";
    Choose("items", item);
    auto* animation = FirstWidget<EditorAnimation>(page->GetRegisteredWindow("properties"));
    EXPECT_EQ(animation->GetObject(), item.GetLink(xn::ObjectAnimation));
}

} // namespace
