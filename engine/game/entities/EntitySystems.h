#pragma once

// The systems that run over the registry each frame and draw a scene's
// entities, as the game control calls them. No system runs yet: the scene
// update and draw passes and the physics join these functions.

#include "platform/Geometry.h"

#include <cstdint>

// The registry's per-type handlers and the physics debug drawer.
void SetUpEntityRegistry();
// Once per frame, with the frame time in milliseconds and the quake offset.
void UpdateEntitySystems(int32_t frameTime, const wxPoint& quakeOffset);
// The entities of a scene, in drawing order.
void DrawSceneEntities(uint32_t sceneEntity);
// The active entities that carry snoop markers.
void DrawSnoopEntities();
// The physics world's shapes, joints and centres of mass.
void DrawPhysicsDebug();
