#include "workspaces/SceneObjectsPage.h"

#include "canvas/GraphicsPreview.h"
#include "canvas/TToolBox.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/EventLabelCtrl.h"
#include "objectlists/TTesObjDataProvider.h"
#include "panels/EditorGraphicsTool.h"
#include "panels/DlgWaypointsTool.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "workspaces/SceneCanvasTools.h"

#include <functional>

namespace {

constexpr const char* kSceneObjects = "\\eScenes\\VSceneObjects\\eObjects";
constexpr const char* kScenes = "\\eScenes";
constexpr float kListsWidth = 220.0f;
constexpr float kPanelWidth = 300.0f;
constexpr int32_t kAfterCanvas = 2;

TTesObjRef FirstScene() {
    TTessarline* data = GetTessarline();
    TObjectVector scenes;
    if (data == nullptr || !data->GetObjects(eScenes, scenes, true) || scenes.empty()) return TTesObjRef();
    return scenes.front();
}

// A newly opened project roots the rows at its own first scene.
class SceneObjectsProvider : public TTesObjDataProvider {
public:
    void RootAtFirstScene() {
        TTesObjFilter filter;
        if (GetTessarline() == nullptr || !filter.Parse(GetTessarline(), kSceneObjects)) return;
        SetFilter(filter, 1, FirstScene());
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

// The project's scenes; choosing one shows it on the canvas. A new project
// empties the canvas first, so that no tool keeps an object of the old one.
class ScenesProvider : public TTesObjDataProvider {
public:
    std::function<void()> onNewGame;

    void ListScenes() {
        TTesObjFilter filter;
        if (GetTessarline() == nullptr || !filter.Parse(GetTessarline(), kScenes)) return;
        SetFilter(filter, 1);
    }

    bool HandleEvent(Event* event) override {
        if (event != nullptr && event->type == kEventTesLink &&
            static_cast<TesLinkEvent*>(event)->kind == ON_NEWGAME) {
            if (onNewGame) onNewGame();
            ListScenes();
            return true;
        }
        return TTesObjDataProvider::HandleEvent(event);
    }
};

// Owns the providers, which outlive nothing they serve: members go before
// the children, and a provider tells its list when it goes.
class SceneObjectsPage : public Container {
public:
    SceneObjectsPage() : Container("") {
        auto* rows = new AlignSizer(1);
        SetSizer(rows);
        rows->Add(new Label(tr("#Scenes")), -1, 0);
        auto* columns = new AlignSizer(0);
        rows->AddSizer(columns, -1, 1);
        // A sizer takes components only once it has its container.
        auto* lists = new AlignSizer(1);
        columns->AddSizer(lists, -1, 0);
        FillLists(*lists);
        auto* canvasColumn = new AlignSizer(1);
        columns->AddSizer(canvasColumn, -1, 1);
        FillCanvas(*canvasColumn);
        // Its priority puts the panel right of the canvas.
        auto* panelColumn = new AlignSizer(1);
        columns->AddSizer(panelColumn, -1, 2);
        AddObjectsPanel(*panelColumn);
        AddPolygonToolButtons(*columns);
        provider.RootAtFirstScene();
        scenes.ListScenes();
    }

private:
    void FillLists(AlignSizer& lists) {
        auto* list = new ListBox(nullptr);
        list->SetDataProvider(&provider);
        provider.SetList(list);
        auto* objectsPane = new ScrollPane(list);
        lists.Add(objectsPane, -1, 1);
        auto* sceneList = new ListBox(nullptr);
        sceneList->SetDataProvider(&scenes);
        scenes.SetList(sceneList);
        auto* scenesPane = new ScrollPane(sceneList);
        lists.Add(scenesPane, -1, 1);
        objectsPane->SetMinSize(kListsWidth, kUnsetSize);
        scenesPane->SetMinSize(kListsWidth, kUnsetSize);
    }

    void FillCanvas(AlignSizer& column) {
        canvas = new TToolBox();
        canvas->SetSpriteField(xn::SceneSprite);
        auto* bar = new AlignSizer(0);
        canvasBar = bar;
        column.AddSizer(bar, -1, 0);
        auto* positions = new Button(tr("#CanvasPositions"));
        positions->clickHandlers.push_back([this] { ShowScenePositions(*canvas); });
        bar->Add(positions, -1, 0);
        auto* areas = new Button(tr("#CanvasSavegameAreas"));
        areas->clickHandlers.push_back([this] { ShowSceneSavegameAreas(*canvas); });
        bar->Add(areas, -1, 0);
        bar->Add(new EventLabelCtrl(*canvas, "ZoomChanged"), -1, 0);
        bar->Add(new EventLabelCtrl(*canvas, "CursorPositionChanged"), -1, 0);
        column.Add(canvas, -1, 1);
        // Visual order goes by priority first: the tool row stays under the
        // canvas, the animations under the row.
        secondBar = new AlignSizer(0);
        column.AddSizer(secondBar, -1, kAfterCanvas);
        column.Add(MakeSceneAnimations(provider), -1, kAfterCanvas + 1);
        SelectionContext::SetItem(&scenes.GetSelectionContext(), &canvas->Selection(), false, true);
        scenes.onNewGame = [this] {
            canvas->RemoveTools(true);
            canvas->SetObject(TTesObjRef());
            // The previews and layer states name the old project's objects.
            ClearGraphicsToolMaps();
            if (graphicsPanel != nullptr) ShowSceneObjects(*canvas, graphicsPanel);
        };
    }

    // The objects as the player shows them, on from the start, with the
    // graphics tool's side panel beside the canvas.
    void AddObjectsPanel(AlignSizer& column) {
        // The row must have its container before the panel fills it; its
        // priority puts it below the panel.
        auto* positionRow = new AlignSizer(0);
        column.AddSizer(positionRow, -1, 2);
        graphicsPanel = new EditorGraphicsTool(positionRow);
        column.Add(graphicsPanel, -1, 1);
        graphicsPanel->SetMinSize(kPanelWidth, kUnsetSize);
        auto* objects = new Button(tr("#CanvasObjects"));
        objects->clickHandlers.push_back([this] { ShowSceneObjects(*canvas, graphicsPanel); });
        canvasBar->Add(objects, -1, 0);
        ShowSceneObjects(*canvas, graphicsPanel);
    }

    // A second row of tool buttons under the first, and the way-points
    // panel right of the canvas.
    void AddPolygonToolButtons(AlignSizer& columns) {
        AlignSizer* bar = secondBar;
        waypointsPanel = new DlgWaypointsTool();
        const auto add = [bar](const char* key, std::function<void()> show) {
            auto* button = new Button(tr(key));
            button->clickHandlers.push_back(std::move(show));
            bar->Add(button, -1, 0);
        };
        add("#CanvasWayBorder", [this] { ShowSceneWayBorder(*canvas); });
        add("#CanvasWayPoints", [this] { ShowSceneWayPoints(*canvas, waypointsPanel); });
        add("#CanvasObjectPolygons", [this] { ShowSceneObjectPolygons(*canvas); });
        add("#CanvasActionAreas", [this] { ShowSceneActionAreas(*canvas); });
        add("#CanvasSnoop", [this] { ShowSceneSnoopAnimations(*canvas); });
        add("#CanvasCurves", [this] { ShowSceneCurves(*canvas); });
        auto* panelColumn = new AlignSizer(1);
        columns.AddSizer(panelColumn, -1, kAfterCanvas);
        panelColumn->Add(waypointsPanel, -1, 0);
    }

    SceneObjectsProvider provider;
    ScenesProvider scenes;
    TToolBox* canvas = nullptr; // a child
    AlignSizer* canvasBar = nullptr;
    EditorGraphicsTool* graphicsPanel = nullptr; // a child
    AlignSizer* secondBar = nullptr;
    DlgWaypointsTool* waypointsPanel = nullptr; // a child
};

} // namespace

Component* MakeSceneObjectsPage() {
    return new SceneObjectsPage();
}
