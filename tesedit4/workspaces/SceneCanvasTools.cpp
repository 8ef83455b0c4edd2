#include "workspaces/SceneCanvasTools.h"

#include "canvas/TObjectsTool.h"
#include "canvas/EditorAnimation.h"
#include "canvas/TToolBox.h"
#include "canvas/TWaypointsTool.h"
#include "canvas/ToolFactory.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TTesObjFilter.h"
#include "objectlists/TTesObjDataProvider.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "window/SelectionContext.h"

namespace {

constexpr const char* kScenesPath = "\\eScenes";

// A persistent tool stays on the box but rests while the new one edits.
void AddResting(TToolBox& box, TTool* tool) {
    for (TTool* kept : box.Tools())
        if (kept->persistent) kept->active = kept->activatable = false;
    box.AddTool(tool, true, true);
}

void Install(TToolBox& box, TTool* tool, const char* filterPath = kScenesPath) {
    if (tool == nullptr) return;
    TTesObjFilter filter;
    if (GetTessarline() != nullptr) filter.Parse(GetTessarline(), filterPath);
    tool->SetFilter(filter);
    AddResting(box, tool);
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

// --- The animations and their editor ---

namespace {

constexpr const char* kSceneAnimations = "\\eScenes\\VSceneObjects\\eObjects\\VObjectAnimations\\eAnimations";
constexpr const char* kObjectAnimations = "\\eObjects\\VObjectAnimations\\eAnimations";
constexpr float kAnimationsListWidth = 220.0f;
constexpr float kAnimationsHeight = 320.0f;

// Rooted at the first scene until the objects list chooses an object; a
// new project roots it at its own first scene.
class SceneAnimationsProvider : public TTesObjDataProvider {
public:
    void RootAtFirstScene() {
        TTessarline* data = GetTessarline();
        TTesObjFilter filter;
        TObjectVector scenes;
        if (data == nullptr || !filter.Parse(data, kSceneAnimations)) return;
        if (!data->GetObjects(eScenes, scenes, true) || scenes.empty()) return;
        SetFilter(filter, 1, scenes.front());
    }

    void RootAt(const TTesObjRef& object) {
        TTesObjFilter filter;
        if (object.IsEmpty() || GetTessarline() == nullptr ||
            !filter.Parse(GetTessarline(), kObjectAnimations))
            return;
        SetFilter(filter, 1, object);
    }

    bool HandleEvent(Event* event) override {
        if (event != nullptr && event->type == kEventTesLink &&
            static_cast<TesLinkEvent*>(event)->kind == ON_NEWGAME) {
            RootAtFirstScene();
            return true;
        }
        return TTesObjDataProvider::HandleEvent(event);
    }
};

// Owns the provider, which goes before the children it serves.
class SceneAnimations : public Container {
public:
    explicit SceneAnimations(TTesObjDataProvider& objects) : Container("") {
        auto* row = new AlignSizer(0);
        SetSizer(row);
        auto* list = new ListBox(nullptr);
        list->SetDataProvider(&provider);
        provider.SetList(list);
        auto* pane = new ScrollPane(list);
        pane->SetMinSize(kAnimationsListWidth, kUnsetSize);
        row->Add(pane, -1, 0);
        editor = new EditorAnimation();
        row->Add(editor, -1, 1);
        SetMinSize(kUnsetSize, kAnimationsHeight);
        provider.RootAtFirstScene();
        objects.AddSelectionCallback([this](const TTesObjRef& object) { provider.RootAt(object); });
        SelectionContext::SetItem(&provider.GetSelectionContext(), editor->GetSelectionContext(0), false,
                                  true);
    }

private:
    SceneAnimationsProvider provider;
    EditorAnimation* editor = nullptr; // a child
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

Component* MakeSceneAnimations(TTesObjDataProvider& objects) {
    return new SceneAnimations(objects);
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
    AddResting(box, tool);
    tool->SetObject(FirstLinked(box, xn::SceneWaySystems), -1);
}

void ShowSceneWayPoints(TToolBox& box, DlgWaypointsTool* panel) {
    box.RemoveTools(false);
    TTool* tool = CreateTool(L"WaypointsTool", &box);
    if (tool == nullptr) return;
    tool->name = L"WaypointsTool";
    tool->Configure(-1, xn::WaySystemPoints, wxString(), {});
    AddResting(box, tool);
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
