#pragma once

// The thumbnail file of a new savegame: the renderer's savegame screenshot
// scaled to the slot's thumbnail size and written as WebP.
//
// The pixels are those of ScalePicture (the same Lanczos scaler on the same
// source layout) read as the WebP writer reads a picture; the encoder runs at
// the writer's quality settings with its fastest effort, as the player waits
// for the save. A savegame menu prepares the thumbnail of its screenshot on a
// worker thread when it opens, so that a save finds it made; the last
// thumbnail stays with a copy of the screenshot it came from, and a save from
// the same screenshot at the same size (the next slot of a menu, the same
// slot again) writes its bytes unchanged.

#include <cstdint>

#include "platform/wxString.h"

class TPictureMEM;

// Starts making the thumbnail of the screenshot at that size on a worker
// thread (from a copy: the screenshot may change or go meanwhile); nothing
// without pixels or size. Main thread.
void PrepareSavegameThumbnail(const TPictureMEM& screen, int32_t width, int32_t height);
// False when the screenshot has no pixels, a size is not positive, or the
// scaling, the encoding or the file fails (with the WebP writer's
// messages). Waits for a thumbnail being prepared. Main thread.
bool WriteSavegameThumbnail(const TPictureMEM& screen, int32_t width, int32_t height, const wxString& path);
