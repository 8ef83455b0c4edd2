#include "window/WindowList.h"

#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "platform/Clock.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/PostedEvents.h"
#include "ui/toolkit/Skin.h"
#include "window/TesWindow.h"

#include <SDL.h>

#include <algorithm>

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
        if (window->GetSdlWindow() != nullptr) SDL_GetWindowSize(window->GetSdlWindow(), &size.width, &size.height);
        if (window->GetSdlWindow() != nullptr &&
            (SDL_GetWindowFlags(window->GetSdlWindow()) & SDL_WINDOW_MINIMIZED) != 0)
            return;
        if (TRenderer* renderer = GetRenderer()) {
            renderer->SetCurrentTarget(window->GetRenderSlot());
            TRect shown;
            renderer->SetSurface(wxSize(size.width, size.height), wxSize(size.width, size.height), shown);
        }
        if (BaseContainer* root = window->GetRoot()) root->SetSize(size.width, size.height);
        if (TGraphicsSubSystem* graphics = GetGraphicsSubSystem()) graphics->SetBackBufferSize(size.width, size.height);
        Event layout(kEventLayout, nullptr);
        window->ProcessFrameEvent(layout);
    }

    void ToFrame(Event& event) override {
        if (busy || CurrentWindow() == nullptr) return;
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

bool IsSdlUserEvent(uint32_t type) {
    return type >= SDL_USEREVENT && type <= SDL_USEREVENT + 2;
}

} // namespace

bool WindowSkipsDraw(bool focused, bool layoutDirty, int32_t now, int32_t lastDrawTime) {
    return !focused && !layoutDirty && now - lastDrawTime <= 749;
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

void WindowList::TranslatePending() {
    WindowSink sink(windows, IsDataRootBusy());
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, 0, 0xFFFF) == 1) {
        if (IsSdlUserEvent(event.type)) {
            // Someone else's: back into the queue, and this step ends.
            SDL_PushEvent(&event);
            return;
        }
        TranslateEditorEvent(event, input, SDL_GetTicks(), sink);
    }
}

bool WindowList::RunPass() {
    if (!started) {
        started = true;
        input.lastReleaseTime = SDL_GetTicks();
        lastPassTime = SDL_GetTicks();
        SDL_StartTextInput();
    }
    for (TesWindow* window : closed)
        delete window;
    closed.clear();
    if (!IsDataRootBusy()) DispatchPostedEvents();
    SDL_PumpEvents();
    TranslatePending();
    if (input.quit) return false;
    const uint32_t now = SDL_GetTicks();
    FrameElapsedMs() = static_cast<int32_t>(now - lastPassTime);
    lastPassTime = now;
    StepFrame();
    // Notifications wait while a worker holds the data root.
    DispatchLinkEvents();
    return true;
}

void WindowList::RunEventLoop() {
    input.quit = false;
    while (RunPass()) {
    }
}

void WindowList::StepFrame() {
    for (TesWindow* window : windows) {
        TesWindow* current = CurrentWindow();
        const bool dirty =
            current == nullptr || current->GetRoot() == nullptr || current->GetRoot()->IsLayoutNeeded();
        if (WindowSkipsDraw(window->focused, dirty, Now(), window->lastDrawTime)) {
            SleepMs(kIdleSleepMs);
            continue;
        }
        // The skins' animations advance by the time since this window's last draw.
        UiFrameInterval() = window->lastDrawTime == 0 ? 0 : Now() - window->lastDrawTime;
        window->lastDrawTime = Now();
        TRenderer* renderer = GetRenderer();
        if (renderer != nullptr) {
            renderer->SetCurrentTarget(window->GetRenderSlot());
            renderer->BeginFrame(true, 0);
        }
        CurrentWindow() = window;
        window->OnFrame();
        if (DebugOverlayEnabled() && window->GetRoot() != nullptr) window->GetRoot()->DrawDebug();
        if (renderer != nullptr) {
            renderer->DrawFrame(false, true);
            renderer->PresentFrame();
        }
    }
}
