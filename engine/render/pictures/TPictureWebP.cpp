/*
 * Decodes WebP pictures from a file or from memory into a 32-bit pixel buffer, and encodes pixels
 * to WebP files, all through libwebp's function table. For a file, ReadHeader finds the size,
 * mostly from the first bytes alone, and Decode then reads the whole file again. For memory,
 * ReadHeaderFromMemory must succeed first, since DecodeFromMemory works on the pointer it kept.
 * Saving turns the picture into words, encodes them to a byte vector and opens the target file
 * only when the encoding succeeded.
 */
#include "render/pictures/TPictureWebP.h"

#include "files/TFile.h"
#include "platform/FileOperations.h"
#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"
#include "render/pictures/PictureHeaderScramble.h"
#include "render/pictures/TPictureMEM.h"
#include "render/pictures/TPixelPool.h"
#include "render/pictures/WebPFunctions.h"

#include <webp/decode.h>
#include <webp/encode.h>

#include <algorithm>
#include <cstring>

namespace {

// Just enough for the fields read below: the last one, the VP8X height, takes bytes 27 to 29.
constexpr int64_t kHeaderBytes = 30;
constexpr int32_t kMaxWebPSide = 19999;
// Larger files are not pictures the game draws.
constexpr int64_t kMaxWebPBytes = int64_t(256) << 20;

// The stream's features; a stream is refused as unsupported when libwebp
// cannot be opened.
VP8StatusCode Features(const uint8_t* data, size_t size, WebPBitstreamFeatures& features) {
    const TWebPFunctions* webp = WebP();
    if (webp == nullptr) return VP8_STATUS_UNSUPPORTED_FEATURE;
    // The library exports only this Internal form; the inline WebPGetFeatures of its header adds
    // the ABI version in the same way.
    return webp->WebPGetFeaturesInternal(data, size, &features, WEBP_DECODER_ABI_VERSION);
}

// Little-endian: the bytes 1F 03 00 give 0x00031F, which is 799.
int32_t WebPLE24(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16;
}

int32_t WebPLE16(const uint8_t* p) {
    return p[0] | p[1] << 8;
}

// The encoder's writer callback, called with one piece of output after another. Returning 1 lets
// the encoding go on; 0 would abort it.
int AppendToBytes(const uint8_t* data, size_t size, const WebPPicture* picture) {
    auto& out = *static_cast<std::vector<uint8_t>*>(picture->custom_ptr);
    out.insert(out.end(), data, data + size);
    return 1;
}

// The picture as B, G, R, A words, top row first, in a buffer of its own.
std::vector<uint32_t> ArgbWords(const TPictureMEM& picture, int32_t width, int32_t height) {
    std::vector<uint32_t> words(size_t(width) * height);
    uint32_t* out = words.data();
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* p = picture.GetRow(y);
        for (int32_t x = 0; x < width; ++x) {
            // Alpha starts opaque for each pixel, in case ReadPixel leaves it alone.
            uint8_t r, g, b, a = 255;
            // ReadPixel returns where the next pixel starts. Red 0x11, green 0x22, blue 0x33 and
            // alpha 255 become the word 0xFF112233.
            p = picture.ReadPixel(p, r, g, b, a);
            *out++ = uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
        }
    }
    return words;
}

void LogUnwritten(const wxString& path, int32_t error) {
    if (GetLogLevel() >= 0) Log(0, L"Error writing webp-file %s, error %d", path.wc_str(), error);
}

} // namespace

bool TPictureWebP::ReadWholeFile(TFile& file) {
    const int64_t size = file.GetSize();
    m_data.clear();
    if (size <= 0 || size > kMaxWebPBytes || !file.Seek(0, 0)) return false;
    m_data.resize(size_t(size));
    if (file.Read(m_data.data(), size) != size) return false;
    // The header is restored in the buffer before libwebp parses it, as ReadHeader does before it
    // compares the chunk tags.
    RestorePictureHeader(file, m_data.data(), size, 0);
    return true;
}

void TPictureWebP::LogRejectedFile(const TFile& file, int32_t status) const {
    const wxString& name = file.GetNameRef();
    if (GetLogLevel() >= 0)
        Log(0, L"File %s %s has wrong format, error %d", wxFileName::GetFullName(name).wc_str(),
            wxFileName::GetNameOnly(name).wc_str(), status);
    const int64_t size = int64_t(m_data.size());
    // The hex dump is written only above log level 1.
    if (size <= 10 || GetLogLevel() <= 1) return;
    const int64_t end = std::min<int64_t>(size, 200) - 1;
    for (int64_t line = 0; line == 0 || line + 10 <= end; line += 10) {
        wxString text = wxString::Format(L"%08x ", int32_t(line));
        wxString chars;
        for (int64_t i = line; i < line + 10 && i < size; ++i) {
            text += wxString::Format(L"%02x ", int32_t(m_data[size_t(i)]));
            // Control characters appear as dots, so that a line break in the data cannot split the
            // log line.
            chars += wchar_t(m_data[size_t(i)] < 32 ? '.' : m_data[size_t(i)]);
        }
        Log(2, L"%s%s", text.wc_str(), chars.wc_str());
    }
}

// Tells the size without libwebp for VP8X and lossy VP8 files, so success here does not prove that
// the stream decodes; Decode checks it again. A file shorter than 30 bytes is refused.
bool TPictureWebP::ReadHeader(TFile& file, int32_t& width, int32_t& height) {
    uint8_t head[kHeaderBytes];
    if (!file.Seek(0, 0) || file.Read(head, kHeaderBytes) != kHeaderBytes) return false;
    RestorePictureHeader(file, head, kHeaderBytes, 0);
    if (std::memcmp(head + 12, "VP8X", 4) == 0) {
        // The extended header stores each side less one, in three bytes: a stored 799 means 800
        // pixels.
        width = 1 + WebPLE24(head + 24);
        height = 1 + WebPLE24(head + 27);
        if (width < 1 || width > kMaxWebPSide || height < 1 || height > kMaxWebPSide) {
            if (GetLogLevel() >= 0) Log(0, L"error invalid size %dx%d", width, height);
            return false;
        }
        return true;
    }
    if (std::memcmp(head + 12, "VP8 ", 4) == 0) {
        // These three bytes are the start code of a VP8 key frame; the sides follow it directly.
        if (head[23] != 0x9D || head[24] != 0x01 || head[25] != 0x2A) {
            if (GetLogLevel() >= 0) Log(0, L"error VP8 detected but no chunk sign");
            return false;
        }
        // The low 14 bits are the side and the top two a scaling hint, which is masked off. A side
        // is thus at most 16383, below kMaxWebPSide.
        width = WebPLE16(head + 26) & 0x3FFF;
        height = WebPLE16(head + 28) & 0x3FFF;
        return true;
    }
    // Other first chunks, such as lossless VP8L, are left to libwebp, which gets the whole file.
    // On success m_data stays filled until Close or the next read.
    if (!ReadWholeFile(file)) return false;
    WebPBitstreamFeatures features;
    const VP8StatusCode status = Features(m_data.data(), m_data.size(), features);
    if (status != VP8_STATUS_OK) {
        LogRejectedFile(file, status);
        m_data.clear();
        return false;
    }
    width = features.width;
    height = features.height;
    return true;
}

// Features must have accepted the stream before this is called: it turns down the case where
// libwebp cannot be opened, and WebP() is used here untested. Bottom-up pictures are refused
// because libwebp is given a positive stride and writes the top row first.
bool TPictureWebP::DecodeBytes(const uint8_t* data, int64_t size, TPictureMEM& picture) {
    if (picture.GetPixelData() == nullptr || picture.GetBytesPerPixel() != 4 || picture.IsBottomUp())
        return false;
    // libwebp gets the buffer's full size and returns null when the image does not fit, so a
    // stream larger than the picture fails instead of writing past the end.
    const size_t bytes = size_t(picture.GetStride()) * size_t(picture.GetPixelHeight());
    const uint8_t* decoded = picture.IsRgbOrder()
                                 ? WebP()->WebPDecodeRGBAInto(data, size_t(size), picture.GetPixelData(),
                                                              bytes, picture.GetStride())
                                 : WebP()->WebPDecodeBGRAInto(data, size_t(size), picture.GetPixelData(),
                                                              bytes, picture.GetStride());
    if (decoded == nullptr) return false;
    if (picture.GetPremultiply())
        PremultiplyPixels(picture.GetPixelData(),
                          int64_t(picture.GetPixelWidth()) * picture.GetPixelHeight());
    return true;
}

bool TPictureWebP::Decode(TFile& file, TPictureMEM& picture) {
    if (!ReadWholeFile(file)) return false;
    WebPBitstreamFeatures features;
    const VP8StatusCode status = Features(m_data.data(), m_data.size(), features);
    if (status != VP8_STATUS_OK) LogRejectedFile(file, status);
    const bool decoded =
        status == VP8_STATUS_OK && DecodeBytes(m_data.data(), int64_t(m_data.size()), picture);
    // Frees the file's bytes whether or not the decode worked; the pixels are already in the
    // picture.
    Close();
    return decoded;
}

bool TPictureWebP::ReadHeaderFromMemory(const uint8_t* data, int64_t size, int32_t& width, int32_t& height) {
    // Only the pointer is kept, so the caller's bytes must stay alive and unchanged until
    // DecodeFromMemory.
    m_memory = data;
    m_memorySize = size;
    WebPBitstreamFeatures features;
    const VP8StatusCode status =
        data != nullptr && size > 0 ? Features(data, size_t(size), features) : VP8_STATUS_NOT_ENOUGH_DATA;
    if (status != VP8_STATUS_OK) {
        if (GetLogLevel() >= 0) Log(0, L"Load from memory failed, error %d", int32_t(status));
        return false;
    }
    width = features.width;
    height = features.height;
    return true;
}

bool TPictureWebP::DecodeFromMemory(TPictureMEM& picture) {
    const bool decoded = m_memory != nullptr && DecodeBytes(m_memory, m_memorySize, picture);
    // The pointer serves one decode: a second call returns false until a header is read from
    // memory again.
    m_memory = nullptr;
    m_memorySize = 0;
    return decoded;
}

bool TPictureWebP::Close() {
    m_data.clear();
    // clear alone would keep the capacity, up to 256 MB for a large file.
    m_data.shrink_to_fit();
    return true;
}

// Returns VP8_ENC_OK with the stream in out, or an error code with out empty. words must hold
// width times height pixels without gaps between rows.
int32_t TPictureWebP::EncodeArgb(const uint32_t* words, int32_t width, int32_t height, int32_t effort,
                                 std::vector<uint8_t>& out) {
    out.clear();
    const TWebPFunctions* webp = WebP();
    WebPPicture encoded;
    WebPConfig config;
    // Both initialisers return 0 when the library's ABI does not match the headers used here.
    if (webp == nullptr || !webp->WebPPictureInitInternal(&encoded, WEBP_ENCODER_ABI_VERSION) ||
        !webp->WebPConfigInitInternal(&config, WEBP_PRESET_DEFAULT, 85.0f, WEBP_ENCODER_ABI_VERSION))
        return VP8_ENC_ERROR_INVALID_CONFIGURATION;
    config.quality = 85.0f;
    config.alpha_quality = 85;
    config.filter_strength = 20;
    config.use_sharp_yuv = 1;
    // libwebp's method runs from 0, the fastest, to 6, the slowest and densest; WebPEncode fails
    // on a value outside that range.
    config.method = effort;
    // Makes the encoder read the argb words rather than YUV planes.
    encoded.use_argb = 1;
    encoded.width = width;
    encoded.height = height;
    // Only read: libwebp converts into buffers of its own.
    encoded.argb = const_cast<uint32_t*>(words);
    // Counted in pixels, not bytes.
    encoded.argb_stride = width;
    encoded.writer = AppendToBytes;
    encoded.custom_ptr = &out;
    const bool written = webp->WebPEncode(&config, &encoded) != 0;
    const int32_t error = written ? VP8_ENC_OK : encoded.error_code;
    encoded.argb = nullptr; // ours: WebPPictureFree must not free it
    webp->WebPPictureFree(&encoded);
    // The writer may have appended some pieces before the failure.
    if (error != VP8_ENC_OK) out.clear();
    return error;
}

bool TPictureWebP::SaveEncoded(const wxString& path, const std::vector<uint8_t>& bytes) {
    // An empty file made beforehand (a temporary file) is written as it is:
    // ext4 writes a file truncated to nothing out to disk when it is closed.
    TFileStream stream;
    // Mode r+b neither creates nor truncates, so a missing file or one with content falls through
    // to the wb open.
    const bool empty = stream.Open(path, L"r+b") && stream.Length() == 0;
    if (!empty && !stream.Open(path, L"wb")) {
        if (GetLogLevel() > 0) Log(1, L"Could not create png-file %s", path.wc_str());
        return false;
    }
    const bool written = stream.Write(bytes.data(), bytes.size()) == bytes.size();
    // Close stands first in the test so that it runs even after a short write, and its own failure
    // counts as a failed save. The incomplete file is then removed.
    if (stream.Close() && written) return true;
    LogUnwritten(path, VP8_ENC_ERROR_BAD_WRITE);
    RemoveFile(path);
    return false;
}

bool TPictureWebP::Save(const wxString& path, TPictureMEM& picture, int32_t width, int32_t height, int32_t,
                        bool) {
    // width and height may be smaller than the picture, which saves its top left part. The bounds
    // keep ArgbWords inside the pixels, and WEBP_MAX_DIMENSION is the format's own limit.
    if (picture.GetPixelData() == nullptr || width <= 0 || height <= 0 || width > picture.GetPixelWidth() ||
        height > picture.GetPixelHeight() || width > WEBP_MAX_DIMENSION || height > WEBP_MAX_DIMENSION)
        return false;
    const std::vector<uint32_t> words = ArgbWords(picture, width, height);
    std::vector<uint8_t> bytes;
    return SaveArgb(path, words.data(), width, height, kDefaultEffort, bytes);
}

bool TPictureWebP::SaveArgb(const wxString& path, const uint32_t* words, int32_t width, int32_t height,
                            int32_t effort, std::vector<uint8_t>& bytes) {
    // A failed encoding leaves a file already at path untouched. After a success bytes keeps the
    // encoded stream for the caller, even if writing it fails.
    const int32_t error = EncodeArgb(words, width, height, effort, bytes);
    if (error == VP8_ENC_OK) return SaveEncoded(path, bytes);
    LogUnwritten(path, error);
    return false;
}
