#include "game/control/TCursorControl.h"

#include <algorithm>

void TCursorControl::Reset() {
    m_cursors.clear();
    m_current.Reset();
    m_waitCursor.Reset();
    m_position = wxPoint();
}

void TCursorControl::AddCursor(const TTesObjRef& cursor) {
    if (std::find(m_cursors.begin(), m_cursors.end(), cursor) == m_cursors.end()) m_cursors.push_back(cursor);
}
