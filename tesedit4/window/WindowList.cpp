#include "window/WindowList.h"

#include "datalayer/ProjectDataGate.h"

#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "http/HttpTransfer.h"
#include "platform/Clock.h"
#include "platform/InputTakenSignal.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/PostedEvents.h"
#include "ui/toolkit/RedrawRequests.h"
#include "ui/toolkit/Skin.h"
#include "window/DebuggerHooks.h"
#include "window/FrameTrace.h"
#include "window/TesWindow.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>

namespace {

WindowList*& TheList() {
    static WindowList* list = nullptr;
    return list;
}

int32_t Now() {
    return static_cast<int32_t>(SDL_GetTicks());
}

// The windows as the translation sees them.
class WindowSink : public EditorEventSink {
public:
    WindowSink(const std::vector<TesWindow*>& windows, bool busy) : windows(windows), busy(busy) {}

    void SelectWindow(uint32_t windowId) override {
        for (TesWindow* window : windows) {
            if (window->GetWindowId() != windowId) continue;
            eventWindow = window;
            CurrentWindow() = window;
            return;
        }
    }

    void SetWindowFlag(WindowFlag flag, bool value) override {
        if (eventWindow == nullptr) return;
        if (flag == WindowFlag::Shown) eventWindow->shown = value;
        if (flag == WindowFlag::PointerInside) eventWindow->pointerInside = value;
        if (flag == WindowFlag::Focus) eventWindow->focused = value;
    }

    void Resized(int32_t width, int32_t height) override {
        TesWindow* window = CurrentWindow();
        if (window == nullptr) return;
        EditorScreenSize& size = ScreenSize();
        size.width = width;
        size.height = height;
        if (window->GetSdlWindow() != nullptr)
            SDL_GetWindowSize(window->GetSdlWindow(), &size.width, &size.height);
        if (window->GetSdlWindow() != nullptr &&
            (SDL_GetWindowFlags(window->GetSdlWindow()) & SDL_WINDOW_MINIMIZED) != 0)
            return;
        if (TRenderer* renderer = GetRenderer()) {
            renderer->SetCurrentTarget(window->GetRenderSlot());
            TRect shown;
            renderer->SetSurface(wxSize(size.width, size.height), wxSize(size.width, size.height), shown);
        }
        if (BaseContainer* root = window->GetRoot()) root->SetSize(size.width, size.height);
        if (TGraphicsSubSystem* graphics = GetGraphicsSubSystem())
            graphics->SetBackBufferSize(size.width, size.height);
        Event layout(kEventLayout, nullptr);
        window->ProcessFrameEvent(layout);
    }

    void ToFrame(Event& event) override {
        if (busy || CurrentWindow() == nullptr) return;
        if (event.type == kEventKeyDown && RunDebuggerKeyHook(event)) return;
        CurrentWindow()->ProcessFrameEvent(event);
    }

    void ToRoot(Event& event) override {
        if (busy || CurrentWindow() == nullptr || CurrentWindow()->GetRoot() == nullptr) return;
        CurrentWindow()->GetRoot()->ProcessEvent(&event);
    }

    void NavigateBack() override {
        if (!busy && CurrentWindow() != nullptr) CurrentWindow()->NavigateBack();
    }

    void NavigateForward() override {
        if (!busy && CurrentWindow() != nullptr) CurrentWindow()->NavigateForward();
    }

    static TesWindow* eventWindow;

private:
    const std::vector<TesWindow*>& windows;
    bool busy;
};

TesWindow* WindowSink::eventWindow = nullptr;

// While a modal question waits inside a run that has not returned to the
// loop (a plug-in's), input reaches the widgets through the root, where the
// question takes it, and never the frame's keys, menus or navigation.
class ModalSink : public WindowSink {
public:
    explicit ModalSink(const std::vector<TesWindow*>& windows) : WindowSink(windows, false) {}

    void ToFrame(Event& event) override {
        BaseContainer* root = CurrentWindow() != nullptr ? CurrentWindow()->GetRoot() : nullptr;
        if (root == nullptr) return;
        // As the frame does: a double click is a release where it is not wanted.
        if (event.type == kEventDoubleClick) {
            Component* under = root->FindComponentAt(float(event.x), float(event.y));
            if (under == nullptr || !under->WantsDoubleClick()) event.type = kEventLeftUp;
        }
        root->ProcessEvent(&event);
    }
    void NavigateBack() override {}
    void NavigateForward() override {}
};

// The tests' probe keys (platform/InputTakenSignal.h): noted, never
// translated.
bool IsInputProbe(const SDL_Event& event) {
    if (!InputProbesWanted() || (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)) return false;
    const SDL_Scancode key = event.key.keysym.scancode;
    if (key != SDL_SCANCODE_PAUSE && key != SDL_SCANCODE_HELP) return false;
    if (event.type == SDL_KEYUP)
        NoteInputProbe(key == SDL_SCANCODE_PAUSE ? InputProbe::Taken : InputProbe::Drawn);
    return true;
}

std::vector<TRect> AreaPixels(const std::vector<UiRect>& areas) {
    std::vector<TRect> pixels;
    for (const UiRect& area : areas)
        pixels.emplace_back(int32_t(area.x), int32_t(area.y), int32_t(area.width), int32_t(area.height));
    return pixels;
}

bool IsSdlUserEvent(uint32_t type) {
    return type >= SDL_USEREVENT && type <= SDL_USEREVENT + 2;
}

// The event a worker's post pushes to end the loop's wait; of a type no one
// else uses (past the user events others push back), dropped unread.
uint32_t WakeEventType() {
    static const uint32_t type = [] {
        const uint32_t first = SDL_RegisterEvents(4);
        return first == uint32_t(-1) ? uint32_t(SDL_LASTEVENT) : first + 3;
    }();
    return type;
}

// Set by the first post after a pass began delivering: one wake event per
// pass is enough. A worker posting a line per finding would otherwise fill
// SDL's bounded queue with wake events, and the quit of a SIGTERM, which
// SDL queues too, would be dropped.
std::atomic<bool>& WakePending() {
    static std::atomic<bool> pending{false};
    return pending;
}

void WakeLoop() {
    if (WakePending().exchange(true)) return;
    SDL_Event wake{};
    wake.type = WakeEventType();
    SDL_PushEvent(&wake);
}

} // namespace

bool WindowSkipsDraw(bool focused, bool changed, bool layoutDirty, int32_t now, int32_t lastDrawTime) {
    if (layoutDirty) return false;
    return !changed || (!focused && now - lastDrawTime <= 749);
}

WindowDrawing ChooseWindowDrawing(bool changed, bool areaDue, bool layoutDirty, bool canDrawArea) {
    return !changed && areaDue && !layoutDirty && canDrawArea ? WindowDrawing::Area : WindowDrawing::Whole;
}

WindowList* GetWindowList() {
    if (TheList() == nullptr) TheList() = new WindowList;
    return TheList();
}

void FreeWindowList() {
    delete TheList();
    TheList() = nullptr;
}

TesWindow*& CurrentWindow() {
    static TesWindow* window = nullptr;
    return window;
}

namespace {

PassTimeHook& PassTime() {
    static PassTimeHook hook = nullptr;
    return hook;
}

} // namespace

void SetPassTimeHook(PassTimeHook hook) {
    PassTime() = hook;
}

int32_t& FrameElapsedMs() {
    static int32_t elapsed = 0;
    return elapsed;
}

bool IsControlDown() {
    return TheList() != nullptr && TheList()->Input().ctrl;
}

bool IsAltDown() {
    return TheList() != nullptr && TheList()->Input().alt;
}

bool DebugOverlayEnabled() {
    return TheList() != nullptr && TheList()->Input().debugOverlay;
}

void WindowList::Append(TesWindow* window) {
    windows.push_back(window);
}

void WindowList::CloseWindow(TesWindow* window) {
    const auto found = std::find(windows.begin(), windows.end(), window);
    if (found != windows.end()) windows.erase(found);
    closed.push_back(window);
    if (!windows.empty()) return;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

bool WindowList::TranslatePending(EditorEventSink& sink, bool modal) {
    SDL_Event event;
    bool translated = false;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, 0, 0xFFFF) == 1) {
        if (event.type == WakeEventType()) continue;
        if (IsSdlUserEvent(event.type)) {
            // Someone else's: back into the queue, and this step ends.
            SDL_PushEvent(&event);
            return translated;
        }
        if (IsInputProbe(event)) continue;
        translated = true;
        if (!modal && !IsDataRootBusy() && RunRemoteConsoleHook(event)) continue;
        TranslateEditorEvent(event, input, SDL_GetTicks(), sink);
    }
    return translated;
}

bool WindowList::AnyWindowChanged() const {
    return std::any_of(windows.begin(), windows.end(),
                       [](const TesWindow* window) { return window->changed; });
}

void WindowList::MarkChanged() {
    for (TesWindow* window : windows)
        window->changed = true;
}

void WindowList::AddPassWatch(std::function<bool()> watch) {
    if (watch) watches.push_back(std::move(watch));
}

void WindowList::TakeAnimationRequest() {
    const int64_t within = TakeRedrawRequest();
    if (within >= 0)
        animationDue = animationDue == 0 ? GetTicksMs() + uint64_t(within)
                                         : std::min(animationDue, GetTicksMs() + uint64_t(within));
}

void KeepAreasInWindow(std::vector<UiRect>& areas, float width, float height) {
    for (UiRect& area : areas) RectIntersect(area, {0, 0, width, height});
    std::erase_if(areas, [](const UiRect& area) { return area.width < 1 || area.height < 1; });
}

void WindowList::TakeAreaRequest(TesWindow& window) {
    const int64_t within = TakeAreaRedraw(window.dueAreas);
    if (const BaseContainer* root = window.GetRoot())
        KeepAreasInWindow(window.dueAreas, root->width, root->height);
    window.areaDue = within >= 0 && !window.dueAreas.empty() ? GetTicksMs() + uint64_t(within) : 0;
}

bool WindowList::AreaDue(const TesWindow& window) {
    return window.areaDue != 0 && GetTicksMs() >= window.areaDue;
}

int32_t WindowList::IdleWaitMs() const {
    // A worker's progress shows while it holds the data root.
    if (IsDataRootBusy()) return 0;
    int64_t wait = kIdleWaitMs;
    const int32_t now = Now();
    for (const TesWindow* window : windows) {
        if (window->changed) wait = std::min<int64_t>(wait, std::max(0, 750 - (now - window->lastDrawTime)));
        if (window->areaDue != 0)
            wait = std::min<int64_t>(wait, std::max<int64_t>(0, int64_t(window->areaDue) - int64_t(GetTicksMs())));
    }
    if (animationDue != 0) wait = std::min<int64_t>(wait, int64_t(animationDue) - int64_t(GetTicksMs()));
    if (!watches.empty()) wait = std::min<int64_t>(wait, kWatchPollMs);
    if (AnyTransferBusy()) wait = std::min<int64_t>(wait, kIdleSleepMs);
    return int32_t(std::max<int64_t>(wait, 0));
}

bool WindowList::RunPass() {
    if (!started) {
        started = true;
        input.lastReleaseTime = SDL_GetTicks();
        lastPassTime = SDL_GetTicks();
        SDL_StartTextInput();
    }
    // The player's messages are taken every pass, drawn or not, so a
    // stopped player's stack is there before anything draws it.
    RunDebugPassHook();
    for (TesWindow* window : closed)
        delete window;
    closed.clear();
    // Cleared before the drain: a post after it wakes the next wait.
    WakePending().store(false);
    bool changed = !IsDataRootBusy() && DispatchPostedEvents();
    SDL_PumpEvents();
    WindowSink sink(windows, IsDataRootBusy());
    changed = TranslatePending(sink, false) || changed;
    // A worker that holds the project (a save, a build) finishes first: the
    // end of the loop takes the project down.
    if (input.quit && !IsDataRootBusy()) return false;
    const uint32_t now = SDL_GetTicks();
    FrameElapsedMs() = static_cast<int32_t>(now - lastPassTime);
    lastPassTime = now;
    if (PassTime() != nullptr) PassTime()(FrameElapsedMs());
    if (AnimationDue()) changed = true;
    if (changed || IsDataRootBusy()) MarkChanged();
    if (!StepFrame()) PollTransfersWhenIdle();
    AnswerProbesOnceDrawn();
    // Notifications wait while a worker holds the data root; those delivered
    // now change what the controls show in the next drawing.
    const bool notified = CountQueuedNotifications() > 0 && !IsDataRootBusy();
    DispatchLinkEvents();
    if (notified) MarkChanged();
    // A watch may add another: the list is taken out while they run.
    std::vector<std::function<bool()>> running;
    running.swap(watches);
    for (std::function<bool()>& watch : running)
        if (watch()) watches.push_back(std::move(watch));
    return true;
}

bool WindowList::AnimationDue() {
    if (animationDue == 0 || GetTicksMs() < animationDue) return false;
    animationDue = 0;
    return true;
}

void WindowList::RunModalPass(int32_t waitMs) {
    const int32_t wait = std::min(waitMs, IdleWaitMs());
    if (wait > 0) SDL_WaitEventTimeout(nullptr, wait);
    SDL_PumpEvents();
    ModalSink sink(windows);
    if (TranslatePending(sink, true) || AnimationDue()) MarkChanged();
    StepFrame();
    // What is queued besides (notifications, posted events) waits for the
    // run to return: the question's own drawing is all a probe waits for.
    if (!InputProbesPending() || AnyWindowChanged()) return;
    SDL_PumpEvents();
    AnswerInputProbes(InputProbe::Drawn);
    AnswerInputProbes(InputProbe::Taken);
}

void WindowList::RunEventLoop() {
    input.quit = false;
    // Registered here, before any worker's post asks for it.
    WakeEventType();
    SetPostedEventWaker(WakeLoop);
    for (;;) {
        bool more = false;
        {
            // Readers on other threads see the project only between passes.
            std::lock_guard<ProjectDataGate> hold(ProjectData());
            more = RunPass();
        }
        if (!more) break;
        const int32_t wait = IdleWaitMs();
        if (wait > 0) SDL_WaitEventTimeout(nullptr, wait);
    }
    SetPostedEventWaker(nullptr);
}

// A probe taken in this pass is answered once every window has drawn what
// the inputs before it changed (a window in the background within its
// 750 ms) and no posted event waits; what later notifications change the
// next passes draw, and a road that waits for that polls for it. The one that waits for input to be
// taken again, once no worker holds the project either.
void WindowList::AnswerProbesOnceDrawn() {
    // A worker's post or a handler's own, delivered in the next pass, may
    // still change what the inputs led to.
    if (!InputProbesPending() || AnyWindowChanged() || WakePending().load()) return;
    // A notification the inputs queued is delivered after this; what it
    // changes is drawn in the next pass, and the answer waits for that.
    if (CountQueuedNotifications() > 0 && !IsDataRootBusy()) return;
    // The drawn frame's requests to the X server go out before the answer:
    // a capture right after it shows the frame.
    SDL_PumpEvents();
    AnswerInputProbes(InputProbe::Drawn);
    if (!IsDataRootBusy()) AnswerInputProbes(InputProbe::Taken);
}

void WindowList::PollTransfersWhenIdle() {
    if (PollActiveDownloads()) MarkChanged();
}

namespace {

void TraceFrame(const TesWindow& window, WindowDrawing drawing) {
    if (drawing == WindowDrawing::Area) {
        LogAreaFrame(window.dueAreas);
        return;
    }
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window.GetSdlWindow(), &width, &height);
    LogWholeFrame(width, height);
}

} // namespace

bool WindowList::StepFrame() {
    bool drew = false;
    for (TesWindow* window : windows) {
        TesWindow* current = CurrentWindow();
        const bool dirty =
            current == nullptr || current->GetRoot() == nullptr || current->GetRoot()->IsLayoutNeeded();
        const bool areaDue = AreaDue(*window);
        if (WindowSkipsDraw(window->focused, window->changed || areaDue, dirty, Now(), window->lastDrawTime))
            continue;
        const WindowDrawing drawing = ChooseWindowDrawing(window->changed, areaDue, dirty,
                                                          !DebugOverlayEnabled() && window->CanDrawAreas(window->dueAreas));
        window->changed = false;
        drew = true;
        if (FramesTraced()) TraceFrame(*window, drawing);
        // The skins' animations advance by the time since this window's last draw.
        UiFrameInterval() = window->lastDrawTime == 0 ? 0 : Now() - window->lastDrawTime;
        window->lastDrawTime = Now();
        TRenderer* renderer = GetRenderer();
        const std::vector<UiRect>& areas = window->dueAreas;
        if (renderer != nullptr) {
            renderer->SetCurrentTarget(window->GetRenderSlot());
            if (drawing == WindowDrawing::Area)
                renderer->BeginFrameKeeping(AreaPixels(areas));
            else
                renderer->BeginFrame(true, 0);
        }
        CurrentWindow() = window;
        if (drawing == WindowDrawing::Area)
            window->OnAreaFrame(areas);
        else
            window->OnFrame();
        if (DebugOverlayEnabled() && window->GetRoot() != nullptr) window->GetRoot()->DrawDebug();
        if (renderer != nullptr && drawing == WindowDrawing::Area) {
            renderer->DrawFrameIn(AreaPixels(areas));
        } else if (renderer != nullptr) {
            renderer->DrawFrame(false, true);
            renderer->PresentFrame();
        }
        window->OnPresented();
        TakeAnimationRequest();
        TakeAreaRequest(*window);
    }
    return drew;
}
