#pragma once

// The player's one window with its OpenGL context, and the mapping of window
// mouse positions into game coordinates through the viewport, the part of the
// window the game picture fills.

#include "game/control/PlayerState.h"

#include <cstdint>

struct SDL_Window;

// Both live from start-up to the end of the process; null before.
extern SDL_Window* GameWindow;
extern void* GameGLContext;

// Creates the window (title and flags from the player's state) and its GL
// compatibility context, then lets the renderer fit the game into it, which
// fills the viewport. False, with the reason logged, when either fails.
bool CreateGameWindow(int32_t width, int32_t height, int32_t gameWidth, int32_t gameHeight);

// The renderer fits the game resolution into a surface of the window's size
// and fills the viewport; the first call also starts its device.
bool InitRendererSurface(int32_t width, int32_t height, int32_t gameWidth, int32_t gameHeight,
                         TViewport& viewport);
void ResizeRendererSurface(int32_t width, int32_t height, int32_t gameWidth, int32_t gameHeight,
                           TViewport& viewport);
// The game-sized render area mouse positions are scaled to; 0 without a
// renderer.
int32_t RenderTargetWidth();
int32_t RenderTargetHeight();

// Sets the mouse position from a window position and pulls the system mouse
// back into the viewport when it left it.
void TranslateMousePosition(int32_t x, int32_t y);
// Sets the mouse position from where the window system says the pointer is,
// when that is inside the window. Motion alone does not tell: a pointer that
// rests while the window moves under it, or opens under it, makes none.
void ReadPointerPosition();

struct TMouseMapping {
    wxPoint game;   // the position in game coordinates
    bool warp;      // the system mouse must move to warpTo
    wxPoint warpTo; // in window coordinates
};

// The mapping alone: clamped into the viewport, then scaled to the render
// size. An empty viewport maps everything to (0, 0).
TMouseMapping MapMousePosition(int32_t x, int32_t y, const TViewport& viewport, int32_t renderWidth,
                               int32_t renderHeight);
