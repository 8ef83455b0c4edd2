#pragma once

// The dialog of the integrity check: a time-stamped line per finding, the
// build dialog's progress rows (which the check never moves), OK once a run
// has finished, Cancel while one runs, and two buttons that run the check
// again with one repair; Escape is Cancel while a run goes, OK after it. It
// is its own log list's item source. It stays open while a run goes (OK is
// off, there is no close button), and deleting it (the editor quits) stops
// its worker at the next object and waits for it, so no worker outlives the
// dialog it posts to.

#include "jobs/IntegrityCheckThread.h"
#include "platform/Clock.h"
#include "ui/toolkit/DataProvider.h"
#include "ui/toolkit/Dialog.h"

#include <memory>
#include <string>
#include <vector>

class BaseContainer;
class Button;
class Label;
class ListBox;
class ProgressBar;
class wxString;

class DlgIntegrityCheck : public Dialog, public DataProvider {
public:
    DlgIntegrityCheck();
    ~DlgIntegrityCheck() override;

    void Start(bool clearMissingFiles, bool deleteOrphanedObjects);
    bool HandleEvent(Event* event) override;
    void OnCancelClick();
    void OnClearMissingFiles();
    void OnDeleteOrphanedObjects();
    // A key up with Control held: C copies the selected lines, A selects all.
    bool OnKey(Event* event);

    // The log list's items.
    uint64_t GetCount(bool) override { return logLines.size(); }
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    void OnSelectionChanged(const std::vector<uint64_t>&) override {}

    const std::vector<std::string>& GetLogLines() const { return logLines; }
    bool IsRunning() const { return running; }
    ListBox* GetLog() const { return log; }
    Label* GetTotalLabel() const { return totalLabel; }
    Label* GetTaskLabel() const { return taskLabel; }
    Label* GetStepLabel() const { return stepLabel; }
    Label* GetSeparatorLabel() const { return separatorLabel; }
    Label* GetStepsLabel() const { return stepsLabel; }
    Button* GetOkButton() const { return okButton; }
    Button* GetCancelButton() const { return cancelButton; }
    Button* GetClearButton() const { return clearButton; }
    Button* GetDeleteButton() const { return deleteButton; }

private:
    Label* totalLabel;
    ProgressBar* totalBar;
    Label* taskLabel;
    Label* stepLabel;
    Label* separatorLabel;
    Label* stepsLabel;
    ProgressBar* taskBar;
    Button* okButton;
    Button* cancelButton;
    Button* clearButton;
    Button* deleteButton;
    ListBox* log;
    TStopWatch watch;
    std::vector<std::string> logLines;
    std::unique_ptr<IntegrityCheckThread> worker;
    bool running = false;

    void StartRepairRun(bool clearMissingFiles, bool deleteOrphanedObjects);
    void OnBuildProgress(int32_t kind, const wxString& text, int32_t position, int32_t extra);
    void AddLogLine(const wxString& message);
    void EndRun();
};

// The selected lines in ascending order, each followed by "\n".
std::string SelectedLogText(const std::vector<std::string>& lines, std::vector<int64_t> selection);
// The Extras menu's entry: the dialog over the root, a first run without
// repairs.
void OnIntegrityCheck(BaseContainer& root);
