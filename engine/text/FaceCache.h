#pragma once

// The process-wide cache of font files: each path is read once into memory
// and shared by every font on it, however many sizes use it. The FreeType
// faces opened on those bytes are shared too, one per character size:
// opening a face and running its size's hinting programs cost more than the
// rest of loading a font. When the last font lets go, the cache and the
// shared text vertex buffers are released.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class wxString;

struct FaceCacheEntry;
struct FT_FaceRec_;
struct TFontWarmUp;

// Null when the file cannot be read (the file layer logs why).
FaceCacheEntry* AcquireFaceEntry(const wxString& path);
void ReleaseFaceEntry(FaceCacheEntry* entry);
// What sample texts made ready in fonts on the entry's file; they go with
// the file's bytes, which they were rasterised from.
std::vector<std::unique_ptr<TFontWarmUp>>& FaceEntryWarmUps(FaceCacheEntry* entry);
// The face on the entry's bytes at charSize (26.6, as FT_Set_Char_Size takes
// it). The first user opens it, sets the size and loads glyph 0 with
// loadFlags; null when FreeType rejects the bytes. Every user releases it
// before its entry: the face reads the entry's bytes.
FT_FaceRec_* AcquireSizedFace(FaceCacheEntry* entry, int64_t charSize, int32_t loadFlags);
void ReleaseSizedFace(FaceCacheEntry* entry, FT_FaceRec_* face);

// For tests and benchmarks.
size_t FaceCacheEntryCount();
bool FaceCacheExists();
int64_t FaceCacheFileReads();
int64_t FaceCacheFaceOpenings();
