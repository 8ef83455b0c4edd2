#include "workspaces/SceneCanvasTools.h"

#include "canvas/TToolBox.h"
#include "canvas/ToolFactory.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorData.h"
#include "datalayer/TTesObjFilter.h"

namespace {

constexpr const char* kScenesPath = "\\eScenes";

void Install(TToolBox& box, TTool* tool) {
    if (tool == nullptr) return;
    TTesObjFilter filter;
    if (GetTessarline() != nullptr) filter.Parse(GetTessarline(), kScenesPath);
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
