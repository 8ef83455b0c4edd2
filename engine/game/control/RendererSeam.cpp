#include "game/control/RendererSeam.h"

#include "game/control/GameWindow.h"

#include <SDL.h>

namespace {

// The render area: the game resolution the surface was set up for.
int32_t targetWidth = 0;
int32_t targetHeight = 0;

void FillWholeSurface(int32_t width, int32_t height, int32_t gameWidth, int32_t gameHeight,
                      TViewport& viewport) {
    viewport = TViewport{0, 0, width, height};
    targetWidth = gameWidth;
    targetHeight = gameHeight;
}

} // namespace

void CreateGraphicsBackEnd() {}

void CreateRenderer(const TRendererSetup&) {}

void DestroyRenderer() {}

bool RendererInitSurface(int32_t width, int32_t height, int32_t gameWidth, int32_t gameHeight,
                         TViewport& viewport) {
    FillWholeSurface(width, height, gameWidth, gameHeight, viewport);
    return true;
}

void RendererResizeSurface(int32_t width, int32_t height, int32_t gameWidth, int32_t gameHeight,
                           TViewport& viewport) {
    FillWholeSurface(width, height, gameWidth, gameHeight, viewport);
}

int32_t RendererTargetWidth() {
    return targetWidth;
}

int32_t RendererTargetHeight() {
    return targetHeight;
}

int32_t RendererWindowMode() {
    if (GameWindow == nullptr) return 0;
    const uint32_t flags = SDL_GetWindowFlags(GameWindow);
    if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) return 1;
    return (flags & SDL_WINDOW_FULLSCREEN) != 0 ? 2 : 0;
}

void RendererScreenSize(int32_t& width, int32_t& height) {
    width = height = 0;
    if (GameWindow != nullptr) SDL_GetWindowSizeInPixels(GameWindow, &width, &height);
}

void RendererToggleFullscreen() {
    if (GameWindow == nullptr) return;
    SDL_SetWindowFullscreen(GameWindow, RendererWindowMode() != 0 ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void RendererSetLoadingMode(bool) {}
