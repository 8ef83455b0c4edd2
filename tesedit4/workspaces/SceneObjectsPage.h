#pragma once

// The stand-in Scenes page until the scene workspace has its builder: the
// objects of the project's first scene in a plain list, by the object data
// provider, so they can be seen and reordered by dragging; the project's
// scenes in a second list, the chosen one on a canvas whose buttons put the
// position arrows or the savegame areas on it.

class Component;

Component* MakeSceneObjectsPage();
