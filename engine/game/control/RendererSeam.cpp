#include "game/control/RendererSeam.h"

#include "platform/TMutex.h"

TMutex& RenderMutex() {
    static TMutex mutex;
    return mutex;
}

void RendererSetMultiresolution(bool) {}

bool RendererOverrideScreenSize(int32_t&, int32_t&) {
    return false;
}
