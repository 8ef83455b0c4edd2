#include "game/control/RendererSeam.h"

#include "platform/TMutex.h"

struct TPreloadedPicture {
    wxString path;
};

TMutex& RenderMutex() {
    static TMutex mutex;
    return mutex;
}

void RendererSetLoadingMode(bool) {}

void RendererSetMultiresolution(bool) {}

bool RendererOverrideScreenSize(int32_t&, int32_t&) {
    return false;
}

void RendererCaptureScreen() {}

void RendererTakeFinishedPreloads(std::vector<TPreloadedPicture*>&) {}

const wxString& RendererPreloadPath(const TPreloadedPicture& picture) {
    return picture.path;
}

void RendererCreateTexture(TPreloadedPicture&) {}
