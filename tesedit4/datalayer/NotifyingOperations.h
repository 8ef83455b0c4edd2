// Data operations that change more than one object and announce each change:
// the removal of an object with its sub-objects and the references to it.
#pragma once

class TTesObjRef;

// Announces that the object and its sub-objects (those first, the deepest
// first) are being deleted: for every watched object that refers to one of
// them, ON_REMOVE for each list holding it, then its ON_DELETE, then
// ON_CHANGEFIELD for each single link that pointed at it. The objects leave
// the data when their ON_DELETE is delivered.
void PostObjectRemoval(const TTesObjRef& object);
