#pragma once

// What a drop on the Audio page's tree does: a dragged bus or container is
// reordered among its siblings or moved into another one of its hierarchy,
// by one command each; a dropped sound file becomes a Sound object under
// the item it was dropped on.

#include "data/store/TTesObjRef.h"
#include "datalayer/EditCommand.h"
#include "platform/wxString.h"

#include <optional>

class TesObjTreeCtrl;
class TreeItem;

// The command of a drop the tree's check allows; empty when it refuses.
// insert: the item goes before the target among its siblings.
std::optional<TEditCommand> BusTreeDropCommand(TesObjTreeCtrl& tree, TreeItem* target, TreeItem* dragged,
                                               bool insert);
// Runs the drop's command as a step of its own.
void OnBusTreeDrop(TesObjTreeCtrl& tree, TreeItem* target, TreeItem* dragged, bool insert);

// A new Sound of the file under parent (the game object for the empty
// tree), named after the file; nothing (and the message why) for a path
// outside the saved project. The new object, or an empty one.
TTesObjRef CreateSoundFromFile(const TTesObjRef& parent, const wxString& path);
