#include "workspaces/SceneCanvasTools.h"

#include "canvas/TObjectsTool.h"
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
    // A persistent tool stays on the box but rests while another one edits.
    for (TTool* kept : box.Tools())
        if (kept->persistent) kept->active = kept->activatable = false;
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

// The scene page's own parameter list of its objects' graphics tool.
const char* const kSceneGraphicsParameters[] = {
    "Active=false",
    "Condition=VObjectCondition",
    "ConditionNegate=VObjectConditionNegate",
    "DefaultAnimation=VObjectAnimation",
    "Sprite=VObjectSprite",
    "SpriteLabel=#SceneObjectSprite",
    "Animations=VObjectAnimations",
    "ObjectCenter=VObjectCenter",
    "ToolWindowLabels=#GraphToolSpritesLabel,#GraphToolSpritesLabelAll,#GraphToolVisibility,#GraphToolVisibilityAll,"
    "#GraphToolSpritesAll,#GraphToolSpritesStd,#GraphToolSpritesNone,#GraphToolSpritesAllAll,#GraphToolSpritesStdAll,"
    "#GraphToolSpritesNoneAll",
    "ViewToolBarLabels=#GraphToolPlayAnimations,GraphToolStopAnimations",
    "ViewToolBarPath=SceneObjectsViewToolBar",
};

} // namespace

void ShowSceneObjects(TToolBox& box, EditorGraphicsTool* panel) {
    box.RemoveTools(true);
    auto* tool = dynamic_cast<TObjectsTool*>(CreateTool(L"ObjectsTool", &box));
    if (tool == nullptr) return;
    tool->name = L"ObjectsTool";
    tool->persistent = true;
    std::vector<TUtf8String> parameters;
    for (const char* text : kSceneGraphicsParameters) parameters.push_back(TUtf8String::FromCStr(text));
    tool->Configure(xn::SceneObjects, 0, L"GraphicsTool", parameters);
    tool->SetToolEditor(panel);
    Install(box, tool);
}
