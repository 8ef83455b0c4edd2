/*
 * Holds both dialog makers in one static, empty until they are registered; registering again
 * replaces the pair, and references handed out earlier then show the new makers.
 */
#include "objectlists/ObjectBatchDialogs.h"

namespace {

struct BatchDialogMakers {
    ObjectBatchDialogMaker relocate;
    ObjectBatchDialogMaker rename;
};

BatchDialogMakers& Makers() {
    static BatchDialogMakers makers;
    return makers;
}

} // namespace

void SetObjectBatchDialogMakers(ObjectBatchDialogMaker relocate, ObjectBatchDialogMaker rename) {
    Makers() = {std::move(relocate), std::move(rename)};
}

const ObjectBatchDialogMaker& RelocateDialogMaker() {
    return Makers().relocate;
}

const ObjectBatchDialogMaker& RenameDialogMaker() {
    return Makers().rename;
}
