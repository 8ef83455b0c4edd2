#pragma once

// The worker of a team-file merge: one job per run, either copying the team
// file's new objects into the master or searching from a position for the
// next object changed on both sides whose fields differ. It holds the data
// root's busy mark from before it starts until after its one posted event
// (kind 3, 4 or 5), so that the UI thread keeps off the data while it
// writes; after that post it touches neither the target nor its members.

#include "data/store/TTeamMerge.h"
#include "platform/wxThread.h"
#include "ui/toolkit/Event.h"

#include <cstdint>
#include <vector>

class EventHandler;
class TTessarline;
class TTessarlineObject;

enum ImportTeamFileKind : int32_t {
    kTeamNewObjectsCopied = 3,
    kTeamConflictFound = 4,
    kTeamNoConflictLeft = 5
};

// One field whose values differ; field id -1 is the object's name.
using ConflictRow = TTeamConflict;

class ImportTeamFileProgressEvent : public Event {
public:
    static constexpr int32_t kType = 29;

    ImportTeamFileProgressEvent() : Event(kType, nullptr) {}
    Event* Clone() const override { return new ImportTeamFileProgressEvent(*this); }

    int32_t kind = kTeamNoConflictLeft;
    int32_t table = -1;
    int32_t index = -1;
    TTessarlineObject* currentObject = nullptr;  // not owned
    TTessarlineObject* importedObject = nullptr; // not owned
    std::vector<ConflictRow> rows;
    bool importedIsNewer = true;
};

class ImportTeamFileThread : public wxThread {
public:
    explicit ImportTeamFileThread(EventHandler* target) : target(target) {}

    // phase true: copy the new objects; false: search on from (table, index),
    // (-1, -1) at the start.
    void SetJob(TTessarline* master, TTessarline* imported, bool phase, int32_t table, int32_t index);
    // Takes the busy mark and starts the thread; without a thread the job
    // runs here, its event posted all the same.
    void Start();
    void* Entry() override;

private:
    EventHandler* target;
    TTessarline* master = nullptr;
    TTessarline* imported = nullptr;
    bool phase = true;
    int32_t table = -1;
    int32_t index = -1;

    ImportTeamFileProgressEvent Work();
};
