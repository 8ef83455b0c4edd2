#pragma once

// The screen of the text walks: a renderer on the back end that keeps
// nothing but its calls, so that every widget, list and canvas draws its
// texts as it does on the editor's window, and the buttons measure their
// pictures. One at a time; it leaves no back end behind.

#include "RecordingGraphics.h"

#include "render/renderer/TRenderer.h"
#include "ui/toolkit/BaseContainer.h"

#include <memory>

class RecordedScreen {
public:
    explicit RecordedScreen(wxSize size = wxSize(1920, 1080)) : graphics(new TGraphicsSubSystemRecording) {
        SetGraphicsSubSystem(graphics);
        renderer = std::make_unique<TRenderer>(false, 0, false, false, false, size);
        TRect viewport;
        ready = renderer->InitSurface(size, size, viewport);
    }
    ~RecordedScreen() {
        renderer.reset();
        SetGraphicsSubSystem(nullptr);
    }
    RecordedScreen(const RecordedScreen&) = delete;
    RecordedScreen& operator=(const RecordedScreen&) = delete;

    bool IsReady() const { return ready; }
    // One frame of the root; the calls are dropped after it.
    void Draw(BaseContainer& root) {
        renderer->BeginFrame(true, 0);
        root.Draw();
        graphics->ClearLog();
    }

private:
    TGraphicsSubSystemRecording* graphics; // the renderer deletes it
    std::unique_ptr<TRenderer> renderer;
    bool ready = false;
};
