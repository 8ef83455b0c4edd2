#pragma once

// What the integrity check's repairs changed, kept by the worker while it
// holds the data root and told to the rest of the editor on the UI thread
// once it has ended: the worker writes quietly, so no change listener and
// no view runs on its thread.

#include "data/store/TTesObjRef.h"

#include <cstdint>
#include <vector>

struct IntegrityRepairs {
    struct Change {
        TTesObjRef object;
        int32_t field = -1;
        // Stored through a setter, whose listeners hear of it; a text
        // record's path is emptied in place and only the views hear.
        bool listeners = true;
    };
    std::vector<Change> changes;
    // Out of their tables; the handles keep them until the views heard.
    TObjectVector deleted;

    bool IsEmpty() const { return changes.empty() && deleted.empty(); }
};

// UI thread, after the worker has returned: the listeners of every field
// that was stored, then the editor's views of every change and deletion.
// Leaves the record empty.
void AnnounceIntegrityRepairs(IntegrityRepairs& repairs);
