#pragma once

// Dragging in the Characters page's outfits tree: outfits reorder among the
// character's outfits, animations reorder among their group or move into
// another group or outfit. Each drop is one command, so one undo step. UI
// thread only.

class TesObjTreeCtrl;
class TreeItem;

// Whether the dragged item may be dropped on the target; lower: the pointer
// is in the lower half of the target's row.
bool OutfitDropAllowed(const TesObjTreeCtrl& tree, TreeItem* target, TreeItem* dragged, bool lower);
// Issues the move or the reorder; a refused drop changes nothing.
void DropInOutfitTree(const TesObjTreeCtrl& tree, TreeItem* target, TreeItem* dragged, bool lower);
// Gives the tree both handlers.
void AttachOutfitTreeDrop(TesObjTreeCtrl& tree);
