#include "jobs/IntegrityCheckThread.h"

#include "build/BuildProgress.h"
#include "datalayer/EditorData.h"
#include "jobs/IntegrityChecker.h"
#include "ui/toolkit/PostedEvents.h"

namespace {

void PostStep(EventHandler* target, int32_t kind, const wxString& text) {
    BuildJobEvent event;
    event.progress.step = kind;
    event.progress.text = text;
    PostEvent(target, event);
}

} // namespace

IntegrityCheckThread::IntegrityCheckThread(EventHandler* target, TTessarline* root) : target(target), root(root) {}

void IntegrityCheckThread::PostFinished() {
    PostStep(target, kBuildFinished, wxString());
}

bool IntegrityCheckThread::Start() {
    const bool repairing = IsRepairing();
    // Marked before the thread exists: no pass of the UI thread finds the
    // data free while the repairs may already be writing.
    if (repairing) SetDataRootBusy(true);
    Create();
    if (Run()) return true;
    PostFinished();
    if (repairing) SetDataRootBusy(false);
    return false;
}

void* IntegrityCheckThread::Entry() {
    EventHandler* const to = target;
    const bool repairing = IsRepairing();
    {
        // Gone before the last post, with every handle it held.
        IntegrityChecker checker(root, [to](const wxString& line) { PostStep(to, kBuildMessage, line); }, &cancel);
        checker.SetRepairs(clearMissingFiles, deleteOrphanedObjects);
        checker.Run();
        repairs = std::move(checker.GetRepairs());
    }
    PostFinished();
    // Last: whoever sees the data free finds the finished event queued.
    if (repairing) SetDataRootBusy(false);
    return nullptr;
}
