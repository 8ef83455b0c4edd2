#include "jobs/DlgIntegrityCheck.h"

#include "build/BuildProgress.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "jobs/DlgBuildProgress.h"
#include "platform/Clipboard.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ProgressDialog.h"
#include "ui/toolkit/ScrollPane.h"
#include "platform/QuitSignal.h"

#include <algorithm>

namespace {

constexpr float kDialogWidth = 640;
constexpr float kDialogHeight = 480;
constexpr int32_t kKeyC = kKeyA + 2;

// The column orders its items by priority first: the buttons share the
// log's priority to come after it.
AlignSizer* LayoutRow(AlignSizer* column, int32_t priority = 0) {
    auto* row = new AlignSizer(0);
    column->AddSizer(row, -1, priority);
    return row;
}

} // namespace

std::string SelectedLogText(const std::vector<std::string>& lines, std::vector<int64_t> selection) {
    std::sort(selection.begin(), selection.end());
    std::string text;
    for (int64_t index : selection)
        if (index >= 0 && size_t(index) < lines.size()) text += lines[size_t(index)] + "\n";
    return text;
}

DlgIntegrityCheck::DlgIntegrityCheck()
    : Dialog(tr("IntegrityCheck...")), totalLabel(new Label("0 %")), totalBar(new ProgressBar),
      taskLabel(new Label("")), stepLabel(new Label("     1")), separatorLabel(new Label("/")),
      stepsLabel(new Label("1     ")), taskBar(new ProgressBar), okButton(new Button(tr("OK"))),
      cancelButton(new Button(tr("Cancel"))), clearButton(new Button(tr("Clear Missing Files"))),
      deleteButton(new Button(tr("Delete Orphaned Objects"))), log(new ListBox(nullptr)) {
    log->SetDataProvider(this);
    ShowCloseButton(false);
    SetRectScaled(0, 0, kDialogWidth, kDialogHeight);
    auto* column = new AlignSizer(1);
    SetSizer(column);
    AlignSizer* total = LayoutRow(column);
    total->Add(new Label(tr("TotalTaskProgress")), -1, 0);
    total->Add(totalLabel, -1, 0);
    column->Add(totalBar, -1, 0);
    AlignSizer* task = LayoutRow(column);
    task->Add(taskLabel, -1, 1);
    task->Add(stepLabel, -1, 0);
    task->Add(separatorLabel, -1, 0);
    task->Add(stepsLabel, -1, 0);
    column->Add(taskBar, -1, 0);
    column->Add(new ScrollPane(log), -1, 1);
    AlignSizer* buttons = LayoutRow(column, 1);
    buttons->Add(okButton, -1, 0);
    buttons->Add(cancelButton, -1, 0);
    buttons->Add(clearButton, -1, 0);
    buttons->Add(deleteButton, -1, 0);
    // A first run starts with the dialog: the buttons of a running check.
    okButton->Disable();
    clearButton->Disable();
    deleteButton->Disable();
    okButton->clickHandlers.push_back([this] {
        if (!running) Close(1);
    });
    cancelButton->clickHandlers.push_back([this] { OnCancelClick(); });
    clearButton->clickHandlers.push_back([this] { OnClearMissingFiles(); });
    deleteButton->clickHandlers.push_back([this] { OnDeleteOrphanedObjects(); });
}

DlgIntegrityCheck::~DlgIntegrityCheck() {
    log->SetDataProvider(nullptr);
    if (!running) return;
    // Closed under a running check (the editor quits): the worker stops at
    // its next object and ends before the dialog it posts to goes.
    worker->RequestCancel();
    const TQuitJobWait waiting;
    worker->Wait();
}

const char* DlgIntegrityCheck::GetItemText(int64_t index) {
    if (index < 0 || size_t(index) >= logLines.size()) return "";
    return logLines[size_t(index)].c_str();
}

void DlgIntegrityCheck::Start(bool clearMissingFiles, bool deleteOrphanedObjects) {
    if (running) return;
    watch.Start();
    // The previous worker has returned: its finished event waited for it.
    worker = std::make_unique<IntegrityCheckThread>(this, GetTessarline());
    worker->SetClearMissingFiles(clearMissingFiles);
    worker->SetDeleteOrphanedObjects(deleteOrphanedObjects);
    running = worker->Start();
}

void DlgIntegrityCheck::StartRepairRun(bool clearMissingFiles, bool deleteOrphanedObjects) {
    if (running) return;
    clearButton->Disable();
    deleteButton->Disable();
    okButton->Disable();
    cancelButton->SetEnabled(true);
    logLines.clear();
    totalLabel->SetText(BuildTotalText(0, 1));
    totalBar->SetValue(0);
    log->ClearSelection();
    log->ClearItemState(-1);
    Start(clearMissingFiles, deleteOrphanedObjects);
}

void DlgIntegrityCheck::OnClearMissingFiles() {
    StartRepairRun(true, false);
}

void DlgIntegrityCheck::OnDeleteOrphanedObjects() {
    StartRepairRun(false, true);
}

void DlgIntegrityCheck::OnCancelClick() {
    if (!running) return;
    auto* ask = new MessageDialog(tr("#ReallyCancelBuild"), tr("#CancelBuild"), true);
    ask->ShowModal(GetBaseContainer(), [this](char result) {
        if (result == 1 && running) worker->RequestCancel();
    });
}

void DlgIntegrityCheck::AddLogLine(const wxString& message) {
    logLines.push_back(BuildLogLine(int64_t(watch.Time().GetValue()), message).ToUtf8());
    log->ScrollToItem(int64_t(logLines.size()) - 1);
    taskLabel->SetText(tr(message.ToUtf8()));
}

// The worker has posted its last event: it is waited for, and what its
// repairs changed is told on this thread.
void DlgIntegrityCheck::EndRun() {
    if (running) {
        running = false;
        worker->Wait();
        AnnounceIntegrityRepairs(worker->GetRepairs());
    }
    // The worker sends no progress of its own: a finished run is all done.
    totalLabel->SetText(BuildTotalText(1, 1));
    totalBar->SetValue(totalBar->GetMaximum());
    stepLabel->SetText("");
    separatorLabel->SetText("");
    stepsLabel->SetText("");
    okButton->SetEnabled(true);
    cancelButton->Disable();
    clearButton->SetEnabled(true);
    deleteButton->SetEnabled(true);
}

void DlgIntegrityCheck::OnBuildProgress(int32_t kind, const wxString& text, int32_t position, int32_t extra) {
    switch (kind) {
    case kBuildMessage:
        AddLogLine(text);
        break;
    case kBuildMainPosition:
        totalLabel->SetText(BuildTotalText(position, extra));
        totalBar->SetValue(position);
        break;
    case kBuildMainRange:
        totalBar->SetMaximum(extra);
        totalBar->SetValue(0);
        break;
    case kBuildSubPosition:
        stepLabel->SetText(std::to_string(position + 1));
        taskBar->SetValue(position);
        break;
    case kBuildSubRange:
        stepsLabel->SetText(std::to_string(extra));
        taskBar->SetMaximum(extra);
        taskBar->SetValue(0);
        break;
    case kBuildFinished:
        EndRun();
        break;
    default:
        break;
    }
}

bool DlgIntegrityCheck::OnKey(Event* event) {
    if (event->key == kKeyC) {
        TClipboard().SetText(wxString::FromStdString(SelectedLogText(logLines, log->GetSelections())));
    } else if (event->key == kKeyA) {
        log->ClearSelection();
        for (size_t i = 0; i < logLines.size(); ++i)
            log->SelectItem(int64_t(i), false);
    }
    return true;
}

bool DlgIntegrityCheck::HandleEvent(Event* event) {
    if (event == nullptr) return Dialog::HandleEvent(event);
    if (event->type == BuildJobEvent::kType) {
        const BuildProgressEvent& progress = static_cast<const BuildJobEvent&>(*event).progress;
        // The rows' labels take the widths of their new texts by the next
        // frame, however many events come before it; asked first, as the
        // last event may close the dialog.
        SetNeedsLayout();
        OnBuildProgress(progress.step, progress.text, progress.position, progress.extra);
        return true;
    }
    if (event->type == kEventKeyUp && event->ctrl) return OnKey(event);
    if (TakeJobDialogEscape(*event, !running, *this, [this] { OnCancelClick(); })) return true;
    return Dialog::HandleEvent(event);
}

void OnIntegrityCheck(BaseContainer& root) {
    auto* dialog = new DlgIntegrityCheck;
    dialog->ShowModal(&root, [](char) {});
    dialog->Start(false, false);
}
