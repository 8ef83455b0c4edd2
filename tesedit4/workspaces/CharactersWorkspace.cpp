/*
 * Builds the dock page on which a game's characters are edited, with their outfits, actions,
 * dialogs, comment sets, values, conditions and dialog area. CreateCharactersWorkspace makes the
 * widgets in a fixed order, keeps pointers to them in one CharactersPage and docks them as named
 * windows. After that the page runs on events: the characters list passes its selection to the
 * other lists and editors through linked selection contexts, and those lists pass theirs to their
 * own editors. The handlers hold plain pointers to the CharactersPage, which the search function
 * handed back to the caller keeps alive. That function also leads a search result down from its
 * character to the object found.
 */
#include "workspaces/CharactersWorkspace.h"

#include "application/EditorUiScale.h"
#include "application/MainFrame.h"
#include "canvas/EditorAnimation.h"
#include "canvas/TGraphicsTool.h"
#include "canvas/TToolBox.h"
#include "canvas/ToolFactory.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/EventLabelCtrl.h"
#include "fieldcontrols/FieldDialogs.h"
#include "fieldcontrols/TesActionLinkCtrl.h"
#include "fieldcontrols/TesPointCtrl.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjTreeCtrl.h"
#include "objectlists/TesObjectList.h"
#include "panels/CharacterPanels.h"
#include "panels/CommentSetPanels.h"
#include "panels/DialogPanels.h"
#include "panels/EditorActionProperties.h"
#include "panels/EditorCharacterProperties.h"
#include "panels/EditorCondition.h"
#include "panels/EditorGraphicsTool.h"
#include "panels/EditorOutfitProperties.h"
#include "panels/EditorValue.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/EmptySpace.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/StaticBox.h"
#include "ui/toolkit/UiScale.h"
#include "window/DockManager.h"
#include "window/TesControl.h"
#include "window/Toolbar.h"
#include "workspaces/ComponentControls.h"
#include "workspaces/FramesDataProvider.h"
#include "workspaces/OutfitTreeDrop.h"
#include "workspaces/OverlayHandler.h"
#include "workspaces/WorkspacePageParts.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The names here are the ids given to RegisterWindow, and ShowFound uses some of them too, so an
// id has to be changed in all these places together.
const char* const kCharactersWorkspaceLayout =
    "180:characters,?outfits,actions,commentsets,dialogs,interfaces,properties,dialog_area,components],"
    "[conditions,values,editorLinkedAction,frames]}";

namespace {

constexpr float kCharacterListWidth = 240.0f;
// In units before UI scaling, as SetMinSize takes them; a width measured with GetMinSize has to be
// divided by UiScale() before it is compared with this.
constexpr float kDialogAreaWidth = 240.0f;

// Settings for the graphics tool, passed on as they stand by InstallDialogAreaTool. The last entry
// is one string made of three adjacent literals: its commas belong inside the quotes, and one
// between the literals would split it into separate parameters.
const char* const kDialogAreaParameters[] = {
    "Active=false",
    "Sprite=VCharacterDialogSprite",
    "Sprite=VCharacterDialogInactiveScrollUp",
    "Sprite=VCharacterDialogInactiveScrollDown",
    "Sprite=VCharacterDialogActiveScrollUp",
    "Sprite=VCharacterDialogActiveScrollDown",
    "SpriteLabel=#VCharacterDialogSprite",
    "SpriteLabel=#VCharacterDialogInactiveScrollUp",
    "SpriteLabel=#VCharacterDialogInactiveScrollDown",
    "SpriteLabel=#VCharacterDialogActiveScrollUp",
    "SpriteLabel=#VCharacterDialogActiveScrollDown",
    "HideGeneralToolSettings=true",
    "ToolWindowLabels=#GraphToolDlgAreaSpritesLabel,#GraphToolDlgAreaSpritesLabelAll,#GraphToolDlgAreaVisibility,"
    "#GraphToolDlgAreaVisibilityAll,#GraphToolDlgAreaSpritesAll,#GraphToolDlgAreaSpritesStd,"
    "#GraphToolDlgAreaSpritesNone,#GraphToolDlgAreaSpritesAllAll,#GraphToolDlgAreaSpritesStdAll,"
    "#GraphToolDlgAreaSpritesNoneAll",
};

// The frame list owns its provider, which goes before the list and tells
// it so.
class FramesPane : public ScrollPane {
public:
    // The list is created without a provider because the base is built before the `provider`
    // member exists; the body connects the two once it does.
    FramesPane() : ScrollPane(new ListBox(nullptr)) {
        auto* list = static_cast<ListBox*>(GetChild());
        list->SetDataProvider(&provider);
    }
    FramesDataProvider provider;
};

// Between the characters list and the dialogs list: a selection reaches
// its followers in no fixed order, so the dialogs list is handed the new
// character here, just before its first dialog is chosen.
class CharacterFollower : public TesEditor {
public:
    explicit CharacterFollower(std::function<void()> chosen) : chosen(std::move(chosen)) {}
    void SetObject(const TTesObjRef& object) override {
        // Compared before the base class stores the new object, since afterwards both would be
        // equal. Choosing the same character again stops here, so it doesn't throw the user back
        // to the first dialog.
        const bool changed = !(object == GetObject());
        TesEditor::SetObject(object);
        if (!changed) return;
        // Hands the character to the dialogs list, which Listen links behind this context. It has
        // to come before chosen(), which picks the first row of that list and would otherwise pick
        // one of the previous character.
        GetSelectionContext(0)->Select(object);
        chosen();
    }

private:
    std::function<void()> chosen;
};

// The widgets of one page, shared by the functions that build it and the handlers that run later.
// The pointers own nothing and are null until their building step has run. `components` and
// `graphicsTool` can stay null for good, so their users check them.
struct CharactersPage {
    DockManager* page = nullptr;
    TesObjectTree* outfits = nullptr;
    TesObjectTree* dialogParts = nullptr;
    TesObjectList* commentSets = nullptr;
    TesObjectList* actions = nullptr;
    TesObjectList* dialogs = nullptr;
    TesObjectList* characters = nullptr;
    TesObjectList* values = nullptr;
    TesObjectList* conditions = nullptr;
    EditorDialogPartProperties* partPanel = nullptr;
    TesEditor* dialogAreaRect = nullptr;
    EditorAnimation* animation = nullptr;
    EditorActionProperties* actionEditor = nullptr;
    EditorOutfitProperties* outfitPanel = nullptr;
    EditorCommentSet* commentSet = nullptr;
    EditorCharacterInterfaces* interfaces = nullptr;
    EditorCharacterProperties* properties = nullptr;
    EditorDialogArea* dialogArea = nullptr;
    EditorGraphicsTool* graphicsPanel = nullptr;
    EditorValue* value = nullptr;
    EditorCondition* condition = nullptr;
    EditorDialogProperties* dialogProperties = nullptr;
    EditorActionProperties* linkedAction = nullptr;
    TesEditor* components = nullptr;
    Container* outfitsBox = nullptr;
    AlignSizer* outfitsSizer = nullptr;
    TToolBox* canvas = nullptr;
    TTool* graphicsTool = nullptr;
    Toolbar* toolbar = nullptr;
    FramesPane* frames = nullptr;
};

// Puts the parts into a new container, side by side for orientation 0 and stacked for 1. The sizer
// is handed out through `sizer` for callers that need it afterwards; null means it isn't wanted.
Container* Row(std::initializer_list<Component*> parts, AlignSizer** sizer = nullptr, int32_t orientation = 0) {
    auto* box = new Container("");
    auto* row = new AlignSizer(orientation);
    box->SetSizer(row);
    for (Component* part : parts) row->Add(part);
    if (sizer != nullptr) *sizer = row;
    return box;
}

// Sets the width alone; the height stays unset, so the surrounding sizer decides it.
void Widen(Component* list) { list->SetMinSize(kCharacterListWidth, kUnsetSize); }

void MakeLists(CharactersPage& p) {
    p.outfits = new TesObjectTree();
    p.outfits->SetModel(L"OutfitAnimations");
    p.outfits->SetExpandAll(false);
    p.commentSets = MakeObjectList("\\eCharacters\\VCharacterCommentSets\\eCommentSets", false);
    p.actions = MakeObjectList("\\eCharacters\\VCharacterActions\\eActions", false);
    GiveActionRows(*p.actions);
    p.dialogs = MakeObjectList("\\eCharacters\\VCharacterDialogs\\eDialogs", false);
    p.characters = MakeObjectList("\\eGame\\VGameCharacterLinks\\eCharacters", true);
    p.values = MakeObjectList("\\eCharacters\\VCharacterValues\\eValues", false);
    p.conditions = MakeObjectList("\\eCharacters\\VCharacterConditions\\eConditions", false);
    p.dialogParts = new TesObjectTree();
    p.dialogParts->SetModel(L"DialogParts");
}

// An editor with a single rectangle field, bound to the character's dialog area. It gets its
// character through MakeLinks like the larger panels.
TesEditor* MakeDialogAreaRect() {
    auto* editor = new TesEditor;
    auto* row = new AlignSizer(0);
    editor->SetSizer(row);
    auto* rect = new TesRectCtrl(true);
    row->Add(rect);
    editor->RegisterControl(rect, xn::CharacterDialogArea);
    return editor;
}

// `strip` is the sizer of a container that AddViewTools later puts into the toolbar; the graphics
// panel gets it here. Runs before InstallDialogAreaTool, which needs the graphics panel.
void MakePanels(CharactersPage& p, AlignSizer* strip) {
    p.components = NewComponentControl(xn::CharacterComponents, "CharacterBehaviour", nullptr,
                                       [](const TTesObjRef&) {}, true);
    p.partPanel = new EditorDialogPartProperties();
    p.dialogAreaRect = MakeDialogAreaRect();
    p.animation = new EditorAnimation();
    p.actionEditor = new EditorActionProperties("Character");
    p.outfitPanel = new EditorOutfitProperties();
    p.commentSet = new EditorCommentSet();
    p.interfaces = new EditorCharacterInterfaces();
    p.properties = new EditorCharacterProperties();
    p.dialogArea = new EditorDialogArea();
    p.graphicsPanel = new EditorGraphicsTool(strip);
    for (const wchar_t* parameter : {L"ShowAnimationCenter", L"ShowAnimationStudio", L"ShowAnimationWalkCycle"})
        p.animation->SetParameter(parameter, L"true");
}

void InstallDialogAreaTool(CharactersPage& p) {
    p.canvas->SetCanvasSize(GameWindowSize());
    TTool* tool = CreateTool(L"GraphicsTool", p.canvas);
    // Without the tool, graphicsTool stays null and the rest of the page still works; both click
    // handlers below allow for that.
    if (tool == nullptr) return;
    tool->SetName(L"GraphicsTool");
    // The click handlers call RemoveTools(false) each time and go on using this tool afterwards,
    // so it has to outlast that call.
    tool->SetPersistent(true);
    std::vector<TUtf8String> parameters;
    for (const char* text : kDialogAreaParameters) parameters.push_back(TUtf8String::FromCStr(text));
    tool->Configure(0, 0, L"GraphicsTool", parameters);
    FilterTool(*tool, "\\eCharacters");
    if (auto* graphics = dynamic_cast<TGraphicsTool*>(tool)) graphics->SetToolEditor(p.graphicsPanel);
    p.canvas->AddTool(tool, false, true);
    // The tool is on the canvas from the start but can't be activated until the sprites toggle is
    // checked.
    tool->SetActivatable(false);
    p.graphicsTool = tool;
}

// The area and sprites tools are toggles, not a radio group, so both can be off and the two
// handlers keep them exclusive by hand. Each first puts the canvas back to having no tool in use
// and then, if its own toggle is now checked, unchecks the other and starts its own.
void OnRectangleToolClicked(const CharactersPage& p) {
    if (p.graphicsTool != nullptr) {
        p.graphicsTool->SetActive(false);
        p.graphicsTool->SetActivatable(false);
    }
    p.canvas->RemoveTools(false);
    // The click was the one that switched the toggle off: the tools are already gone, and nothing
    // takes their place.
    if (!p.toolbar->IsToolChecked(kDialogAreaTool)) return;
    // CheckTool runs no click handlers, so the two handlers can't set each other off. That is also
    // why the graphics tool had to be switched off explicitly above.
    p.toolbar->CheckTool(kDialogAreaSpritesTool, false);
    TTool* tool = CreateTool(L"RectangleTool", p.canvas);
    if (tool == nullptr) return;
    tool->SetName(L"RectangleTool");
    tool->Configure(0, xn::CharacterDialogArea, L"PolygonTool", {});
    FilterTool(*tool, "\\eCharacters");
    p.canvas->AddTool(tool, true, true);
}

void OnSpritesToolClicked(const CharactersPage& p) {
    if (p.graphicsTool != nullptr) p.graphicsTool->SetActivatable(false);
    // Takes away the rectangle tool that the other toggle may have put there; the graphics tool
    // stays, being persistent.
    p.canvas->RemoveTools(false);
    if (!p.toolbar->IsToolChecked(kDialogAreaSpritesTool)) return;
    p.toolbar->CheckTool(kDialogAreaTool, false);
    if (p.graphicsTool == nullptr) return;
    // Made activatable before it is made active; the handler for the rectangle tool undoes the two
    // in the opposite order.
    p.graphicsTool->SetActivatable(true);
    p.graphicsTool->SetActive(true);
}

void OnResolutionToggled(const CharactersPage& p) {
    const bool on = p.toolbar->IsToolChecked(kDialogAreaResolution);
    p.canvas->SetFrameRect(on ? GameWindowSize() : wxSize(0, 0), -1);
}

// The dialog-area toolbar's first two tools; the rest follow the canvas.
Toolbar* MakeDialogAreaToolbar(const std::shared_ptr<CharactersPage>& page) {
    auto* bar = new Toolbar(false, "toolbar");
    page->toolbar = bar;
    // The bar numbers its tools in the order they are added, and the kDialogArea ids stand for
    // those numbers. Adding or moving a tool here or in AddViewTools means changing the ids as
    // well.
    AddPageTool(*bar, kToolToggle, SkinImagePath() + "toolbar/tool_dialogarea.png", "#DialogAreaTool", 0);
    AddPageTool(*bar, kToolToggle, ToolIcon("toolbar/tool_graphics"), "#DialogAreaSpritesTool", 0);
    CharactersPage* raw = page.get();
    bar->Handlers(kDialogAreaTool).push_back([raw] { OnRectangleToolClicked(*raw); });
    bar->Handlers(kDialogAreaSpritesTool).push_back([raw] { OnSpritesToolClicked(*raw); });
    return bar;
}

// Continues the bar that MakeDialogAreaToolbar began, so the tools here get the ids that follow
// its two. The controls between them take no id. The canvas must exist, as both labels listen to
// its events.
void AddViewTools(CharactersPage& p, Container* strip) {
    Toolbar& bar = *p.toolbar;
    bar.AddControl(new EmptySpace(10000, 10), 0, 999);
    AddPageTool(bar, kToolToggle, ToolIcon("toolbar/tool_objectpolygon"), "ShowResolution", 1);
    bar.AddControl(strip, 1, -1);
    bar.AddControl(new EventLabelCtrl(*p.canvas, "CursorPositionChanged"), 1, -1);
    AddPageTool(bar, kToolButton, ToolIcon("toolbar/zoomin"), "ZoomInButton", 1);
    AddPageTool(bar, kToolButton, ToolIcon("toolbar/zoomoriginal"), "ZoomOriginalButton", 1);
    AddPageTool(bar, kToolButton, ToolIcon("toolbar/zoomout"), "ZoomOutButton", 1);
    bar.AddControl(new EventLabelCtrl(*p.canvas, "ZoomChanged"), 1, -1);
    TToolBox* canvas = p.canvas;
    // Zoom steps for the in, original and out buttons. The loop finds each by its distance from
    // kDialogAreaZoomIn, so these three ids must stay consecutive and in this order.
    const int32_t steps[] = {1, 0, -1};
    for (int32_t id = kDialogAreaZoomIn; id <= kDialogAreaZoomOut; ++id)
        bar.Handlers(id).push_back([canvas, step = steps[id - kDialogAreaZoomIn]] { canvas->Zoom(step); });
    CharactersPage* raw = &p;
    bar.Handlers(kDialogAreaResolution).push_back([raw] { OnResolutionToggled(*raw); });
    // A bar arranges nothing until this call, so it comes once all tools and controls are in.
    bar.EnableLayout();
}

Container* MakeDialogAreaBox(CharactersPage& p, Container* strip) {
    auto* rectBar = new Toolbar(false, "toolbar");
    rectBar->AddControl(p.dialogAreaRect, 0, -1);
    rectBar->EnableLayout();
    auto* box = new Container("");
    auto* column = new AlignSizer(1);
    box->SetSizer(column);
    auto* row = new AlignSizer(0);
    column->AddSizer(row);
    // At least its own rows' width: a fixed 240 squeezed the spacing row's
    // caption under its field.
    p.dialogArea->Layout();
    // GetMinSize gives scaled pixels and SetMinSize takes unscaled units, hence the division. At a
    // scale of 1.5, a panel that needs 450 pixels gets 300 units, while one that needs 330 comes
    // to 220 and is raised to 240. The panel has to be laid out first, or there would be no
    // measured width to read.
    p.dialogArea->SetMinSize(std::max(kDialogAreaWidth, p.dialogArea->GetMinSize().width / UiScale()), kUnsetSize);
    row->Add(p.dialogArea);
    auto* right = new AlignSizer(1);
    row->AddSizer(right, -1, 1);
    right->Add(p.toolbar, -1, 0);
    right->Add(rectBar, -1, 0);
    // The canvas has weight 1 and the two bars 0, so the canvas takes up the height they leave.
    right->Add(p.canvas, -1, 1);
    p.graphicsPanel->SetMinSize(kUnsetSize, 300);
    column->Add(p.graphicsPanel);
    AddViewTools(p, strip);
    return box;
}

Container* MakeFramesBox(CharactersPage& p) {
    p.frames = new FramesPane();
    auto* bar = new Toolbar(false, "toolbar");
    AddPageTool(*bar, kToolButton, ToolIcon("toolbar/delete"), "Delete", 0);
    FramesDataProvider* provider = &p.frames->provider;
    // Delete is the first tool of this bar, so its id is 0. The provider is a member of the frames
    // pane, so the pointer holds for as long as that pane exists.
    bar->Handlers(0).push_back([provider] { provider->DeleteSelected(); });
    bar->EnableLayout();
    return Row({bar, p.frames}, nullptr, 1);
}

// The outfit panel and the animation editor share one place in the outfits window, and exactly one
// of them is visible. Their sizes differ, so the box is measured and laid out again after each
// switch.
void ShowOutfitPanel(const CharactersPage& p, bool outfit) {
    p.outfitPanel->SetVisible(outfit);
    p.animation->SetVisible(!outfit);
    p.outfitsBox->UpdateSize();
    p.outfitsBox->SetNeedsLayout();
}

// Empties both editors, which would otherwise go on showing an outfit or animation of the previous
// character. CharacterFollower calls this after the dialogs list has been given the new character,
// so row 0 is that character's first dialog; a character without dialogs gets none chosen.
void OnCharacterSelected(const CharactersPage& p) {
    p.outfitPanel->SetObject(TTesObjRef());
    p.animation->SetObject(TTesObjRef());
    ShowOutfitPanel(p, false);
    TesObjListCtrl* dialogs = p.dialogs->GetListCtrl();
    if (dialogs->RowCount() > 0) dialogs->SelectObject(dialogs->GetObjectAt(0));
}

// Turns "no selection" into an empty reference, so callers have one case to test.
TTesObjRef SelectedInTree(const TesObjTreeCtrl& tree) {
    return tree.GetSelection() != nullptr ? tree.GetSelectedObject() : TTesObjRef();
}

// The tree mixes outfits and their animations, and the table of the chosen row decides which
// editor is shown. An animation also goes to the frames list. An empty selection or a row of
// another table changes nothing.
void OnOutfitTreeSelection(const CharactersPage& p) {
    const TTesObjRef object = SelectedInTree(*p.outfits->GetTreeCtrl());
    if (object.IsEmpty()) return;
    const int32_t table = object.GetRef().tableIndex;
    if (table == eAnimations) {
        ShowOutfitPanel(p, false);
        p.animation->SetObject(object);
        p.frames->provider.SetAnimation(object);
    } else if (table == eOutfits) {
        ShowOutfitPanel(p, true);
        p.outfitPanel->SetObject(object);
    }
}

void OnDialogPartSelection(const CharactersPage& p) {
    const TTesObjRef part = SelectedInTree(*p.dialogParts->GetTreeCtrl());
    if (part.IsEmpty() || part.GetRef().tableIndex != eDialogParts) return;
    const TTesObjRef action = part.GetLink(xn::DialogPartAction);
    // A part's own action comes first, and the linked action is used when there is none. If both
    // are empty, the action window is emptied too.
    p.linkedAction->SetObject(action.IsEmpty() ? part.GetLink(xn::DialogPartLinkedAction) : action);
}

void RecordCurrent(const TTesObjRef& object) {
    TMainFrame* frame = MainFrame();
    if (object.IsEmpty() || frame == nullptr) return;
    // Every chosen object becomes the page's current one, but the history takes characters alone,
    // so stepping through it goes from character to character.
    if (object.GetRef().tableIndex == eCharacters) frame->AddToHistory(object);
    frame->SetCurrentObject(kCharactersWorkspace, object);
}

void MakeLinks(const CharactersPage& p) {
    const auto ctx = [](TesObjectList* list) { return list->GetSelectionContext(0); };
    const auto ed = [](TesEditor* editor) { return editor->GetSelectionContext(0); };
    // These follow the characters list directly. The dialogs list is left out on purpose: it gets
    // its character through CharacterFollower in Listen, because it must have it before its first
    // row is chosen.
    std::vector<SelectionContext*> followers = {
        ed(p.dialogAreaRect), ctx(p.values),        ctx(p.conditions),     ctx(p.commentSets),
        p.outfits->GetSelectionContext(0), ctx(p.actions), ed(p.interfaces),
        ed(p.properties),     ed(p.dialogArea),     &p.canvas->Selection()};
    if (p.components != nullptr) followers.push_back(ed(p.components));
    for (SelectionContext* follower : followers) LinkSelection(ctx(p.characters), follower);
    LinkSelection(ctx(p.values), ed(p.value));
    LinkSelection(ctx(p.conditions), ed(p.condition));
    LinkSelection(ctx(p.commentSets), ed(p.commentSet));
    LinkSelection(ctx(p.actions), ed(p.actionEditor));
    LinkSelection(ctx(p.dialogs), ed(p.dialogProperties));
    // Dialogs form a chain: the chosen dialog fills the parts tree, and the part chosen there
    // fills the part panel.
    LinkSelection(ctx(p.dialogs), p.dialogParts->GetSelectionContext(0));
    LinkSelection(p.dialogParts->GetSelectionContext(0), ed(p.partPanel));
}

void Listen(const std::shared_ptr<CharactersPage>& page) {
    CharactersPage* p = page.get();
    TesObjTreeCtrl* outfits = p->outfits->GetTreeCtrl();
    TesObjTreeCtrl* parts = p->dialogParts->GetTreeCtrl();
    parts->onSelectionChanged.push_back([p] { OnDialogPartSelection(*p); });
    auto* follower = new CharacterFollower([p] { OnCharacterSelected(*p); });
    // The follower shows nothing; it sits in the outfits box just to be part of the page, so that
    // its SetObject is called when the character changes.
    follower->SetVisible(false);
    p->outfitsBox->AddChild(follower);
    LinkSelection(p->characters->GetSelectionContext(0), follower->GetSelectionContext(0));
    // The second half of the path from characters through the follower to dialogs. Linking the
    // dialogs list straight to the characters list as well would bring back the uncertain order.
    LinkSelection(follower->GetSelectionContext(0), p->dialogs->GetSelectionContext(0));
    outfits->onSelectionChanged.push_back([p] { OnOutfitTreeSelection(*p); });
    AttachOutfitTreeDrop(*outfits);
    p->actionEditor->PartSelectedHandlers.push_back(RecordCurrent);
    for (TesObjectList* list : {p->commentSets, p->actions, p->characters, p->values, p->dialogs, p->conditions})
        list->GetListCtrl()->onObjectSelected.push_back(RecordCurrent);
    // Trees report no object with the event, so it is read from the selection; an empty one is
    // ignored by RecordCurrent.
    for (TesObjTreeCtrl* tree : {parts, outfits})
        tree->onSelectionChanged.push_back([tree] { RecordCurrent(SelectedInTree(*tree)); });
}

// Returns the first action link among the panel's controls, or null if it has none.
TesActionLinkCtrl* PartActionLink(const EditorDialogPartProperties& panel) {
    for (TesControl* control : panel.GetControls())
        if (auto* link = dynamic_cast<TesActionLinkCtrl*>(control)) return link;
    return nullptr;
}

// Opens the action at c[at] from the part panel, as if the user had asked to view it there. The
// part that leads to it must be selected already, since the link control works on the object the
// panel shows.
void OpenFoundAction(const CharactersPage& p, const std::vector<TTesObjRef>& c, size_t at) {
    TesActionLinkCtrl* link = PartActionLink(*p.partPanel);
    if (link == nullptr || c[at].GetRef().tableIndex != eActions) return;
    // Goes on only if the panel's link really leads to the action found; a part can reach an
    // action through another field as well, and ViewAction would then open a different one.
    if (!(link->GetObject().GetLink(link->fieldId) == c[at])) return;
    link->ViewAction();
    BaseContainer* root = GlobalRootContainer();
    // When the action itself ends the chain, the open dialog is all that is needed.
    if (at + 1 >= c.size() || root == nullptr || root->GetOverlays().empty()) return;
    // ViewAction has just run, so its dialog is expected as the last overlay. The cast gives null
    // for any other kind, and then no part is selected.
    auto* dialog = dynamic_cast<ActionDialog*>(root->GetOverlays().back());
    auto* editor = dialog != nullptr ? dynamic_cast<EditorActionProperties*>(dialog->GetEditor()) : nullptr;
    if (editor != nullptr) editor->SelectPart(c[at + 1], false);
}

// Dialog, part, sub-dialog, part ...: the last part of the run is chosen.
void DescendDialog(const CharactersPage& p, const std::vector<TTesObjRef>& c) {
    // Index 0 is the character, never a part, so 0 can mean that no part was found.
    size_t last = 0;
    // From index 2 on, parts stand at even places and sub-dialogs at odd ones. For character,
    // dialog, part, dialog, part, action, `last` becomes 2 and then 4, and index 5 breaks the run
    // because it is no dialog. Part 4 is selected and the action at 5 is opened.
    for (size_t i = 2; i < c.size(); ++i) {
        const int32_t wanted = (i % 2 == 0) ? eDialogParts : eDialogs;
        if (c[i].GetRef().tableIndex != wanted) break;
        if (wanted == eDialogParts) last = i;
    }
    if (last == 0) return;
    p.dialogParts->GetTreeCtrl()->SelectObject(c[last]);
    if (last + 1 < c.size()) OpenFoundAction(p, c, last + 1);
}

void ShowFound(const CharactersPage& p, const std::vector<TTesObjRef>& found) {
    // The result arrives innermost first, such as part, dialog, character; reversed, c[0] is the
    // character and each entry lies inside the one before it.
    const std::vector<TTesObjRef> c(found.rbegin(), found.rend());
    if (c.empty() || c[0].GetRef().tableIndex != eCharacters) return;
    // Comes before everything else, because choosing the character refills the lists in which the
    // next objects are looked up.
    p.characters->GetListCtrl()->SelectObject(c[0]);
    if (c.size() < 2) return;
    const int32_t table = c[1].GetRef().tableIndex;
    const auto bring = [&p](const char* window, TesObjectList* list, const TTesObjRef& object) {
        ShowInList(*p.page, window, list, object);
    };
    if (table == eActions) {
        bring("actions", p.actions, c[1]);
        // The action editor follows the actions list, so the action is brought up first and its
        // part is selected after that.
        if (c.size() > 2 && c[2].GetRef().tableIndex == eActionParts) p.actionEditor->SelectPart(c[2], false);
    } else if (table == eConditions) {
        bring("conditions", p.conditions, c[1]);
    } else if (table == eDialogs) {
        bring("dialogs", p.dialogs, c[1]);
        DescendDialog(p, c);
    } else if (table == eCommentSets) {
        bring("commentsets", p.commentSets, c[1]);
    } else if (table == eOutfits) {
        p.page->FindWindow("outfits");
        p.outfits->GetTreeCtrl()->SelectObject(c[1]);
        // An animation found inside an outfit is selected last, so the animation editor ends up in
        // view rather than the outfit panel.
        if (c.size() > 2 && c[2].GetRef().tableIndex == eAnimations) p.outfits->GetTreeCtrl()->SelectObject(c[2]);
    } else if (table == eValues) {
        bring("values", p.values, c[1]);
    }
}

// Docks the finished widgets under their ids; the characters window is registered by the caller.
// It also creates linkedAction, so it has to run before a dialog part can be selected.
void RegisterWindows(CharactersPage& p, Container* actions, Container* commentSets, Container* dialogs,
                     Container* dialogAreaBox, Container* framesBox) {
    DockManager& page = *p.page;
    page.RegisterWindow("outfits", tr("#CharacterOutfits"), p.outfitsBox);
    page.RegisterWindow("actions", tr("#CharacterActions"), actions);
    page.RegisterWindow("commentsets", tr("#CharacterCommentSets"), commentSets);
    page.RegisterWindow("dialogs", tr("#CharacterDialogs"), dialogs);
    page.RegisterWindow("interfaces", tr("#CharacterInterfaces"), p.interfaces);
    page.RegisterWindow("properties", tr("#CharacterProperties"), p.properties);
    page.RegisterWindow("dialog_area", tr("#CharacterDialogArea"), dialogAreaBox);
    if (p.components != nullptr) page.RegisterWindow("components", tr("#Components"), p.components);
    page.RegisterWindow("values", tr("#CharacterValues"), p.values);
    page.RegisterWindow("conditions", tr("#CharacterConditions"), p.conditions);
    p.linkedAction = new EditorActionProperties("CharacterDialog");
    page.RegisterWindow("editorLinkedAction", tr("Action"), p.linkedAction);
    page.RegisterWindow("frames", tr("#AnimationFrames"), framesBox);
}

} // namespace

// Returns the page and sets `search` to the function that shows a search result on it. The caller
// has to keep `search` as long as the page is in use, since its captured pointer is what holds the
// CharactersPage after this function returns.
DockManager* CreateCharactersWorkspace(ShowObjectsFunction& search) {
    auto page = std::make_shared<CharactersPage>();
    CharactersPage& p = *page;
    p.page = new DockManager;
    MakeLists(p);
    // Starts empty: its sizer goes to the graphics panel now, and the container goes into the
    // toolbar later, in AddViewTools.
    auto* strip = new Container("");
    auto* stripSizer = new AlignSizer(0);
    strip->SetSizer(stripSizer);
    MakePanels(p, stripSizer);
    p.page->RegisterWindow("characters", tr("Characters"), p.characters);
    auto* partsBox = Row({p.dialogParts, p.partPanel}, nullptr, 1);
    // The last two parts take turns in the same place; the animation editor is the one visible at
    // first. The sizer is kept because both FloatBeside calls below need it, so this row is made
    // before them.
    p.outfitsBox = Row({p.outfits, new ResizerHandle(p.outfits, 0, false), p.animation, p.outfitPanel},
                       &p.outfitsSizer);
    Widen(p.outfits);
    p.outfitPanel->SetVisible(false);
    Container* actions = Row({p.actions, p.actionEditor});
    Widen(p.actions);
    Container* commentSets = Row({p.commentSets, p.commentSet});
    Widen(p.commentSets);
    auto* dialogButton = new Button(tr("#DialogProperties"));
    AlignSizer* dialogColumn = nullptr;
    Container* dialogList = Row({dialogButton, p.dialogs}, &dialogColumn, 1);
    Widen(p.dialogs);
    Container* dialogs = Row({dialogList, partsBox});
    p.value = new EditorValue();
    FloatBeside(p.value, p.values, {0, 0, 350, 250}, p.outfitsSizer);
    p.condition = new EditorCondition(false);
    FloatBeside(p.condition, p.conditions, {0, 0, 350, 440}, p.outfitsSizer);
    // The canvas comes after MakePanels, whose graphics panel the tool needs, and before the
    // toolbar and its box, which hold pointers to it.
    p.canvas = new TToolBox();
    InstallDialogAreaTool(p);
    p.dialogProperties = new EditorDialogProperties();
    // The returned bar isn't needed here, as the page keeps it in `toolbar`, where
    // MakeDialogAreaBox picks it up on the next line.
    MakeDialogAreaToolbar(page);
    Container* dialogAreaBox = MakeDialogAreaBox(p, strip);
    auto* dialogOverlay =
        new OverlayHandler(p.dialogProperties, {0, 0, 500, 250}, p.dialogs->GetListCtrl(), dialogButton, dialogColumn);
    if (BaseContainer* root = GlobalRootContainer()) root->AddOverlay(dialogOverlay);
    Container* framesBox = MakeFramesBox(p);
    RegisterWindows(p, actions, commentSets, dialogs, dialogAreaBox, framesBox);
    // Links and handlers come after all widgets exist, because MakeLinks asks nearly every one of
    // them for its selection context without a null check.
    MakeLinks(p);
    Listen(page);
    search = [page](const std::vector<TTesObjRef>& chain, const SearchInfo*, const std::string&) {
        ShowFound(*page, chain);
    };
    // Comes last, since the layout refers to windows by id and they have to be registered by then.
    LayOutPage(*p.page, kCharactersWorkspace, kCharactersWorkspaceLayout);
    return p.page;
}
