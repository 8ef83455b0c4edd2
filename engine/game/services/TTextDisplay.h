#pragma once

// How the parts ask for a text to be shown (speech, a running text, an
// object's text): the control's text calls take it, the displayed text
// keeps it.

#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"

#include <cstdint>

// What a text is shown with. font and position are used only without a
// speaker; background texts are not the current speech; speech texts are
// timed and voiced; scene-scaled texts follow the drawing's scale.
struct TTextDisplay {
    int32_t alignment = 0; // 0 left, 1 right, 2 centred on the position
    wxPoint position;
    TTesObjRef font;
    bool background = false;
    bool speech = true;
    bool sceneScaled = false;
};
