#pragma once

// WebP pictures over libwebp: read as RGBA (from a file, with the scrambled
// header bytes of composed-file entries restored, or from the caller's
// memory) and written lossy at quality 85 (the savegame thumbnails).

#include "render/pictures/TPictureFormat.h"

#include <cstdint>
#include <vector>

class TPictureWebP : public TPictureFormat {
public:
    TPictureWebP() : TPictureFormat(kWebP) {}
    ~TPictureWebP() override = default;

    bool ReadHeaderFromMemory(const uint8_t* data, int64_t size, int32_t& width, int32_t& height) override;
    bool ReadHeader(TFile& file, int32_t& width, int32_t& height) override;
    // Both decodes premultiply when the picture asks for it.
    bool Decode(TFile& file, TPictureMEM& picture) override;
    bool DecodeFromMemory(TPictureMEM& picture) override;
    bool Close() override;
    // Never changes the picture's pixels; false when the file cannot be made
    // or the encoder fails (no file is left then).
    bool Save(const wxString& path, TPictureMEM& picture, int32_t width, int32_t height,
              int32_t bytesPerPixel, bool hasAlpha) override;

    // libwebp's effort setting: the writer's files take its default; a caller
    // that must be quick (a thumbnail made while the player waits) asks for
    // the fastest, at the same quality settings.
    static constexpr int32_t kDefaultEffort = 4;
    static constexpr int32_t kFastestEffort = 0;
    // The writer's lossy encoding of width × height words (bytes B, G, R, A
    // in memory, top row first) into out; answers libwebp's error code, 0
    // when the bytes are complete. Logs nothing; safe on any thread.
    static int32_t EncodeArgb(const uint32_t* words, int32_t width, int32_t height, int32_t effort,
                              std::vector<uint8_t>& out);
    // The writer's save of such words with the effort asked, its messages
    // included; bytes keeps the encoding (empty when it failed).
    static bool SaveArgb(const wxString& path, const uint32_t* words, int32_t width, int32_t height,
                         int32_t effort, std::vector<uint8_t>& bytes);
    // Bytes encoded before written to path as the writer writes its files;
    // false (and no file left) when they cannot be written.
    static bool SaveEncoded(const wxString& path, const std::vector<uint8_t>& bytes);

private:
    bool ReadWholeFile(TFile& file);
    bool DecodeBytes(const uint8_t* data, int64_t size, TPictureMEM& picture);
    void LogRejectedFile(const TFile& file, int32_t status) const;

    std::vector<uint8_t> m_data;       // read from a file
    const uint8_t* m_memory = nullptr; // the caller's
    int64_t m_memorySize = 0;
};
