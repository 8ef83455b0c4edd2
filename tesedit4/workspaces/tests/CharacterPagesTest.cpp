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
#include "panels/CharacterPanels.h"
#include "panels/DialogPanels.h"
#include "panels/EditorActionProperties.h"
#include "panels/EditorCharacterProperties.h"
#include "panels/EditorCondition.h"
#include "panels/EditorInterfaceProperties.h"
#include "panels/EditorOutfitProperties.h"
#include "panels/EditorValue.h"
#include "ui/toolkit/ListBox.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/TabBar.h"
#include "ui/toolkit/UiScale.h"
#include "window/DockContainers.h"
#include "window/DockManager.h"
#include "window/Toolbar.h"
#include "workspaces/FastLayout.h"
#include "workspaces/OverlayHandler.h"

#include "../../../engine/ui/toolkit/tests/SkinTestSupport.h"
#include "DemoProjectTest.h"
#include "TestActionDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Collects matches depth first, a parent before its children, starting with the given component
// itself. A match is searched further, so nested widgets of the same type are found too. Hidden
// widgets count, and a null start adds nothing.
template <typename T> void CollectWidgets(Component* from, std::vector<T*>& out) {
    if (auto* found = dynamic_cast<T*>(from)) out.push_back(found);
    auto* container = dynamic_cast<Container*>(from);
    if (container == nullptr) return;
    for (Component* child : container->GetChildren()) CollectWidgets(child, out);
}

// A plain function per type, so that a table can hold its address as a type check.
template <typename T> bool Is(Component* component) { return dynamic_cast<T*>(component) != nullptr; }

// The first match in child order, or null when there is none. Where a subtree holds several
// widgets of the type, the order in which the page adds them decides which one a test gets.
template <typename T> T* FirstWidget(Component* from) {
    std::vector<T*> all;
    CollectWidgets(from, all);
    return all.empty() ? nullptr : all.front();
}

// Pages are built with the root, project and search function that the base fixture supplies.
// Helpers that change something deliver the queued notices before they return, so a check can
// follow directly.
class CharacterPagesTest : public DemoProjectTest {
protected:
    DockManager* page = nullptr;

    // Pages shown earlier stay under the root; only the pointer moves on. The window lookups below
    // therefore refer to the page shown last.
    void Show(DockManager* built) {
        page = built;
        root->AddChild(page);
        page->SetRect({0, 0, 1600, 900});
        page->UpdateSize();
    }
    // The lookup's result is not checked here, so a missing id shows up in the caller's own
    // checks.
    TTesObjRef Object(int32_t table, int32_t id) const {
        TTesObjRef found;
        data->FindObjectById(TObjectId(id, table), found, false);
        return found;
    }
    // Null when the window holds no such list, so callers that dereference it rely on the page
    // having one.
    TesObjListCtrl* List(const char* window) const { return FirstWidget<TesObjListCtrl>(page->GetRegisteredWindow(window)); }
    TesObjTreeCtrl* Tree(const char* window) const { return FirstWidget<TesObjTreeCtrl>(page->GetRegisteredWindow(window)); }
    void Choose(const char* window, const TTesObjRef& object) {
        List(window)->SelectObject(object);
        DispatchLinkEvents();
    }
    // Calls the toolbar's handler with the tool's entry instead of sending a mouse event, so the
    // position of the button does not matter.
    static void Click(Toolbar& bar, int32_t id) {
        bar.OnToolClicked(bar.GetTool(id));
        DispatchLinkEvents();
    }
    TTesObjRef Robin() const { return Object(eCharacters, 0); }
};

TEST_F(CharacterPagesTest, AChosenCharacterFillsThePageAndItsOutfitsSwitchThePanelBesideTheTree) {
    Show(CreateCharactersWorkspace(search));
    Choose("characters", Robin());
    // The character's own panels and the dialog-area canvas show it.
    EXPECT_EQ(FirstWidget<EditorCharacterProperties>(page->GetRegisteredWindow("properties"))->GetObject(), Robin());
    EXPECT_EQ(FirstWidget<EditorCharacterInterfaces>(page->GetRegisteredWindow("interfaces"))->GetObject(), Robin());
    EXPECT_EQ(FirstWidget<EditorDialogArea>(page->GetRegisteredWindow("dialog_area"))->GetObject(), Robin());
    // The canvas shows no picture of its own: its dialog-area tool takes it.
    auto* canvas = FirstWidget<TToolBox>(page->GetRegisteredWindow("dialog_area"));
    ASSERT_FALSE(canvas->Tools().empty());
    EXPECT_EQ(canvas->Tools()[0]->GetObject(), Robin());
    EXPECT_GT(List("dialogs")->RowCount(), 0);
    TTesObjRef dialog;
    ASSERT_TRUE(List("dialogs")->GetSelectedObject(dialog)) << "the first dialog is chosen";
    // The outfit panel and the animation view share one window and are both found, whichever is
    // hidden, because the widget search ignores visibility.
    auto* outfitPanel = FirstWidget<EditorOutfitProperties>(page->GetRegisteredWindow("outfits"));
    auto* animation = FirstWidget<EditorAnimation>(page->GetRegisteredWindow("outfits"));
    ASSERT_NE(outfitPanel, nullptr);
    // Before anything is chosen in the tree, the animation view is the one on show.
    EXPECT_FALSE(outfitPanel->IsVisible());
    EXPECT_TRUE(animation->IsVisible());
    TObjectVector outfits;
    Robin().GetLinkObjects(xn::CharacterOutfits, 1, outfits);
    ASSERT_FALSE(outfits.empty());
    TesObjTreeCtrl* tree = Tree("outfits");
    // An outfit in the tree swaps the two: its panel appears and the animation view hides.
    tree->SelectObject(outfits[0]);
    DispatchLinkEvents();
    EXPECT_TRUE(outfitPanel->IsVisible());
    EXPECT_FALSE(animation->IsVisible());
    EXPECT_EQ(outfitPanel->GetObject(), outfits[0]);
    TObjectVector walks;
    outfits[0].GetLinkObjects(xn::OutfitWalkAnimations, 1, walks);
    ASSERT_FALSE(walks.empty());
    // A walk animation swaps them back, and the view now holds that animation.
    tree->SelectObject(walks[0]);
    DispatchLinkEvents();
    EXPECT_FALSE(outfitPanel->IsVisible());
    EXPECT_EQ(animation->GetObject(), walks[0]);
    auto* frames = FirstWidget<ListBox>(page->GetRegisteredWindow("frames"));
    ASSERT_NE(frames, nullptr);
    TSpriteList sprites;
    walks[0].GetSprites(xn::AnimationSprites, sprites);
    // The frame list has one row for each sprite, and each row's text starts with its index in
    // three digits, "000: " for the first.
    ASSERT_EQ(frames->GetDataProvider()->GetCount(false), sprites.size());
    if (!sprites.empty())
        EXPECT_EQ(std::string(frames->GetDataProvider()->GetItemText(0)), "000: " + sprites[0].GetPath().ToUtf8());
    // Another character empties the outfit side again.
    Choose("characters", Object(eCharacters, 1));
    // Both views must drop their objects, or they would go on editing an outfit of the character
    // chosen before.
    EXPECT_TRUE(animation->GetObject().IsEmpty());
    EXPECT_TRUE(outfitPanel->GetObject().IsEmpty());
    EXPECT_FALSE(outfitPanel->IsVisible());
}

// The panels that float over the two pages, in the order the pages add
// them, with their sizes at scale 1.
TEST_F(CharacterPagesTest, EachPageRegistersItsWindowsAndItsPanelsFloatAtTheirSizes) {
    // What is expected of one floating panel: a type check for its content and its size.
    struct Floating {
        bool (*is)(Component*);
        float width;
        float height;
    };
    // One page: its builder, the window ids it must register and its panels in the order they are
    // added.
    struct Case {
        DockManager* (*build)(ShowObjectsFunction&);
        std::vector<const char*> windows;
        std::vector<Floating> floating;
    };
    const Case cases[] = {
        {CreateCharactersWorkspace,
         {"characters", "outfits", "actions", "commentsets", "dialogs", "interfaces", "properties", "dialog_area",
          "components", "values", "conditions", "editorLinkedAction", "frames"},
         {{&Is<EditorValue>, 350, 250},
          {&Is<EditorCondition>, 350, 440},
          {&Is<EditorDialogProperties>, 500, 250}}},
        {CreateInterfacesWorkspace,
         {"interfaces", "values", "conditions", "buttons", "comps", "bcomps", "button_properties", "active_sprite",
          "inactive_sprite", "command_group", "command_properties", "button_actions", "button_animations", "preview"},
         {{&Is<EditorValue>, 350, 250},
          {&Is<EditorCondition>, 350, 440},
          {&Is<EditorInterfaceProperties>, 450, 370}}},
    };
    // Any request for a component control gets a bare TesEditor, whatever the arguments. Set
    // before the pages are built, since they register component windows of their own.
    SetComponentControlFactory([](int32_t, const std::string&, TToolBox*, SelectOwnerFunction, bool) {
        return new TesEditor();
    });
    for (const Case& c : cases) {
        // Counted anew for each page, because the panels of the page before are still on the root.
        // Starting from an empty root, the first page would take places 0 to 2 and the second 3 to
        // 5.
        const size_t before = root->GetOverlays().size();
        Show(c.build(search));
        for (const char* window : c.windows) EXPECT_NE(page->GetRegisteredWindow(window), nullptr) << window;
        ASSERT_EQ(root->GetOverlays().size(), before + c.floating.size());
        for (size_t i = 0; i < c.floating.size(); ++i) {
            // The place in the overlay list is compared with the place in the table, so changing
            // the order in which a page adds its panels fails here.
            auto* overlay = dynamic_cast<OverlayHandler*>(root->GetOverlays()[before + i]);
            ASSERT_NE(overlay, nullptr) << i;
            EXPECT_TRUE(c.floating[i].is(overlay->GetContent())) << i;
            EXPECT_EQ(overlay->GetRect().width, c.floating[i].width) << i;
            EXPECT_EQ(overlay->GetRect().height, c.floating[i].height) << i;
        }
    }
}

// Both ways between the buttons list and the canvas: a button chosen in
// either is the other's choice too.
TEST_F(CharacterPagesTest, TheButtonsListAndTheCanvasChooseTheSameButton) {
    Show(CreateInterfacesWorkspace(search));
    const TTesObjRef inventory = Object(eInterfaces, 0);
    TObjectVector buttons;
    inventory.GetLinkObjects(xn::InterfaceButtons, 1, buttons);
    // Two different buttons are needed, one for each direction of the test.
    ASSERT_GE(buttons.size(), 2u);
    Choose("interfaces", inventory);
    // Taken from the whole page content rather than from a window id: the first toolbox in child
    // order.
    auto* canvas = FirstWidget<TToolBox>(page->GetContent());
    Choose("buttons", buttons[0]);
    TTesObjRef chosen;
    ASSERT_TRUE(canvas->Selection().GetCurrent(chosen));
    EXPECT_EQ(chosen, buttons[0]);
    // The other direction starts at the canvas. It uses the second button, so the earlier choice
    // left standing in the list would fail.
    canvas->Selection().Select(buttons[1]);
    DispatchLinkEvents();
    ASSERT_TRUE(List("buttons")->GetSelectedObject(chosen));
    EXPECT_EQ(chosen, buttons[1]);
}

TEST_F(CharacterPagesTest, TheSearchBringsTheFoundObjectsWindowToTheFront) {
    Show(CreateCharactersWorkspace(search));
    TObjectVector outfits;
    Robin().GetLinkObjects(xn::CharacterOutfits, 1, outfits);
    TObjectVector walks;
    outfits.at(0).GetLinkObjects(xn::OutfitWalkAnimations, 1, walks);
    // The chain runs from the hit upwards: the animation, its outfit, the character. The page has
    // to work through it from the back, choosing the character before the tree can show the
    // outfit.
    search({walks.at(0), outfits[0], Robin()}, nullptr, "");
    DispatchLinkEvents();
    TTesObjRef chosen;
    ASSERT_TRUE(List("characters")->GetSelectedObject(chosen));
    EXPECT_EQ(chosen, Robin());
    // The tree must end on the hit itself, not on the outfit that owns it.
    EXPECT_EQ(Tree("outfits")->GetSelectedObject(), walks[0]);
    // A chain that does not start at a character changes nothing.
    search({Object(eScenes, 0)}, nullptr, "");
    // Scene 0 is no character, so the choice made by the first search must still stand.
    ASSERT_TRUE(List("characters")->GetSelectedObject(chosen));
    EXPECT_EQ(chosen, Robin());
}

// A hit in an action part of an item's action or of an interface button's
// action: each owner chosen in its list, the action's window in front, the
// part chosen in the action editor.
TEST_F(CharacterPagesTest, TheItemsAndInterfacesSearchesDescendToTheFoundActionPart) {
    // A window is in front when it is the current tab of the dock part that holds it. A window
    // without a place in the layout counts as not in front, and a tab index outside the list makes
    // at() throw instead of reading past the end.
    const auto front = [this](const char* id) {
        DockableContainer* leaf = page->FindContainer(id);
        return leaf != nullptr && leaf->ids.at(size_t(leaf->currentTab)) == id;
    };
    const auto selectedIn = [this](const char* window) {
        TTesObjRef chosen;
        List(window)->GetSelectedObject(chosen);
        return chosen;
    };
    // A new action of one part on the owner.
    const auto addAction = [this](const TTesObjRef& owner, int32_t actionsField, TTesObjRef& action, TTesObjRef& part) {
        // The action comes first because it owns the part. Both references are outputs, filled
        // again for the interface button further down.
        action = data->CreateObject(eActions, owner, actionsField, true);
        part = data->CreateObject(eActionParts, action, xn::ActionActionParts, true);
        DispatchLinkEvents();
    };
    // Reads the selection behind the action editor rather than a row on screen. A missing editor
    // gives false, so the check fails instead of crashing.
    const auto partShown = [](EditorActionProperties* editor, const TTesObjRef& part) {
        TTesObjRef selected;
        return editor != nullptr && editor->GetProvider()->GetSelectionContext().GetCurrent(selected) &&
               selected == part;
    };

    Show(CreateItemsWorkspace(search));
    // The demo lists no items: one added as the author adds it.
    List("items")->OnAdd();
    DispatchLinkEvents();
    ASSERT_GT(List("items")->RowCount(), 0);
    // The added item is taken from the last row; the assertion above keeps the index from becoming
    // -1.
    const TTesObjRef item = List("items")->GetObjectAt(List("items")->RowCount() - 1);
    TTesObjRef action, part;
    addAction(item, xn::ObjectActions, action, part);
    // Three levels: the part, its action and the item that owns the action.
    search({part, action, item}, nullptr, "");
    DispatchLinkEvents();
    EXPECT_EQ(selectedIn("items"), item);
    EXPECT_EQ(selectedIn("action"), action);
    EXPECT_TRUE(front("action"));
    EXPECT_TRUE(partShown(FirstWidget<EditorActionProperties>(page->GetRegisteredWindow("action")), part));

    // The helpers above read the page pointer when they are called, so from here on they look at
    // the Interfaces page.
    Show(CreateInterfacesWorkspace(search));
    const TTesObjRef inventory = Object(eInterfaces, 0);
    TObjectVector buttons;
    inventory.GetLinkObjects(xn::InterfaceButtons, 1, buttons);
    ASSERT_GE(buttons.size(), 2u);
    // The second button, so that a page which merely chose the first row would fail.
    const TTesObjRef button = buttons[1];
    addAction(button, xn::ButtonActions, action, part);
    // One level more than for items, because the button stands between the action and the
    // interface.
    search({part, action, button, inventory}, nullptr, "");
    DispatchLinkEvents();
    EXPECT_EQ(selectedIn("interfaces"), inventory);
    EXPECT_EQ(selectedIn("buttons"), button);
    EXPECT_EQ(selectedIn("button_actions"), action);
    // Both windows must be current at once, which is possible only in different dock parts, since
    // a part has one current tab.
    EXPECT_TRUE(front("buttons"));
    EXPECT_TRUE(front("button_actions"));
    EXPECT_TRUE(partShown(FirstWidget<EditorActionProperties>(page->GetRegisteredWindow("button_actions")), part));
}

// A hit one or two levels below a page's top object: the owners chosen, the
// hit chosen in the list of its window and that window in front.
TEST_F(CharacterPagesTest, EachPagesSearchBringsTheWindowOfTheFoundKindToTheFront) {
    // One kind of hit: the table of the new object, the owner's field that links to it and the
    // window that lists it.
    struct Kind {
        int32_t table;
        int32_t field;
        const char* window;
    };
    // The owners are a function rather than a list because they are fetched after the page is
    // shown; the Items page must first add an item through its own list.
    struct Case {
        DockManager* (*build)(ShowObjectsFunction&);
        const char* topList;
        // The owner of the hits and the rest of the chain above it.
        std::function<std::vector<TTesObjRef>()> owners;
        std::vector<Kind> kinds;
    };
    const Case cases[] = {
        {CreateCharactersWorkspace, "characters",
         [this] { return std::vector<TTesObjRef>{Robin()}; },
         {{eValues, xn::CharacterValues, "values"},
          {eConditions, xn::CharacterConditions, "conditions"},
          {eCommentSets, xn::CharacterCommentSets, "commentsets"},
          {eActions, xn::CharacterActions, "actions"}}},
        {CreateItemsWorkspace, "items",
         [this] {
             // Runs once the page is up, so the list exists and the new item is its last row.
             List("items")->OnAdd();
             DispatchLinkEvents();
             return std::vector<TTesObjRef>{List("items")->GetObjectAt(List("items")->RowCount() - 1)};
         },
         {{eValues, xn::ObjectValues, "values"}, {eConditions, xn::ObjectConditions, "conditions"}}},
        {CreateInterfacesWorkspace, "interfaces",
         [this] { return std::vector<TTesObjRef>{Object(eInterfaces, 0)}; },
         {{eValues, xn::InterfaceValues, "values"}, {eConditions, xn::InterfaceConditions, "conditions"}}},
        {CreateInterfacesWorkspace, "interfaces",
         [this] {
             const TTesObjRef inventory = Object(eInterfaces, 0);
             TObjectVector buttons;
             inventory.GetLinkObjects(xn::InterfaceButtons, 1, buttons);
             // Nearest owner first and top object last, the order in which a search passes them.
             return std::vector<TTesObjRef>{buttons.at(1), inventory};
         },
         {{eAnimations, xn::ButtonAnimations, "button_animations"}}},
    };
    for (const Case& c : cases) {
        Show(c.build(search));
        // Called once for each page, so all kinds share the same owner and only one item is added.
        const std::vector<TTesObjRef> owners = c.owners();
        for (const Kind& kind : c.kinds) {
            SCOPED_TRACE(kind.window);
            // The new object hangs under the nearest owner, which for button animations is the
            // button and not the interface.
            const TTesObjRef hit = data->CreateObject(kind.table, owners.front(), kind.field, true);
            // Delivered before the search, so that the page has heard of the new object when it is
            // asked to choose it.
            DispatchLinkEvents();
            // The hit goes in front of its owners. For the last case this gives the animation, the
            // button and the interface.
            std::vector<TTesObjRef> chain{hit};
            chain.insert(chain.end(), owners.begin(), owners.end());
            search(chain, nullptr, "");
            DispatchLinkEvents();
            TTesObjRef chosen;
            ASSERT_TRUE(List(c.topList)->GetSelectedObject(chosen));
            // The top list must show the last of the owners, while the window of the kind shows
            // the hit itself.
            EXPECT_EQ(chosen, owners.back());
            ASSERT_TRUE(List(kind.window)->GetSelectedObject(chosen));
            EXPECT_EQ(chosen, hit);
            // The hit's window must also be the current tab of its dock part, so that the choice
            // can be seen.
            DockableContainer* leaf = page->FindContainer(kind.window);
            ASSERT_NE(leaf, nullptr);
            EXPECT_EQ(leaf->ids.at(size_t(leaf->currentTab)), kind.window);
        }
    }
}

// A hit in the action of a dialog part: the dialog, its part, then the
// part's action opened through the part panel's link with the hit's part
// chosen in it.
TEST_F(CharacterPagesTest, TheSearchDescendsThroughTheDialogPartIntoItsAction) {
    Show(CreateCharactersWorkspace(search));
    FieldDialogFactories factories;
    // The action dialog is replaced by a test dialog whose editor can be read afterwards. The
    // factories are global, so the end of the test sets empty ones again.
    factories.editAction = [] { return new TestActionDialog; };
    SetFieldDialogFactories(factories);
    const TTesObjRef dialog = Object(eDialogs, 0);
    const TTesObjRef part = Object(eDialogParts, 1);
    // The action is reached through the dialog part's link, as the page must reach it as well.
    const TTesObjRef action = part.GetLink(xn::DialogPartAction);
    TObjectVector actionParts;
    action.GetLinkObjects(xn::ActionActionParts, 1, actionParts);
    // Needed before back(), which is undefined on an empty vector.
    ASSERT_FALSE(actionParts.empty());
    // The last part rather than the first, so that where the action has several, a dialog that
    // opened on its first part would fail.
    const TTesObjRef hit = actionParts.back();
    search({hit, action, part, dialog, Robin()}, nullptr, "");
    DispatchLinkEvents();
    TTesObjRef chosen;
    ASSERT_TRUE(List("dialogs")->GetSelectedObject(chosen));
    EXPECT_EQ(chosen, dialog);
    // The "dialogs" window holds both a list of dialogs and a tree, and the search has to choose
    // in each.
    EXPECT_EQ(Tree("dialogs")->GetSelectedObject(), part);
    ASSERT_FALSE(root->GetOverlays().empty());
    // The page's floating panels are overlays as well, so a filled list proves nothing. The cast
    // tells the opened dialog, added last, from those panels.
    auto* opened = dynamic_cast<TestActionDialog*>(root->GetOverlays().back());
    ASSERT_NE(opened, nullptr) << "the part's action opens";
    // Relies on the test dialog building an action properties editor.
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
    // Lists the tool names in canvas order, so the checks cover which tools are present and where
    // they stand.
    const auto names = [canvas] {
        std::vector<std::wstring> out;
        for (TTool* tool : canvas->Tools())
            out.push_back(tool->Name().wc_str());
        return out;
    };
    EXPECT_EQ(names(), std::vector<std::wstring>{L"GraphicsTool"});
    // The button is a toggle: the first click adds the rectangle tool behind the graphics tool,
    // the second takes it away.
    Click(*bar, kDialogAreaTool);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"GraphicsTool", L"RectangleTool"}));
    Click(*bar, kDialogAreaTool);
    EXPECT_EQ(names(), std::vector<std::wstring>{L"GraphicsTool"});
    // The graphics tool stays on the canvas after the toggling but must not have become the active
    // one.
    EXPECT_FALSE(canvas->Tools()[0]->IsActive());
    // The rectangle tool is switched on once more, so that the sprites button has something to
    // switch off.
    Click(*bar, kDialogAreaTool);
    Click(*bar, kDialogAreaSpritesTool);
    EXPECT_FALSE(bar->IsToolChecked(kDialogAreaTool));
    EXPECT_EQ(names(), std::vector<std::wstring>{L"GraphicsTool"});
    // The graphics tool is the same entry as before; the sprites button has made it activatable.
    EXPECT_TRUE(canvas->Tools()[0]->IsActivatable());
}

// At scale 1 every tool picture is a PNG; at any other an SVG, except the
// dialog-area rectangle tool's and the interface polygon tool's.
TEST_F(CharacterPagesTest, ToolPicturesFollowTheScaleButTwoStayPng) {
    // Cuts each picture's path down to what follows the last "toolbar/", which is eight characters
    // long: "x/toolbar/zoomin.png" gives "zoomin.png". A path without that folder is kept whole,
    // so it would show up in a mismatch.
    const auto pictures = [](const Toolbar* bar) {
        std::vector<std::string> out;
        for (const ToolEntry& entry : bar->GetTools()) {
            const size_t folder = entry.image.rfind("toolbar/");
            out.push_back(folder == std::string::npos ? entry.image : entry.image.substr(folder + 8));
        }
        return out;
    };
    // The expected pictures of three toolbars at one scale, in toolbar order.
    struct Case {
        float scale;
        std::vector<std::string> dialogArea, frames, interfaces;
    };
    const Case cases[] = {
        {1.0f,
         {"tool_dialogarea.png", "tool_graphics.png", "tool_objectpolygon.png", "zoomin.png", "zoomoriginal.png",
          "zoomout.png"},
         {"delete.png"},
         {"tool_objectpolygon.png", "tool_interfacepolygon.png", "tool_actiontext.png", "tool_graphics.png",
          "tool_objectpolygon.png", "play16.png", "zoomin.png", "zoomoriginal.png", "zoomout.png"}},
        {1.5f,
         {"tool_dialogarea.png", "tool_graphics.svg", "tool_objectpolygon.svg", "zoomin.svg", "zoomoriginal.svg",
          "zoomout.svg"},
         {"delete.svg"},
         {"tool_objectpolygon.svg", "tool_interfacepolygon.png", "tool_actiontext.svg", "tool_graphics.svg",
          "tool_objectpolygon.svg", "play16.svg", "zoomin.svg", "zoomoriginal.svg", "zoomout.svg"}},
    };
    for (const Case& c : cases) {
        // Set before the pages are built, and new pages are built for each scale instead of
        // rescaling an open one.
        SetUiScale(c.scale);
        Show(CreateCharactersWorkspace(search));
        EXPECT_EQ(pictures(FirstWidget<Toolbar>(page->GetRegisteredWindow("dialog_area"))), c.dialogArea) << c.scale;
        EXPECT_EQ(pictures(FirstWidget<Toolbar>(page->GetRegisteredWindow("frames"))), c.frames) << c.scale;
        Show(CreateInterfacesWorkspace(search));
        EXPECT_EQ(pictures(FirstWidget<Toolbar>(page->GetContent())), c.interfaces) << c.scale;
    }
    // The scale is global, so it goes back to 1 for the tests that follow.
    SetUiScale(1.0f);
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
        // With no stored layout the page opens with its built-in one, and the next check shows
        // that building a page stores nothing by itself.
        WorkspaceLayouts().Clear();
        Show(c.build(search));
        EXPECT_EQ(WorkspaceLayouts().Find(c.workspace), nullptr);
        // The handlers are called by hand in place of a real change of the layout.
        for (const auto& handler : page->onLayoutChanged) handler();
        const std::string* stored = WorkspaceLayouts().Find(c.workspace);
        ASSERT_NE(stored, nullptr) << c.workspace;
        // Copied, because the pointer leads into the layout store and the second page may write
        // there.
        const std::string layout = *stored;
        Show(c.build(search));
        // Saving the reopened page must give the same text, so the layout survives a round trip.
        EXPECT_EQ(page->SaveLayout(), layout) << c.workspace;
    }
}

// The tabbed parts below a dock node, depth first.
void CollectLeaves(DockableContainer* node, std::vector<DockableContainer*>& out) {
    // A split has no tabs of its own; its parts are visited in order, down to the tabbed ones.
    if (auto* split = dynamic_cast<DockingHierarchy*>(node)) {
        for (DockableContainer* c : split->subContainers)
            CollectLeaves(c, out);
        return;
    }
    // A part without a tab bar is left out, so callers may use the tab bar of each result without
    // a check.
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
    // The style names the font by its bare file name, so the font is copied into the skin's
    // folder. If it is not installed at this path, the copy throws and the test fails here.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", folder.directory + "/DejaVuSans.ttf");
    folder.Write("global { font-family: DejaVuSans.ttf; font-size: 12px; }\n");
    RootPartName() = "skin0";
    skin.directory = folder.directory + "/";
    LoadSkin(skin);
    // The widths compared below depend on this font, so there is no point in going on without it.
    ASSERT_TRUE(UIFont()->IsLoaded()) << "the skin font did not load";
    const struct {
        const char* name;
        DockManager* (*build)(ShowObjectsFunction&);
    } pages[] = {{"Scenes", CreateSceneWorkspace}, {"Interfaces", CreateInterfacesWorkspace}};
    const UiSize windows[] = {{1920, 1040}, {1366, 728}};
    for (const auto& p : pages) {
        for (const UiSize& window : windows) {
            SCOPED_TRACE(std::string(p.name) + " " + std::to_string(int(window.width)));
            // Each combination of page and screen starts from the page's first layout, not from
            // one stored by the page before.
            WorkspaceLayouts().Clear();
            // Placed by hand because Show uses a fixed size of 1600 by 900.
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
                    // The strip may hold children that are not tabs, and hidden tabs cover no
                    // space to check.
                    if (button == nullptr || !button->IsVisible()) continue;
                    const UiRect r = button->GetRect();
                    // A minimum width of zero would let the next comparison pass for any button.
                    ASSERT_GT(button->GetMinSize().width, 0.0f) << button->GetText();
                    EXPECT_GE(r.width, button->GetMinSize().width) << button->GetText();
                    // The strip's own position is left out of the sum, since a button's rectangle
                    // counts from the corner of its strip. A button at 180 that is 40 wide would
                    // stick out of a strip 200 wide.
                    EXPECT_LE(r.x + r.width, strip.width) << button->GetText();
                    EXPECT_LE(r.y + r.height, strip.height) << button->GetText();
                }
            }
        }
    }
    // The skin is shared state as well; the empty one takes the test font away again.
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
    // Two buttons are switched on: the resolution toggle and the polygon tool, which puts a second
    // tool on the canvas beside the graphics tool.
    Click(*bar, kInterfaceResolution);
    Click(*bar, kInterfaceObjectPolygonTool);
    ASSERT_EQ(canvas->Tools().size(), 2u);
    // The graphics tool switches the polygon tool off and takes it from the canvas, but the
    // resolution toggle does not belong to that group and stays checked.
    Click(*bar, kInterfaceGraphicsTool);
    EXPECT_FALSE(bar->IsToolChecked(kInterfaceObjectPolygonTool));
    EXPECT_TRUE(bar->IsToolChecked(kInterfaceResolution));
    ASSERT_EQ(canvas->Tools().size(), 1u);
    EXPECT_TRUE(canvas->Tools()[0]->IsActive());
    // A second click makes the graphics tool inactive without removing it, so it can still be read
    // as the first entry.
    Click(*bar, kInterfaceGraphicsTool);
    EXPECT_FALSE(canvas->Tools()[0]->IsActive());
    // A stored layout without the buttons leaf: no settings picture.
    std::string description = kInterfacesWorkspaceLayout;
    // "buttons," is eight characters with its comma, so "a,buttons,b" becomes "a,b". Should the
    // text not occur, erase throws instead of quietly leaving the layout as it was.
    description.erase(description.find("buttons,"), 8);
    // Stored before the page is built, since a new page opens with the layout stored under its
    // workspace.
    WorkspaceLayouts().Set(kInterfacesWorkspace, FastLayout(description.c_str(), false));
    const size_t before = root->GetOverlays().size();
    Show(CreateInterfacesWorkspace(search));
    // Two panels instead of three: the value and condition panels remain and the interface panel
    // is not added.
    EXPECT_EQ(root->GetOverlays().size(), before + 2);
    // Nothing is compared after this; choosing an interface just has to work on a page without its
    // settings panel.
    Choose("interfaces", Object(eInterfaces, 0));
    DispatchLinkEvents();
}

TEST_F(CharacterPagesTest, ANewItemGetsAnAnimationWhichTheItemsPageShowsWithIt) {
    Show(CreateItemsWorkspace(search));
    // Looks for a place in the docked layout, where other tests here ask for the registered
    // window.
    for (const char* window : {"items", "conditions", "values", "properties", "action"})
        EXPECT_NE(page->FindContainer(window), nullptr) << window;
    TesObjListCtrl* items = List("items");
    // Rows count from 0, so the old row count is also the index of the added item.
    const int64_t before = items->RowCount();
    items->OnAdd();
    DispatchLinkEvents();
    ASSERT_EQ(items->RowCount(), before + 1);
    const TTesObjRef item = items->GetObjectAt(before);
    // The flag is set by adding through this page's list; the test does not set it.
    EXPECT_TRUE(item.GetBool(xn::ObjectIsItem));
    ASSERT_FALSE(item.GetLink(xn::ObjectAnimation).IsEmpty()) << "the added-object hook gave it an animation";
    Choose("items", item);
    auto* animation = FirstWidget<EditorAnimation>(page->GetRegisteredWindow("properties"));
    // The properties window must show the animation linked to the item, not one of its own.
    EXPECT_EQ(animation->GetObject(), item.GetLink(xn::ObjectAnimation));
}

} // namespace
