#pragma once

// Faces' fills that wait and reach the device together. While a FaceFillRun
// is open, the fills of the faces drawn (backgrounds, filled edges) wait in
// it instead of going out face by face, and all of them are drawn as one
// FillRects: when the run closes, when the toolkit's clip changes, and
// before anything a face draws at once (a gradient, a picture, a rounded
// box, a line that does not wait in the renderer's batch). Lines waiting in
// the renderer's batch come after them, as they come after a face's own
// fills. The owner of the run answers for everything else it draws while
// the run is open: drawn at once, it would come before fills drawn earlier,
// so it draws the waiting fills first (DrawFaceFillRun).

#include "render/renderer/TRenderer.h"

class FaceFillRun {
public:
    // A run opened inside another one adds to the outer one.
    FaceFillRun();
    // Draws what waits.
    ~FaceFillRun();
    FaceFillRun(const FaceFillRun&) = delete;
    FaceFillRun& operator=(const FaceFillRun&) = delete;

private:
    bool m_outer;
};

bool FaceFillRunOpen();
void KeepInFaceFillRun(const TRenderer::FilledRect& rect);
// Draws the waiting fills now; nothing when none waits.
void DrawFaceFillRun();
