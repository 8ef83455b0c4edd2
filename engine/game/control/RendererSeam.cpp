#include "game/control/RendererSeam.h"

#include "game/control/GameWindow.h"
#include "platform/TMutex.h"
#include "render/backend/TGraphicsSubSystemGL.h"

#include <SDL.h>

struct TPreloadedPicture {
    wxString path;
};

namespace {

bool rendererCreated = false;
int32_t transitionKind = 0;
float transitionProgress = 0.0f;
TPictureSizeReader pictureSizeReader = nullptr;

// The render area: the game resolution the surface was set up for.
int32_t targetWidth = 0;
int32_t targetHeight = 0;

void FillWholeSurface(int32_t width, int32_t height, int32_t gameWidth, int32_t gameHeight,
                      TViewport& viewport) {
    viewport = TViewport{0, 0, width, height};
    targetWidth = gameWidth;
    targetHeight = gameHeight;
}

} // namespace

void CreateGraphicsBackEnd() {
    delete GetGraphicsSubSystem();
    SetGraphicsSubSystem(new TGraphicsSubSystemGL());
}

void CreateRenderer(const TRendererSetup&) {
    rendererCreated = true;
}

void DestroyRenderer() {
    rendererCreated = false;
    delete GetGraphicsSubSystem();
    SetGraphicsSubSystem(nullptr);
}

bool RendererInitSurface(int32_t width, int32_t height, int32_t gameWidth, int32_t gameHeight,
                         TViewport& viewport) {
    FillWholeSurface(width, height, gameWidth, gameHeight, viewport);
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (graphics == nullptr) return true;
    graphics->SetWindow(GameWindow);
    if (!graphics->Init()) return false;
    graphics->SetBackBufferSize(width, height);
    return true;
}

void RendererResizeSurface(int32_t width, int32_t height, int32_t gameWidth, int32_t gameHeight,
                           TViewport& viewport) {
    FillWholeSurface(width, height, gameWidth, gameHeight, viewport);
    if (TGraphicsSubSystem* graphics = GetGraphicsSubSystem()) graphics->SetBackBufferSize(width, height);
}

int32_t RendererTargetWidth() {
    return targetWidth;
}

int32_t RendererTargetHeight() {
    return targetHeight;
}

int32_t RendererWindowMode() {
    if (GameWindow == nullptr) return 0;
    const uint32_t flags = SDL_GetWindowFlags(GameWindow);
    if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) return 1;
    return (flags & SDL_WINDOW_FULLSCREEN) != 0 ? 2 : 0;
}

void RendererScreenSize(int32_t& width, int32_t& height) {
    width = height = 0;
    if (GameWindow != nullptr) SDL_GetWindowSizeInPixels(GameWindow, &width, &height);
}

void RendererToggleFullscreen() {
    if (GameWindow == nullptr) return;
    SDL_SetWindowFullscreen(GameWindow, RendererWindowMode() != 0 ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void RendererSetLoadingMode(bool) {}

bool RendererExists() {
    return rendererCreated;
}

TMutex& RenderMutex() {
    static TMutex mutex;
    return mutex;
}

void RendererBeginFrame(bool, int32_t) {
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (graphics == nullptr) return;
    graphics->BindBackBuffer();
    graphics->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    graphics->Clear(false);
}

void RendererDrawFrame(int32_t, bool) {}

void RendererEndFrame() {
    if (TGraphicsSubSystem* graphics = GetGraphicsSubSystem()) graphics->Present();
}

void RendererSetTransition(int32_t kind, float progress) {
    transitionKind = kind;
    transitionProgress = progress;
}

void RendererLastTransition(int32_t& kind, float& progress) {
    kind = transitionKind;
    progress = transitionProgress;
}

void RendererSetScreenProjection() {}

void RendererFillRect(const TRect&, uint32_t, float) {}

void RendererSweepTextureCache() {}

void RendererSetNearestNeighbor(bool) {}

void RendererSetPreallocatedTextures(int32_t) {}

void RendererSetPictureCacheSize(int32_t) {}

void RendererSetMipmapping(bool) {}

void RendererSetMultiresolution(bool) {}

bool RendererOverrideScreenSize(int32_t&, int32_t&) {
    return false;
}

void RendererCaptureScreen() {}

void SetPictureSizeReader(TPictureSizeReader reader) {
    pictureSizeReader = reader;
}

bool RendererLoadPicture(const wxString& path, TSeamPicture& picture) {
    picture = TSeamPicture();
    int32_t width = 0, height = 0;
    if (path.IsEmpty() || pictureSizeReader == nullptr || !pictureSizeReader(path, width, height))
        return false;
    picture.path = path;
    picture.width = width;
    picture.height = height;
    return true;
}

void RendererDrawPicture(const TSeamPicture&, float) {}

void RendererDrawPicturePart(const TSeamPicture&, const TRect&, float) {}

void RendererTakeFinishedPreloads(std::vector<TPreloadedPicture*>&) {}

const wxString& RendererPreloadPath(const TPreloadedPicture& picture) {
    return picture.path;
}

void RendererCreateTexture(TPreloadedPicture&) {}
