/*
 * Builds the page for editing a game's interfaces: object lists and editors in docked windows
 * around a canvas with a toolbar. Control flows largely through selection links: the interfaces
 * list drives the lists below it, the buttons list drives the button editors and sublists, and
 * both drive the canvas. Toolbar clicks swap the canvas's editing tool, while a persistent objects
 * tool stays there and is woken for the graphics button. CreateInterfacesWorkspace fills one
 * shared InterfacesPage record step by step, later steps reading pointers that earlier ones set,
 * and the search function it hands out keeps that record alive.
 */
#include "workspaces/InterfacesWorkspace.h"

#include "application/EditorUiScale.h"
#include "application/MainFrame.h"
#include "canvas/EditorAnimation.h"
#include "canvas/TObjectsTool.h"
#include "canvas/TToolBox.h"
#include "canvas/ToolFactory.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/EventLabelCtrl.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "panels/ButtonPanels.h"
#include "panels/EditorActionProperties.h"
#include "panels/EditorCondition.h"
#include "panels/EditorGraphicsTool.h"
#include "panels/EditorInterfaceProperties.h"
#include "panels/EditorSprite.h"
#include "panels/EditorValue.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/EmptySpace.h"
#include "window/DockContainers.h"
#include "window/DockManager.h"
#include "window/Toolbar.h"
#include "workspaces/ComponentControls.h"
#include "workspaces/OverlayHandler.h"
#include "workspaces/WorkspacePageParts.h"

#include <memory>
#include <string>
#include <vector>

// Window names here have to match the ones used in RegisterWindows. `buttons` matters twice, since
// AddInterfacePanel looks up the leaf holding it to place the settings picture.
// `interface_properties` is not registered there; that panel is opened as an overlay instead.
const char* const kInterfacesWorkspaceLayout =
    "180:interfaces,300:[buttons,conditions,values,comps],<center,[button_properties,active_sprite,"
    "inactive_sprite,command_properties,button_actions,button_animations,command_group,interface_properties,bcomps,"
    "preview]}}";

namespace {

constexpr float kButtonListWidth = 200.0f;

// Key=value settings, passed to the objects tool in this order. `Sprite` and `SpriteLabel` each
// occur twice, inactive before active both times, so a change to the order of one pair needs the
// same change in the other.
const char* const kButtonGraphicsParameters[] = {
    "Active=false",
    "Condition=VButtonCondition",
    "ConditionNegate=VButtonConditionNegate",
    "DefaultAnimation=VButtonAnimation",
    "Sprite=VButtonInactiveSprite",
    "Sprite=VButtonActiveSprite",
    "SpriteLabel=#InterfaceButtonInactiveSprite",
    "SpriteLabel=#InterfaceButtonActiveSprite",
    "Animations=VButtonAnimations",
    "ToolWindowLabels=#GraphToolBtnSpritesLabel,#GraphToolBtnSpritesLabelAll,#GraphToolBtnVisibility,"
    "#GraphToolBtnVisibilityAll,#GraphToolBtnSpritesAll,#GraphToolBtnSpritesStd,#GraphToolBtnSpritesNone,"
    "#GraphToolBtnSpritesAllAll,#GraphToolBtnSpritesStdAll,#GraphToolBtnSpritesNoneAll",
    "ViewToolBarLabels=#GraphToolPlayAnimations,#GraphToolStopAnimations",
    "ViewToolBarPath=InterfaceViewToolBar",
};

// What the page's callbacks need to reach. The panel pointers do not own; the record itself is
// held by a shared pointer that the search function captures. `objectsTool`, `interfaceComponents`
// and `buttonComponents` may stay null and are tested before use.
struct InterfacesPage {
    DockManager* page = nullptr;
    TesObjectList* interfaces = nullptr;
    TesObjectList* buttons = nullptr;
    TesObjectList* values = nullptr;
    TesObjectList* conditions = nullptr;
    TesObjectList* buttonActions = nullptr;
    TesObjectList* buttonAnimations = nullptr;
    EditorButtonProperties* buttonProperties = nullptr;
    EditorCommandGroup* commandGroup = nullptr;
    EditorCommandProperties* commandProperties = nullptr;
    EditorInterfaceProperties* interfaceProperties = nullptr;
    EditorActionProperties* actionEditor = nullptr;
    EditorAnimation* animation = nullptr;
    EditorValue* value = nullptr;
    EditorCondition* condition = nullptr;
    EditorGraphicsTool* graphicsPanel = nullptr;
    EditorSprite* activeSprite = nullptr;
    EditorSprite* inactiveSprite = nullptr;
    TesEditor* interfaceComponents = nullptr;
    TesEditor* buttonComponents = nullptr;
    TToolBox* canvas = nullptr;
    TTool* objectsTool = nullptr;
    Toolbar* toolbar = nullptr;
    Container* centre = nullptr;
    AlignSizer* centreSizer = nullptr;
    AlignSizer* animationsSizer = nullptr;
};

// Switches the objects tool off and bars it from activation until the graphics button is chosen,
// without removing it from the canvas. Does nothing if the tool could not be created.
void RestObjectsTool(const InterfacesPage& p) {
    if (p.objectsTool == nullptr) return;
    p.objectsTool->SetActive(false);
    p.objectsTool->SetActivatable(false);
}

// Creates the one tool that is marked persistent. If the factory makes none, `objectsTool` remains
// null and the graphics and play buttons find nothing to switch.
void InstallObjectsTool(InterfacesPage& p) {
    TTool* tool = CreateTool(L"ObjectsTool", p.canvas);
    if (tool == nullptr) return;
    tool->SetName(L"ObjectsTool");
    tool->SetPersistent(true);
    std::vector<TUtf8String> parameters;
    for (const char* text : kButtonGraphicsParameters) parameters.push_back(TUtf8String::FromCStr(text));
    tool->Configure(xn::InterfaceButtons, 0, L"GraphicsTool", parameters);
    FilterTool(*tool, "\\eInterfaces");
    if (auto* objects = dynamic_cast<TObjectsTool*>(tool)) objects->SetToolEditor(p.graphicsPanel);
    p.canvas->SetSpriteField(xn::InterfaceSprite);
    p.canvas->AddTool(tool, false, true);
    p.objectsTool = tool;
    RestObjectsTool(p);
    p.canvas->SetObject(TTesObjRef());
}

// Builds a new tool for each press, set up by the button's id; null if the factory makes none. The
// two polygon buttons share the name PolygonTool but differ in target: the first edits the polygon
// field of buttons through an objects tool, the second the border field of the interface itself.
// Any other id yields the rectangle tool, so the caller must deal with the graphics button's id
// beforehand.
TTool* EditingTool(const InterfacesPage& p, int32_t id) {
    if (id == kInterfaceObjectPolygonTool) {
        TTool* tool = CreateTool(L"ObjectsTool", p.canvas);
        if (tool == nullptr) return nullptr;
        tool->SetName(L"PolygonTool");
        tool->Configure(xn::InterfaceButtons, xn::ButtonPolygon, L"PolygonTool", {});
        FilterTool(*tool, "\\eInterfaces");
        return tool;
    }
    if (id == kInterfacePolygonTool) {
        TTool* tool = CreateTool(L"PolygonTool", p.canvas);
        if (tool == nullptr) return nullptr;
        tool->SetName(L"PolygonTool");
        tool->SetAcceptedTable(eInterfaces);
        tool->Configure(-1, xn::InterfaceBorder, L"PolygonTool", {});
        return tool;
    }
    TTool* tool = CreateTool(L"RectangleTool", p.canvas);
    if (tool == nullptr) return nullptr;
    tool->SetName(L"RectangleTool");
    tool->Configure(0, xn::InterfaceActionTextRect, L"", {});
    FilterTool(*tool, "\\eInterfaces");
    return tool;
}

// Tools 0 to 3 are one group: at most one is on; the show-resolution and
// play toggles stand apart.
void OnEditingToolClicked(const InterfacesPage& p, int32_t id) {
    // Clearing comes first whichever way the button moved. Pressing the action text button while
    // the object polygon button is on unchecks the latter, clears the canvas of its tool and only
    // then adds the rectangle tool.
    RestObjectsTool(p);
    for (int32_t other = kInterfaceObjectPolygonTool; other <= kInterfaceGraphicsTool; ++other)
        if (other != id) p.toolbar->CheckTool(other, false);
    p.canvas->RemoveTools(false);
    // The button is a toggle, so a click on the active one leaves it unchecked; the cleanup above
    // is then all that is needed and the page ends with no editing tool.
    if (!p.toolbar->IsToolChecked(id)) return;
    if (id == kInterfaceGraphicsTool) {
        if (p.objectsTool == nullptr) return;
        // Undoes RestObjectsTool in the opposite order: activation is allowed first, since the
        // tool was barred from it while at rest.
        p.objectsTool->SetActivatable(true);
        p.objectsTool->SetActive(true);
        return;
    }
    if (TTool* tool = EditingTool(p, id)) {
        p.canvas->AddTool(tool, true, true);
        // A tool made now was not there when the canvas got its object, so the current one is
        // passed to it explicitly.
        tool->SetObject(p.canvas->BoundObject(), -1);
    }
}

// Shows a frame of the game window's size, tied to the interface's offset field, or clears it
// again with an empty size and field -1.
void OnResolutionToggled(const InterfacesPage& p) {
    if (p.toolbar->IsToolChecked(kInterfaceResolution))
        p.canvas->SetFrameRect(GameWindowSize(), xn::InterfaceOffset);
    else
        p.canvas->SetFrameRect(wxSize(0, 0), -1);
}

void FillToolbar(const std::shared_ptr<InterfacesPage>& page) {
    Toolbar& bar = *page->toolbar;
    bar.AddControl(new EmptySpace(10000, 10), 0, 999);
    // AddPageTool receives no id, yet handlers are attached by the kInterface constants, so the
    // order of these calls has to agree with them. A tool inserted in the middle would shift the
    // ones after it.
    AddPageTool(bar, kToolToggle, ToolIcon("toolbar/tool_objectpolygon"), "#ObjectPolygonTool", 0);
    AddPageTool(bar, kToolToggle, SkinImagePath() + "toolbar/tool_interfacepolygon.png", "#InterfacePolygonTool", 0);
    AddPageTool(bar, kToolToggle, ToolIcon("toolbar/tool_actiontext"), "#ActionTextAreaTool", 0);
    AddPageTool(bar, kToolToggle, ToolIcon("toolbar/tool_graphics"), "#GraphicsTool", 0);
    AddPageTool(bar, kToolToggle, ToolIcon("toolbar/tool_objectpolygon"), "ShowResolution", 1);
    bar.ShowPressedLook(
        AddPageTool(bar, kToolToggle, ToolIcon("toolbar/play16"), "GraphToolPlayAnimations", 1));
    bar.AddControl(new EventLabelCtrl(*page->canvas, "CursorPositionChanged"), 1, -1);
    AddPageTool(bar, kToolButton, ToolIcon("toolbar/zoomin"), "ZoomInButton", 1);
    AddPageTool(bar, kToolButton, ToolIcon("toolbar/zoomoriginal"), "ZoomOriginalButton", 1);
    AddPageTool(bar, kToolButton, ToolIcon("toolbar/zoomout"), "ZoomOutButton", 1);
    bar.AddControl(new EventLabelCtrl(*page->canvas, "ZoomChanged"), 1, -1);
    TToolBox* canvas = page->canvas;
    // One step for each zoom id in sequence: zoom in gives index 0 and step 1, zoom original index
    // 1 and step 0, zoom out index 2 and step -1. The three ids must stay consecutive, or the
    // index leaves the array.
    const int32_t steps[] = {1, 0, -1};
    for (int32_t id = kInterfaceZoomIn; id <= kInterfaceZoomOut; ++id)
        bar.Handlers(id).push_back([canvas, step = steps[id - kInterfaceZoomIn]] { canvas->Zoom(step); });
    bar.SetMinSize(kUnsetSize, 30);
    bar.EnableLayout();
}

// The handlers hold the record by plain pointer and do not extend its life: it lasts as long as a
// copy of the search function does, and they must not run after that. They read `objectsTool` at
// click time, so it may be set after they are attached.
void AttachToolHandlers(const std::shared_ptr<InterfacesPage>& page) {
    InterfacesPage* p = page.get();
    Toolbar& bar = *p->toolbar;
    bar.Handlers(kInterfacePlayAnimations).push_back([p] {
        if (p->objectsTool == nullptr) return;
        p->objectsTool->SetParameter(L"PlayAnimations",
                                     p->toolbar->IsToolChecked(kInterfacePlayAnimations) ? L"true" : L"false");
    });
    bar.Handlers(kInterfaceResolution).push_back([p] { OnResolutionToggled(*p); });
    for (int32_t id = kInterfaceObjectPolygonTool; id <= kInterfaceGraphicsTool; ++id)
        bar.Handlers(id).push_back([p, id] { OnEditingToolClicked(*p, id); });
}

void OnInterfacePageSelection(const TTesObjRef& object) {
    RecordPageSelection(object, eInterfaces, kInterfacesWorkspace);
}

// Expects `c` with an interface at 0 and a button at 1, as ShowFound has checked. The button is
// selected first because the action and animation lists follow the buttons list. For {interface,
// button, action, part} the action is then selected in its list, its window brought forward and
// the part selected in the action editor.
void ShowFoundInButton(const InterfacesPage& p, const std::vector<TTesObjRef>& c) {
    ShowInList(*p.page, "buttons", p.buttons, c[1]);
    if (c.size() < 3) return;
    const int32_t table = c[2].GetRef().tableIndex;
    if (table == eActions) {
        p.buttonActions->GetListCtrl()->SelectObject(c[2]);
        p.page->FindWindow("button_actions");
        if (c.size() > 3) p.actionEditor->SelectPart(c[3], false);
    } else if (table == eAnimations) {
        p.buttonAnimations->GetListCtrl()->SelectObject(c[2]);
        p.page->FindWindow("button_animations");
    }
}

void ShowFound(const InterfacesPage& p, const std::vector<TTesObjRef>& found) {
    // `found` starts with the object and ends with its outermost owner; reversed, {value,
    // interface} becomes {interface, value}, so the index tells the depth.
    const std::vector<TTesObjRef> c(found.rbegin(), found.rend());
    if (c.empty() || c[0].GetRef().tableIndex != eInterfaces) return;
    // The conditions, values and buttons lists follow the selected interface, so it has to be
    // selected before an object is looked for in them.
    p.interfaces->GetListCtrl()->SelectObject(c[0]);
    if (c.size() < 2) return;
    const int32_t table = c[1].GetRef().tableIndex;
    if (table == eConditions) {
        ShowInList(*p.page, "conditions", p.conditions, c[1]);
    } else if (table == eValues) {
        ShowInList(*p.page, "values", p.values, c[1]);
    } else if (table == eButtons) {
        ShowFoundInButton(p, c);
    }
}

// Sets up who follows whom. Interfaces feed the canvas, their lists and their own editors; buttons
// feed the canvas too, plus the button editors and sublists; values, conditions, actions and
// animations each feed one editor. The canvas and the sprite editors must exist by now; a
// component control that is null is left out.
void MakeLinks(const InterfacesPage& p) {
    const auto ctx = [](TesObjectList* list) { return list->GetSelectionContext(0); };
    const auto ed = [](TesEditor* editor) { return editor->GetSelectionContext(0); };
    SelectionContext* canvas = &p.canvas->Selection();
    LinkSelection(ctx(p.interfaces), canvas);
    for (SelectionContext* follower : {ctx(p.values), ctx(p.conditions), ctx(p.buttons), ed(p.interfaceProperties)})
        LinkSelection(ctx(p.interfaces), follower);
    if (p.interfaceComponents != nullptr) LinkSelection(ctx(p.interfaces), ed(p.interfaceComponents));
    LinkSelection(ctx(p.values), ed(p.value));
    LinkSelection(ctx(p.conditions), ed(p.condition));
    LinkSelection(ctx(p.buttons), canvas, true);
    for (SelectionContext* follower :
         {ed(p.buttonProperties), ed(p.commandGroup), ed(p.commandProperties), ctx(p.buttonActions),
          ctx(p.buttonAnimations), ed(p.inactiveSprite), ed(p.activeSprite)})
        LinkSelection(ctx(p.buttons), follower);
    if (p.buttonComponents != nullptr) LinkSelection(ctx(p.buttons), ed(p.buttonComponents));
    LinkSelection(ctx(p.buttonActions), ed(p.actionEditor));
    LinkSelection(ctx(p.buttonAnimations), ed(p.animation));
}

// Also creates the two sprite editors, which is why it has to run before MakeLinks. Component
// windows are registered only if their controls exist.
void RegisterWindows(InterfacesPage& p, Container* interfacesBox, Container* actions, Container* animations) {
    DockManager& page = *p.page;
    page.RegisterWindow("interfaces", tr("#Interfaces"), interfacesBox);
    page.RegisterWindow("values", tr("#Values"), p.values);
    page.RegisterWindow("conditions", tr("#Conditions"), p.conditions);
    page.RegisterWindow("buttons", tr("#Buttons"), p.buttons);
    if (p.interfaceComponents != nullptr) page.RegisterWindow("comps", tr("#Components"), p.interfaceComponents);
    if (p.buttonComponents != nullptr) page.RegisterWindow("bcomps", tr("#Components"), p.buttonComponents);
    p.activeSprite = new EditorSprite(xn::ButtonActiveSprite);
    p.inactiveSprite = new EditorSprite(xn::ButtonInactiveSprite);
    page.RegisterWindow("button_properties", tr("#ButtonProperties"), p.buttonProperties);
    page.RegisterWindow("active_sprite", tr("#VButtonActiveSprite"), p.activeSprite);
    page.RegisterWindow("inactive_sprite", tr("#VButtonInactiveSprite"), p.inactiveSprite);
    page.RegisterWindow("command_group", tr("#CommandGroup"), p.commandGroup);
    page.RegisterWindow("command_properties", tr("#CommandProperties"), p.commandProperties);
    page.RegisterWindow("button_actions", tr("#ButtonActions"), actions);
    page.RegisterWindow("button_animations", tr("#Animations"), animations);
    page.RegisterWindow("preview", tr("#GraphToolTitle"), p.graphicsPanel);
}

// The interface panel opens from the settings picture on the buttons' tab
// bar; a stored layout without that leaf leaves the page without it.
void AddInterfacePanel(const InterfacesPage& p) {
    DockableContainer* leaf = p.page->FindContainer("buttons");
    if (leaf == nullptr) {
        // Still bound to the interfaces list: the page keeps it, unseen.
        p.interfaceProperties->SetVisible(false);
        p.centre->AddChild(p.interfaceProperties);
        return;
    }
    const std::string path = SkinImagePath() + "small_settings.png";
    auto* picture = new Bitmap(path, path);
    leaf->SetCornerComponent(picture);
    picture->SetSkinName("scsettings");
    auto* overlay = new OverlayHandler(p.interfaceProperties, {0, 0, 450, 370}, p.interfaces->GetListCtrl(), picture,
                                       p.centreSizer);
    if (BaseContainer* root = GlobalRootContainer()) root->AddOverlay(overlay);
}

} // namespace

// Order matters throughout: windows are registered before the layout names them, the toolbar is
// filled before handlers are attached to its ids, and the interface panel comes last because it
// needs both the laid-out leaf and the centre.
DockManager* CreateInterfacesWorkspace(ShowObjectsFunction& search) {
    auto page = std::make_shared<InterfacesPage>();
    InterfacesPage& p = *page;
    p.buttonProperties = new EditorButtonProperties();
    p.commandGroup = new EditorCommandGroup();
    p.commandProperties = new EditorCommandProperties();
    p.interfaceProperties = new EditorInterfaceProperties();
    p.actionEditor = new EditorActionProperties("Interface");
    p.animation = new EditorAnimation();
    p.page = new DockManager;
    p.interfaces = MakeObjectList("\\eGame\\VGameInterfaces\\eInterfaces", true);
    p.buttons = MakeObjectList("\\eInterfaces\\VInterfaceButtons\\eButtons", false);
    p.values = MakeObjectList("\\eInterfaces\\VInterfaceValues\\eValues", false);
    p.conditions = MakeObjectList("\\eInterfaces\\VInterfaceConditions\\eConditions", false);
    p.buttonActions = MakeObjectList("\\eButtons\\VButtonActions\\eActions", false);
    GiveActionRows(*p.buttonActions);
    p.buttonAnimations = MakeObjectList("\\eButtons\\VButtonAnimations\\eAnimations", false);
    Container* actions = PlaceBesideList(p.buttonActions, p.actionEditor, kButtonListWidth);
    // Hands back its sizer through the last argument. The value and condition editors below are
    // given that sizer, so this has to come before both FloatBeside calls.
    Container* animations = PlaceBesideList(p.buttonAnimations, p.animation, kButtonListWidth, &p.animationsSizer);
    p.value = new EditorValue();
    FloatBeside(p.value, p.values, {0, 0, 350, 250}, p.animationsSizer);
    p.condition = new EditorCondition(false);
    FloatBeside(p.condition, p.conditions, {0, 0, 350, 440}, p.animationsSizer);
    auto* strip = new Container("toolbar");
    auto* stripSizer = new AlignSizer(0);
    strip->SetSizer(stripSizer);
    p.graphicsPanel = new EditorGraphicsTool(stripSizer);
    auto* interfacesBox = new Container("scenes");
    auto* interfacesSizer = new AlignSizer(1);
    interfacesBox->SetSizer(interfacesSizer);
    interfacesSizer->Add(p.interfaces, -1, 1);
    // Made before the component controls because the one for buttons is given the canvas.
    p.canvas = new TToolBox();
    p.interfaceComponents = NewComponentControl(xn::InterfaceComponents, "InterfaceBehaviour", nullptr,
                                                [](const TTesObjRef&) {}, true);
    p.buttonComponents =
        NewComponentControl(xn::ButtonComponents, "ButtonBehaviour", p.canvas, [](const TTesObjRef&) {}, true);
    RegisterWindows(p, interfacesBox, actions, animations);
    LayOutPage(*p.page, kInterfacesWorkspace, kInterfacesWorkspaceLayout);
    auto* centre = new Container("");
    p.centre = centre;
    p.centreSizer = new AlignSizer(1);
    centre->SetSizer(p.centreSizer);
    p.toolbar = new Toolbar(false, "toolbar");
    p.centreSizer->Add(p.toolbar, 0, 0);
    // The graphics tool's row under the page's tools: in their bar a
    // narrow window squeezed its caption under its fields.
    p.centreSizer->Add(strip, 1, 0);
    p.centreSizer->Add(p.canvas, 2, 0);
    p.page->SetContent(centre);
    FillToolbar(page);
    MakeLinks(p);
    InstallObjectsTool(p);
    AttachToolHandlers(page);
    for (TesObjectList* list :
         {p.interfaces, p.buttons, p.values, p.conditions, p.buttonActions, p.buttonAnimations})
        list->GetListCtrl()->onObjectSelected.push_back(OnInterfacePageSelection);
    p.actionEditor->PartSelectedHandlers.push_back(OnInterfacePageSelection);
    // The sprite tabs tell the canvas nothing when they come to the front:
    // its graphics tool has no sprite choice to take from them.
    search = [page](const std::vector<TTesObjRef>& chain, const SearchInfo*, const std::string&) {
        ShowFound(*page, chain);
    };
    AddInterfacePanel(p);
    return p.page;
}
