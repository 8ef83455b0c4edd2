#pragma once

// The scene debug overlay: diagnostic layers that the console's display
// switches lay over the running scene, drawn right after it every frame.
// The running game sits above this library and hands in what the layers
// show through a source it registers. So far the way-system layer draws the
// walkable borders of the scene's first running character.
//
// The switches belong to the console's check boxes; until those exist a
// run can start with them on: TESSARLINE_DEBUG_DISPLAY holds the check
// boxes' texts, separated by commas ("display waysystem").

#include "platform/TPtrList.h"

inline constexpr char kDebugDisplayVariable[] = "TESSARLINE_DEBUG_DISPLAY";

// "display waysystem". Main thread only.
bool& ShowWaySystem();

// The walkable borders the way-system layer outlines, or null when the
// active scene has no running character.
using WayBordersSource = const TPtrList* (*)();
void SetWayBordersSource(WayBordersSource source);

// Nothing while every switch is off.
void DrawSceneDebugOverlay();
