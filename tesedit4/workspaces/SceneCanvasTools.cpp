#include "workspaces/SceneCanvasTools.h"

#include "canvas/TToolBox.h"
#include "canvas/TWaypointsTool.h"
#include "canvas/ToolFactory.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorData.h"
#include "datalayer/TTesObjFilter.h"

namespace {

constexpr const char* kScenesPath = "\\eScenes";

void Install(TToolBox& box, TTool* tool, const char* filterPath = kScenesPath) {
    if (tool == nullptr) return;
    TTesObjFilter filter;
    if (GetTessarline() != nullptr) filter.Parse(GetTessarline(), filterPath);
    tool->SetFilter(filter);
    box.AddTool(tool, true, true);
}

} // namespace

void ShowScenePositions(TToolBox& box) {
    box.RemoveTools(false);
    TTool* tool = CreateTool(L"ObjectsTool", &box);
    if (tool == nullptr) return;
    tool->name = L"PositionsTool";
    tool->Configure(xn::SceneObjects, xn::ObjectPosition, L"PositionsTool",
                    {TUtf8String::FromCStr("PositionField=VObjectPosition"),
                     TUtf8String::FromCStr("DirectionField=VObjectDirection")});
    Install(box, tool);
}

void ShowSceneSavegameAreas(TToolBox& box) {
    box.RemoveTools(false);
    TTool* tool = CreateTool(L"RectangleTool", &box);
    if (tool == nullptr) return;
    tool->name = L"RectangleTool";
    tool->Configure(0, xn::SceneSavegameAreas, wxString(), {});
    Install(box, tool);
}

namespace {

// The scene's first entry of a link list: its first way system or curve.
TTesObjRef FirstLinked(const TToolBox& box, int32_t listField) {
    TObjectVector linked;
    if (box.BoundObject().IsEmpty() || !box.BoundObject().GetLinkedObjects(listField, linked) ||
        linked.empty())
        return TTesObjRef();
    return linked.front();
}

// An objects tool over one list of the scene, its sub-tool made by name.
void InstallObjectsTool(TToolBox& box, const wchar_t* name, int32_t listField, int32_t field,
                        const wchar_t* subTool, std::vector<TUtf8String> parameters) {
    box.RemoveTools(false);
    TTool* tool = CreateTool(L"ObjectsTool", &box);
    if (tool == nullptr) return;
    tool->name = name;
    tool->Configure(listField, field, subTool, parameters);
    Install(box, tool);
}

} // namespace

void ShowSceneWayBorder(TToolBox& box) {
    box.RemoveTools(false);
    TTool* tool = CreateTool(L"PolygonTool", &box);
    if (tool == nullptr) return;
    tool->name = L"WayborderTool";
    tool->acceptedTable = eWaySystems;
    tool->Configure(0, xn::WaySystemBorder, wxString(), {});
    box.AddTool(tool, true, true);
    tool->SetObject(FirstLinked(box, xn::SceneWaySystems), -1);
}

void ShowSceneWayPoints(TToolBox& box, DlgWaypointsTool* panel) {
    box.RemoveTools(false);
    TTool* tool = CreateTool(L"WaypointsTool", &box);
    if (tool == nullptr) return;
    tool->name = L"WaypointsTool";
    tool->Configure(-1, xn::WaySystemPoints, wxString(), {});
    box.AddTool(tool, true, true);
    tool->SetObject(FirstLinked(box, xn::SceneWaySystems), -1);
    if (auto* points = dynamic_cast<TWaypointsTool*>(tool)) points->SetToolEditor(panel);
}

void ShowSceneObjectPolygons(TToolBox& box) {
    InstallObjectsTool(box, L"ObjectPolygonsTool", xn::SceneObjects, xn::ObjectPolygon, L"PolygonTool", {});
}

void ShowSceneActionAreas(TToolBox& box) {
    InstallObjectsTool(box, L"ActionAreasTool", xn::SceneActionAreas, xn::ActionAreaPolygon, L"PolygonTool",
                       {TUtf8String::FromCStr("DrawOnlyArea=true")});
}

void ShowSceneSnoopAnimations(TToolBox& box) {
    InstallObjectsTool(box, L"SnoopTool", xn::SceneObjects, xn::ObjectSnoopAnimation, L"SnoopAnimationsTool",
                       {TUtf8String::FromCStr("SnoopAnimationPosField=VObjectSnoopAnimationPos")});
}

void ShowSceneCurves(TToolBox& box) {
    box.RemoveTools(false);
    TTool* tool = CreateTool(L"CurveTool", &box);
    if (tool == nullptr) return;
    tool->name = L"CurveTool";
    tool->Configure(xn::CurvePoints, xn::CurveType, L"CurveTool", {});
    Install(box, tool, "\\eCurves");
    tool->SetObject(FirstLinked(box, xn::SceneCurves), -1);
}
