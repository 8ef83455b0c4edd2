/*
 * Puts a loaded editor cursor picture on a component; a null target, unknown id or missing picture
 * changes nothing.
 */
#include "canvas/ToolCursors.h"

#include "datalayer/EditorCursors.h"
#include "ui/toolkit/Component.h"

bool ShowToolCursor(Component* target, int32_t id) {
    const PointerCursor* cursor = GetEditorCursor(id);
    if (target == nullptr || cursor == nullptr || !cursor->picture) return false;
    target->SetCursorPicture(cursor->AsCursorPicture());
    return true;
}
