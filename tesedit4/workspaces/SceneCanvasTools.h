#pragma once

// The stand-in Scenes page's canvas until the scene workspace has its
// builder: the tools its two buttons put on the scene's tool box, the
// position arrows of the scene's objects and the savegame areas; and below
// the canvas the animations of the object chosen in the objects list with
// the animation editor on the one chosen there.

class Component;
class TTesObjDataProvider;
class TToolBox;

// An objects tool named "PositionsTool" over the scene's objects with the
// positions tool as its sub-tool, in place of the box's other tools.
void ShowScenePositions(TToolBox& box);
// The rectangle tool on the scene's savegame areas, likewise.
void ShowSceneSavegameAreas(TToolBox& box);

// The animations list, following the objects list's choice, beside an
// animation editor that shows the animation chosen in it.
Component* MakeSceneAnimations(TTesObjDataProvider& objects);
