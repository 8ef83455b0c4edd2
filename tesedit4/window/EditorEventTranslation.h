#pragma once

// The editor loop's translation of SDL events into toolkit events, kept
// apart from the windows so that it runs on pushed events and a test clock:
// the modifier, button, pointer and double-click memories live in one
// record, and everything the translation does to windows goes through a
// sink. The key numbers are the debug console's table (SdlKeyToUiKey), so
// the editor and the player's console read keys alike. UI thread only.

#include "ui/toolkit/Event.h"

#include <cstdint>

union SDL_Event;

struct EditorInputState {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool left = false;
    bool middle = false;
    bool right = false;
    int32_t pointerX = 0;
    int32_t pointerY = 0;
    uint32_t lastReleaseTime = 0;
    int32_t lastReleaseX = 0;
    int32_t lastReleaseY = 0;
    bool quit = false;
    bool debugOverlay = false;
};

enum class WindowFlag { Shown, PointerInside, Focus };

// What the translation asks of the windows.
class EditorEventSink {
public:
    virtual ~EditorEventSink() = default;
    // The window with this SDL id becomes the current one (when known).
    virtual void SelectWindow(uint32_t windowId) = 0;
    virtual void SetWindowFlag(WindowFlag flag, bool value) = 0;
    // The new drawable size; width and height are the event's own, for when
    // the window cannot tell its size.
    virtual void Resized(int32_t width, int32_t height) = 0;
    // An event for the current window's main frame.
    virtual void ToFrame(Event& event) = 0;
    // A dropped file, for the current window's root container.
    virtual void ToRoot(Event& event) = 0;
    virtual void NavigateBack() = 0;
    virtual void NavigateForward() = 0;
};

// Translates one SDL event; now is the SDL millisecond tick count.
void TranslateEditorEvent(const SDL_Event& event, EditorInputState& state, uint32_t now, EditorEventSink& sink);
