#pragma once

// The stand-in Scenes page's canvas until the scene workspace has its
// builder: the tools its buttons put on the scene's tool box, the scene's
// objects as the player shows them, the position arrows of the scene's
// objects and the savegame areas; and below the canvas the animations of the
// object chosen in the objects list with the animation editor on the one
// chosen there.

class Component;
class EditorGraphicsTool;
class TTesObjDataProvider;
class TToolBox;

// An objects tool named "PositionsTool" over the scene's objects with the
// positions tool as its sub-tool, in place of the box's other tools.
void ShowScenePositions(TToolBox& box);
// The rectangle tool on the scene's savegame areas, likewise.
void ShowSceneSavegameAreas(TToolBox& box);

// The objects tool "ObjectsTool" over the scene's objects with the graphics
// tool as its sub-tool and the panel as its side panel, persistent, in place
// of every other tool of the box; the other two put it to rest.
void ShowSceneObjects(TToolBox& box, EditorGraphicsTool* panel);

// The animations list, following the objects list's choice, beside an
// animation editor that shows the animation chosen in it.
Component* MakeSceneAnimations(TTesObjDataProvider& objects);

// The polygon, way-point, snoop and curve tools of the scene on the box, each
// in place of the box's other tools. The way border and the way points edit
// the scene's first way system; the way points report to the panel.
class DlgWaypointsTool;
void ShowSceneWayBorder(TToolBox& box);
void ShowSceneWayPoints(TToolBox& box, DlgWaypointsTool* panel);
void ShowSceneObjectPolygons(TToolBox& box);
void ShowSceneActionAreas(TToolBox& box);
void ShowSceneSnoopAnimations(TToolBox& box);
void ShowSceneCurves(TToolBox& box);
