// The platform's pointer cursors for the root's cursor kinds.

#include "ui/toolkit/BaseContainer.h"

#include <SDL.h>

#include <array>

void SetSystemCursor(int32_t kind) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (kind == kCursorNone || kind == kCursorArrow) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        return;
    }
    if (kind < kCursorText || kind > kCursorHand) {
        SDL_SetCursor(nullptr); // redraws the current one
        return;
    }
    // Kinds 2 to 12 follow the platform's own order from its text cursor on;
    // each cursor is made once and kept.
    static std::array<SDL_Cursor*, SDL_NUM_SYSTEM_CURSORS> made{};
    const auto which = SDL_SystemCursor(kind - 1);
    if (made[size_t(which)] == nullptr) made[size_t(which)] = SDL_CreateSystemCursor(which);
    if (made[size_t(which)] != nullptr) SDL_SetCursor(made[size_t(which)]);
}
