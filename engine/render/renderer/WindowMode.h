#pragma once

// The game window's modes: 0 windowed, 1 exclusive fullscreen at a display
// mode, 2 desktop fullscreen (borderless at the desktop's mode). GetWindowMode
// answers with other numbers: 1 for desktop fullscreen, 2 for exclusive.
// The window is the one the back end was handed (TGraphicsSubSystem::
// SetWindow); without one every operation does nothing.

#include "platform/Geometry.h"

#include <cstdint>

struct SDL_Window;

// width −1 stands for the window's current size. Exclusive fullscreen takes
// the display mode closest to the size at the desktop's refresh rate; when
// none matches the window goes fullscreen with the mode selected before.
void SetWindowMode(SDL_Window* window, int32_t mode, int32_t width, int32_t height);
int32_t GetWindowMode(SDL_Window* window);
void ToggleFullscreen(SDL_Window* window);
// False, and nothing changes, while the window is fullscreen; otherwise the
// window takes the size, centred, and windowSize remembers it.
bool SetWindowSize(SDL_Window* window, int32_t width, int32_t height, wxSize& windowSize);
bool IsFullscreen(SDL_Window* window);
