#pragma once

// The stand-in Scenes page until the scene workspace has its builder: the
// objects of the project's first scene in a plain list, by the object data
// provider, so they can be seen and reordered by dragging.

class Component;

Component* MakeSceneObjectsPage();
