#pragma once

// The display of a dialog's options as the game control shows, draws and
// clears it. A dialog counts as shown while its dialog object is set. The
// option lines join this class; until then a click or a wheel step is only
// counted, which is all the mouse path needs to be seen reaching it.

#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <vector>

class TDialogDisplay {
public:
    void Start(const TTesObjRef& dialog) { m_dialog = dialog; }
    void Clear() { m_dialog.Reset(); }
    bool IsShown() const { return !m_dialog.IsEmpty(); }
    const TTesObjRef& GetDialog() const { return m_dialog; }
    // An option under the mouse (its index is not -1).
    bool IsOptionHighlighted() const { return false; }
    void Draw() {}
    // A left click or double click at the mouse position.
    void HandleClick() { ++clicksTaken; }
    // Mouse code 12 (wheel up) or 13 (wheel down).
    void Scroll(int32_t code) { scrollsTaken.push_back(code); }

    int32_t clicksTaken = 0;
    std::vector<int32_t> scrollsTaken;
    // The options follow the mouse at a screen point.
    void Hover(const wxPoint&) {}

private:
    TTesObjRef m_dialog;
};
