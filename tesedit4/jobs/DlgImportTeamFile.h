#pragma once

// The modal dialog that merges a team file into the open master: it loads
// the file into a root of its own, lists the new, deleted and changed
// objects, then copies the new ones, shows each object changed on both
// sides as a grid where every field keeps the current or takes the imported
// value, deletes what the team file deleted and saves the master. Every
// step writes through the object store; the undo history is cleared at the
// end. While a worker runs, no button acts and the dialog cannot close, so
// that nothing is destroyed under it.

#include "data/schema/TTessarlineGame.h"
#include "jobs/ImportTeamFileThread.h"
#include "jobs/LoadSaveThread.h"
#include "platform/wxString.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/StringVecDataProvider.h"

#include <memory>
#include <string>
#include <vector>

class BaseContainer;
class Button;
class Container;
class Grid;
class Label;
class ListBox;
class ProgressBar;

// Grid cell backgrounds (0x00BBGGRR): the master's side light blue, the
// team file's light green.
constexpr int32_t kCurrentValueColour = 0xFFD4D4;
constexpr int32_t kImportedValueColour = 0xB3FFBE;

class DlgImportTeamFile : public Dialog {
public:
    DlgImportTeamFile();
    ~DlgImportTeamFile() override;

    void Start(TTessarline* master, const wxString& path);
    bool HandleEvent(Event* event) override;

    void OnKeepCurrent();
    void OnImportCurrent();
    void OnKeepAll();
    void OnImportAll();
    void OnNext();
    void OnImportTeamFileCancelClick();

    bool IsWorkerRunning() const { return workerRunning; }
    bool IsFinished() const { return finished; }
    ProgressBar* GetProgressBar() const { return progressBar; }
    Label* GetStatusLabel() const { return statusLabel; }
    Label* GetObjectLabel() const { return objectLabel; }
    Container* GetListsPage() const { return listsPage; }
    Container* GetConflictPage() const { return conflictPage; }
    const StringVecDataProvider& GetNewObjects() const { return newObjects; }
    const StringVecDataProvider& GetDeletedObjects() const { return deletedObjects; }
    const StringVecDataProvider& GetChangedObjects() const { return changedObjects; }
    Grid* GetGrid() const { return grid; }
    const std::vector<bool>& GetChoices() const { return choices; }
    Button* GetKeepCurrentButton() const { return keepCurrentButton; }
    Button* GetImportCurrentButton() const { return importCurrentButton; }
    Button* GetKeepAllButton() const { return keepAllButton; }
    Button* GetImportAllButton() const { return importAllButton; }
    Button* GetCancelButton() const { return cancelButton; }
    Button* GetNextButton() const { return nextButton; }

private:
    ProgressBar* progressBar;
    Label* statusLabel;
    Container* listsPage;
    StringVecDataProvider newObjects;
    StringVecDataProvider deletedObjects;
    StringVecDataProvider changedObjects;
    ListBox* newList;
    ListBox* deletedList;
    ListBox* changedList;
    Container* conflictPage;
    Label* objectLabel;
    Grid* grid;
    Button* keepCurrentButton;
    Button* importCurrentButton;
    Button* keepAllButton;
    Button* importAllButton;
    Button* cancelButton;
    Button* nextButton;

    TTessarline* master = nullptr;
    TTessarlineGame imported;
    wxString path;
    bool loading = true;
    TObjectVector deleted;
    int32_t resumeTable = -1;
    int32_t resumeIndex = -1;
    bool finished = false;
    bool firstNext = true;
    TTessarlineObject* currentObject = nullptr;
    TTessarlineObject* importedObject = nullptr;
    std::vector<ConflictRow> rows;
    bool importedIsNewer = true;
    std::vector<bool> choices;

    std::unique_ptr<LoadSaveThread> loadSaveWorker;
    std::unique_ptr<ImportTeamFileThread> mergeWorker;
    bool workerRunning = false;

    void OnLoadSaveProgress(int32_t kind);
    void OnImportTeamFileProgress(const ImportTeamFileProgressEvent& event);
    void AnalyseTeamFile(bool go);
    void OnCancelConfirmed();
    void StartLoadSave(TTessarline* root, const wxString& file, bool load);
    void StartMerge(bool phase, int32_t table, int32_t index);
    // The worker has posted its last event: it is waited for and released.
    void EndWorker();
    void Advance();
    void SetStatus(const std::string& text);
    void SetGridButtons(bool on);
    void ShowConflict(const ImportTeamFileProgressEvent& event);
    void ApplyChoices();
    void ShowUsed(int32_t row, bool importedValue);
    void DeleteListedObjects();
};

// The File menu's import: the dialog over root, started on master and path;
// closed runs when it has gone.
void ShowImportTeamFile(BaseContainer* root, TTessarline* master, const wxString& path,
                        std::function<void()> closed);
