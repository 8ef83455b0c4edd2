/* Loaded into a program with LD_PRELOAD by the benchmarks that start one:
 * the first time the program presents a frame, one byte goes to the file
 * descriptor named by TES_FIRST_FRAME_FD, then the frame is presented as
 * usual; with TES_PRESENT_FD set, one byte goes there for every frame it
 * presents, whole (a swap) or in parts (GLX_MESA_copy_sub_buffer, whose
 * parts of one frame count once). The program itself is unchanged. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;
typedef void (*Function)(void);
typedef void (*CopySubBuffer)(void*, unsigned long, int, int, int, int);

/* The parts of one frame are shown within a millisecond or two; frames
 * come at least a few milliseconds apart. */
static const long kSameFrameNs = 4000000;

static void CountPresent(void) {
    static struct timespec last;
    struct timespec now;
    const char* fd = getenv("TES_PRESENT_FD");
    if (!fd) return;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long since = (now.tv_sec - last.tv_sec) * 1000000000L + (now.tv_nsec - last.tv_nsec);
    if (last.tv_sec != 0 && since < kSameFrameNs) return;
    last = now;
    if (write(atoi(fd), "P", 1) != 1) last = now;
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    static int told = 0;
    static void (*swap)(SDL_Window*) = 0;
    if (!swap) swap = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (swap) swap(window);
    CountPresent();
    if (!told) {
        const char* fd = getenv("TES_FIRST_FRAME_FD");
        told = 1;
        if (fd && write(atoi(fd), "F", 1) != 1) told = 1;
    }
}

static CopySubBuffer realCopy = 0;

static void CountedCopy(void* display, unsigned long drawable, int x, int y, int width, int height) {
    realCopy(display, drawable, x, y, width, height);
    CountPresent();
}

static Function Counted(const char* name, Function found) {
    if (!found || strcmp(name, "glXCopySubBufferMESA") != 0) return found;
    realCopy = (CopySubBuffer)found;
    return (Function)CountedCopy;
}

Function glXGetProcAddress(const unsigned char* name) {
    static Function (*look)(const unsigned char*) = 0;
    if (!look) look = (Function(*)(const unsigned char*))dlsym(RTLD_NEXT, "glXGetProcAddress");
    return look ? Counted((const char*)name, look(name)) : 0;
}

Function glXGetProcAddressARB(const unsigned char* name) {
    static Function (*look)(const unsigned char*) = 0;
    if (!look) look = (Function(*)(const unsigned char*))dlsym(RTLD_NEXT, "glXGetProcAddressARB");
    return look ? Counted((const char*)name, look(name)) : 0;
}
