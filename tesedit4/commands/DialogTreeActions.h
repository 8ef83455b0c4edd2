// The dialog tree's add, delete, rename, move and paste: each one undo step,
// the parts renumbered after their new places, a part's next dialog made,
// named or removed with it.
#pragma once

class TTesObjRef;
class wxString;

void OnAddDialogPart(const TTesObjRef& object);
void OnDeleteDialogPart(const TTesObjRef& part);
void OnRenameDialogPart(const TTesObjRef& object, const wxString& name);
void OnMoveDialogPart(const TTesObjRef& object, bool up);
// A failed paste leaves nothing behind: a next dialog made for it is undone
// and taken out of the queue.
void OnPasteDialogParts(const TTesObjRef& object);
