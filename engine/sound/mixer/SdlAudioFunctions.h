#pragma once

// The media library's audio device, opened with the mixer's device
// (platform/LibraryFunctions.h): a program that opens no window and plays no
// sound, as the script tool, then starts without the library and the many it
// pulls in. A program with a window has it loaded already and gets the same
// library back.

#include "platform/LibraryFunctions.h"

#include <SDL.h>

// clang-format off
#define TES_SDL_AUDIO_FUNCTIONS(X) \
    X(SDL_WasInit)                 \
    X(SDL_InitSubSystem)           \
    X(SDL_QuitSubSystem)           \
    X(SDL_OpenAudioDevice)         \
    X(SDL_PauseAudioDevice)        \
    X(SDL_CloseAudioDevice)        \
    X(SDL_LockAudioDevice)         \
    X(SDL_UnlockAudioDevice)       \
    X(SDL_GetError)
// clang-format on

struct TSdlAudioFunctions {
    TES_SDL_AUDIO_FUNCTIONS(TES_FUNCTION_POINTER)
};

// Null when the library cannot be opened (logged once).
const TSdlAudioFunctions* SdlAudio();
