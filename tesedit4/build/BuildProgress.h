#pragma once

// How a running build reaches its progress dialog: every report is a
// BuildJobEvent posted to the process-wide target through the toolkit's
// queue, never a call into the dialog. The dialog's Cancel sets
// BuildCancelRequested, which the build reads between steps.

#include "data/store/LoadSaveProgress.h"
#include "platform/wxString.h"
#include "ui/toolkit/Event.h"

#include <atomic>
#include <cstdint>
#include <cstdio>

class EventHandler;

enum BuildProgressKind : int32_t {
    kBuildMessage = 0,
    kBuildMainPosition = 1,
    kBuildMainRange = 2,
    kBuildSubPosition = 3,
    kBuildSubRange = 4,
    kBuildFinished = 5,
    kBuildCancelled = 6,
};

constexpr int32_t kBuildMainRangeTotal = 170;

// The toolkit event of one BuildProgressEvent: step is the kind, position
// the main or sub position, extra the main or sub range.
class BuildJobEvent : public Event {
public:
    static constexpr int32_t kType = BuildProgressEvent::kEventType;

    BuildJobEvent() : Event(kType, nullptr) {}
    explicit BuildJobEvent(const BuildProgressEvent& report) : Event(kType, nullptr), progress(report) {}
    Event* Clone() const override { return new BuildJobEvent(*this); }

    BuildProgressEvent progress;
};

extern std::atomic<EventHandler*> BuildProgressEventTarget;
extern std::atomic<bool> BuildCancelRequested;

void RequestBuildCancel();
// The dialog's Cancel, or the program's quit signal (a quit ends the build
// as a cancel does, its temporary files removed).
bool BuildWasCancelled();

// Logged at info level, then shown in the progress.
void PostBuildMessage(const wxString& text);
// A fault: logged once, at error level, then shown in the progress.
void PostBuildFault(const wxString& text);
void PostBuildLogLine(void* unused, const wxString& text);
void PostBuildMainPosition(int32_t position);
void PostBuildMainRange(int32_t range);
// At most one event per 16 ms; the rest are dropped.
void PostBuildSubPosition(int32_t position);
void PostBuildSubRange(int32_t range);
void PostBuildFinished();
void PostBuildCancelled();
// Lets the sub-position throttle start afresh (a new build, a test).
void ResetBuildSubPositionTick();

// The running build's report, reached by the packing and the picture
// workers; each line is written whole under one lock, as UTF-8 and CR LF.
void SetBuildReport(std::FILE* report);
void WriteBuildReportLine(const wxString& line);
// "Missing: %s" as a report line and as a build message.
void ReportMissingFile(const wxString& path);
// The fault that stopped the running build, kept for a caller that shows
// it elsewhere than the progress (the command line, on standard error):
// the first one noted counts; taking it empties it.
void NoteBuildFault(const wxString& text);
wxString TakeBuildFault();

// The composed-file writer's entry steps, as sub positions.
class BuildProgressReceiver : public TProgressReceiver {
public:
    void PostLoadSaveProgress(const LoadSaveProgressEvent&) override {}
    void PostBuildProgress(const BuildProgressEvent& event) override;
};
