#pragma once

// What the player's start-up, frame pump, settings file, frame drawing and
// loading screen ask of the 2D renderer, its pictures and its graphics back
// end. The back end is real: start-up creates it, the window's context
// initialises it, and every frame is cleared and presented through it. The 2D
// renderer and the picture classes are not part of the player yet: until they
// are, these stand in for them with the least that keeps the window usable
// (the game fills the whole window, sizes come from the window itself,
// nothing is drawn on the cleared frame). When they arrive, each of these
// becomes a call into them.

#include "platform/Geometry.h"
#include "platform/wxString.h"

#include <cstdint>
#include <vector>

class TMutex;
struct TViewport;

struct TRendererSetup {
    bool nearestNeighbor = false;
    int32_t preloadThreads = 0;
    bool fullscreen = false;
    bool resizeable = false;
    bool textureCompression = false;
    int32_t width = 0; // the requested window size
    int32_t height = 0;
};

// The OpenGL back end, made the process-wide one; its Init waits for the
// window's context (RendererInitSurface).
void CreateGraphicsBackEnd();
void CreateRenderer(const TRendererSetup& setup);
// Releases the textures, the renderer and the back end at shut-down, before
// the window's context goes.
void DestroyRenderer();

// Fits the game resolution into a surface and fills the viewport.
bool RendererInitSurface(int32_t width, int32_t height, int32_t gameWidth, int32_t gameHeight,
                         TViewport& viewport);
void RendererResizeSurface(int32_t width, int32_t height, int32_t gameWidth, int32_t gameHeight,
                           TViewport& viewport);
// The game-sized render area that mouse positions are scaled to.
int32_t RendererTargetWidth();
int32_t RendererTargetHeight();
// 0 windowed, 1 fullscreen at the desktop's mode, 2 fullscreen with a mode
// of its own.
int32_t RendererWindowMode();
void RendererScreenSize(int32_t& width, int32_t& height);
void RendererToggleFullscreen();
// The picture registry's loading mode around the full load of a game.
void RendererSetLoadingMode(bool loading);

// True between CreateRenderer and DestroyRenderer.
bool RendererExists();
// Held from the start to the end of every presented frame.
TMutex& RenderMutex();

// Render target 0 is the screen, 1 and 2 the two scenes of a transition.
// Until the 2D renderer composes whole frames, every frame starts cleared.
void RendererBeginFrame(bool clear, int32_t target);
// Composes the targets (transitions, the scene shader when asked).
void RendererDrawFrame(int32_t target, bool sceneShader);
// Presents the frame.
void RendererEndFrame();
// The renderer's transition between the two scene targets: kind and
// progress from 0 to 1.
void RendererSetTransition(int32_t kind, float progress);
// The last transition set; kind 0 before any.
void RendererLastTransition(int32_t& kind, float& progress);
void RendererSetScreenProjection();
void RendererFillRect(const TRect& rect, uint32_t argb, float alpha);
// Frees cached textures unused for 30000 ms.
void RendererSweepTextureCache();
// The game's renderer settings.
void RendererSetNearestNeighbor(bool on);
void RendererSetPreallocatedTextures(int32_t count);
void RendererSetPictureCacheSize(int32_t megabytes);
void RendererSetMipmapping(bool on);
void RendererSetMultiresolution(bool on);
// False when no override of the game's screen size is active.
bool RendererOverrideScreenSize(int32_t& width, int32_t& height);
// Keeps a picture of the screen (a menu is entered from a scene).
void RendererCaptureScreen();

// Stands in for the drawable picture until the picture classes exist: the
// file it was loaded from, its size and where it is drawn.
struct TSeamPicture {
    wxString path;
    int32_t width = 0;
    int32_t height = 0;
    wxPoint position;
    bool IsLoaded() const { return width > 0 && height > 0; }
};

// How a picture file's size is learnt. Null (so far always, outside tests):
// no picture loads.
using TPictureSizeReader = bool (*)(const wxString& path, int32_t& width, int32_t& height);
void SetPictureSizeReader(TPictureSizeReader reader);
// False leaves the picture empty, which draws nothing.
bool RendererLoadPicture(const wxString& path, TSeamPicture& picture);
void RendererDrawPicture(const TSeamPicture& picture, float alpha);
// The part of the picture (in picture pixels) at the picture's position.
void RendererDrawPicturePart(const TSeamPicture& picture, const TRect& part, float alpha);

// Pictures whose decoding finished: the preloader threads hand them over and
// the main loop makes their textures within its time budget.
struct TPreloadedPicture;
void RendererTakeFinishedPreloads(std::vector<TPreloadedPicture*>& out);
const wxString& RendererPreloadPath(const TPreloadedPicture& picture);
void RendererCreateTexture(TPreloadedPicture& picture);
