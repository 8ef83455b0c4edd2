#pragma once

// The modal dialog behind which a project is loaded or saved: the window is
// dimmed, the skin's logo stands in its middle and an orange ring turns or
// grows around it. It has no title, frame, text or buttons; only its job's
// final event closes it, with 1 when the job finished and 0 when it failed.
// Deleting it waits for its worker, so a quit during a job never frees the
// data root under a running load or save.

#include "ui/toolkit/Dialog.h"

#include <functional>
#include <memory>

class LoadSaveThread;
class TShader;
class TTessarline;
class wxString;

class DlgLoadSaveProgress : public Dialog {
public:
    static constexpr float kHalfSide = 128;

    DlgLoadSaveProgress();
    ~DlgLoadSaveProgress() override;

    // Starts the worker on the root; workDone runs on the worker once the
    // load or save has returned, before the final event is posted.
    void Start(TTessarline* root, const wxString& path, bool load, std::function<void(bool ok)> workDone = {});
    bool HandleEvent(Event* event) override;
    void Draw() override;

    float GetLastProgress() const { return lastProgress; }
    bool IsRunning() const { return running; }

private:
    std::unique_ptr<LoadSaveThread> worker;
    float lastProgress = 1.0f;
    bool running = false;

    void DrawLogo(float scale);
    void DrawRing(float x, float y, float scale, float progress);
};

// The shader of every ring, made on the first draw; null without a back end.
TShader* RingShader();
// Deletes it while its context lives (tests that make and drop contexts).
void ReleaseRingShader();
