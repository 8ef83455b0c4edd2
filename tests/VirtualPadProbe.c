/* Loaded into the player with LD_PRELOAD by the demo's game-pad test: a game
 * pad without hardware. Once SDL's joystick subsystem is up, the first pump
 * of events attaches one virtual game pad (SDL's virtual joystick); each
 * pump then sets its left stick to the two numbers ("x y", -32768 to 32767)
 * that the file named by TES_VIRTUAL_PAD_FILE holds, before SDL reads the
 * pad. The player itself is unchanged. */
#define _GNU_SOURCE
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <stdio.h>

static SDL_Joystick* AttachedPad(void) {
    static SDL_Joystick* pad = NULL;
    if (pad != NULL || SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return pad;
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    if (index >= 0) pad = SDL_JoystickOpen(index);
    return pad;
}

static void ApplyStick(SDL_Joystick* pad) {
    const char* path = SDL_getenv("TES_VIRTUAL_PAD_FILE");
    FILE* file = path != NULL ? fopen(path, "r") : NULL;
    if (file == NULL) return;
    int x = 0, y = 0;
    if (fscanf(file, "%d %d", &x, &y) == 2) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, (Sint16)x);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, (Sint16)y);
    }
    fclose(file);
}

void SDL_PumpEvents(void) {
    static void (*pump)(void) = NULL;
    if (pump == NULL) pump = (void (*)(void))dlsym(RTLD_NEXT, "SDL_PumpEvents");
    SDL_Joystick* pad = AttachedPad();
    if (pad != NULL) ApplyStick(pad);
    if (pump != NULL) pump();
}
