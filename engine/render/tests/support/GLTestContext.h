#pragma once

// A hidden SDL window with a current OpenGL compatibility context, and the
// OpenGL back end initialised on it and set as the global back end, for the
// tests and benchmarks that need real pixels. Needs an X display: the test
// command runs under xvfb-run, where Mesa's llvmpipe serves. Delete every
// device object before the context goes.

#include <cstdint>
#include <memory>
#include <string>

class TGraphicsSubSystemGL;
struct SDL_Window;

// The vertex stage of the tests' small shader programs: the position through
// the renderer's matrix.
inline constexpr char kPositionVertexShader[] =
    "attribute vec2 position;\nuniform mat4 mvp_mat;\nvoid main() { gl_Position = mvp_mat * "
    "vec4(position, 0.0, 1.0); }\n";

class GLTestContext {
public:
    explicit GLTestContext(int32_t width = 64, int32_t height = 64);
    ~GLTestContext();
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    // The window, the context and the back end's Init all succeeded.
    bool IsReady() const { return m_ready; }
    const std::string& GetError() const { return m_error; }
    TGraphicsSubSystemGL& GetGraphics() { return *m_graphics; }
    SDL_Window* GetWindow() const { return m_window; }

private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    std::unique_ptr<TGraphicsSubSystemGL> m_graphics;
    bool m_ready = false;
    std::string m_error;

    bool Open(int32_t width, int32_t height);
};
