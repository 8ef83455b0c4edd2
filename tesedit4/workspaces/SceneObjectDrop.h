#pragma once

// A picture file dropped on the scene page's objects list becomes a new
// object of the selected scene, named after the file, with a sprite record
// whose picture is the file at (0, 0). Two undo steps: the creation with the
// name, then the sprite record with its picture. A file outside the project,
// or a project not saved yet, is refused with a message and creates
// nothing; without a scene nothing happens. UI thread only.

#include "data/store/TTesObjRef.h"

class wxString;

// The new object; empty when nothing was created.
TTesObjRef CreateObjectFromDroppedFile(const TTesObjRef& scene, const wxString& droppedPath);
