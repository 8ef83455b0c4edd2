/*
 * Loads the SDL audio functions once, on first use, and remembers success or failure.
 */
#include "sound/mixer/SdlAudioFunctions.h"

const TSdlAudioFunctions* SdlAudio() {
    static TSdlAudioFunctions table;
    static const bool opened =
        OpenLibraryFunctions({"libSDL2-2.0.so.0"}, "play sound", {TES_SDL_AUDIO_FUNCTIONS(TES_FUNCTION_SLOT)});
    return opened ? &table : nullptr;
}
