#pragma once

// What the player's start-up, frame pump and settings file ask of the 2D
// renderer and its graphics back end. The renderer is not part of the player
// yet: until it is, these stand in for it with the least that keeps the
// window usable (the game fills the whole window, sizes come from the window
// itself). When the renderer arrives, each of these becomes a call into it.

#include <cstdint>

struct TViewport;

struct TRendererSetup {
    bool nearestNeighbor = false;
    int32_t preloadThreads = 0;
    bool fullscreen = false;
    bool resizeable = false;
    bool textureCompression = false;
    int32_t width = 0; // the requested window size
    int32_t height = 0;
};

void CreateGraphicsBackEnd();
void CreateRenderer(const TRendererSetup& setup);
// Releases the textures and the renderer at shut-down.
void DestroyRenderer();

// Fits the game resolution into a surface and fills the viewport.
bool RendererInitSurface(int32_t width, int32_t height, int32_t gameWidth, int32_t gameHeight,
                         TViewport& viewport);
void RendererResizeSurface(int32_t width, int32_t height, int32_t gameWidth, int32_t gameHeight,
                           TViewport& viewport);
// The game-sized render area that mouse positions are scaled to.
int32_t RendererTargetWidth();
int32_t RendererTargetHeight();
// 0 windowed, 1 fullscreen at the desktop's mode, 2 fullscreen with a mode
// of its own.
int32_t RendererWindowMode();
void RendererScreenSize(int32_t& width, int32_t& height);
void RendererToggleFullscreen();
// The picture registry's loading mode around the full load of a game.
void RendererSetLoadingMode(bool loading);
