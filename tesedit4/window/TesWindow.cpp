#include "window/TesWindow.h"

#include "platform/Log.h"
#include "platform/wxString.h"
#include "ui/toolkit/BaseContainer.h"

#include <SDL.h>

#include <algorithm>

namespace {

constexpr int32_t kBorder = 2;

SDL_HitTestResult ToSdl(EditorHit hit) {
    return static_cast<SDL_HitTestResult>(static_cast<int>(hit));
}

SDL_HitTestResult SDLCALL HitTestCallback(SDL_Window*, const SDL_Point* point, void* data) {
    return ToSdl(static_cast<TesWindow*>(data)->HitTest(point->x, point->y));
}

// SDL hands coordinates left of or above the window as unsigned 16-bit values.
int32_t Signed16(int32_t value) {
    return value > 0x8000 ? value - 0x10000 : value;
}

void LogSdlError(const wchar_t* what) {
    if (GetLogLevel() >= 0) Log(0, L"%ls: %ls", what, wxString::FromCStr(SDL_GetError()).wc_str());
}

// A new window opens on the first display. Its usable bounds, or none when
// SDL cannot tell them.
EditorWindowPlacement UsableBounds() {
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) {
        LogSdlError(L"the display's usable bounds are unknown");
        return {};
    }
    return {bounds.x, bounds.y, bounds.w, bounds.h};
}

} // namespace

static_assert(static_cast<int>(EditorHit::Left) == SDL_HITTEST_RESIZE_LEFT);

EditorScreenSize& ScreenSize() {
    static EditorScreenSize size;
    return size;
}

float& PixelRatio() {
    static float ratio = 0;
    return ratio;
}

SDL_Window*& MainSdlWindow() {
    static SDL_Window* window = nullptr;
    return window;
}

void*& MainGlContext() {
    static void* context = nullptr;
    return context;
}

EditorHit EditorHitTest(int32_t x, int32_t y, int32_t w, int32_t h, const CaptionFillerShape& filler,
                        float rootWidth) {
    if (!filler.present) return EditorHit::Normal;
    x = Signed16(x);
    y = Signed16(y);
    if (x <= kBorder && y <= kBorder) return EditorHit::TopLeft;
    if (x <= kBorder) return y < h - kBorder ? EditorHit::Left : EditorHit::BottomLeft;
    if (x >= w - kBorder) {
        if (y <= kBorder) return EditorHit::TopRight;
        return y < h - kBorder ? EditorHit::Right : EditorHit::BottomRight;
    }
    if (y <= kBorder) return EditorHit::Top;
    if (y >= h - kBorder) return EditorHit::Bottom;
    const auto fx = float(x);
    if (filler.visible && filler.x < fx && fx < filler.x + filler.width && float(y) <= filler.height)
        return EditorHit::Draggable;
    if (x <= 100 || filler.visible) return EditorHit::Normal;
    return y <= 10 && fx < rootWidth - 200 ? EditorHit::Draggable : EditorHit::Normal;
}

EditorWindowPlacement FitWindowToBounds(int32_t width, int32_t height, const EditorWindowPlacement& usable) {
    if (usable.width <= 0 || usable.height <= 0) return {usable.x, usable.y, width, height};
    EditorWindowPlacement placed;
    placed.width = std::clamp(width, 1, usable.width);
    placed.height = std::clamp(height, 1, usable.height);
    placed.x = usable.x + (usable.width - placed.width) / 2;
    placed.y = usable.y + (usable.height - placed.height) / 2;
    return placed;
}

void SetEditorGlAttributes() {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);
    // The renderer's shaders need the compatibility profile, as the player's.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

TesWindow::TesWindow() {
    SDL_SetHint("SDL_BORDERLESS_RESIZABLE_STYLE", "1");
    SDL_SetHint("SDL_BORDERLESS_WINDOWED_STYLE", "1");
    // SDL drops a click that arrives with the window's focus: after the
    // desktop's file chooser closes, the focus comes back with the pointer,
    // and the author's first click on the editor did nothing.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Attributes set after the context exists would change nothing.
    SetEditorGlAttributes();
    EditorScreenSize& size = ScreenSize();
    // A window larger than the screen would hide its top bar and its close
    // button beyond the screen's edges, where nobody can reach them.
    const EditorWindowPlacement placed = FitWindowToBounds(size.width, size.height, UsableBounds());
    size.width = placed.width;
    size.height = placed.height;
    window = SDL_CreateWindow("Tessarline Studio", placed.x, placed.y, size.width, size.height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE |
                                  SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        LogSdlError(L"the editor window could not be created");
        return;
    }
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        LogSdlError(L"the editor window's OpenGL context could not be created");
        return;
    }
    MainSdlWindow() = window;
    MainGlContext() = context;
    SDL_StartTextInput();
    SDL_MaximizeWindow(window);
    // Fails on displays that cannot wait for their refresh (a virtual one);
    // the idle pacing still keeps the load down.
    SDL_GL_SetSwapInterval(1);
    int logicalWidth = 0;
    SDL_GetWindowSize(window, &logicalWidth, &size.height);
    SDL_GL_GetDrawableSize(window, &size.width, &size.height);
    if (logicalWidth > 0) PixelRatio() = float(size.width) / float(logicalWidth);
    SDL_GL_SwapWindow(window);
    SDL_SetWindowHitTest(window, HitTestCallback, this);
    windowId = SDL_GetWindowID(window);
    renderSlot = 0;
}

TesWindow::~TesWindow() {
    if (window == nullptr) return;
    if (MainSdlWindow() == window) MainSdlWindow() = nullptr;
    SDL_DestroyWindow(window);
}

EditorHit TesWindow::HitTest(int32_t x, int32_t y) {
    CaptionFillerShape shape;
    if (Component* filler = GetCaptionFiller()) {
        shape.present = true;
        shape.visible = filler->IsVisible();
        shape.x = filler->x;
        shape.y = filler->y;
        shape.width = filler->width;
        shape.height = filler->height;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    BaseContainer* root = GetRoot();
    return EditorHitTest(x, y, w, h, shape, root != nullptr ? root->width : 0.0f);
}

void TesWindow::Minimize() {
    if (MainSdlWindow() != nullptr) SDL_MinimizeWindow(MainSdlWindow());
}

void TakeWindowFocus(SDL_Window* window) {
    if (window == nullptr) return;
    SDL_RaiseWindow(window);
    // Raising asks a window manager for the focus; without one only the
    // window itself can take it.
    SDL_SetWindowInputFocus(window);
}

void TesWindow::TakeFocusBack() {
    TakeWindowFocus(window);
}

void TesWindow::ToggleMaximize() {
    if (window == nullptr) return;
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0)
        SDL_RestoreWindow(window);
    else
        SDL_MaximizeWindow(window);
}
