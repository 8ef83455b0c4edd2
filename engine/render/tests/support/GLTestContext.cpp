#include "GLTestContext.h"

#include "render/backend/TGraphicsSubSystemGL.h"

#include <SDL.h>

GLTestContext::GLTestContext(int32_t width, int32_t height) {
    m_ready = Open(width, height);
}

namespace {

// Video starts once per process and stays: closing and reopening the display
// between tests leaves GLEW without a current GLX display now and then. The
// GL library stays loaded too: unloaded with each test's last window, Mesa's
// driver left stale thread-local blocks behind that crashed the leak
// checker's tracer at the process's exit.
bool StartVideo(std::string& error) {
    static const int result = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 ? SDL_GL_LoadLibrary(nullptr) : -1;
    if (result != 0) error = std::string("SDL video: ") + SDL_GetError();
    return result == 0;
}

} // namespace

bool GLTestContext::Open(int32_t width, int32_t height) {
    if (!StartVideo(m_error)) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    m_window = SDL_CreateWindow("tes-test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (m_window == nullptr) {
        m_error = std::string("window: ") + SDL_GetError();
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (m_context == nullptr) {
        m_error = std::string("GL context: ") + SDL_GetError();
        return false;
    }
    m_graphics = std::make_unique<TGraphicsSubSystemGL>();
    m_graphics->SetWindow(m_window);
    m_graphics->SetBackBufferSize(width, height);
    if (!m_graphics->Init()) {
        m_error = "the OpenGL back end's Init failed (see the log)";
        return false;
    }
    SetGraphicsSubSystem(m_graphics.get());
    return true;
}

GLTestContext::~GLTestContext() {
    if (GetGraphicsSubSystem() == m_graphics.get()) SetGraphicsSubSystem(nullptr);
    m_graphics.reset();
    if (m_context != nullptr) SDL_GL_DeleteContext(m_context);
    if (m_window != nullptr) SDL_DestroyWindow(m_window);
}
