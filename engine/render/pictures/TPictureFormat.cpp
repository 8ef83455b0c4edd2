/*
 * Picks the decoder for a picture file and supplies the base class's refusals for optional
 * operations. ChooseFormat rewinds the file and tries its first bytes, then the extension, so a
 * PNG named as a JPEG still gets the PNG decoder.
 */
#include "render/pictures/TPictureFormat.h"

#include "files/TFile.h"
#include "platform/wxString.h"
#include "render/pictures/TPictureGIF.h"
#include "render/pictures/TPictureJPG.h"
#include "render/pictures/TPicturePCX.h"
#include "render/pictures/TPicturePNG.h"
#include "render/pictures/TPictureSVG.h"
#include "render/pictures/TPictureWebP.h"

#include <cstring>

bool TPictureFormat::ReadHeaderFromMemory(const uint8_t*, int64_t, int32_t&, int32_t&) {
    return false;
}

bool TPictureFormat::DecodeFromMemory(TPictureMEM&) {
    return false;
}

bool TPictureFormat::Save(const wxString&, TPictureMEM&, int32_t, int32_t, int32_t, bool) {
    return false;
}

namespace {

std::unique_ptr<TPictureFormat> FormatBySignature(TFile& file) {
    uint8_t head[4];
    // A successful read leaves the file at offset 4, and ChooseFormat does not rewind it
    // afterwards.
    if (file.GetSize() <= 4 || file.Read(head, 4) != 4) return nullptr;
    if (std::memcmp(head, "RIFF", 4) == 0) return std::make_unique<TPictureWebP>();
    // The first byte is not compared, only the three letters after it.
    if (std::memcmp(head + 1, "PNG", 3) == 0) return std::make_unique<TPicturePNG>();
    return nullptr;
}

std::unique_ptr<TPictureFormat> FormatByExtension(const wxString& extension) {
    // Three letters are enough for longer extensions: "webp" is cut to "web" and matches below.
    const wxString start = extension.Left(3);
    if (start.CmpNoCase(L"png") == 0) return std::make_unique<TPicturePNG>();
    if (start.CmpNoCase(L"web") == 0) return std::make_unique<TPictureWebP>();
    if (start.CmpNoCase(L"jpg") == 0) return std::make_unique<TPictureJPG>();
    if (start.CmpNoCase(L"gif") == 0) return std::make_unique<TPictureGIF>();
    if (start.CmpNoCase(L"pcx") == 0) return std::make_unique<TPicturePCX>();
    if (start.CmpNoCase(L"svg") == 0) return std::make_unique<TPictureSVG>();
    return nullptr;
}

} // namespace

std::unique_ptr<TPictureFormat> ChooseFormat(TFile& file, const wxString& extension) {
    file.Seek(0, 0);
    if (std::unique_ptr<TPictureFormat> format = FormatBySignature(file)) return format;
    return FormatByExtension(extension);
}
