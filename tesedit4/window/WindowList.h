#pragma once

// The editor's open windows and its event loop. Each pass deletes the
// windows closed in the previous one, delivers the toolkit's posted events,
// translates every waiting SDL event for the current window's main frame,
// draws (a window in the background and idle only every 750 ms, sleeping
// 30 ms instead) and then delivers the queued data-change notifications.
// While a worker holds the data root (IsDataRootBusy) a pass only draws:
// input, shortcuts and notifications wait until the worker is done.
// UI thread only.

#include "window/EditorEventTranslation.h"

#include <cstdint>
#include <vector>

class TesWindow;

// A window's draw is skipped in this pass: it has no focus, the current
// layout is clean and it was drawn at most 749 ms ago.
bool WindowSkipsDraw(bool focused, bool layoutDirty, int32_t now, int32_t lastDrawTime);
constexpr int kIdleSleepMs = 30;

class WindowList {
public:
    void Append(TesWindow* window);
    // Out of the list, deleted at the start of the next pass; the last one
    // closed ends the loop.
    void CloseWindow(TesWindow* window);
    // Passes until a quit event was translated.
    void RunEventLoop();
    // One pass; false when it saw the quit event (and so drew nothing).
    bool RunPass();
    void StepFrame();

    const std::vector<TesWindow*>& Windows() const { return windows; }
    EditorInputState& Input() { return input; }

private:
    std::vector<TesWindow*> windows;
    std::vector<TesWindow*> closed;
    EditorInputState input;
    uint32_t lastPassTime = 0;
    bool started = false;

    void TranslatePending();
};

// Made on the first call; start-up frees it after the loop with FreeWindowList.
WindowList* GetWindowList();
void FreeWindowList();

TesWindow*& CurrentWindow();
int32_t& FrameElapsedMs();
bool IsControlDown();
bool IsAltDown();
bool DebugOverlayEnabled();
