/* Loaded into a program with LD_PRELOAD by the first-frame benchmark: the
 * first time the program presents a frame, one byte goes to the file
 * descriptor named by TES_FIRST_FRAME_FD, then the frame is presented as
 * usual. The program itself is unchanged. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;

void SDL_GL_SwapWindow(SDL_Window* window) {
    static int told = 0;
    static void (*swap)(SDL_Window*) = 0;
    if (!swap) swap = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (swap) swap(window);
    if (!told) {
        const char* fd = getenv("TES_FIRST_FRAME_FD");
        told = 1;
        if (fd && write(atoi(fd), "F", 1) != 1) told = 1;
    }
}
