#pragma once

// Pictures met while packing: stored as they are, or converted to WebP
// (and rescaled for another resolution) under "tmp/" by worker threads, at
// most max(1, processors - 1) at a time, while the build goes on. The
// container entry of a converted picture is made at once; its size is
// taken when the container is written, after WaitForPictureConversions.

#include "files/TComposedFile.h"
#include "platform/wxString.h"

class TComposedFile;
class TSprite;

constexpr int64_t kPictureSlotBytes = int64_t(64) << 20;

// "tmp/" and the source, its file name "name_ext.webp"; a source outside
// the project (absolute, or climbing with "..") still lands inside "tmp/".
wxString PictureTargetPath(const wxString& source);

void ConvertPicture(TSprite& sprite, TComposedFile& container, FileEntryMap& entries, bool convertWebp,
                    bool keepJpeg, float ratioX, float ratioY);
void WaitForPictureConversions();
int32_t PictureWorkerLimit();
// Decodes, scales and writes one picture the way a worker does, on the
// calling thread; false when the source cannot be decoded or the target
// not written.
bool ConvertPictureFile(const wxString& source, const wxString& target, float ratioX, float ratioY);
