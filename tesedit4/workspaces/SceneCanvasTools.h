#pragma once

// The scene page's canvas tools: one persistent objects tool through which
// the scene's objects are selected, moved and given their graphics, and the
// temporary tools that the tool buttons 0-4, the way-systems tree and the
// curves list put on the canvas; the playback toggles, the zoom buttons and
// the start place of a newly chosen sprite. The buttons 0-4 behave as one
// group: at most one is on, and switching one off leaves no editing tool
// active. UI thread only.

#include "data/store/TTesObjRef.h"

#include <cstdint>

class Container;
class DlgWaypointsTool;
class DockManager;
class EditorGraphicsTool;
class TObjectsTool;
class TToolBox;
class TesObjListCtrl;
class TesObjTreeCtrl;
class Toolbar;

// The page toolbar's ids.
enum SceneToolId : int32_t {
    kSceneObjectPolygonTool = 0,
    kSceneGraphicsTool = 1,
    kSceneSavegameAreaTool = 2,
    kSceneSnoopTool = 3,
    kScenePlacementTool = 4,
    kSceneUnionTool = 5,
    kScenePlayAnimations = 6,
    kScenePlayParticles = 7,
    kSceneMute = 8,
    kSceneZoomIn = 9,
    kSceneZoomOriginal = 10,
    kSceneZoomBackground = 11,
    kSceneZoomOut = 12,
};

// What the handlers work on; all owned by the page.
struct SceneCanvas {
    TToolBox* canvas = nullptr;
    Toolbar* toolbar = nullptr;
    Container* graphicsStrip = nullptr;
    TObjectsTool* objectsTool = nullptr;
    DockManager* page = nullptr;
    TesObjListCtrl* scenes = nullptr;
    TesObjTreeCtrl* ways = nullptr;
    DlgWaypointsTool* waypointsPanel = nullptr;
};

// Creates, configures and installs the persistent "ObjectsTool" (inactive).
TObjectsTool* InstallSceneObjectsTool(TToolBox& canvas, EditorGraphicsTool* panel);
void RestObjectsTool(const SceneCanvas& scene);
void ActivateObjectsTool(const SceneCanvas& scene);

// The click of tool button 0 to 4, after the toolbar has toggled it.
void OnSceneToolClicked(const SceneCanvas& scene, int32_t id);
// The placement tool's tools for the scene selected in the scenes list.
void InstallPlacementTools(const SceneCanvas& scene);
// A new scene selected: the placement tools follow it; without a tool on,
// the canvas rests.
void FollowSelectedScene(const SceneCanvas& scene);
// Toggles 6 to 8: the flag goes to the objects tool's graphics sub-tool.
void OnPlaybackToggled(const SceneCanvas& scene, int32_t id);
void SetPlaybackToggles(const SceneCanvas& scene);
// Buttons 9 to 12.
void OnZoomClicked(const SceneCanvas& scene, int32_t id);
// The way-systems tree's selection: way points, border or action area.
void OnWayTreeSelection(const SceneCanvas& scene);
// The curves list's row: the curve tool.
void OnCurveSelected(const SceneCanvas& scene, const TesObjListCtrl& curves);
// A sprite record whose picture was just chosen starts at the top left of
// the visible part of the scene, unless it was placed already.
void PlaceNewSprite(const TToolBox& canvas, const TTesObjRef& record);
