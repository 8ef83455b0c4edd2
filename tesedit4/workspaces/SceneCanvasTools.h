#pragma once

// The stand-in Scenes page's canvas until the scene workspace has its
// builder: the tools its two buttons put on the scene's tool box, the
// position arrows of the scene's objects and the savegame areas.

class TToolBox;

// An objects tool named "PositionsTool" over the scene's objects with the
// positions tool as its sub-tool, in place of the box's other tools.
void ShowScenePositions(TToolBox& box);
// The rectangle tool on the scene's savegame areas, likewise.
void ShowSceneSavegameAreas(TToolBox& box);
