#pragma once

// The editor's borderless top-level window with its OpenGL context, the base
// of the main frame. The window manager moves and resizes it through the hit
// test: a 2-pixel border resizes, the caption filler (the empty stretch of
// the main frame's menu bar) drags. The derived frame supplies its root
// container, its caption filler, its event entry and its drawing.
// UI thread only.

#include "ui/toolkit/Event.h"
#include "ui/toolkit/UiGeometry.h"

#include <cstdint>
#include <vector>

class BaseContainer;
class Component;
struct SDL_Window;

// The hit test's answers, in SDL_HitTestResult's order.
enum class EditorHit {
    Normal,
    Draggable,
    TopLeft,
    Top,
    TopRight,
    Right,
    BottomRight,
    Bottom,
    BottomLeft,
    Left,
};

// What the hit test reads of the caption filler; rect in its parent's
// coordinates. present false: the window has no filler at all.
struct CaptionFillerShape {
    bool present = false;
    bool visible = false;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// (x, y) in window coordinates on a w × h window whose root is rootWidth wide.
EditorHit EditorHitTest(int32_t x, int32_t y, int32_t w, int32_t h, const CaptionFillerShape& filler,
                        float rootWidth);

// Where a window of the wanted size opens inside a display's usable bounds
// (the desktop less its panels): no larger than they are, centred in them.
// Bounds without an area leave the size as wanted, at the bounds' corner.
struct EditorWindowPlacement {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};
EditorWindowPlacement FitWindowToBounds(int32_t width, int32_t height, const EditorWindowPlacement& usable);

// Raises the window and gives it the input focus.
void TakeWindowFocus(SDL_Window* window);

// The GL attributes of the editor's context (colour 8 bits a channel, alpha
// 8, depth 16, double-buffered, accelerated); they take effect only when set
// before the window is created.
void SetEditorGlAttributes();

class TesWindow : public EventHandler {
public:
    // Creates, shows and maximises the window and its context, at ScreenSize
    // fitted into the usable bounds of the display it opens on; IsOpen tells
    // whether both exist.
    TesWindow();
    // Destroys the SDL window; the context stays (the renderer shares it).
    ~TesWindow() override;

    // The frame's drawing of one pass.
    virtual void OnFrame() = 0;
    // Whether areas (root coordinates) may be drawn again alone, over what
    // the last drawing left; then OnAreaFrame draws them.
    virtual bool CanDrawAreas(const std::vector<UiRect>&) { return false; }
    virtual void OnAreaFrame(const std::vector<UiRect>&) {}
    // After the pass's drawing was presented on screen.
    virtual void OnPresented() {}
    // The main frame's event entry for translated events.
    virtual bool ProcessFrameEvent(Event& event) = 0;
    virtual BaseContainer* GetRoot() = 0;
    // Null: the window has no caption filler.
    virtual Component* GetCaptionFiller() = 0;
    virtual void NavigateBack() {}
    virtual void NavigateForward() {}

    bool IsOpen() const { return window != nullptr && context != nullptr; }
    SDL_Window* GetSdlWindow() const { return window; }
    uint32_t GetWindowId() const { return windowId; }
    int32_t GetRenderSlot() const { return renderSlot; }

    EditorHit HitTest(int32_t x, int32_t y);
    void Minimize();
    void ToggleMaximize();
    // Gives the window the input focus back, as after a window of the
    // editor's own (the player of a test run, the desktop's file chooser)
    // closed: without a window manager nobody else does.
    void TakeFocusBack();
    // The editor debugger's breakpoint notice; nothing to do here.
    void NotifyBreak() {}

    int32_t lastDrawTime = 0;
    // Something may have changed the window's look since its last drawing.
    bool changed = true;
    // What its widgets that animate alone in their areas asked to draw
    // again, and when that is due (GetTicksMs; 0: nothing asked).
    std::vector<UiRect> dueAreas;
    uint64_t areaDue = 0;
    bool pointerInside = false;
    bool focused = false;
    bool shown = false;

private:
    SDL_Window* window = nullptr;
    void* context = nullptr;
    uint32_t windowId = 0;
    int32_t renderSlot = 0;
};

// The editor's UI globals.
struct EditorScreenSize {
    int32_t width = 1920;
    int32_t height = 1080;
};
EditorScreenSize& ScreenSize();
float& PixelRatio();
SDL_Window*& MainSdlWindow();
void*& MainGlContext();
