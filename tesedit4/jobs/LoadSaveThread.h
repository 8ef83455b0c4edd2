#pragma once

// The worker that loads or saves a whole project off the UI thread. It tells
// its target about the job only through posted events: the loader's and
// saver's steps (kind 0), then exactly one final event, failed (kind 1,
// empty key) or finished (kind 2, "ProgressLoadSaveFinished"). After the
// final post it touches neither the target nor itself, so the owner may
// delete it once Wait has returned.

#include "data/store/LoadSaveProgress.h"
#include "platform/wxString.h"
#include "platform/wxThread.h"
#include "ui/toolkit/Event.h"

#include <cstdint>
#include <functional>

class EventHandler;
class TTessarline;

enum LoadSaveProgressKind : int32_t { kLoadSaveStep = 0, kLoadSaveFailed = 1, kLoadSaveFinished = 2 };

// The toolkit event that carries one progress report to the UI thread.
class LoadSaveJobEvent : public Event {
public:
    static constexpr int32_t kType = LoadSaveProgressEvent::kEventType;

    LoadSaveJobEvent() : Event(kType, nullptr) {}
    explicit LoadSaveJobEvent(const LoadSaveProgressEvent& report) : Event(kType, nullptr), progress(report) {}
    Event* Clone() const override { return new LoadSaveJobEvent(*this); }

    LoadSaveProgressEvent progress;
};

class LoadSaveThread : public wxThread {
public:
    explicit LoadSaveThread(EventHandler* target) : target(target) {}

    void SetJob(TTessarline* root, const wxString& path, bool load);
    // Runs on the worker after the final post; the owner lifts its hold on
    // the data root there, so that whoever sees the root free finds the
    // final event already queued.
    void SetWorkDone(std::function<void(bool ok)> done) { workDone = std::move(done); }
    void* Entry() override;

private:
    EventHandler* target;
    TTessarline* root = nullptr;
    wxString path;
    bool load = false;
    std::function<void(bool)> workDone;

    bool Work(const wxString& normalised);
};
