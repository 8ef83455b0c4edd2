#include "game/control/RendererSeam.h"

#include "platform/TMutex.h"
#include "text/TextHooks.h"

TMutex& RenderMutex() {
    static TMutex mutex;
    return mutex;
}

// The text code reads the switch: TrueType texts are then drawn after the
// frame is composed, at the window's scale.
void RendererSetMultiresolution(bool on) {
    TextSwitches().multiresolution = on;
}

bool RendererOverrideScreenSize(int32_t&, int32_t&) {
    return false;
}
