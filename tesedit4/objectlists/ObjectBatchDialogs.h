#pragma once

// The relocation and batch renaming dialogs the lists' and trees' context
// menus open lie above them: the program registers their makers at
// start-up; without them the entries are left out. UI thread only.

#include "data/store/TTesObjRef.h"

#include <functional>
#include <vector>

class Dialog;

using ObjectBatchDialogMaker = std::function<Dialog*(const std::vector<TTesObjRef>& objects)>;
void SetObjectBatchDialogMakers(ObjectBatchDialogMaker relocate, ObjectBatchDialogMaker rename);
const ObjectBatchDialogMaker& RelocateDialogMaker();
const ObjectBatchDialogMaker& RenameDialogMaker();
