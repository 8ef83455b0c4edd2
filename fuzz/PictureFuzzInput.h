// What the picture harnesses share: the input written to a file with the
// decoder's extension and loaded through the picture loader's decode-only
// road (so decoder choice by content takes part), and for the formats with
// a memory road, the same bytes decoded from memory. A decode that succeeds
// must leave pixels for the size its header gave, within the size limits.

#pragma once

#include "FuzzInputSupport.h"
#include "files/TFile.h"
#include "render/pictures/TPictureFormat.h"
#include "render/pictures/TPictureIO.h"
#include "render/pictures/TPixelPool.h"

#include <cstdlib>
#include <memory>

inline void FuzzCheckPicture(const TPictureMEM& picture) {
    if (picture.GetPixelData() == nullptr) std::abort();
    if (PictureByteSize(picture.GetPixelWidth(), picture.GetPixelHeight(), picture.GetBytesPerPixel()) < 0)
        std::abort();
}

// Headers may claim up to the loader's limits (a GiB of pixels); filling
// such a picture teaches the fuzzer nothing and outlasts its time limit.
constexpr int64_t kFuzzMaxPixels = int64_t(1) << 22;

inline bool FuzzSmallEnough(const std::string& path, float scale) {
    TPictureIO probe;
    probe.SetScale(scale);
    probe.SetPath(TUtf8String::FromCStr(path.c_str()));
    TFile file;
    std::unique_ptr<TPictureFormat> format;
    const bool read = probe.ReadHeader(file, format);
    if (format) format->Close();
    return !read || int64_t(probe.GetWidth()) * probe.GetHeight() <= kFuzzMaxPixels;
}

inline int FuzzPictureFile(const uint8_t* data, size_t size, const char* name, const char* extension,
                           float scale = 1.0f) {
    SetLogLevel(-1);
    const std::string path = FuzzInputPath(name, extension);
    if (!FuzzWriteInput(path, data, size)) return 0;
    TPictureIO picture;
    picture.SetScale(scale);
    if (FuzzSmallEnough(path, scale) && picture.LoadFile(wxString::FromCStr(path.c_str()), 2))
        FuzzCheckPicture(picture);
    return 0;
}

inline void FuzzPictureMemory(std::unique_ptr<TPictureFormat> format, const uint8_t* data, size_t size) {
    int32_t width = 0, height = 0;
    if (!format->ReadHeaderFromMemory(data, int64_t(size), width, height)) return;
    TPictureMEM picture;
    picture.SetSize(width, height);
    if (int64_t(width) * height <= kFuzzMaxPixels && picture.Allocate(true) &&
        format->DecodeFromMemory(picture))
        FuzzCheckPicture(picture);
    format->Close();
}
