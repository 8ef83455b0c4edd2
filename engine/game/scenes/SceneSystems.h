#pragma once

// The systems that run over the entity registry each frame and draw the
// entities of a scene, an interface or the item shown as cursor, as the game
// control calls them. They reach the running instances the entities stand
// for (animations, characters, buttons, objects, texts, scenes), so they sit
// with the scenes, above the registry and the scene objects.

#include "platform/Geometry.h"

#include <cstdint>

// Once at start-up: the destroy hooks of the components that own or point to
// something outside the registry (bodies, texts, particle systems and their
// script handles, snoop markers, movies, tile maps), and the physics debug
// drawer.
void RegisterComponentHooks();
// Once per frame, after the frame time (milliseconds) is clamped: physics,
// texts, characters, order, scroll (moved by the screen shake), transforms,
// fades and particles.
void UpdateSceneEntities(int32_t frameTime, const wxPoint* shake);
// The transform step alone (new item entities of an interface).
void PropagateEntityTransforms();
// How many transform steps have run: screen transforms read before the
// latest step may have been stale.
uint64_t EntityTransformPropagations();
// The root and its direct children, in drawing order.
void DrawSceneEntities(uint32_t root);
// The active entities' snoop markers, over the scene.
void DrawSnoopAnimations();
