#pragma once

// What the player asks of the renderer beyond TRenderer itself: the
// multi-resolution switch, which the text code reads, and the override
// screen size.

#include <cstdint>

class TMutex;

// Held from the start to the end of every presented frame.
TMutex& RenderMutex();
void RendererSetMultiresolution(bool on);
// False when no override of the game's screen size is active.
bool RendererOverrideScreenSize(int32_t& width, int32_t& height);
