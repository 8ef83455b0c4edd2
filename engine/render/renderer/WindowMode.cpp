/*
 * Switches an SDL window between windowed, exclusive fullscreen and desktop fullscreen. The choice
 * between the two fullscreen kinds is stored on the window as a marker, which SetWindowMode
 * changes and GoFullscreen reads, so ToggleFullscreen returns to the kind last recorded. The
 * helpers in the unnamed namespace use the window unchecked; the public functions test for null
 * first.
 */
#include "render/renderer/WindowMode.h"

#include <SDL.h>

namespace {

// SDL 2 keeps a window's display mode but not whether it was chosen for
// exclusive fullscreen; the window remembers that here.
constexpr const char* kExclusiveKey = "tes.exclusiveMode";

bool ExclusiveSelected(SDL_Window* window) {
    return SDL_GetWindowData(window, kExclusiveKey) != nullptr;
}

void SelectExclusive(SDL_Window* window, bool on) {
    // Only the address of marker counts: non-null means exclusive, and null clears the entry.
    static int marker;
    SDL_SetWindowData(window, kExclusiveKey, on ? &marker : nullptr);
}

void GoFullscreen(SDL_Window* window) {
    SDL_SetWindowFullscreen(window, ExclusiveSelected(window) ? SDL_WINDOW_FULLSCREEN
                                                              : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SetExclusiveMode(SDL_Window* window, int32_t width, int32_t height) {
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(0, &desktop);
    // A width of -1 replaces both sizes, so the height passed with it is ignored.
    if (width == -1) SDL_GetWindowSize(window, &width, &height);
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    wanted.refresh_rate = desktop.refresh_rate;
    SDL_DisplayMode closest{};
    // The marker is set only once SDL accepts the mode, and before GoFullscreen, which picks its
    // flag by it.
    if (SDL_GetClosestDisplayMode(0, &wanted, &closest) != nullptr &&
        SDL_SetWindowDisplayMode(window, &closest) == 0)
        SelectExclusive(window, true);
    GoFullscreen(window);
}

} // namespace

void SetWindowMode(SDL_Window* window, int32_t mode, int32_t width, int32_t height) {
    if (window == nullptr) return;
    switch (mode) {
    case 0:
        SDL_SetWindowFullscreen(window, 0);
        break;
    case 1:
        SetExclusiveMode(window, width, height);
        break;
    case 2:
        SelectExclusive(window, false);
        GoFullscreen(window);
        break;
    default:
        break;
    }
}

int32_t GetWindowMode(SDL_Window* window) {
    if (window == nullptr) return 0;
    const uint32_t flags = SDL_GetWindowFlags(window);
    // The desktop flag contains the plain fullscreen bit, so the whole mask is compared, and
    // before the plain bit; a non-zero test would match exclusive fullscreen too.
    if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) return 1;
    return (flags & SDL_WINDOW_FULLSCREEN) != 0 ? 2 : 0;
}

bool IsFullscreen(SDL_Window* window) {
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void ToggleFullscreen(SDL_Window* window) {
    if (window == nullptr) return;
    if (IsFullscreen(window))
        SDL_SetWindowFullscreen(window, 0);
    else
        GoFullscreen(window);
}

bool SetWindowSize(SDL_Window* window, int32_t width, int32_t height, wxSize& windowSize) {
    if (window == nullptr || IsFullscreen(window)) return false;
    windowSize.Set(width, height);
    SDL_SetWindowSize(window, width, height);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return true;
}
