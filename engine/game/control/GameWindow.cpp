/*
 * Opens the SDL window and its OpenGL context, connects the renderer to them and turns window
 * pixels into game coordinates. The renderer and the graphics subsystem must exist before
 * CreateGameWindow is called, or setting up the surface fails. The surface functions hand back the
 * viewport, the part of the window the game is drawn in. The mouse functions read that viewport
 * from the player state, so it has to be current before positions are translated.
 */
#include "game/control/GameWindow.h"

#include "platform/Log.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/renderer/TRenderer.h"

#include <SDL.h>

// Null until CreateGameWindow succeeds in opening a window; the pointer functions test for that.
SDL_Window* GameWindow = nullptr;
void* GameGLContext = nullptr;

namespace {

// SDL reads these attributes when the window and context are created, so setting them later has no
// effect on an existing window.
void SetWindowAttributes() {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);
    // The renderer speaks the fixed-function-era GL of its shaders.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

// The format must hold exactly one %s for SDL's error text.
void LogSdlError(const wchar_t* format) {
    if (GetLogLevel() >= 0) Log(0, format, wxString::FromCStr(SDL_GetError()).wc_str());
}

// Scales a clamped offset into the render size, truncating.
int32_t Scale(int32_t offset, int32_t extent, int32_t renderExtent) {
    // Dividing as double keeps the fraction: 400 of 800 scaled to 1920 gives 960, where integer
    // division would give 0. The last pixel, 799, gives 1917 and so stays inside. The extent must
    // not be zero, which MapMousePosition checks first.
    return static_cast<int32_t>(static_cast<double>(offset) / extent * renderExtent);
}

} // namespace

// Takes the window from GameWindow, so that has to be set already. The caller's viewport is
// written only on success.
bool InitRendererSurface(int32_t width, int32_t height, int32_t gameWidth, int32_t gameHeight,
                         TViewport& viewport) {
    TRenderer* renderer = GetRenderer();
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (renderer == nullptr || graphics == nullptr) return false;
    graphics->SetWindow(GameWindow);
    TRect shown;
    if (!renderer->InitSurface(wxSize(width, height), wxSize(gameWidth, gameHeight), shown)) return false;
    viewport = TViewport{shown.x, shown.y, shown.width, shown.height};
    return true;
}

// Without a renderer the viewport keeps its previous value.
void ResizeRendererSurface(int32_t width, int32_t height, int32_t gameWidth, int32_t gameHeight,
                           TViewport& viewport) {
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return;
    TRect shown;
    renderer->SetSurface(wxSize(width, height), wxSize(gameWidth, gameHeight), shown);
    viewport = TViewport{shown.x, shown.y, shown.width, shown.height};
}

// Gives 0 without a renderer, and the mouse position then maps to (0, 0).
int32_t RenderTargetWidth() {
    return GetRenderer() != nullptr ? GetRenderer()->TargetWidth() : 0;
}

int32_t RenderTargetHeight() {
    return GetRenderer() != nullptr ? GetRenderer()->TargetHeight() : 0;
}

bool CreateGameWindow(int32_t width, int32_t height, int32_t gameWidth, int32_t gameHeight) {
    TPlayerState& state = PlayerState();
    SetWindowAttributes();
    GameWindow = SDL_CreateWindow(state.windowTitle.ToUtf8().c_str(), SDL_WINDOWPOS_UNDEFINED,
                                  SDL_WINDOWPOS_UNDEFINED, width, height, state.windowFlags);
    if (GameWindow == nullptr) {
        if (GetLogLevel() >= 0)
            Log(0,
                L"problem with SDL_SetVideoMode (%d, %d): %s. Make sure your screen color depth is set to 32 "
                L"bit.",
                width, height, wxString::FromCStr(SDL_GetError()).wc_str());
        return false;
    }
    // A context from an earlier call is reused instead of being created again.
    if (GameGLContext == nullptr) GameGLContext = SDL_GL_CreateContext(GameWindow);
    if (GameGLContext == nullptr) {
        LogSdlError(L"problem with initialization of graphics interface: %s");
        return false;
    }
    if (!InitRendererSurface(width, height, gameWidth, gameHeight, state.viewport)) {
        LogSdlError(L"problem with initialization of graphics interface: %s");
        if (GetLogLevel() >= 0) Log(0, L"Make sure graphics driver is up-to-date.");
        return false;
    }
    // Fails where the display cannot wait for its refresh (a virtual one); the
    // frame limiter paces the frames then.
    SDL_GL_SetSwapInterval(1);
    return true;
}

// Works on its arguments alone. With a viewport at x 100 and 800 wide, a pointer at x 50 is
// clamped to offset 0 and warped to 100, and one at 950 to offset 799 and warped to 899. The axes
// are handled separately, so the coordinate that is inside stays unchanged.
TMouseMapping MapMousePosition(int32_t x, int32_t y, const TViewport& viewport, int32_t renderWidth,
                               int32_t renderHeight) {
    TMouseMapping mapping{wxPoint(), false, wxPoint(x, y)};
    // An empty viewport gives (0, 0) without a warp and keeps the later division from having a
    // zero divisor.
    if (viewport.width <= 0 || viewport.height <= 0) return mapping;
    int32_t mx = x - viewport.x;
    int32_t my = y - viewport.y;
    if (mx < 0 || mx >= viewport.width) {
        mx = mx < 0 ? 0 : viewport.width - 1;
        mapping.warpTo.x = viewport.x + mx;
        mapping.warp = true;
    }
    if (my < 0 || my >= viewport.height) {
        my = my < 0 ? 0 : viewport.height - 1;
        mapping.warpTo.y = viewport.y + my;
        mapping.warp = true;
    }
    mapping.game = wxPoint(Scale(mx, viewport.width, renderWidth), Scale(my, viewport.height, renderHeight));
    return mapping;
}

void TranslateMousePosition(int32_t x, int32_t y) {
    TPlayerState& state = PlayerState();
    TMouseMapping mapping =
        MapMousePosition(x, y, state.viewport, RenderTargetWidth(), RenderTargetHeight());
    // Brings a pointer that strayed into the border around the picture back to its edge. The
    // stored position is clamped whether or not there is a window to warp in.
    if (mapping.warp && GameWindow != nullptr)
        SDL_WarpMouseInWindow(GameWindow, mapping.warpTo.x, mapping.warpTo.y);
    state.mousePosition = mapping.game;
}

void ReadPointerPosition() {
    if (GameWindow == nullptr) return;
    int x = 0, y = 0, left = 0, top = 0, width = 0, height = 0;
    // Asks for the pointer's position on the desktop, so it works without a motion event.
    // Subtracting the window's corner makes it relative to the window.
    SDL_GetGlobalMouseState(&x, &y);
    SDL_GetWindowPosition(GameWindow, &left, &top);
    SDL_GetWindowSize(GameWindow, &width, &height);
    x -= left;
    y -= top;
    // Outside, it is no business of the game's, and must not be pulled in.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    TranslateMousePosition(x, y);
}
