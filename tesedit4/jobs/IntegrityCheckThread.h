#pragma once

// The worker of the integrity check. It checks the open project's data root
// and posts every finding to its target as a build message (kind 0), then
// one finished event (kind 5). With a repair flag it holds the data root's
// busy mark from before it starts until after its last post, so that the UI
// thread keeps off the data while it writes; what it repaired waits in its
// record for the UI thread (IntegrityRepairs). After the last post it
// touches neither the target nor its own members but the busy mark.

#include "jobs/IntegrityRepairs.h"
#include "platform/wxThread.h"

#include <atomic>

class EventHandler;
class TTessarline;

class IntegrityCheckThread : public wxThread {
public:
    IntegrityCheckThread(EventHandler* target, TTessarline* root);

    void SetClearMissingFiles(bool on) { clearMissingFiles = on; }
    void SetDeleteOrphanedObjects(bool on) { deleteOrphanedObjects = on; }
    bool IsRepairing() const { return clearMissingFiles || deleteOrphanedObjects; }
    // Takes the busy mark when repairing and starts the thread; without a
    // thread the run ends at once as a finished one (posted).
    bool Start();
    // Any thread: the check stops at its next object, without its closing
    // lines, and still posts the finished event.
    void RequestCancel() { cancel.store(true); }
    void* Entry() override;
    // UI thread, once Wait has returned.
    IntegrityRepairs& GetRepairs() { return repairs; }

private:
    EventHandler* target;
    TTessarline* root;
    bool clearMissingFiles = false;
    bool deleteOrphanedObjects = false;
    std::atomic<bool> cancel{false};
    IntegrityRepairs repairs;

    void PostFinished();
};
