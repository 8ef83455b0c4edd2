#pragma once

// What the player asks of the renderer that the renderer does not offer yet:
// the preload queue's loading mode around the full load, the hand-over of
// preloaded pictures, the multi-resolution flag, the override screen size
// and the menu's screen picture. Everything else goes to TRenderer itself.

#include "platform/wxString.h"

#include <cstdint>
#include <vector>

class TMutex;

// Held from the start to the end of every presented frame.
TMutex& RenderMutex();
// The picture registry's loading mode around the full load of a game.
void RendererSetLoadingMode(bool loading);
void RendererSetMultiresolution(bool on);
// False when no override of the game's screen size is active.
bool RendererOverrideScreenSize(int32_t& width, int32_t& height);
// Keeps a picture of the screen (a menu is entered from a scene).
void RendererCaptureScreen();

// Pictures whose decoding finished: the preloader threads hand them over and
// the main loop makes their textures within its time budget.
struct TPreloadedPicture;
void RendererTakeFinishedPreloads(std::vector<TPreloadedPicture*>& out);
const wxString& RendererPreloadPath(const TPreloadedPicture& picture);
void RendererCreateTexture(TPreloadedPicture& picture);
