#pragma once

// The mouse cursor of the running game as the game control drives it: the
// game's cursors, which one is current and in which look, the wait cursor,
// and whether the normal cursor is shown at all. Its animations, the item in
// hand and the drawing join this class.

#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"

#include <vector>

class TCursorControl {
public:
    // Before another game is loaded: no cursors, no current one.
    void Reset();
    // Adds a cursor once.
    void AddCursor(const TTesObjRef& cursor);
    void AddCursorButton(const TTesObjRef&, const TTesObjRef&) {}
    void SetWaitCursor(const TTesObjRef& cursor) { m_waitCursor = cursor; }
    const TTesObjRef& GetWaitCursor() const { return m_waitCursor; }
    // Makes the cursor of a cursor or button object current, keeping the look.
    void SetCursor(const TTesObjRef& object) { m_current = object; }
    const TTesObjRef& GetCurrentCursor() const { return m_current; }
    const std::vector<TTesObjRef>& GetCursors() const { return m_cursors; }
    void SetActive() { m_active = true; }
    void SetInactive() { m_active = false; }
    bool IsActiveLook() const { return m_active; }
    void SetPosition(int32_t x, int32_t y) { m_position = wxPoint(x, y); }
    // Where an action text that follows the cursor is placed.
    wxPoint GetTextAnchor() const { return m_position; }
    void ClearItemCursor() {}
    void DrawCursor() {}
    void DrawWaitCursor() {}

    // The normal cursor is shown; when false the wait cursor is drawn.
    bool shown = true;

private:
    std::vector<TTesObjRef> m_cursors;
    TTesObjRef m_current;
    TTesObjRef m_waitCursor;
    wxPoint m_position;
    bool m_active = false;
};
