#pragma once

// The editor's open windows and its event loop. Each pass deletes the
// windows closed in the previous one, delivers the toolkit's posted events,
// translates every waiting SDL event for the current window's main frame,
// draws what changed (a window in the background at most every 750 ms;
// only the area of a widget that animates alone in it, when nothing else
// changed, over what the window showed),
// polls the HTTP transfers when it drew nothing, and then delivers the
// queued data-change notifications. A window is drawn only when something
// may have changed its look: an event, a posted event, a notification, a
// layout to redo, a widget that animates (RedrawRequests.h) or a worker
// holding the data root. Between passes with nothing to draw the loop
// waits for the next event (no longer than 30 ms while an HTTP request
// runs), so an idle editor costs no processor time. While a worker holds
// the data root (IsDataRootBusy) a pass only draws: input, shortcuts and
// notifications wait until the worker is done. UI thread only.

#include "ui/toolkit/UiGeometry.h"
#include "window/EditorEventTranslation.h"

#include <cstdint>
#include <functional>
#include <vector>

class TesWindow;

// A window's draw is skipped in this pass: the current layout is clean and
// either nothing changed its look (changed false) or it has no focus and was
// drawn at most 749 ms ago.
bool WindowSkipsDraw(bool focused, bool changed, bool layoutDirty, int32_t now, int32_t lastDrawTime);
// How a window that is drawn in this pass is drawn: all of it, or only the
// area its widgets asked for, when nothing else changed its look, its layout
// is clean and it can draw the area alone (no debug overlay over it).
enum class WindowDrawing { Whole, Area };
WindowDrawing ChooseWindowDrawing(bool changed, bool areaDue, bool layoutDirty, bool canDrawArea);
// The areas asked for, cut to the window: the display copies only what lies
// inside it, and refuses (ending the program) a part that lies out of it,
// as a text box's caret asks for where its box stands outside the window.
void KeepAreasInWindow(std::vector<UiRect>& areas, float width, float height);
constexpr int kIdleSleepMs = 30;
// The longest wait for an event: a pass now and then even without one.
constexpr int kIdleWaitMs = 1000;
constexpr int kWatchPollMs = 250;

class WindowList {
public:
    void Append(TesWindow* window);
    // Out of the list, deleted at the start of the next pass; the last one
    // closed ends the loop.
    void CloseWindow(TesWindow* window);
    // Passes until a quit event was translated, waiting between them while
    // there is nothing to draw.
    void RunEventLoop();
    // One pass; false when it saw the quit event (and so drew nothing). A
    // quit while a worker holds the project waits for the worker.
    bool RunPass();
    // A pass inside a run that has not returned to the loop, while a modal
    // question waits for its answer: after waiting up to waitMs for an
    // event, input reaches the widgets (the question) but not the frame's
    // keys, menus or navigation, and the windows draw; posted events,
    // notifications, the debugger's messages and the pass watches wait for
    // the loop.
    void RunModalPass(int32_t waitMs);
    // Whether the quit event came.
    bool QuitAsked() const { return input.quit; }
    // Draws the windows whose throttle allows it; true when it drew any.
    bool StepFrame();
    // A pass that drew nothing polls every HTTP transfer: a completion shows
    // at its owner's next drawing, and while one runs the windows redraw.
    void PollTransfersWhenIdle();
    // The milliseconds the loop may wait for an event after this pass before
    // it has something to draw (0: none); at most kIdleWaitMs.
    int32_t IdleWaitMs() const;
    // Each window is drawn in the next pass its throttle allows.
    void MarkChanged();
    // Runs at the end of every pass until it returns false; while any is
    // kept the loop waits at most kWatchPollMs between passes.
    void AddPassWatch(std::function<bool()> watch);

    const std::vector<TesWindow*>& Windows() const { return windows; }
    EditorInputState& Input() { return input; }

private:
    std::vector<TesWindow*> windows;
    std::vector<TesWindow*> closed;
    EditorInputState input;
    uint32_t lastPassTime = 0;
    bool started = false;
    // When the widgets' soonest requested drawing is due; 0 for none.
    uint64_t animationDue = 0;
    std::vector<std::function<bool()>> watches;

    // True while a window waits for its next drawing.
    bool AnyWindowChanged() const;
    // The area its widgets asked for in the drawing just made.
    static void TakeAreaRequest(TesWindow& window);
    static bool AreaDue(const TesWindow& window);
    // Answers the tests' probes (platform/InputTakenSignal.h) once drawn.
    void AnswerProbesOnceDrawn();
    // True when it translated any event.
    bool TranslatePending(EditorEventSink& sink, bool modal);
    // True once, when the widgets' requested drawing is due.
    bool AnimationDue();
    void TakeAnimationRequest();
};

// Made on the first call; start-up frees it after the loop with FreeWindowList.
WindowList* GetWindowList();
void FreeWindowList();

TesWindow*& CurrentWindow();
int32_t& FrameElapsedMs();
// Runs once a pass, after the pass's events are handled, with the
// milliseconds since the previous pass (FrameElapsedMs): the canvas lets
// its animations play in real time through it. Null: nothing runs.
using PassTimeHook = void (*)(int32_t elapsedMs);
void SetPassTimeHook(PassTimeHook hook);
bool IsControlDown();
bool IsAltDown();
bool DebugOverlayEnabled();
