#pragma once

// What the list pages remember through the main frame: their dock layout
// under their workspace id (restored when they are built, stored after every
// change) and the object last chosen in their list (the workspace history
// and the workspace's current object).

#include <cstdint>
#include <vector>

class DockManager;
class TesObjectList;
class TTesObjRef;

// The stored layout of the workspace, else the description's.
void KeepPageLayout(DockManager& page, int32_t workspace, const char* description, bool proportional);
// An empty object does nothing; one of `table` also goes on the history.
void RecordChosenObject(int32_t workspace, int32_t table, const TTesObjRef& object);

// The outermost owner of a found object (the chain holds the object first),
// the game object left out: null for an empty chain or the game alone.
const TTesObjRef* OutermostFound(const std::vector<TTesObjRef>& chain);

// A list of the objects the path reaches from the game object, watching
// them; a path that does not parse leaves the list empty.
TesObjectList* GameObjectList(const char* path);
