#pragma once

// The display of a dialog's options as the game control shows, draws and
// clears it. A dialog counts as shown while its dialog object is set. The
// option lines, scrolling and clicks join this class.

#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"

class TDialogDisplay {
public:
    void Start(const TTesObjRef& dialog) { m_dialog = dialog; }
    void Clear() { m_dialog.Reset(); }
    bool IsShown() const { return !m_dialog.IsEmpty(); }
    const TTesObjRef& GetDialog() const { return m_dialog; }
    // An option under the mouse (its index is not -1).
    bool IsOptionHighlighted() const { return false; }
    void Draw() {}
    // The options follow the mouse at a screen point.
    void Hover(const wxPoint&) {}

private:
    TTesObjRef m_dialog;
};
