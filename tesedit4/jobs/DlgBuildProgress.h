#pragma once

// The dialog a game build runs behind: a total bar, a step bar with its
// counter, the task in words and a time-stamped log of the build's
// messages. Cancel asks first and then only raises the build's cancel flag;
// the build's own cancelled event closes the dialog with 0, its finished
// event enables OK (or closes with 1 when auto-close is set). Escape is
// Cancel until then and OK after. Deleting the dialog waits for its worker.

#include "data/store/LoadSaveProgress.h"
#include "jobs/BuildThread.h"
#include "platform/Clock.h"
#include "ui/toolkit/DataProvider.h"
#include "ui/toolkit/Dialog.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Button;
class Label;
class ListBox;
class ProgressBar;

// The log's lines, owned by the list that shows them.
class BuildLogLines : public DataProvider {
public:
    uint64_t GetCount(bool) override { return lines.size(); }
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    void OnSelectionChanged(const std::vector<uint64_t>&) override {}

    std::vector<std::string> lines;
};

class DlgBuildProgress : public Dialog {
public:
    DlgBuildProgress();
    ~DlgBuildProgress() override;

    void StartBuild(BuildJob job);
    void SetAutoClose(bool on) { autoClose = on; }
    bool HandleEvent(Event* event) override;
    void OnCancelClick();

    const std::vector<std::string>& GetLogLines() const { return logLines->lines; }
    const std::string& GetTotalText() const;
    const std::string& GetTaskText() const;
    // The step counter "n / m" beside the task; gone once the build ended.
    bool IsStepCounterShown() const;
    bool IsFinished() const { return finished; }
    bool GetBuildResult() const { return worker && worker->GetResult(); }
    // The finished build's worker; null before one started.
    const BuildThread* GetWorker() const { return worker.get(); }

private:
    Label* totalLabel;
    ProgressBar* totalBar;
    Label* taskLabel;
    Label* stepLabel;
    Label* slashLabel;
    Label* stepsLabel;
    ProgressBar* stepBar;
    Button* okButton;
    Button* cancelButton;
    ListBox* log;
    bool autoClose = false;
    bool finished = false;
    TStopWatch watch;
    BuildLogLines* logLines;
    std::unique_ptr<BuildThread> worker;
    bool running = false;

    void AddLogLine(const wxString& message);
    void OnBuildProgress(const BuildProgressEvent& progress);
    void EndWorker();
};

// Escape on a job's dialog, which has no close button (that would end it
// under its running job): while the job runs it asks as Cancel does, once
// the job is done it closes the dialog with 1 as OK does. False, and
// nothing done, for any other event.
bool TakeJobDialogEscape(const Event& event, bool done, Dialog& dialog, const std::function<void()>& cancel);

// "%d:%02d:%03d %s" of minutes, seconds and milliseconds since the start.
wxString BuildLogLine(int64_t ms, const wxString& message);
// "%d %%" of done / total, truncated.
std::string BuildTotalText(int32_t done, int32_t total);
