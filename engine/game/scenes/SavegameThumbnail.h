#pragma once

// The thumbnail file of a new savegame: the renderer's savegame screenshot
// scaled to the slot's thumbnail size and written as WebP.
//
// The pixels are those of ScalePicture (the same Lanczos scaler on the same
// source layout) read as the WebP writer reads a picture; the encoder runs at
// the writer's quality settings with its fastest effort, as the player waits
// for the save. The last thumbnail made is kept with a copy of the screenshot
// it came from: another save from the same screenshot at the same size (the
// next slot of a menu, the same slot again) takes its bytes unchanged.

#include <cstdint>

#include "platform/wxString.h"

class TPictureMEM;

// False when the screenshot has no pixels, a size is not positive, or the
// scaling, the encoding or the file fails (with the WebP writer's
// messages). Main thread.
bool WriteSavegameThumbnail(const TPictureMEM& screen, int32_t width, int32_t height, const wxString& path);
