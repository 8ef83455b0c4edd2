#pragma once

// The process-wide cache of font files: each path is read once into memory
// and shared by every font on it, however many sizes use it. When the last
// font lets go, the cache and the shared text vertex buffers are released.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class wxString;

struct FaceCacheEntry;
struct TFontWarmUp;

// Null when the file cannot be read (the file layer logs why).
FaceCacheEntry* AcquireFaceEntry(const wxString& path);
void ReleaseFaceEntry(FaceCacheEntry* entry);
const uint8_t* FaceEntryBytes(const FaceCacheEntry* entry);
int64_t FaceEntrySize(const FaceCacheEntry* entry);
// What sample texts made ready in fonts on the entry's file; they go with
// the file's bytes, which they were rasterised from.
std::vector<std::unique_ptr<TFontWarmUp>>& FaceEntryWarmUps(FaceCacheEntry* entry);

// For tests and benchmarks.
size_t FaceCacheEntryCount();
bool FaceCacheExists();
int64_t FaceCacheFileReads();
