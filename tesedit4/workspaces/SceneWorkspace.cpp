/*
 * Builds the scene workspace and wires its parts together. Lists, canvas and panels are created
 * first, registered as dock windows by name, and joined through selection contexts, so that a
 * chosen scene or object reaches what follows it. One ScenePage holds plain pointers to the parts
 * and is shared by the handlers and the search function. Order matters in the building: windows
 * are registered before the layout is restored, the layout comes before the scene panel looks for
 * its leaf, and the first scene is selected last, when the links and handlers are in place to
 * react.
 */
#include "workspaces/SceneWorkspace.h"

#include "application/EditorUiScale.h"
#include "application/MainFrame.h"
#include "application/WorkspaceLayouts.h"
#include "canvas/EditorAnimation.h"
#include "canvas/TObjectsTool.h"
#include "canvas/TToolBox.h"
#include "commands/TreeListActions.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/EventLabelCtrl.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "objectlists/TTesObjDataProvider.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjTreeCtrl.h"
#include "objectlists/TesObjectList.h"
#include "panels/DlgWaypointsTool.h"
#include "panels/EditorActionArea.h"
#include "panels/EditorActionProperties.h"
#include "panels/EditorAreaAction.h"
#include "panels/EditorCondition.h"
#include "panels/EditorGraphicsTool.h"
#include "panels/EditorObjectEffects.h"
#include "panels/EditorObjectProperties.h"
#include "panels/EditorSceneProperties.h"
#include "panels/EditorValue.h"
#include "platform/wxString.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/EmptySpace.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/StaticBox.h"
#include "ui/toolkit/UiScale.h"
#include "window/DockContainers.h"
#include "window/DockManager.h"
#include "window/Toolbar.h"
#include "window/TreeView.h"
#include "workspaces/ComponentControls.h"
#include "workspaces/FastLayout.h"
#include "workspaces/OverlayHandler.h"
#include "workspaces/SceneCanvasTools.h"
#include "workspaces/SceneObjectDrop.h"
#include "workspaces/WayBorderUnion.h"
#include "workspaces/WorkspacePageParts.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The window names must match those given to RegisterWindow, and the same names are used in the
// FindWindow and FindContainer calls; renaming a window means changing it in each of these places.
// Layouts already stored also carry the old names.
const char* const kSceneWorkspaceLayout =
    "180:[scenes,scene_properties],220:[objects,way,actions,curves],<center,280:[object_settings,object_effects,"
    "object_actions,object_animations,object_conditions,object_values,sp,actions_editor,sp,action_area,"
    "waypoints_tool,editor_preview]},400:[conditions,values,components]}";

// Keeps 200 units of the root's height free, converts the rest by the scale and stops at 750. A
// root of 800 at scale 1.5 gives 600 / 1.5 = 400; a root of 1000 at scale 1 gives 800, cut to 750.
// A root of 200 or less, or a scale that is not positive, gives 0.
int32_t SceneOverlayHeight(float rootHeight, float scale) {
    const int32_t above = int32_t(rootHeight) - 200;
    if (above <= 0 || scale <= 0.0f) return 0;
    return std::min(int32_t(float(above) / scale), 750);
}

namespace {

constexpr float kSideListWidth = 200.0f;
constexpr float kSceneOverlayWidth = 350.0f;

// Every animation of the scene's objects; it follows no selection. The pane
// owns the provider, which goes before the list it serves and tells it so.
class SceneAnimationsPane : public ScrollPane {
public:
    // The list starts with a null provider because the base class is constructed before the
    // provider member exists; the two are joined in the body.
    SceneAnimationsPane() : ScrollPane(new ListBox(nullptr)) {
        auto* list = static_cast<ListBox*>(GetChild());
        TTesObjFilter filter;
        // Without a project the provider gets no filter, but it is still connected to the list
        // below.
        if (GetTessarline() != nullptr &&
            filter.Parse(GetTessarline(), "\\eScenes\\VSceneObjects\\eObjects\\VObjectAnimations\\eAnimations"))
            provider.SetFilter(filter, 1);
        provider.SetList(list);
        list->SetDataProvider(&provider);
    }

private:
    TTesObjDataProvider provider;
};

// The parts as plain pointers that own nothing. They are filled in stages by MakeLists,
// MakeCentre, MakePanels and CreateSceneWorkspace, so a function that uses one must run after its
// stage. `components` may stay null and is tested before use; the others are used without a test.
struct ScenePage {
    DockManager* page = nullptr;
    TesObjectList* objects = nullptr;
    TesObjectList* objectAnimations = nullptr;
    TesObjectList* sceneActions = nullptr;
    TesObjectList* scenes = nullptr;
    TesObjectList* curves = nullptr;
    TesObjectList* sceneValues = nullptr;
    TesObjectList* sceneConditions = nullptr;
    TesObjectList* objectActions = nullptr;
    TesObjectList* objectValues = nullptr;
    TesObjectList* objectConditions = nullptr;
    TesObjectTree* ways = nullptr;
    EditorObjectProperties* objectPanel = nullptr;
    EditorActionProperties* sceneActionEditor = nullptr;
    EditorActionProperties* objectActionEditor = nullptr;
    EditorActionArea* actionArea = nullptr;
    TesEditor* components = nullptr;
    AlignSizer* centreSizer = nullptr;
    SceneCanvas canvas;
};

// A list, its resizer and the editor of its choice, side by side.
Container* ListBeside(TesObjectList* list, Component* editor) {
    auto* box = new Container("");
    auto* row = new AlignSizer(0);
    // The sizer gets its container before anything is added to it, which sizers here require.
    box->SetSizer(row);
    list->SetMinSize(kSideListWidth, kUnsetSize);
    row->Add(list);
    row->Add(new ResizerHandle(list, 0, false));
    row->Add(editor);
    return box;
}

std::string Icon(const char* name) {
    // The bitmap serves a scale of exactly 1 and the vector file any other: "toolbar/mute" ends in
    // .png at scale 1 and in .svg at 1.5.
    return SkinImagePath() + name + (UiScale() == 1.0f ? ".png" : ".svg");
}

// The caller chooses no id; the toolbar returns it. The same picture is passed for both image
// arguments.
int32_t AddTool(Toolbar& bar, ToolbarType kind, const char* icon, const char* tip, int32_t align) {
    const std::string path = Icon(icon);
    return bar.AddTool(kind, path, path, tr(tip), align, false);
}

// By default the follower takes the source's selection but does not send its own back; `bothWays`
// lets either side lead.
void Link(SelectionContext* source, SelectionContext* follower, bool bothWays = false) {
    SelectionContext::SetItem(source, follower, bothWays, true);
}

// The order of the AddTool calls must follow SceneToolId: polygon is 0, union is 5, and
// AddViewButtons continues with 6. Handlers and check marks go by those ids, so a button inserted
// in the middle would shift the meaning of the ones after it.
void AddToolButtons(Toolbar& bar) {
    bar.AddControl(new EmptySpace(10000, 10), 0, 999);
    AddTool(bar, kToolToggle, "toolbar/tool_objectpolygon", "#ObjectPolygonTool", 0);
    AddTool(bar, kToolToggle, "toolbar/tool_graphics", "#GraphicsTool", 0);
    AddTool(bar, kToolToggle, "toolbar/tool_savegamearea", "#SavegameAreaTool", 0);
    AddTool(bar, kToolToggle, "toolbar/tool_snoopanimations", "#SnoopAnimationsTool", 0);
    AddTool(bar, kToolToggle, "toolbar/tool_placement", "#PlacementTool", 0);
    AddTool(bar, kToolButton, "toolbar/tool_union", "#UnionTool", 0);
}

void AddViewButtons(Toolbar& bar, TToolBox& canvas) {
    bar.AddControl(new EventLabelCtrl(canvas, "PositionChanged"), 1, -1);
    // These three become ids 6, 7 and 8 in this order. The first pair spells out its type so that
    // the plain brace lists after it can be read as the same type.
    for (const auto& [icon, tip] : {std::pair{"toolbar/play16", "GraphToolPlayAnimations"},
                                    {"toolbar/play16", "GraphToolPlayParticles"},
                                    {"toolbar/mute", "Mute"}})
        bar.ShowPressedLook(AddTool(bar, kToolToggle, icon, tip, 1));
    bar.AddControl(new EventLabelCtrl(canvas, "CursorPositionChanged"), 1, -1);
    // The zoom buttons take ids 9 to 12, the order in which the step table in OnZoomClicked is
    // written.
    AddTool(bar, kToolButton, "toolbar/zoomin", "ZoomInButton", 1);
    AddTool(bar, kToolButton, "toolbar/zoomoriginal", "ZoomOriginalButton", 1);
    AddTool(bar, kToolButton, "toolbar/zoomsize", "ZoomBackgroundSizeButton", 1);
    AddTool(bar, kToolButton, "toolbar/zoomout", "ZoomOutButton", 1);
    bar.AddControl(new EventLabelCtrl(canvas, "ZoomChanged"), 1, -1);
}

// Each handler holds a shared_ptr to the ScenePage, which keeps it alive as long as the toolbar
// has its handlers. As the ScenePage holds only plain pointers, this makes no ownership cycle.
void AttachToolHandlers(const std::shared_ptr<ScenePage>& scene) {
    Toolbar& bar = *scene->canvas.toolbar;
    for (int32_t id = kSceneObjectPolygonTool; id <= kScenePlacementTool; ++id)
        bar.Handlers(id).push_back([scene, id] { OnSceneToolClicked(scene->canvas, id); });
    // Union is a plain button outside the 0 to 4 group: it acts once on the way tree's selected
    // object and changes no canvas tool.
    bar.Handlers(kSceneUnionTool).push_back([scene] {
        UniteWayBorder(scene->ways->GetTreeCtrl()->GetSelectedObject());
    });
    for (int32_t id = kScenePlayAnimations; id <= kSceneMute; ++id)
        bar.Handlers(id).push_back([scene, id] { OnPlaybackToggled(scene->canvas, id); });
    for (int32_t id = kSceneZoomIn; id <= kSceneZoomOut; ++id)
        bar.Handlers(id).push_back([scene, id] { OnZoomClicked(scene->canvas, id); });
}

// The selected-object handler of the lists, the tree and the editors.
void OnObjectSelected(const ScenePage& scene, const TTesObjRef& object) {
    // An emptied selection changes nothing, so the frame keeps the last real object as the
    // workspace's current one.
    if (object.IsEmpty()) return;
    TMainFrame* frame = MainFrame();
    if (object.GetRef().tableIndex == eScenes) {
        // The components panel is linked to the objects list only, so a chosen scene has to be
        // handed to it directly.
        if (scene.components != nullptr) scene.components->SetObject(object);
        if (frame != nullptr) frame->AddToHistory(object);
        // The savegame-area button is shown for menu scenes only. Its visibility is settled before
        // the canvas tools follow the new scene.
        scene.canvas.toolbar->ShowTool(kSceneSavegameAreaTool, object.GetBool(xn::SceneIsMenu));
        FollowSelectedScene(scene.canvas);
    }
    if (frame != nullptr) frame->SetCurrentObject(kSceneWorkspace, object);
}

void ListenForSelections(const std::shared_ptr<ScenePage>& scene) {
    // This handler holds a plain pointer. It relies on the toolbar handlers and the search
    // function, whose shared_ptr keeps the ScenePage alive.
    const auto handler = [raw = scene.get()](const TTesObjRef& object) { OnObjectSelected(*raw, object); };
    // Curves, object values and object conditions are not among these, so a choice there does not
    // become the workspace's current object.
    for (TesObjectList* list : {scene->scenes, scene->sceneValues, scene->objects, scene->sceneConditions,
                                scene->objectActions, scene->sceneActions, scene->objectAnimations})
        list->GetListCtrl()->onObjectSelected.push_back(handler);
    TesObjTreeCtrl* tree = scene->ways->GetTreeCtrl();
    tree->onSelectionChanged.push_back([tree, handler] {
        // The tree also reports a change that leaves nothing selected; that case is dropped here.
        if (tree->GetSelection() != nullptr) handler(tree->GetSelectedObject());
    });
    for (EditorActionProperties* editor : {scene->sceneActionEditor, scene->objectActionEditor})
        editor->PartSelectedHandlers.push_back(handler);
}

void SelectInList(TesObjectList* list, const TTesObjRef& object) { list->GetListCtrl()->SelectObject(object); }

// Expects the chain outermost first and at least two long: scene, way system or action area, entry
// in the area's list, part of its action. The tree is set before the list, because the action-area
// panel follows the tree and has to show the right owner first.
void ShowFoundInActionArea(const ScenePage& scene, const std::vector<TTesObjRef>& chain) {
    scene.page->FindWindow("way");
    scene.ways->GetTreeCtrl()->SelectObject(chain[1]);
    if (chain.size() < 3) return;
    scene.page->FindWindow("action_area");
    SelectInList(scene.actionArea->GetList(), chain[2]);
    if (chain.size() > 3) scene.actionArea->GetAreaActionPanel()->GetActionEditor()->SelectPart(chain[3], false);
}

// Here chain[1] is the object and chain[2] something it owns. The object is selected first because
// its lists follow the objects list; selecting an action earlier would look for it in the previous
// object's rows.
void ShowFoundInObject(const ScenePage& scene, const std::vector<TTesObjRef>& chain) {
    scene.page->FindWindow("objects");
    SelectInList(scene.objects, chain[1]);
    if (chain.size() < 3) return;
    const int32_t table = chain[2].GetRef().tableIndex;
    if (table == eAnimations) {
        SelectInList(scene.objectAnimations, chain[2]);
        scene.page->FindWindow("object_animations");
    } else if (table == eComponents) {
        // For a component only its window is brought up, with no row chosen.
        scene.page->FindWindow("components");
    } else if (table == eActions) {
        SelectInList(scene.objectActions, chain[2]);
        scene.page->FindWindow("object_actions");
        if (chain.size() > 3) scene.objectActionEditor->SelectPart(chain[3], false);
    }
}

void ShowFound(const ScenePage& scene, const std::vector<TTesObjRef>& found) {
    // The found objects arrive innermost first and are reversed to be walked from the scene
    // inwards: {action, object, scene} becomes {scene, object, action}, which goes to
    // ShowFoundInObject.
    const std::vector<TTesObjRef> chain(found.rbegin(), found.rend());
    // A chain that does not begin at a scene has no place on this page and is ignored. Selecting
    // the scene next lets the lists below it refill before anything in them is chosen.
    if (chain.empty() || chain[0].GetRef().tableIndex != eScenes) return;
    SelectInList(scene.scenes, chain[0]);
    if (chain.size() < 2) return;
    // The table of the second object picks the window. Tables not named here stop at the selected
    // scene.
    const int32_t table = chain[1].GetRef().tableIndex;
    if (table == eObjects) {
        ShowFoundInObject(scene, chain);
    } else if (table == eActions) {
        scene.page->FindWindow("actions");
        SelectInList(scene.sceneActions, chain[1]);
        if (chain.size() > 2) scene.sceneActionEditor->SelectPart(chain[2], false);
    } else if (table == eConditions) {
        scene.page->FindWindow("conditions");
        SelectInList(scene.sceneConditions, chain[1]);
    } else if (table == eValues) {
        scene.page->FindWindow("values");
        SelectInList(scene.sceneValues, chain[1]);
    } else if (table == eWaySystems || table == eActionAreas) {
        ShowFoundInActionArea(scene, chain);
    }
}

// The scene panel opens from the settings picture on the tab bar of the
// objects' leaf; a layout without that leaf leaves the page without it.
void AddScenePanel(const ScenePage& scene, EditorSceneProperties* properties) {
    // The leaf exists only once a layout has been restored, so LayOut must run before this.
    DockableContainer* leaf = scene.page->FindContainer("objects");
    BaseContainer* root = GlobalRootContainer();
    auto* pane = new ScrollPane(properties);
    if (leaf == nullptr) {
        delete pane;
        return;
    }
    auto* picture = new Bitmap(SkinImagePath() + "small_settings.png", SkinImagePath() + "small_settings.png");
    leaf->SetCornerComponent(picture);
    picture->SetSkinName("scsettings");
    // Without a root container the height is taken as 0, which gives an overlay of height 0 that
    // is not added anywhere.
    const float height = root != nullptr ? root->height : 0.0f;
    const UiRect area{0, 0, kSceneOverlayWidth, float(SceneOverlayHeight(height, UiScale()))};
    auto* overlay = new OverlayHandler(pane, area, scene.scenes->GetListCtrl(), picture, scene.centreSizer);
    if (root != nullptr) root->AddOverlay(overlay);
}

void LayOut(DockManager& page) {
    const std::string* saved = WorkspaceLayouts().Find(kSceneWorkspace);
    // The built-in layout is the fallback for two cases: nothing stored yet, or a stored text that
    // RestoreLayout turns down.
    if (saved == nullptr || !page.RestoreLayout(*saved)) page.RestoreLayout(FastLayout(kSceneWorkspaceLayout, false));
    // Connected only after the restore, so restoring does not itself store a layout. The captured
    // page reference is valid because the page holds the listener.
    page.onLayoutChanged.push_back([&page] {
        WorkspaceLayouts().Set(kSceneWorkspace, page.SaveLayout());
        SaveOpenWorkspaces();
    });
}

Container* MakeCentre(ScenePage& scene, EditorGraphicsTool*& graphicsPanel) {
    auto* centre = new Container("");
    // Kept in the ScenePage because the floating value and condition editors and the scene overlay
    // are given this sizer later.
    scene.centreSizer = new AlignSizer(1);
    centre->SetSizer(scene.centreSizer);
    auto* bar = new Toolbar(false, "toolbar");
    scene.canvas.toolbar = bar;
    AddToolButtons(*bar);
    scene.centreSizer->Add(bar, 0, 0);
    // The graphics tool's row under the page's tools: in their bar it was
    // squeezed to a sliver of its caption and fields.
    auto* strip = new Container("toolbar");
    auto* stripSizer = new AlignSizer(0);
    // The strip must have its sizer before the graphics panel is created, as the panel puts its
    // row of controls into that sizer.
    strip->SetSizer(stripSizer);
    scene.canvas.graphicsStrip = strip;
    graphicsPanel = new EditorGraphicsTool(stripSizer);
    // Hidden at the start, since the graphics button is off; OnSceneToolClicked shows and hides it
    // from then on.
    strip->SetVisible(false);
    scene.centreSizer->Add(strip, 1, 0);
    auto* canvas = new TToolBox();
    scene.canvas.canvas = canvas;
    scene.centreSizer->Add(canvas, 2, 0);
    // The labels in this part listen to the canvas, so it must exist by now. Running after
    // AddToolButtons also keeps the button ids in order.
    AddViewButtons(*bar, *canvas);
    bar->EnableLayout();
    return centre;
}

// The first table in a path is what the list hangs on: paths from eScenes follow the chosen scene
// and paths from eObjects the chosen object, once MakeLinks has joined the contexts. The scenes
// list alone starts at eGame.
void MakeLists(ScenePage& scene) {
    scene.objects = MakeObjectList("\\eScenes\\VSceneObjects\\eObjects", false);
    scene.objects->AddSortTool();
    scene.ways = new TesObjectTree();
    scene.ways->SetModel(L"SceneWaySystems");
    scene.objectAnimations = MakeObjectList("\\eObjects\\VObjectAnimations\\eAnimations", false);
    scene.sceneActions = MakeObjectList("\\eScenes\\VSceneActions\\eActions", false);
    GiveActionRows(*scene.sceneActions);
    scene.scenes = MakeObjectList("\\eGame\\VGameSceneLinks\\eScenes", true);
    // Templates and captions go together by position: the first, with VSceneIsMenu=false, is
    // "#Scene" and the second is "#Menu". The curve templates below pair up the same way, types 0,
    // 1 and 2 with their three captions.
    scene.scenes->GetListCtrl()->SetTemplates({"\\eScenes(VSceneIsMenu=false)", "\\eScenes(VSceneIsMenu=true)"},
                                              {"#Scene", "#Menu"});
    scene.curves = MakeObjectList("\\eScenes\\VSceneCurves\\eCurves", true);
    scene.curves->GetListCtrl()->SetTemplates(
        {"\\eCurves(VCurveType=0)", "\\eCurves(VCurveType=1)", "\\eCurves(VCurveType=2)"},
        {"#Curve", "#CurveContinuous", "#CurveControlTangents"});
    scene.sceneValues = MakeObjectList("\\eScenes\\VSceneValues\\eValues", false);
    scene.sceneConditions = MakeObjectList("\\eScenes\\VSceneConditions\\eConditions", false);
    scene.objectActions = MakeObjectList("\\eObjects\\VObjectActions\\eActions", false);
    GiveActionRows(*scene.objectActions);
    scene.objectValues = MakeObjectList("\\eObjects\\VObjectValues\\eValues", false);
    scene.objectConditions = MakeObjectList("\\eObjects\\VObjectConditions\\eConditions", false);
}

// Panels needed only while the page is being built. Those that handlers use later are kept in
// ScenePage instead, or in its SceneCanvas.
struct ScenePanels {
    EditorGraphicsTool* graphics = nullptr;
    EditorObjectEffects* effects = nullptr;
    EditorAnimation* animation = nullptr;
    EditorValue* objectValue = nullptr;
    EditorCondition* objectCondition = nullptr;
    EditorValue* sceneValue = nullptr;
    EditorCondition* sceneCondition = nullptr;
    DlgWaypointsTool* waypoints = nullptr;
    EditorSceneProperties* sceneProperties = nullptr;
};

void MakePanels(ScenePage& scene, ScenePanels& panels) {
    scene.objectPanel = new EditorObjectProperties(false);
    scene.sceneActionEditor = new EditorActionProperties("Scenes");
    panels.effects = new EditorObjectEffects();
    panels.animation = new EditorAnimation();
    scene.objectActionEditor = new EditorActionProperties("Object");
    panels.sceneValue = new EditorValue();
    panels.sceneCondition = new EditorCondition(false);
    scene.actionArea = new EditorActionArea();
    panels.waypoints = new DlgWaypointsTool();
    // The way tree's handler gives this panel to the way-points tool, so it has to be stored
    // before that handler can run.
    scene.canvas.waypointsPanel = panels.waypoints;
    panels.sceneProperties = new EditorSceneProperties(false);
    panels.sceneProperties->AddComponentControl(
        NewComponentControl(xn::SceneComponents, "SceneBehaviour", nullptr, [](const TTesObjRef&) {}, false));
    panels.objectValue = new EditorValue();
    panels.objectValue->GetTitle()->SetVisible(false);
    panels.objectCondition = new EditorCondition(true);
    panels.objectCondition->GetHeading()->SetVisible(false);
}

// Must run before LayOut, which arranges windows by the names registered here. The scene's value
// and condition editors are missing on purpose, as they float beside their lists, and the scene
// properties go into the overlay.
void RegisterWindows(ScenePage& scene, ScenePanels& panels) {
    DockManager& page = *scene.page;
    auto* animationsPane = new SceneAnimationsPane();
    auto* scenesBox = new Container("scenes");
    auto* scenesSizer = new AlignSizer(1);
    scenesBox->SetSizer(scenesSizer);
    scenesSizer->Add(scene.scenes, -1, 1);
    // The components window exists only if its control could be made.
    if (scene.components != nullptr) page.RegisterWindow("components", tr("#Components"), scene.components);
    page.RegisterWindow("values", tr("#Values"), scene.sceneValues);
    page.RegisterWindow("conditions", tr("#Conditions"), scene.sceneConditions);
    page.RegisterWindow("animations", tr("#Animations"), animationsPane);
    page.RegisterWindow("scenes", tr("#Scenes"), scenesBox);
    page.RegisterWindow("objects", tr("#Objects"), scene.objects);
    page.RegisterWindow("way", tr("#WaySystems"), scene.ways);
    page.RegisterWindow("actions", tr("#Actions"), scene.sceneActions);
    page.RegisterWindow("curves", tr("#Curves"), scene.curves);
    page.RegisterWindow("object_settings", tr("#ObjectProperties"), scene.objectPanel);
    page.RegisterWindow("object_effects", tr("#ObjectEffects"), panels.effects);
    page.RegisterWindow("object_actions", tr("#ObjectActions"),
                        ListBeside(scene.objectActions, scene.objectActionEditor));
    page.RegisterWindow("object_values", tr("#ObjectValues"), ListBeside(scene.objectValues, panels.objectValue));
    page.RegisterWindow("object_conditions", tr("#ObjectConditions"),
                        ListBeside(scene.objectConditions, panels.objectCondition));
    page.RegisterWindow("object_animations", tr("#ObjectAnimations"),
                        ListBeside(scene.objectAnimations, panels.animation));
    page.RegisterWindow("actions_editor", tr("#Action"), scene.sceneActionEditor);
    page.RegisterWindow("action_area", tr("#ActionAreas"), scene.actionArea);
    page.RegisterWindow("waypoints_tool", tr("#WaypointsToolTitle"), panels.waypoints);
    page.RegisterWindow("editor_preview", tr("#GraphToolTitle"), panels.graphics);
}

// Selections run down a chain: a scene sets the objects list, an object sets its actions list, and
// an action sets the editor. A new list or editor that should follow a choice needs its link here,
// after both ends have been created.
void MakeLinks(const ScenePage& scene, const ScenePanels& panels) {
    SelectionContext* canvas = &scene.canvas.canvas->Selection();
    const auto ctx = [](TesObjectList* list) { return list->GetSelectionContext(0); };
    const auto ed = [](TesEditor* editor) { return editor->GetSelectionContext(0); };
    Link(ctx(scene.objectActions), ed(scene.objectActionEditor));
    Link(ctx(scene.sceneActions), ed(scene.sceneActionEditor));
    // One way only: what is picked on the canvas does not go back to the scenes list. Objects and
    // curves are linked both ways below, so a pick on the canvas also selects their row.
    Link(ctx(scene.scenes), canvas);
    for (SelectionContext* follower : {ctx(scene.sceneValues), ctx(scene.sceneConditions),
                                       scene.ways->GetSelectionContext(0), ctx(scene.objects),
                                       ed(panels.sceneProperties)})
        Link(ctx(scene.scenes), follower);
    Link(ctx(scene.objects), canvas, true);
    for (SelectionContext* follower : {ctx(scene.objectAnimations), ctx(scene.objectActions), ed(panels.effects),
                                       ed(scene.objectPanel), ctx(scene.objectValues), ctx(scene.objectConditions)})
        Link(ctx(scene.objects), follower);
    Link(ctx(scene.objectConditions), ed(panels.objectCondition));
    Link(ctx(scene.objectValues), ed(panels.objectValue));
    Link(ctx(scene.curves), canvas, true);
    Link(ctx(scene.scenes), ctx(scene.sceneActions));
    Link(ctx(scene.scenes), ctx(scene.curves));
    Link(scene.ways->GetSelectionContext(0), canvas);
    Link(scene.ways->GetSelectionContext(0), ed(scene.actionArea));
    Link(ctx(scene.sceneConditions), ed(panels.sceneCondition));
    Link(ctx(scene.sceneValues), ed(panels.sceneValue));
    Link(ctx(scene.objectAnimations), ed(panels.animation));
    // Linked both ways, so the panel can also move the selection in the objects list.
    if (scene.components != nullptr) Link(ctx(scene.objects), ed(scene.components), true);
}

void ListenToCanvasSources(const std::shared_ptr<ScenePage>& scene) {
    // Points into the ScenePage, so the handlers below depend on the shared_ptr held elsewhere to
    // keep it alive.
    const SceneCanvas* canvas = &scene->canvas;
    scene->ways->GetTreeCtrl()->onSelectionChanged.push_back([canvas] { OnWayTreeSelection(*canvas); });
    TesObjListCtrl* curves = scene->curves->GetListCtrl();
    curves->onItemSelected.push_back([canvas, curves](int64_t) { OnCurveSelected(*canvas, *curves); });
    DockManager* page = scene->page;
    scene->sceneActions->GetListCtrl()->onItemSelected.push_back([page](int64_t) { page->FindWindow("actions_editor"); });
    TesPathCtrl* sprite = scene->objectPanel->GetSprite();
    TToolBox* box = scene->canvas.canvas;
    sprite->changeListeners.push_back([sprite, box](int32_t) {
        // The sprite record is looked up when the path changes, not when the listener is added. An
        // object without one gives an empty link, which PlaceNewSprite ignores.
        PlaceNewSprite(*box, sprite->GetObject().GetLink(xn::ObjectSprite));
    });
    TesObjListCtrl* scenes = scene->scenes->GetListCtrl();
    scene->objects->GetListCtrl()->AddHandler(kEventDrop, [scenes](Event* event) {
        // The scene is read at the moment of the drop, so the new object goes to the scene
        // selected then. The event counts as handled even if no object was created.
        TTesObjRef selected;
        scenes->GetSelectedObject(selected);
        CreateObjectFromDroppedFile(selected, event->payload);
        return true;
    });
}

// The page opens on the game's first scene (else the list's first), not on
// an empty black canvas; a remembered object the frame shows next takes
// its place.
void ShowFirstScene(ScenePage& scene) {
    TesObjListCtrl* list = scene.scenes->GetListCtrl();
    if (list->RowCount() == 0) return;
    const TTessarline* data = GetTessarline();
    const TTesObjRef first = data != nullptr ? data->GetGameObject().GetLink(xn::GameFirstScene) : TTesObjRef();
    // SelectObject returns false when the game's first scene is not among the rows; row 0 is then
    // taken, which the row count test above guarantees to exist.
    if (first.IsEmpty() || !list->SelectObject(first)) list->SelectObject(list->GetObjectAt(0));
}

} // namespace

DockManager* CreateSceneWorkspace(ShowObjectsFunction& search) {
    auto scene = std::make_shared<ScenePage>();
    scene->page = new DockManager;
    scene->canvas.page = scene->page;
    ScenePanels panels;
    MakeLists(*scene);
    // The canvas handlers read the scenes list and the way tree through SceneCanvas, so both are
    // stored right after the lists are made.
    scene->canvas.scenes = scene->scenes->GetListCtrl();
    scene->canvas.ways = scene->ways->GetTreeCtrl();
    EditorGraphicsTool* graphics = nullptr;
    Container* centre = MakeCentre(*scene, graphics);
    panels.graphics = graphics;
    scene->page->SetContent(centre);
    TesObjListCtrl* objects = scene->objects->GetListCtrl();
    // Needs the canvas from MakeCentre. Its callback selects the owner of a component in the
    // objects list.
    scene->components = NewComponentControl(xn::ObjectComponents, "ObjectBehaviour", scene->canvas.canvas,
                                            [objects](const TTesObjRef& owner) { objects->SelectObject(owner); },
                                            true);
    // Needs the canvas and the graphics panel. Until it has run, the playback toggles have no tool
    // to send their flags to.
    scene->canvas.objectsTool = InstallSceneObjectsTool(*scene->canvas.canvas, graphics);
    SetPlaybackToggles(scene->canvas);
    AttachToolHandlers(scene);
    MakePanels(*scene, panels);
    FloatBeside(panels.sceneValue, scene->sceneValues, {0, 0, 350, 250}, scene->centreSizer);
    FloatBeside(panels.sceneCondition, scene->sceneConditions, {0, 0, 350, 440}, scene->centreSizer);
    RegisterWindows(*scene, panels);
    ListenToCanvasSources(scene);
    MakeLinks(*scene, panels);
    ListenForSelections(scene);
    // The caller's search function shares the ScenePage and so keeps the structure alive, though
    // not the widgets it points to; it must not be called after the page is gone.
    search = [scene](const std::vector<TTesObjRef>& chain, const SearchInfo*, const std::string&) {
        ShowFound(*scene, chain);
    };
    LayOut(*scene->page);
    AddScenePanel(*scene, panels.sceneProperties);
    // Comes last because this selection is meant to run through the links and handlers set up
    // above, filling the lists and the canvas.
    ShowFirstScene(*scene);
    return scene->page;
}
