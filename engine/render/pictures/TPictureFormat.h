#pragma once

// The picture decoder interface. One instance serves one file or memory
// block at a time: ReadHeader first, then Decode into a picture the caller
// has allocated with 4 bytes a pixel for the header's size. Memory decoding
// and saving are offered by some formats only; the base answers false.

#include <cstdint>
#include <memory>

class TFile;
class TPictureMEM;
class wxString;

class TPictureFormat {
public:
    enum Type : int32_t { kBase = 0, kJPEG = 1, kPCX = 2, kPNG = 3, kGIF = 4, kWebP = 5, kSVG = 6 };

    explicit TPictureFormat(int32_t type = kBase) : m_type(type) {}
    virtual ~TPictureFormat() = default;
    TPictureFormat(const TPictureFormat&) = delete;
    TPictureFormat& operator=(const TPictureFormat&) = delete;

    // The caller keeps the bytes until the decode is done.
    virtual bool ReadHeaderFromMemory(const uint8_t* data, int64_t size, int32_t& width, int32_t& height);
    virtual bool ReadHeader(TFile& file, int32_t& width, int32_t& height) = 0;
    virtual bool Decode(TFile& file, TPictureMEM& picture) = 0;
    virtual bool DecodeFromMemory(TPictureMEM& picture);
    // Releases what the decoder holds; may be called twice.
    virtual bool Close() = 0;
    virtual bool Save(const wxString& path, TPictureMEM& picture, int32_t width, int32_t height,
                      int32_t bytesPerPixel, bool hasAlpha);

    // True when the decoder has logged why its last header or decode failed
    // (and Close keeps it so): the loader then says nothing more of it.
    virtual bool FailureLogged() const { return false; }

    int32_t GetType() const { return m_type; }

private:
    int32_t m_type;
};

// The decoder for a file: by its first bytes when it is longer than 4 ("RIFF"
// WebP, "?PNG" PNG), else by the first three letters of the extension, in
// any case (png, web, jpg, gif, pcx, svg); null for anything else.
std::unique_ptr<TPictureFormat> ChooseFormat(TFile& file, const wxString& extension);
