/*
 * Merges a team member's project file into the open master project, one worker thread at a time.
 * Start loads the file; when the load ends, its kind and revision are checked and AnalyseTeamFile
 * fills the three lists. The first Next copies the new objects, and each later Next applies the
 * choices of the conflict on show and resumes the search. When no conflict is left, the listed
 * objects are deleted and the master is saved. Each closing event of a worker passes through
 * EndWorker before the next step, and workerRunning blocks Next and Cancel in between.
 */
#include "jobs/DlgImportTeamFile.h"

#include "data/schema/GameTables.h"
#include "data/store/TTessarlineObject.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/NotifyingOperations.h"
#include "files/ProjectFiles.h"
#include "jobs/TeamFileListing.h"
#include "platform/Log.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/PostedEvents.h"
#include "ui/toolkit/ProgressDialog.h"
#include "ui/toolkit/ScrollPane.h"
#include "window/Grid.h"
#include "platform/QuitSignal.h"

namespace {

constexpr float kImportDialogWidth = 900;
constexpr float kImportDialogHeight = 600;
// The bar's maximum for a load, with one unit per step event; the next constant does the same for
// a save. They only scale the bar, as the end of a job is told by the event's kind and not by the
// count.
constexpr int32_t kLoadSteps = 94;
constexpr int32_t kSaveSteps = 47;
constexpr int32_t kColumns = 4;
// The order must match the header and width arrays in the constructor, which are indexed by the
// same column numbers.
enum Column : int32_t { kFieldColumn = 0, kCurrentColumn = 1, kImportedColumn = 2, kUsedColumn = 3 };
// The editor's mode of the loader: one pass, parents and links repaired.
constexpr int32_t kMasterReloadMode = 2;

AlignSizer* TeamDialogRow(AlignSizer* column, int32_t priority = 0) {
    auto* row = new AlignSizer(0);
    column->AddSizer(row, -1, priority);
    return row;
}

// Every button starts disabled; AnalyseTeamFile and ShowConflict enable them once there is
// something to decide.
Button* TeamDialogButton(const char* key, std::function<void()> handler) {
    auto* button = new Button(tr(key));
    button->clickHandlers.push_back(std::move(handler));
    button->Disable();
    return button;
}

// The translated question with the two revisions in place of its two
// "%d"; the language file's text is never used as a format.
std::string RevisionQuestion(int32_t imported, int32_t master) {
    std::string text = tr("#MsgImportTeamFileRevision%d%d");
    for (int32_t value : {imported, master}) {
        // Each pass fills the first "%d" still left, so the imported revision goes into the first
        // and the master's into the second. A translation with fewer places ends the loop early
        // and leaves the rest of the text as it is.
        const size_t at = text.find("%d");
        if (at == std::string::npos) break;
        text.replace(at, 2, std::to_string(value));
    }
    return text;
}

// A text entry is labelled through its parent: under a parent listed as "Door" it reads "Door: "
// and the translated word for text. With no parent, an empty one or one without a name, the word
// stands alone; a null object gives "-".
std::string ObjectLabelText(const TTessarlineObject* object) {
    if (object == nullptr) return "-";
    if (object->GetTableIndex() != eTextLanguages) return TeamListingName(*object);
    const TTessarlineObject* parent = object->GetParent();
    const std::string holder =
        parent != nullptr && !parent->IsEmpty() ? TeamListingName(*parent) : std::string();
    return holder.empty() ? tr("Text") : holder + ": " + tr("Text");
}

} // namespace

DlgImportTeamFile::DlgImportTeamFile()
    : Dialog(tr("ImportTeamFileTitle")), progressBar(new ProgressBar),
      statusLabel(new Label(tr("ImportTeamFileLoading"))), listsPage(new Container("")),
      newList(new ListBox(nullptr)), deletedList(new ListBox(nullptr)), changedList(new ListBox(nullptr)),
      conflictPage(new Container("")), objectLabel(new Label("-")), grid(new Grid),
      keepCurrentButton(TeamDialogButton("ImportTeamFileKeepCurrent", [this] { OnKeepCurrent(); })),
      importCurrentButton(TeamDialogButton("ImportTeamFileImportCurrent", [this] { OnImportCurrent(); })),
      keepAllButton(TeamDialogButton("ImportTeamFileKeepAll", [this] { OnKeepAll(); })),
      importAllButton(TeamDialogButton("ImportTeamFileImportAll", [this] { OnImportAll(); })),
      cancelButton(TeamDialogButton("Cancel", [this] { OnImportTeamFileCancelClick(); })),
      nextButton(TeamDialogButton("ImportTeamFileNext", [this] { OnNext(); })) {
    // No close box and no Escape: the dialog ends through its own buttons.
    ShowCloseButton(false);
    // The lists' texts are the dialog's own; the list boxes only show them.
    newList->SetDataProvider(&newObjects);
    deletedList->SetDataProvider(&deletedObjects);
    changedList->SetDataProvider(&changedObjects);
    SetRectScaled(0, 0, kImportDialogWidth, kImportDialogHeight);
    auto* column = new AlignSizer(1);
    SetSizer(column);

    AlignSizer* status = TeamDialogRow(column);
    status->Add(new Label(tr("ImportTeamFileStatus")), -1, 0);
    status->Add(progressBar, -1, 0);
    status->Add(statusLabel, -1, 0);
    progressBar->SetValue(1);

    auto* lists = new AlignSizer(0);
    listsPage->SetSizer(lists);
    const char* headings[] = {"ImportTeamFileNewObjects", "ImportTeamFileDeletedObjects",
                              "ImportTeamFileChangedObjects"};
    ListBox* boxes[] = {newList, deletedList, changedList};
    for (int i = 0; i < 3; ++i) {
        auto* list = new AlignSizer(1);
        lists->AddSizer(list, -1, 0);
        list->Add(new Label(tr(headings[i])), -1, 0);
        list->Add(new ScrollPane(boxes[i]), -1, 1);
    }
    column->Add(listsPage, -1, 1);

    auto* conflict = new AlignSizer(1);
    conflictPage->SetSizer(conflict);
    AlignSizer* objectRow = TeamDialogRow(conflict);
    objectRow->Add(new Label(tr("ImportTeamFileCurrentObject")), -1, 0);
    objectRow->Add(objectLabel, -1, 1);
    grid->Resize(0, kColumns);
    const char* headers[] = {"ImportTeamFileField", "ImportTeamFileCurrentValue",
                             "ImportTeamFileImportedValue", "ImportTeamFileUsedValue"};
    // The field column holds a label with its field name in brackets
    // ("Company name (GameCompanyName)").
    const int32_t widths[] = {320, 170, 170, 170};
    for (int32_t c = 0; c < kColumns; ++c) {
        grid->SetColumnHeader(c, tr(headers[c]));
        grid->SetColumnWidth(c, widths[c]);
    }
    conflict->Add(new ScrollPane(grid), -1, 1);
    AlignSizer* gridButtons = TeamDialogRow(conflict, 1);
    for (Button* button : {keepCurrentButton, importCurrentButton, keepAllButton, importAllButton})
        gridButtons->Add(button, -1, 0);
    // Both pages sit in the same column and take turns: the lists show until the first Next, the
    // conflict grid after it.
    conflictPage->SetVisible(false);
    column->Add(conflictPage, -1, 1);

    AlignSizer* dialogButtons = TeamDialogRow(column, 2);
    dialogButtons->Add(cancelButton, -1, 0);
    dialogButtons->Add(nextButton, -1, 0);
}

DlgImportTeamFile::~DlgImportTeamFile() {
    // Closed under a running worker (the editor quits): it ends first.
    if (workerRunning) {
        const TQuitJobWait waiting;
        // EndWorker resets both pointers after each job, so only the worker now running is set.
        if (loadSaveWorker) loadSaveWorker->Wait();
        if (mergeWorker) mergeWorker->Wait();
    }
    // The providers are members, which are destroyed before the base class's destructor runs, so
    // the list boxes must let go of them here.
    newList->SetDataProvider(nullptr);
    deletedList->SetDataProvider(nullptr);
    changedList->SetDataProvider(nullptr);
}

void DlgImportTeamFile::Start(TTessarline* masterRoot, const wxString& file) {
    master = masterRoot;
    path = file;
    progressBar->SetMaximum(kLoadSteps);
    // Load and save send the same event kinds; this flag tells OnLoadSaveProgress which of the two
    // has ended, and so must be set before the worker starts.
    loading = true;
    StartLoadSave(&imported, path, true);
}

void DlgImportTeamFile::StartLoadSave(TTessarline* root, const wxString& file, bool load) {
    loadSaveWorker = std::make_unique<LoadSaveThread>(this);
    loadSaveWorker->SetJob(root, file, load);
    loadSaveWorker->SetWorkDone([](bool) { SetDataRootBusy(false); });
    workerRunning = true;
    // Set before the thread runs, because the worker's done callback clears it. Set afterwards, it
    // could follow the clearing of a quick job and leave the data marked busy.
    SetDataRootBusy(true);
    loadSaveWorker->Create();
    if (loadSaveWorker->Run()) return;
    // No thread is at work, so the busy mark is taken back here. The posted failure then takes the
    // same path as a load or save that failed while running.
    SetDataRootBusy(false);
    LoadSaveJobEvent failed;
    failed.progress.kind = kLoadSaveFailed;
    PostEvent(this, failed);
}

// With phase true the worker copies the new objects; with false it looks for a conflict, from -1,
// -1 at first and later from the table and index of the last one shown. The job must be set before
// Start.
void DlgImportTeamFile::StartMerge(bool phase, int32_t table, int32_t index) {
    mergeWorker = std::make_unique<ImportTeamFileThread>(this);
    mergeWorker->SetJob(master, &imported, phase, table, index);
    workerRunning = true;
    mergeWorker->Start();
}

// Called on the closing event of every worker. Waiting comes before the reset, so no thread object
// is destroyed while its thread still runs, and a call without a running worker does nothing.
void DlgImportTeamFile::EndWorker() {
    if (!workerRunning) return;
    workerRunning = false;
    if (loadSaveWorker) loadSaveWorker->Wait();
    if (mergeWorker) mergeWorker->Wait();
    loadSaveWorker.reset();
    mergeWorker.reset();
}

// The row is laid out again: the label's width follows its text.
void DlgImportTeamFile::SetStatus(const std::string& text) {
    statusLabel->SetText(text);
    UpdateSize();
}

void DlgImportTeamFile::Advance() {
    progressBar->SetValue(progressBar->GetValue() + 1);
}

bool DlgImportTeamFile::HandleEvent(Event* event) {
    if (event != nullptr && event->type == LoadSaveJobEvent::kType) {
        // The cast backs up the type number: an event with the number but another class falls
        // through to the base dialog.
        if (auto* progress = dynamic_cast<LoadSaveJobEvent*>(event)) {
            OnLoadSaveProgress(progress->progress.kind);
            return true;
        }
    }
    if (event != nullptr && event->type == ImportTeamFileProgressEvent::kType) {
        if (auto* progress = dynamic_cast<ImportTeamFileProgressEvent*>(event)) {
            OnImportTeamFileProgress(*progress);
            return true;
        }
    }
    return Dialog::HandleEvent(event);
}

void DlgImportTeamFile::OnLoadSaveProgress(int32_t kind) {
    if (kind == kLoadSaveStep) {
        Advance();
        return;
    }
    // Every kind but a step closes the job, so the thread is waited for before its data is read or
    // another worker starts.
    EndWorker();
    if (kind == kLoadSaveFailed) {
        if (GetLogLevel() >= 0)
            Log(0,
                loading ? L"the team file %ls could not be loaded"
                        : L"the merged project %ls could not be saved",
                (loading ? path : master->GetFileNameRef()).wc_str());
        // The merge is then in memory but not in the file, so the project has to count as changed.
        // A failed load leaves the master as it was and needs no mark.
        if (!loading) master->SetModified(true);
        Close(0);
        return;
    }
    if (!loading) {
        SetStatus(tr("ImportTeamFileFinished"));
        // Nothing before the merge may be undone into the merged data; the
        // views take the merged project as a new one.
        AnnounceNewGame();
        master->SetModified(false);
        cancelButton->Disable();
        nextButton->SetEnabled(true);
        nextButton->SetLabel(tr("Close"));
        // From here OnNext closes the dialog with 1, and a Cancel click is ignored.
        finished = true;
        return;
    }
    if (!imported.IsTeamMemberProject()) {
        auto* box =
            new MessageDialog(tr("#MsgImportTeamFileNoSlave"), tr("#TitleImportTeamFileFailed"), false);
        // Taken before Close, so that showing the message does not depend on asking a closed
        // dialog for its container.
        BaseContainer* root = GetBaseContainer();
        Close(0);
        box->ShowModal(root, nullptr);
        return;
    }
    // Equal revisions go straight on. With 4 in the file and 5 in the master the author is asked
    // first, and any answer but yes closes with 0 before anything is merged.
    if (imported.GetRevision() == master->GetRevision()) {
        AnalyseTeamFile(true);
        return;
    }
    auto* ask = new MessageDialog(RevisionQuestion(imported.GetRevision(), master->GetRevision()),
                                  tr("#TitleImportTeamFile"), true);
    ask->ShowModal(GetBaseContainer(), [this](char result) { AnalyseTeamFile(result == 1); });
}

void DlgImportTeamFile::AnalyseTeamFile(bool go) {
    if (!go) {
        Close(0);
        return;
    }
    progressBar->SetMaximum(1);
    progressBar->SetValue(1);
    SetStatus("-");
    // The leading :: selects the free function; without it the name would find this member, which
    // takes a bool.
    TeamFileLists lists = ::AnalyseTeamFile(*master, imported);
    newObjects.SetItems(lists.newObjects);
    deletedObjects.SetItems(lists.deletedObjects);
    changedObjects.SetItems(lists.changedObjects);
    // The three lists above hold what is shown; these references are what DeleteListedObjects
    // works through at the end of the merge.
    deleted = std::move(lists.deleted);
    cancelButton->SetEnabled(true);
    nextButton->SetEnabled(true);
}

void DlgImportTeamFile::SetGridButtons(bool on) {
    for (Button* button : {keepCurrentButton, importCurrentButton, keepAllButton, importAllButton})
        button->SetEnabled(on);
}

void DlgImportTeamFile::OnNext() {
    if (workerRunning) return;
    if (finished) {
        Close(1);
        return;
    }
    // Neither may act until the worker's event has come.
    cancelButton->Disable();
    nextButton->Disable();
    if (firstNext) {
        firstNext = false;
        // The two extra steps are the copying of new objects and the final deletion. With 3
        // conflicts the maximum is 5: copying makes 1, the three Next clicks bring it to 4, and
        // the end of the search makes 5.
        progressBar->SetMaximum(master->CountConflicts(imported) + 2);
        progressBar->SetValue(0);
        SetStatus(tr("ImportTeamFileImportNew"));
        listsPage->SetVisible(false);
        conflictPage->SetVisible(true);
        UpdateSize();
        StartMerge(true, -1, -1);
        return;
    }
    // Must come before the clearing below, as it reads the choices that are emptied there.
    ApplyChoices();
    Advance();
    SetGridButtons(false);
    objectLabel->SetText("-");
    grid->Clear();
    choices.clear();
    StartMerge(false, resumeTable, resumeIndex);
}

// Takes over only the rows set to the imported value; field id -1 stands for the object's name.
// Rows with ids -1, 12 and 15 and the choices yes, no, yes copy the name and field 15. If nothing
// was chosen, the object and the master's modified mark stay untouched.
void DlgImportTeamFile::ApplyChoices() {
    if (currentObject == nullptr || importedObject == nullptr) return;
    std::vector<int32_t> fields;
    bool takeName = false;
    for (size_t i = 0; i < rows.size() && i < choices.size(); ++i) {
        if (!choices[i]) continue;
        if (rows[i].fieldId == -1)
            takeName = true;
        else
            fields.push_back(rows[i].fieldId);
    }
    if (fields.empty() && !takeName) return;
    currentObject->CopyFieldsFrom(importedObject, takeName, &fields);
    master->SetModified(true);
}

void DlgImportTeamFile::OnImportTeamFileProgress(const ImportTeamFileProgressEvent& event) {
    // A merge worker is done after one event, so it is cleared away before StartMerge or
    // StartLoadSave makes the next.
    EndWorker();
    if (event.kind == kTeamNewObjectsCopied) {
        Advance();
        SetStatus(tr("ImportTeamFileResolveConflicts"));
        StartMerge(false, -1, -1);
        return;
    }
    if (event.kind == kTeamConflictFound) {
        ShowConflict(event);
        return;
    }
    // Neither of the two kinds above, so the search has run through. Deletion waits until now,
    // after the last choice was applied, and runs before the save so that the file contains it.
    Advance();
    SetStatus(tr("ImportTeamFileDeleteObjects"));
    grid->Clear();
    DeleteListedObjects();
    SetStatus(tr("ImportTeamFileSaving"));
    progressBar->SetMaximum(kSaveSteps);
    progressBar->SetValue(0);
    // Makes the next closing event count as the end of the save, and a failure be reported as one.
    loading = false;
    StartLoadSave(master, master->GetFileNameRef(), false);
}

void DlgImportTeamFile::ShowConflict(const ImportTeamFileProgressEvent& event) {
    SetGridButtons(true);
    cancelButton->SetEnabled(true);
    nextButton->SetEnabled(true);
    // Kept for the next search, which OnNext starts from this place.
    resumeTable = event.table;
    resumeIndex = event.index;
    currentObject = event.currentObject;
    importedObject = event.importedObject;
    // Copied, because the choice buttons and ApplyChoices need the rows long after this event has
    // been handled.
    rows = event.rows;
    importedIsNewer = event.importedIsNewer;
    objectLabel->SetText(ObjectLabelText(currentObject));
    // The object's name row takes the width of its new text.
    UpdateSize();
    grid->Clear();
    choices.clear();
    grid->AddRows(int32_t(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        ConflictRow& row = rows[i];
        const int32_t r = int32_t(i);
        if (row.fieldId == -1) {
            // The name row shows no values; its label and the colour of the used column tell what
            // is chosen.
            row.thisValue = wxString();
            row.memberValue = wxString();
            grid->SetCellText(r, kFieldColumn, tr("ImportTeamFileObjectName"));
        } else {
            // The type decides how both raw values are formatted; without a current object it is
            // -1.
            const int32_t type = currentObject != nullptr ? currentObject->GetFieldType(row.fieldId) : -1;
            // The formatted text replaces the raw value in the row, so ShowUsed later repeats
            // exactly what the two value columns show.
            row.thisValue = wxString::FromStdString(FormatConflictValue(row.thisValue.ToUtf8(), type));
            row.memberValue = wxString::FromStdString(FormatConflictValue(row.memberValue.ToUtf8(), type));
            grid->SetCellText(r, kFieldColumn, TeamFieldLabel(row.fieldId));
        }
        grid->SetCellText(r, kCurrentColumn, row.thisValue.ToUtf8());
        grid->SetCellText(r, kImportedColumn, row.memberValue.ToUtf8());
        grid->SetCellColor(r, kCurrentColumn, kCurrentValueColour);
        grid->SetCellColor(r, kImportedColumn, kImportedValueColour);
        // The newer side is the preset choice. It must be added before ShowUsed, which ignores a
        // row that has no entry in choices yet.
        choices.push_back(importedIsNewer);
        ShowUsed(r, importedIsNewer);
    }
}

// The one place where a row's choice changes after it was preset, so the used column's text and
// colour and the stored choice stay in step. A row outside the rows or the choices is ignored.
void DlgImportTeamFile::ShowUsed(int32_t row, bool importedValue) {
    if (row < 0 || size_t(row) >= rows.size() || size_t(row) >= choices.size()) return;
    const ConflictRow& values = rows[size_t(row)];
    grid->SetCellText(row, kUsedColumn, (importedValue ? values.memberValue : values.thisValue).ToUtf8());
    grid->SetCellColor(row, kUsedColumn, importedValue ? kImportedValueColour : kCurrentValueColour);
    choices[size_t(row)] = importedValue;
}

// This and the three handlers below change only the grid and the choices; the object itself is
// written when Next calls ApplyChoices.
void DlgImportTeamFile::OnKeepCurrent() {
    for (int32_t row : grid->GetSelectedRows())
        ShowUsed(row, false);
}

void DlgImportTeamFile::OnImportCurrent() {
    for (int32_t row : grid->GetSelectedRows())
        ShowUsed(row, true);
}

void DlgImportTeamFile::OnKeepAll() {
    for (int32_t row = 0; row < grid->GetRowCount(); ++row)
        ShowUsed(row, false);
}

void DlgImportTeamFile::OnImportAll() {
    for (int32_t row = 0; row < grid->GetRowCount(); ++row)
        ShowUsed(row, true);
}

// The references date from the analysis, before the merge began, so each is looked up again and
// deleted only if the master still finds that same object.
void DlgImportTeamFile::DeleteListedObjects() {
    for (const TTesObjRef& object : deleted) {
        TTessarlineObject* doomed = object.Get();
        // Gone with its parent already.
        if (doomed == nullptr || master->FindObject(doomed->GetRef()) != doomed) continue;
        master->DeleteObject(doomed, true, true);
    }
    deleted.clear();
}

void DlgImportTeamFile::OnImportTeamFileCancelClick() {
    if (workerRunning || finished) return;
    auto* ask = new MessageDialog(tr("#MsgImportTeamFileCancel"), tr("#TitleImportTeamFile"), true);
    ask->ShowModal(GetBaseContainer(), [this](char result) {
        // Checked again, because the answer comes later than the click and a worker may have been
        // started by then.
        if (result == 1 && !workerRunning) OnCancelConfirmed();
    });
}

void DlgImportTeamFile::OnCancelConfirmed() {
    TTessarlineGame empty;
    master->FinishTeamMerge(empty);
    // Once the merge has begun the master holds half-merged data that a
    // save would write: it goes back to the file saved before the import.
    if (!firstNext) {
        // A copy, since the load is handed the master itself and a reference into it could change
        // during the call.
        const wxString file = master->GetFileNameRef();
        if (LoadProject(master, file, wxString(), 0, kMasterReloadMode, nullptr, nullptr, nullptr)) {
            // The objects were read anew, so the views must take the project as a new one, as
            // after a completed merge.
            AnnounceNewGame();
        } else {
            if (GetLogLevel() >= 0)
                Log(0, L"the project %ls could not be read back after the cancelled merge", file.wc_str());
            // The reload failed, so the data in memory cannot be taken as matching the file.
            master->SetModified(true);
        }
    }
    Close(0);
}

void ShowImportTeamFile(BaseContainer* root, TTessarline* master, const wxString& path,
                        std::function<void()> closed) {
    auto* dialog = new DlgImportTeamFile;
    // The callback runs for either result, so the caller learns that the dialog has closed but not
    // whether the merge was completed.
    dialog->ShowModal(root, [closed = std::move(closed)](char) {
        if (closed) closed();
    });
    // Started only once the dialog is shown, so the worker's events and the questions they raise
    // meet a dialog already in place.
    dialog->Start(master, path);
}
