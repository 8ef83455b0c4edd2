/*
 * Fills context menus with entries that run the action editor's commands on its selection when
 * chosen, not when the menu is built.
 */
#include "panels/ActionPartListProvider.h"

#include "data/schema/GameTables.h"
#include "objectlists/ContextMenuEntries.h"
#include "panels/EditorActionProperties.h"

void ActionPartListProvider::AddObjectMenuEntries(Menu& menu, TTesObjRef& object) {
    // An object named in a part's text gets the common entries only.
    if (object.GetRef().tableIndex != eActionParts) return;
    // The action holds this and reaches the editor through it, so each entry is added with alive
    // as its guard.
    AddGuardedEntry(menu, "#Copy", alive, [this] { editor.CopySelected(); });
    AddGuardedEntry(menu, "#Paste", alive, [this] { editor.Paste(); });
    AddGuardedEntry(menu, "#Disable", alive, [this] { editor.DisableSelected(); });
    AddGuardedEntry(menu, "#Enable", alive, [this] { editor.EnableSelected(); });
    AddGuardedEntry(menu, "#Duplicate", alive, [this] { editor.DuplicateSelected(); });
}

void ActionPartListProvider::AddEmptyPlaceMenuEntries(Menu& menu) {
    AddGuardedEntry(menu, "#Paste", alive, [this] { editor.Paste(); });
}
