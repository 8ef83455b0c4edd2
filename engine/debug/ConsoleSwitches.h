#pragma once

// The graphical console's process-wide switches: they outlive its views and
// the console itself being hidden. The scene overlay's four switches live
// with the overlay (SceneDebugOverlay.h).

#include <cstdint>

// "show box2d debug": the frame drawing runs the physics debug drawing.
bool& ShowPhysicsDebug();
// "show aabbs": the physics debug drawing adds bounding boxes.
bool& ShowAabbs();
// "current scene only" of the Values and Conditions views; true at start.
bool& ConsoleCurrentSceneOnly();
// The id of the scene whose objects the open Values or Conditions list
// shows; -1 for all objects or a list to refill.
int32_t& ConsoleListedSceneId();
