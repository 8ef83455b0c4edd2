#pragma once

// What loading and saving tell the outside while they run: progress events
// posted to a receiver (a progress dialog of the UI, which copies each event
// into its queue) and the start signal of a load (the player's loading screen).
// Both are interfaces the higher layers implement; a null receiver or
// listener means nobody is told.

#include "platform/wxString.h"

#include <atomic>
#include <cstdint>

struct LoadSaveProgressEvent {
    static constexpr int kEventType = 38;
    int32_t kind = 0;
    wxString text;           // "ProgressLoad%s", "ProgressSave", "ProgressUpdateVersion", ...
    int32_t tableIndex = -1; // -1: the game object
    bool formatted = false;  // text's "%s" takes the table's plural name
};

struct BuildProgressEvent {
    static constexpr int kEventType = 29;
    int32_t step = 0;
    wxString text;
    int64_t value = 0;
    int32_t position = 0;
    int32_t extra = 0;
};

class TProgressReceiver {
public:
    virtual ~TProgressReceiver() = default;
    // Called on the loading or saving thread; the receiver copies the event.
    virtual void PostLoadSaveProgress(const LoadSaveProgressEvent& event) = 0;
    virtual void PostBuildProgress(const BuildProgressEvent&) {}
};

// What receives signals; a project loader tells it once, before anything is
// read, that a load starts: signal code 256 with progress step 0 of 12.
class TSignalSlot {
public:
    static constexpr int kLoadSignal = 256;
    virtual ~TSignalSlot() = default;
    virtual void OnLoadSignal(int code, int step, int stepCount) = 0;
};

// Load progress in [0, 1] while a project is read; written by the loading
// thread and read by the UI thread for display, hence atomic.
extern std::atomic<float> LoadSaveFraction;

void PostLoadSave(TProgressReceiver* receiver, const wchar_t* text, int32_t tableIndex, bool formatted);
