#include "jobs/ImportTeamFileThread.h"

#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "datalayer/EditorData.h"
#include "ui/toolkit/PostedEvents.h"

void ImportTeamFileThread::SetJob(TTessarline* jobMaster, TTessarline* jobImported, bool jobPhase,
                                  int32_t jobTable, int32_t jobIndex) {
    master = jobMaster;
    imported = jobImported;
    phase = jobPhase;
    table = jobTable;
    index = jobIndex;
}

void ImportTeamFileThread::Start() {
    // Marked before the thread exists: no pass of the UI thread finds the
    // data free while the job may already be writing.
    SetDataRootBusy(true);
    Create();
    if (!Run()) Entry();
}

ImportTeamFileProgressEvent ImportTeamFileThread::Work() {
    ImportTeamFileProgressEvent event;
    if (master == nullptr || imported == nullptr) return event;
    if (phase) {
        master->ImportNewObjects(*imported);
        event.kind = kTeamNewObjectsCopied;
        return event;
    }
    TTeamMergeState search;
    search.cursor = table;
    search.position = index;
    master->MergeChangedObjects(*imported, search);
    if (search.thisObject == nullptr || search.thisObject->IsEmpty()) return event;
    event.kind = kTeamConflictFound;
    event.table = search.cursor;
    event.index = search.position;
    event.currentObject = search.thisObject;
    event.importedObject = search.memberObject;
    event.rows = std::move(search.conflicts);
    event.importedIsNewer = search.memberNewer;
    return event;
}

void* ImportTeamFileThread::Entry() {
    EventHandler* const to = target;
    PostEvent(to, Work());
    // Last: whoever sees the data free finds the event queued.
    SetDataRootBusy(false);
    return nullptr;
}
