#include "jobs/IntegrityRepairs.h"

#include "datalayer/LinkNotifications.h"

void AnnounceIntegrityRepairs(IntegrityRepairs& repairs) {
    for (IntegrityRepairs::Change& change : repairs.changes) {
        if (change.listeners) change.object.NotifyChanged(change.field);
        PostFieldChange(change.object, change.field);
    }
    // Already out of the data: the views let go of them, nothing deletes
    // them again.
    for (const TTesObjRef& object : repairs.deleted)
        if (!object.IsEmpty()) PostObjectDelete(object, false);
    repairs.changes.clear();
    repairs.deleted.clear();
}
