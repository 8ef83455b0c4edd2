// The baseline of the preview benchmark: a bare SDL window as large as the
// display, with the same window flags and context as the editor, that
// clears and presents a frame at the rate given (frames a second, its first
// argument) until it is ended.

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>

int main(int argc, char** argv) {
    const double rate = argc > 1 ? std::atof(argv[1]) : 30.0;
    if (rate <= 0 || SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_DisplayMode display;
    if (SDL_GetDesktopDisplayMode(0, &display) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_Window* window = SDL_CreateWindow("presenting window", 0, 0, display.w, display.h,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) return 1;
    const Uint64 start = SDL_GetTicks64();
    for (Uint64 frame = 0;; ++frame) {
        for (SDL_Event event; SDL_PollEvent(&event);)
            if (event.type == SDL_QUIT) return 0;
        glClearColor(frame % 2 == 0 ? 0.12f : 0.13f, 0.13f, 0.14f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        const Uint64 due = start + Uint64(double(frame + 1) * 1000.0 / rate);
        const Uint64 now = SDL_GetTicks64();
        if (due > now) SDL_Delay(Uint32(due - now));
    }
}
