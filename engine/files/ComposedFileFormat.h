#pragma once

// The bytes of a composed-file container that readers and writers share: the
// header, the scrambled index block, the container kinds with their letters,
// and the hash that names an entry by its path.
//
// Header: "TES5" (or the older "TES3") and a big-endian entry count;
// 0xFFFFFFFF marks a part file without index. Index block: "HDR", the hashes
// (TES5, ascending), one 16-byte record per entry, "END"; scrambled as one
// stream with the container's password.

#include <cstdint>

class wxString;

constexpr uint32_t kComposedMaxEntryCount = 999999;
constexpr uint32_t kComposedNoIndex = 0xFFFFFFFF;
constexpr int64_t kComposedHeaderSize = 8;
// "HDR" and "END" around the hashes and records.
constexpr int64_t kComposedIndexFrame = 6;
constexpr int64_t kComposedRecordSizeV5 = 20; // hash + part, offset, length, flags
constexpr int64_t kComposedRecordSizeV3 = 16; // offset, length, extra, flags
// The part number of records that belong to no game (savegames).
constexpr uint32_t kComposedNoPart = 0xFFFFFFFF;

enum TComposedKind : uint32_t {
    kComposedMain = 0,
    kComposedScenes = 1,
    kComposedCharacters = 2,
    kComposedVideos = 3,
    kComposedSavegame = 4,
    kComposedInterfaces = 5,
    kComposedOther = 6,
    kComposedNumberedPart = 7,
    kComposedWholePart = 8,
};

// "k", "s", "c", "m", "g", "i", "o"; "k" for kind 0 and every kind above 6.
wchar_t ComposedKindLetter(uint32_t kind);
// The kind of a letter; -1 for a letter that names none.
int ComposedKindOfLetter(wchar_t letter);

// One-at-a-time hash in 64-bit arithmetic over the path's character codes,
// '\' taken as '/'; the low 32 bits. Case-sensitive; "" hashes to 0.
uint32_t ComposedNameHash(const wxString& path);
