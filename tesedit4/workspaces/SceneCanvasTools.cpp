/*
 * Turns toolbar clicks, way-tree choices and curve choices into tools on the scene canvas. Most
 * switches take the same path: rest the objects tool, switch off the other tool buttons, remove
 * the temporary tools, then create new ones by kind name, configure them and add them. The
 * functions keep no state of their own; what is on is read from the toolbar's check marks and from
 * the SceneCanvas passed in. The persistent objects tool has to be installed before the rest is
 * used, because resting, activating and the playback toggles do nothing while its pointer is null.
 */
#include "workspaces/SceneCanvasTools.h"

#include "canvas/TGraphicsTool.h"
#include "canvas/TObjectsTool.h"
#include "canvas/TToolBox.h"
#include "canvas/TWaypointsTool.h"
#include "canvas/SceneObjectsToolParameters.h"
#include "canvas/ToolFactory.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TSprite.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/TTesObjFilter.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjTreeCtrl.h"
#include "objectlists/TesObjTreeLink.h"
#include "panels/DlgWaypointsTool.h"
#include "panels/EditorGraphicsTool.h"
#include "ui/toolkit/Container.h"
#include "window/DockManager.h"
#include "window/Toolbar.h"
#include "window/TreeView.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kScenesFilter = "\\eScenes";

std::vector<TUtf8String> Parameters(std::initializer_list<const char*> texts) {
    std::vector<TUtf8String> out;
    for (const char* text : texts) out.push_back(TUtf8String::FromCStr(text));
    return out;
}

// Without an open project, or with a path that does not parse, the tool is left without this
// filter and is still used.
void Filter(TTool& tool, const char* path) {
    TTesObjFilter filter;
    if (GetTessarline() != nullptr && filter.Parse(GetTessarline(), path)) tool.SetFilter(filter);
}

// A tool of the kind, named (empty: unnamed) and configured.
TTool* MakeTool(TToolBox& canvas, const wchar_t* kind, const wchar_t* name, int32_t listField, int32_t field,
                const wchar_t* subTool, const std::vector<TUtf8String>& parameters) {
    TTool* tool = CreateTool(kind, &canvas);
    // A kind that CreateTool cannot make gives null, so callers test the result or pass it to
    // Install, which accepts null.
    if (tool == nullptr) return nullptr;
    tool->SetName(name);
    tool->Configure(listField, field, subTool, parameters);
    return tool;
}

// An empty object is handed on only to a tool that has an accepted table; other tools are added
// without a SetObject call. The accepted table must therefore be set before this runs, as
// WayBorderTool does.
void Install(TToolBox& canvas, TTool* tool, bool active, bool replace, const TTesObjRef& object) {
    if (tool == nullptr) return;
    canvas.AddTool(tool, active, replace);
    if (!object.IsEmpty() || tool->AcceptedTable() != 0) tool->SetObject(object, -1);
}

TTool* WayBorderTool(TToolBox& canvas, const wchar_t* name) {
    TTool* tool = MakeTool(canvas, L"PolygonTool", name, -1, xn::WaySystemBorder, L"", {});
    if (tool != nullptr) tool->SetAcceptedTable(eWaySystems);
    return tool;
}

TTesObjRef SelectedScene(const SceneCanvas& scene) {
    TTesObjRef selected;
    if (scene.scenes != nullptr) scene.scenes->GetSelectedObject(selected);
    return selected;
}

// Only the first linked way system counts. An empty scene, a failed query and a scene without way
// systems end alike in an empty reference, which InstallWayTools takes as nothing to do.
TTesObjRef FirstWaySystem(const TTesObjRef& sceneObject) {
    TObjectVector systems;
    if (sceneObject.IsEmpty() || !sceneObject.GetLinkObjects(xn::SceneWaySystems, 1, systems) || systems.empty())
        return TTesObjRef();
    return systems.front();
}

// The way system's border and way points, both inactive, for orientation.
void InstallWayTools(const SceneCanvas& scene, const TTesObjRef& waySystem) {
    if (waySystem.IsEmpty()) return;
    Install(*scene.canvas, WayBorderTool(*scene.canvas, L"WayborderTool"), false, false, waySystem);
    Install(*scene.canvas, MakeTool(*scene.canvas, L"WaypointsTool", L"WaypointsTool", -1, xn::WaySystemPoints, L"", {}),
            false, false, waySystem);
}

// Covers buttons 0 to 4 only, so the playback toggles keep their state. An `except` of -1 matches
// no button and switches off the whole group; the tree's handler uses that.
void SwitchOffToolButtons(const SceneCanvas& scene, int32_t except) {
    for (int32_t id = kSceneObjectPolygonTool; id <= kScenePlacementTool; ++id)
        if (id != except) scene.toolbar->CheckTool(id, false);
}

// What every switch of the tools starts with.
void ClearCanvasTools(const SceneCanvas& scene, int32_t except) {
    // RemoveTools(false) must leave the persistent objects tool on the canvas, as
    // scene.objectsTool is used again after it. That is why the tool is put to rest here instead
    // of being removed.
    RestObjectsTool(scene);
    SwitchOffToolButtons(scene, except);
    scene.canvas->RemoveTools(false);
}

// Takes ids 0, 2, 3 and 4; the graphics button is dealt with in OnSceneToolClicked and ends here
// without a tool. The placement button puts on several tools at once, so it leaves before the
// common ending that filters and adds a single one.
void InstallButtonTool(const SceneCanvas& scene, int32_t id) {
    TToolBox& canvas = *scene.canvas;
    TTool* tool = nullptr;
    if (id == kSceneObjectPolygonTool)
        tool = MakeTool(canvas, L"ObjectsTool", L"PolygonTool", xn::SceneObjects, xn::ObjectPolygon, L"PolygonTool", {});
    else if (id == kSceneSavegameAreaTool)
        tool = MakeTool(canvas, L"RectangleTool", L"RectangleTool", 0, xn::SceneSavegameAreas, L"", {});
    else if (id == kSceneSnoopTool)
        tool = MakeTool(canvas, L"ObjectsTool", L"SnoopTool", xn::SceneObjects, xn::ObjectSnoopAnimation,
                        L"SnoopAnimationsTool", Parameters({"SnoopAnimationPosField=VObjectSnoopAnimationPos"}));
    if (id == kScenePlacementTool) {
        InstallPlacementTools(scene);
        return;
    }
    if (tool == nullptr) return;
    Filter(*tool, kScenesFilter);
    canvas.AddTool(tool, true, true);
}

} // namespace

// The tool is added inactive and gets its filter and side panel before it reaches the canvas. The
// caller keeps the returned pointer in SceneCanvas::objectsTool; null means that no such tool
// could be made.
TObjectsTool* InstallSceneObjectsTool(TToolBox& canvas, EditorGraphicsTool* panel) {
    const std::vector<TUtf8String> parameters = SceneObjectsToolParameters();
    auto* tool = dynamic_cast<TObjectsTool*>(
        MakeTool(canvas, L"ObjectsTool", L"ObjectsTool", xn::SceneObjects, 0, L"GraphicsTool", parameters));
    if (tool == nullptr) return nullptr;
    tool->SetPersistent(true);
    Filter(*tool, kScenesFilter);
    tool->SetToolEditor(panel);
    canvas.SetSpriteField(xn::SceneSprite);
    canvas.AddTool(tool, false, true);
    return tool;
}

// The active and the activatable flag are switched together here and in ActivateObjectsTool, so
// neither function leaves the tool half on.
void RestObjectsTool(const SceneCanvas& scene) {
    if (scene.objectsTool == nullptr) return;
    scene.objectsTool->SetActive(false);
    scene.objectsTool->SetActivatable(false);
}

void ActivateObjectsTool(const SceneCanvas& scene) {
    if (scene.objectsTool == nullptr) return;
    scene.objectsTool->SetActive(true);
    scene.objectsTool->SetActivatable(true);
}

// The toolbar has toggled the button already, so the check mark is the new state. Clicking 3 while
// 0 is on reads true, clears 0, 1, 2 and 4, and installs the snoop tool; clicking 3 again reads
// false, clears the canvas and installs nothing.
void OnSceneToolClicked(const SceneCanvas& scene, int32_t id) {
    const bool on = scene.toolbar->IsToolChecked(id);
    if (id == kSceneGraphicsTool) {
        scene.graphicsStrip->SetVisible(on);
        scene.toolbar->UpdateSize();
        scene.toolbar->SetNeedsLayout();
        ClearCanvasTools(scene, id);
        if (on) ActivateObjectsTool(scene);
        return;
    }
    scene.graphicsStrip->SetVisible(false);
    ClearCanvasTools(scene, id);
    if (on) InstallButtonTool(scene, id);
}

// Does not clear the canvas itself: OnSceneToolClicked has done that before it gets here. Called
// alone, it would add its tools to those already there.
void InstallPlacementTools(const SceneCanvas& scene) {
    const TTesObjRef selected = SelectedScene(scene);
    InstallWayTools(scene, FirstWaySystem(selected));
    TTool* positions = CreateTool(L"ObjectsTool", scene.canvas);
    if (positions == nullptr) return;
    positions->SetName(L"PositionsTool");
    Filter(*positions, kScenesFilter);
    positions->Configure(xn::SceneObjects, -1, L"PositionsTool",
                         Parameters({"PositionField=VObjectPosition", "DirectionField=VObjectDirection"}));
    // Added without replacing, so that the inactive way tools installed above stay visible under
    // it.
    scene.canvas->AddTool(positions, true, false);
}

void FollowSelectedScene(const SceneCanvas& scene) {
    if (scene.toolbar->IsToolChecked(kScenePlacementTool)) {
        // The button is still checked, so running its click again removes the old scene's tools
        // and builds them for the newly selected one.
        OnSceneToolClicked(scene, kScenePlacementTool);
        return;
    }
    // A tool from one of the other buttons stays as it is. Only with no button on are leftovers
    // removed, such as tools that the way tree put there.
    for (int32_t id : {kSceneSnoopTool, kSceneSavegameAreaTool, kSceneGraphicsTool, kSceneObjectPolygonTool})
        if (scene.toolbar->IsToolChecked(id)) return;
    RestObjectsTool(scene);
    for (int32_t id : {kSceneObjectPolygonTool, kSceneGraphicsTool, kSceneSavegameAreaTool, kSceneSnoopTool})
        scene.toolbar->CheckTool(id, false);
    scene.canvas->RemoveTools(false);
}

namespace {

// Whatever is neither of the two play ids counts as mute, so callers must pass 6 to 8 only.
const wchar_t* PlaybackParameter(int32_t id) {
    if (id == kScenePlayAnimations) return L"PlayAnimations";
    if (id == kScenePlayParticles) return L"PlayParticles";
    return L"Mute";
}

} // namespace

void OnPlaybackToggled(const SceneCanvas& scene, int32_t id) {
    if (scene.objectsTool == nullptr) return;
    scene.objectsTool->SetParameter(PlaybackParameter(id), scene.toolbar->IsToolChecked(id) ? L"true" : L"false");
}

// The opposite direction to OnPlaybackToggled: the shared graphics flags set the check marks. The
// toolbar must have its playback buttons by then.
void SetPlaybackToggles(const SceneCanvas& scene) {
    const GraphicsToolFlags& flags = GraphicsFlags();
    scene.toolbar->CheckTool(kScenePlayAnimations, flags.playAnimations);
    scene.toolbar->CheckTool(kScenePlayParticles, flags.playParticles);
    scene.toolbar->CheckTool(kSceneMute, flags.mute);
}

void OnZoomClicked(const SceneCanvas& scene, int32_t id) {
    // Indexed by the distance from the first zoom button, so the id must be 9 to 12: 10 gives
    // index 1 and step 0, 12 gives index 3 and step -1.
    const int32_t steps[] = {1, 0, 2, -1};
    scene.canvas->Zoom(steps[id - kSceneZoomIn]);
}

void OnWayTreeSelection(const SceneCanvas& scene) {
    TreeItem* item = scene.ways->GetSelection();
    TesObjTreeItemData* data = item != nullptr ? scene.ways->DataOf(item) : nullptr;
    if (data == nullptr || data->link == nullptr) return;
    const TTesObjRef object = data->object;
    TToolBox& canvas = *scene.canvas;
    // The link field tells which kind of node was chosen. For way points the border is added
    // inactive as a backdrop and the points tool active; the border branch below swaps the roles.
    if (data->link->field == xn::WaySystemPoints) {
        ClearCanvasTools(scene, -1);
        Install(canvas, WayBorderTool(canvas, L"WayborderTool"), false, false, object);
        TTool* points = MakeTool(canvas, L"WaypointsTool", L"WaypointsTool", -1, xn::WaySystemPoints, L"", {});
        Install(canvas, points, true, false, object);
        if (auto* waypoints = dynamic_cast<TWaypointsTool*>(points)) waypoints->SetToolEditor(scene.waypointsPanel);
        scene.page->FindWindow("waypoints_tool");
        return;
    }
    if (data->link->field == xn::WaySystemBorder) {
        ClearCanvasTools(scene, -1);
        Install(canvas, MakeTool(canvas, L"WaypointsTool", L"", -1, xn::WaySystemPoints, L"", {}), false, false,
                object);
        Install(canvas, WayBorderTool(canvas, L""), true, false, object);
        return;
    }
    // The remaining nodes are told apart by their object's table; one that is no action area
    // leaves the current tools untouched. IsEmpty comes first so that GetRef is asked only of a
    // real object.
    if (object.IsEmpty() || object.GetRef().tableIndex != eActionAreas) return;
    ClearCanvasTools(scene, -1);
    const TTesObjRef selected = SelectedScene(scene);
    InstallWayTools(scene, FirstWaySystem(selected));
    TTool* areas = MakeTool(canvas, L"ObjectsTool", L"PolygonTool", xn::SceneActionAreas, xn::ActionAreaPolygon,
                            L"PolygonTool", Parameters({"DrawOnlyArea=true"}));
    if (areas != nullptr) {
        Filter(*areas, kScenesFilter);
        canvas.AddTool(areas, false, false);
        // This inactive tool works on the whole scene to show its areas, while the active polygon
        // tool below gets just the chosen area.
        areas->SetObject(selected, -1);
    }
    TTool* polygon = MakeTool(canvas, L"PolygonTool", L"", -1, xn::ActionAreaPolygon, L"", {});
    if (polygon != nullptr) polygon->SetAcceptedTable(eActionAreas);
    Install(canvas, polygon, true, false, object);
    scene.page->FindWindow("action_area");
}

// Sets no object on the tool: the curves list and the canvas share their selection through a
// two-way link made by the workspace.
void OnCurveSelected(const SceneCanvas& scene, const TesObjListCtrl& curves) {
    TTesObjRef curve;
    if (!curves.GetSelectedObject(curve)) return;
    TTool* tool = MakeTool(*scene.canvas, L"CurveTool", L"CurveTool", xn::CurvePoints, xn::CurveType, L"CurveTool", {});
    if (tool == nullptr) return;
    Filter(*tool, "\\eCurves");
    scene.canvas->AddTool(tool, true, true);
}

void PlaceNewSprite(const TToolBox& canvas, const TTesObjRef& record) {
    if (record.IsEmpty()) return;
    int32_t scrollX = 0;
    int32_t scrollY = 0;
    float zoom = 1.0f;
    canvas.GetView(&scrollX, &scrollY, &zoom);
    TSprite sprite = record.GetSprite(xn::SpriteSprite);
    // A position other than (0, 0) counts as placed already. The zoom test also guards the
    // divisions below.
    if (sprite.GetPosition().x != 0 || sprite.GetPosition().y != 0 || zoom <= 0.0f) return;
    // Scroll offsets are divided by the zoom to get scene coordinates, then held at zero or above:
    // a scroll of (300, -40) at zoom 2 gives (150, -20) and so the position (150, 0).
    const int32_t x = int32_t(float(scrollX) / zoom);
    const int32_t y = int32_t(float(scrollY) / zoom);
    sprite.SetPosition(wxPoint(x > 0 ? x : 0, y < 0 ? 0 : y));
    TTesObjRef target = record;
    target.SetSprite(xn::SpriteSprite, sprite, kSetAlways);
}
