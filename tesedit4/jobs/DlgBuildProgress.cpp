/*
 * Turns the events of a build worker into labels, bars and log lines. StartBuild runs the job on
 * its own thread; each event it posts reaches HandleEvent, which asks for a new layout and passes
 * it to OnBuildProgress. Messages go to the log and the task label, ranges and positions to the
 * two bars, and the finished or cancelled event decides how the dialog ends. The running flag is
 * shared by StartBuild, EndWorker and the destructor, so that a started thread is waited for
 * before the dialog goes.
 */
#include "jobs/DlgBuildProgress.h"

#include "build/BuildProgress.h"
#include "datalayer/EditorTranslation.h"
#include "platform/QuitSignal.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/EmptySpace.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/PostedEvents.h"
#include "ui/toolkit/ProgressDialog.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/UiScale.h"

#include <chrono>
#include <thread>

namespace {

constexpr float kWidth = 640;
constexpr float kHeight = 480;
// The task's text beside the step counter.
constexpr float kTaskWidth = 480;
constexpr float kOkCancelGap = 8;

AlignSizer* Row(AlignSizer* column) {
    auto* row = new AlignSizer(0);
    column->AddSizer(row, -1, 0);
    return row;
}

} // namespace

wxString BuildLogLine(int64_t ms, const wxString& message) {
    // Minutes are not wrapped into hours: 83456 ms reads 1:23:456, and 3723004 ms reads 62:03:004.
    return wxString::Format(L"%d:%02d:%03d %ls", int(ms / 60000), int((ms / 1000) % 60), int(ms % 1000),
                            message.wc_str());
}

std::string BuildTotalText(int32_t done, int32_t total) {
    // Answers an empty total before the division, whose result could not be converted to a number.
    if (total <= 0) return "0 %";
    // Cut, not rounded: 2 of 3 gives 66.67 and shows "66 %", so "100 %" appears only once done has
    // reached the total.
    return std::to_string(int32_t(double(done) / double(total) * 100.0)) + " %";
}

DlgBuildProgress::DlgBuildProgress()
    : Dialog(tr("BuildTitle")), totalLabel(new Label("0 %")), totalBar(new ProgressBar),
      taskLabel(new Label(tr("PrepareBuild"))), stepLabel(new Label("     1")), slashLabel(new Label("/")),
      stepsLabel(new Label("1     ")), stepBar(new ProgressBar), okButton(new Button(tr("OK"))),
      cancelButton(new Button(tr("Cancel"))), log(nullptr), logLines(new BuildLogLines) {
    // Made here and not in the initialiser list: members are initialised in the order they are
    // declared, and logLines is declared after log, so it would still be unset there.
    log = new ListBox(logLines);
    ShowCloseButton(false);
    SetRectScaled(0, 0, kWidth, kHeight);
    auto* column = new AlignSizer(1);
    SetSizer(column);
    AlignSizer* total = Row(column);
    total->Add(new Label(tr("TotalTaskProgress")), -1, 0);
    total->Add(totalLabel, -1, 0);
    column->Add(totalBar, -1, 0);
    // A message longer than the row (a failure that names the settings to
    // mend) breaks into lines instead of running out of the dialog.
    taskLabel->SetWordWrap();
    taskLabel->SetTextWidth(int32_t(kTaskWidth));
    AlignSizer* task = Row(column);
    task->Add(taskLabel);
    task->Add(stepLabel, -1, 0);
    task->Add(slashLabel, -1, 0);
    task->Add(stepsLabel, -1, 0);
    column->Add(stepBar, -1, 0);
    column->Add(new ScrollPane(log));
    AlignSizer* buttons = Row(column);
    buttons->Add(okButton, -1, 0);
    buttons->Add(new EmptySpace(int32_t(kOkCancelGap * UiScale()), 10), -1, 0);
    buttons->Add(cancelButton, -1, 0);
    okButton->Disable();
    okButton->clickHandlers.push_back([this] { Close(1); });
    cancelButton->clickHandlers.push_back([this] { OnCancelClick(); });
}

DlgBuildProgress::~DlgBuildProgress() {
    // Closed under a running build (the editor quits): it ends first.
    const TQuitJobWait waiting;
    EndWorker();
}

// Waits once per run, as the flag is cleared first; later calls return at once. After a finished
// build without auto-close the flag is still set, and the destructor does the waiting. The worker
// object is kept, because GetBuildResult and GetWorker read it afterwards.
void DlgBuildProgress::EndWorker() {
    if (!running) return;
    running = false;
    worker->Wait();
}

void DlgBuildProgress::StartBuild(BuildJob job) {
    // One dialog serves one build: the worker is never reset, so a second call is dropped here
    // together with its job.
    if (worker) return;
    // The log's time stamps count from this point.
    watch.Start();
    worker = std::make_unique<BuildThread>(this);
    worker->Create();
    worker->SetJob(std::move(job));
    running = worker->Run();
    if (running) return;
    // A thread that did not start is reported as a cancelled build, so the dialog closes with 0 by
    // the usual path. EndWorker then has nothing to wait for, since running is false.
    BuildProgressEvent cancelled;
    cancelled.step = kBuildCancelled;
    PostEvent(this, BuildJobEvent(cancelled));
}

// The pointer leads into the stored line, so it holds only until the lines change. An index
// outside the log gives an empty text.
const char* BuildLogLines::GetItemText(int64_t index) {
    if (index < 0 || size_t(index) >= lines.size()) return "";
    return lines[size_t(index)].c_str();
}

const std::string& DlgBuildProgress::GetTotalText() const {
    return totalLabel->GetText();
}

const std::string& DlgBuildProgress::GetTaskText() const {
    return taskLabel->GetText();
}

bool DlgBuildProgress::IsStepCounterShown() const {
    return slashLabel->IsVisible() || !stepLabel->GetText().empty() || !stepsLabel->GetText().empty();
}

// The log reads as the task row does: a step the build names by its key
// ("#ProgressFinished") shows its text in both.
void DlgBuildProgress::AddLogLine(const wxString& message) {
    const std::string text = tr(message.ToUtf8());
    logLines->lines.push_back(
        BuildLogLine(int64_t(watch.Time().GetValue()), wxString::FromUtf8(text.data(), text.size()))
            .ToUtf8());
    log->ScrollToItem(int64_t(logLines->lines.size()) - 1);
    taskLabel->SetText(text);
    // Broken at the row's width now: the layout that follows sizes the row
    // by the lines, not by the previous text's.
    taskLabel->WrapLines();
}

void DlgBuildProgress::OnBuildProgress(const BuildProgressEvent& progress) {
    switch (progress.step) {
    case kBuildMessage:
        AddLogLine(progress.text);
        break;
    case kBuildMainPosition:
        // The percentage comes from the total carried by this event, while the bar relies on the
        // maximum set by an earlier range event.
        totalLabel->SetText(BuildTotalText(progress.position, progress.extra));
        totalBar->SetValue(progress.position);
        break;
    case kBuildMainRange:
        totalBar->SetMaximum(progress.extra);
        totalBar->SetValue(0);
        break;
    case kBuildSubPosition:
        // Positions count from 0 and the counter from 1: position 0 of 4 shows as "1 / 4".
        stepLabel->SetText(std::to_string(progress.position + 1));
        stepBar->SetValue(progress.position);
        break;
    case kBuildSubRange:
        stepsLabel->SetText(std::to_string(progress.extra));
        stepBar->SetMaximum(progress.extra);
        stepBar->SetValue(0);
        break;
    case kBuildFinished:
        finished = true;
        stepLabel->SetText("");
        slashLabel->Hide();
        stepsLabel->SetText("");
        okButton->SetEnabled(true);
        cancelButton->Disable();
        if (autoClose) {
            // Waited for before closing, so whoever reacts to the close finds the thread ended.
            EndWorker();
            Close(1);
        }
        break;
    case kBuildCancelled:
        EndWorker();
        Close(0);
        break;
    default:
        break;
    }
}

bool TakeJobDialogEscape(const Event& event, bool done, Dialog& dialog, const std::function<void()>& cancel) {
    if (event.type != kEventKeyUp || event.key != kKeyEscape) return false;
    if (done)
        dialog.Close(1);
    else
        cancel();
    return true;
}

bool DlgBuildProgress::HandleEvent(Event* event) {
    // Tried before the base class, which therefore does not see an Escape release that was taken
    // here.
    if (event != nullptr && TakeJobDialogEscape(*event, finished, *this, [this] { OnCancelClick(); }))
        return true;
    if (event == nullptr || event->type != BuildJobEvent::kType) return Dialog::HandleEvent(event);
    // The rows' labels take the widths of their new texts by the next frame,
    // however many events come before it; asked first, as the last event may
    // close the dialog.
    SetNeedsLayout();
    OnBuildProgress(static_cast<const BuildJobEvent&>(*event).progress);
    return true;
}

// The question is answered through a callback, so the build goes on while it is open. The callback
// captures nothing of this dialog, and a yes leaves the dialog open until the cancelled event
// arrives.
void DlgBuildProgress::OnCancelClick() {
    auto* ask = new MessageDialog(tr("#ReallyCancelBuild"), tr("#CancelBuild"), true);
    ask->ShowModal(GetBaseContainer(), [](char result) {
        if (result == 1) RequestBuildCancel();
    });
}
