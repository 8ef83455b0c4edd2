// Data operations that change more than one object and announce each change:
// the removal of an object with its sub-objects and the references to it,
// a paste of several objects, and a project newly opened or created.
#pragma once

#include <cstdint>

#include "data/store/FieldValue.h"

class TTesObjRef;
class wxString;

// Announces that the object and its sub-objects (those first, the deepest
// first) are being deleted: for every watched object that refers to one of
// them, ON_REMOVE for each list holding it, then its ON_DELETE, then
// ON_CHANGEFIELD for each single link that pointed at it. The objects leave
// the data when their ON_DELETE is delivered.
void PostObjectRemoval(const TTesObjRef& object);

// Copies the object and its sub-objects with new ids into the object's
// parent list, the copies' links among each other led to the copies, names
// the copy and announces it; false (nothing posted) when no copy was made.
bool DuplicateObjectTree(const TTesObjRef& object, const wxString& name, TTesObjRef& copy);

// Inserts copies of the objects written in text (clipboard text) into the
// parent's field and announces each; pasted receives them. False, with
// nothing announced, when the text could not be pasted there.
bool PasteObjectsIntoField(const TTesObjRef& parent, int32_t field, const wxString& text, TObjectVector& pasted);

// After a project was opened or created (the main frame has put its class
// names into the interface language first): what is queued for the old
// project is dropped, every table link hears ON_NEWGAME, the undo history
// is cleared and the project counts as not modified.
void AnnounceNewGame();
