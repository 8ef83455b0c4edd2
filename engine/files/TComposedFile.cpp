/*
 * Reads composed-file containers and serves their entries by number. Setup stores path and
 * password; the header and index are then read under the lock, at once or by the first entry
 * operation. ParseIndex puts the records into the container's own list or, for a TES5 main
 * container, into the process-wide main index. ChooseRecord later picks between those two, and its
 * offset and length tell the entry operations which bytes of the container file to open or copy.
 * The main container must therefore be read before any part file, which has no index to answer
 * from.
 */
#include "files/TComposedFile.h"

#include "files/ComposedFileFormat.h"
#include "files/ComposedFileRegistry.h"
#include "files/GameFileHooks.h"
#include "files/TFile.h"
#include "files/TMemoryBuffer.h"
#include "files/TMemoryFile.h"
#include "platform/Log.h"
#include "platform/TStandardPaths.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>

namespace {

// Big-endian on every platform: the bytes 00 00 01 02 give 258.
uint32_t ContainerU32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// Offsets and lengths are stored as signed 32-bit values.
int64_t ContainerS32(const uint8_t* p) {
    // The cast to int32_t comes before the widening, so FF FF FF FF becomes -1 and not 4294967295;
    // the range checks on entries can then refuse it as negative.
    return static_cast<int32_t>(ContainerU32(p));
}

// Pads to three digits but never cuts: 7 gives "007", 1234 gives "1234".
wxString ContainerPartDigits(int64_t part) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%03lld", static_cast<long long>(part));
    return wxString::FromCStr(digits);
}

void LogNotComposed(const wxString& path) {
    if (GetLogLevel() >= 0) Log(0, L"The file %s is not a composed file.", path.wc_str());
}

void LogInvalidHeader(const wxString& path) {
    if (GetLogLevel() >= 0)
        Log(0, L"Failed to initialize the composed file '%s'. Invalid header.", path.wc_str());
}

// Under a wrong password the whole index block unscrambles to noise, both of
// its frame marks included; on a damaged index the right password still
// restores at least one of them.
void LogWhyTheIndexFails(const wxString& path, bool headWhole, bool endWhole) {
    if (GetLogLevel() < 0) return;
    if (!headWhole && !endWhole)
        Log(0, L"The password given for the composed file '%s' is wrong: its index does not unscramble.",
            path.wc_str());
    else
        Log(0, L"The composed file '%s' is damaged: its index is not framed by HDR and END.", path.wc_str());
}

void LogDamaged(const wxString& path, const wchar_t* what) {
    if (GetLogLevel() >= 0) Log(0, L"The composed file '%s' is damaged: %s.", path.wc_str(), what);
}

// Equal neighbours in a sorted hash list: the first shadows the others, which
// can then never be found by name. Say so instead of hiding it.
void WarnDuplicateHashes(const std::vector<uint32_t>& hashes, const wxString& path) {
    // Each entry is compared with the one before it, so three equal hashes give two messages.
    for (size_t i = 1; i < hashes.size(); ++i) {
        if (hashes[i] != hashes[i - 1] || GetLogLevel() < 1) continue;
        Log(1,
            L"The composed file '%s' holds more than one entry with the hash %08x; only the first can be "
            L"found.",
            path.wc_str(), hashes[i]);
    }
}

} // namespace

// Needs hashes in ascending order, and the result also indexes records. With hashes 3, 7, 7, 9,
// Find(7) gives 1, the first of the two; Find(8) lands on 9, which differs, and gives -1.
int64_t TMainIndex::Find(uint32_t hash) const {
    const auto it = std::lower_bound(hashes.begin(), hashes.end(), hash);
    if (it == hashes.end() || *it != hash) return -1;
    return it - hashes.begin();
}

TMainIndex& GetMainIndex() {
    static TMainIndex index;
    return index;
}

bool TComposedFile::Setup(const wxString& path, const wxString& password, int64_t part) {
    m_path = part >= 0 ? path + ContainerPartDigits(part) : path;
    m_password = password;
    m_part = part;
    m_version5 = false;
    m_needsInit = true;
    return part == -1 ? Init() : true;
}

bool TComposedFile::Init() {
    // Threads that saw m_needsInit together queue here; InitLocked tests the flags again, so the
    // later ones return without reading the file a second time.
    TMutexLocker lock(&m_mutex);
    return InitLocked();
}

void TComposedFile::EnsureInit() {
    // A missing container is tried again on every entry operation, so a file that turns up later
    // is picked up without another Setup.
    if (m_needsInit || m_missing) Init();
}

// Leaves m_missing set, which alone keeps EnsureInit trying although m_needsInit is cleared. The
// flag is set before the hook runs, and the hook runs while m_mutex is held.
bool TComposedFile::FailOpen(const wchar_t* reason) {
    m_missing = true;
    CallComposedFileMissingHook(*this, reason);
    if (GetLogLevel() >= 0)
        Log(0, L"Failed to initialize the composed file '%s'. Could not open.", m_path.wc_str());
    m_needsInit = false;
    return false;
}

// The flags change last, once the lists are complete: entry operations on
// other threads test them without the lock.
bool TComposedFile::Succeed() {
    // Remembered before the flag is cleared, so the hook runs only when a container reported
    // missing has become readable, and it already sees the new state.
    const bool wasMissing = m_missing;
    m_needsInit = false;
    m_missing = false;
    if (wasMissing) CallComposedFileAvailableHook();
    return true;
}

// Does not touch m_missing: a container that was not missing before is not read again until the
// next Setup.
bool TComposedFile::Fail() {
    m_needsInit = false;
    return false;
}

bool TComposedFile::InitLocked() {
    if (!m_needsInit && !m_missing) return true;
    TFile file;
    if (!file.OpenPath(m_path)) return FailOpen(L"not found");
    m_fileLength = file.GetSize();
    TMemoryBuffer header;
    if (file.ReadAll(header, kComposedHeaderSize) < kComposedHeaderSize) {
        LogNotComposed(m_path); // tried again on the next use
        return false;
    }
    const uint8_t* head = header.GetData();
    if (std::memcmp(head, "TES", 3) != 0 || (head[3] != '3' && head[3] != '5')) {
        // Without a main index this is no container; with one, it is a part
        // file whose entries the main index addresses.
        if (GetMainIndex().IsEmpty()) {
            LogNotComposed(m_path);
            return Fail();
        }
        // With no entries of its own and this flag set, ChooseRecord takes the numbers from the
        // main index.
        m_version5 = true;
        return Succeed();
    }
    m_version5 = head[3] == '5';
    const uint32_t count = ContainerU32(head + 4);
    // The mark for "no index" is tested before the limit below, so it is never judged as a count.
    if (count == kComposedNoIndex) return Succeed();
    if (count > kComposedMaxEntryCount) {
        LogDamaged(m_path, L"its header counts more entries than a container holds");
        return FailOpen(L"not found");
    }

    // ParseIndex appends, so entries left from an earlier Setup would otherwise stay in front of
    // the new ones.
    m_entries.clear();
    m_hashes.clear();
    const int64_t recordSize = m_version5 ? kComposedRecordSizeV5 : kComposedRecordSizeV3;
    // The block runs from the HDR mark to the END mark, with count records between them. It is
    // computed in 64 bits, so a large count cannot wrap to a small size.
    const int64_t blockSize = kComposedIndexFrame + recordSize * count;
    TMemoryBuffer block;
    // The count comes from the file: an index longer than the file is refused
    // before anything is allocated for it.
    if (blockSize > m_fileLength - kComposedHeaderSize || file.ReadAll(block, blockSize) < blockSize) {
        const wxString magic = wxString::FromUtf8(reinterpret_cast<const char*>(head), 4);
        if (GetLogLevel() >= 0)
            Log(0, L"Failed to initialize the composed file '%s'. Invalid header. Should be TES3, but was %s",
                m_path.wc_str(), magic.wc_str());
        LogDamaged(m_path, L"it ends inside its index");
        return Fail();
    }
    file.Close();
    block.Scramble(m_password);
    const uint8_t* bytes = block.GetData();
    const bool headWhole = std::memcmp(bytes, "HDR", 3) == 0;
    const bool endWhole = std::memcmp(bytes + blockSize - 3, "END", 3) == 0;
    if (!headWhole || !endWhole) {
        LogInvalidHeader(m_path);
        LogWhyTheIndexFails(m_path, headWhole, endWhole);
        return Fail();
    }
    // Skips the three bytes of HDR, so ParseIndex starts at the first record or hash.
    ParseIndex(bytes + 3, count, m_version5);
    if (!m_version5) {
        // Version 3 offsets count from the first byte after the index: a stored offset of 0
        // becomes dataStart. Version 5 offsets are used as stored.
        const int64_t dataStart = kComposedHeaderSize + blockSize;
        for (TComposedEntry& entry : m_entries)
            entry.offset += dataStart;
    }
    if (GetLogLevel() >= 3)
        Log(3, L"The composed file '%s' contains %ld files.", m_path.wc_str(), static_cast<long>(count));
    return Succeed();
}

void TComposedFile::ParseIndex(const uint8_t* block, uint32_t count, bool version5) {
    if (!version5) {
        m_entries.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* r = block + i * kComposedRecordSizeV3;
            m_entries.push_back({wxString(), nullptr, ContainerS32(r), ContainerS32(r + 4),
                                 ContainerS32(r + 8), ContainerS32(r + 12)});
        }
        return;
    }
    // All hashes come first, four bytes each, then the records of 16 bytes. With two entries the
    // hashes lie at 0 and 4, the records at 8 and 24.
    const uint8_t* records = block + 4 * static_cast<int64_t>(count);
    TMainIndex& main = GetMainIndex();
    // The first version 5 container read while the main index is empty fills it, a savegame never
    // does. Its own list stays empty, which is how ChooseRecord recognises it.
    if (ComposedFilesActive() && main.IsEmpty() && this != &GetSavegameComposedFile()) {
        main.hashes.reserve(count);
        main.records.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* r = records + i * 16;
            // Hash and record are appended in step, because Find returns one position for both
            // lists.
            main.hashes.push_back(ContainerU32(block + 4 * i));
            main.records.push_back(
                {ContainerU32(r), ContainerU32(r + 4), ContainerU32(r + 8), ContainerU32(r + 12)});
        }
        WarnDuplicateHashes(main.hashes, m_path);
        return;
    }
    // These hashes keep the index order while the entries are sorted by offset below, so equal
    // positions need not belong together: with offsets 500 and 100, entry 0 is the one at 100, but
    // m_hashes[0] belongs to the one at 500.
    m_hashes.reserve(count);
    std::vector<TComposedEntry> entries;
    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* r = records + i * 16;
        m_hashes.push_back(ContainerU32(block + 4 * i));
        // The first word of the record, the part number, is skipped, and extra is 0 because
        // version 5 records have none.
        entries.push_back(
            {wxString(), nullptr, ContainerS32(r + 4), ContainerS32(r + 8), 0, ContainerS32(r + 12)});
    }
    WarnDuplicateHashes(m_hashes, m_path);
    // The index stands in hash order, but entry names number entries in the
    // order they were added, which is the order of their data in the file.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TComposedEntry& a, const TComposedEntry& b) { return a.offset < b.offset; });
    m_entries = std::move(entries);
}

bool TComposedFile::ChooseRecord(int64_t number, TRecordChoice& choice) const {
    if (number < 0) return false;
    if (m_version5 && m_entries.empty()) {
        const TMainIndex& main = GetMainIndex();
        // The cast is sound only because negative numbers were refused above. The record's part is
        // not compared with m_part: the caller must already have picked the container of that
        // part.
        if (static_cast<uint64_t>(number) >= main.records.size()) return false;
        const TMainIndexRecord& record = main.records[static_cast<size_t>(number)];
        // Narrowed to signed as ContainerS32 does, so 0xFFFFFFFF becomes -1 here too.
        choice = {static_cast<int32_t>(record.offset), static_cast<int32_t>(record.length),
                  static_cast<int32_t>(record.flags), 0, false};
        return true;
    }
    if (number >= GetEntryCount()) return false;
    const TComposedEntry& entry = m_entries[static_cast<size_t>(number)];
    choice = {entry.offset, entry.length, entry.flags, entry.extra, true};
    return true;
}

bool TComposedFile::OpenEntry(TFile& file, const wxString& name, int64_t number) {
    // Must come before ChooseRecord, which depends on m_version5 and the lists that reading the
    // index fills.
    EnsureInit();
    TRecordChoice choice;
    if (!ChooseRecord(number, choice)) return false;
    if (GetLogLevel() >= 3)
        Log(3, L"Loading file '%s' from composed file '%s'.", name.wc_str(), m_path.wc_str());
    // OpenRange refuses a range that does not lie inside the container file.
    const bool opened = file.OpenRange(m_path, m_password, choice.offset, choice.length, m_fileLength);
    // Flags and name are set even when the range did not open; only the return value tells.
    file.SetEntryFlags(static_cast<uint64_t>(choice.flags));
    // Main index records carry no extra value, so none is set for them.
    if (choice.own) file.SetEntryExtra(static_cast<uint64_t>(choice.extra));
    file.SetName(name);
    return opened;
}

bool TComposedFile::LoadEntryToMemory(TMemoryFile& memory, const wxString& name, int64_t number) {
    EnsureInit();
    TRecordChoice choice;
    if (!ChooseRecord(number, choice)) return false;
    TFile file;
    if (!file.OpenPath(m_path)) return false;
    const int64_t fileLength = file.GetSize();
    // Subtracting instead of adding offset and length avoids overflow. In a file of 1000 bytes, an
    // entry at 900 may have 100 bytes; 101 is refused.
    if (choice.offset < 0 || choice.length < 0 || choice.offset > fileLength ||
        choice.length > fileLength - choice.offset) {
        if (GetLogLevel() >= 0)
            Log(0, L"Entry '%s' of the composed file '%s' lies outside the file.", name.wc_str(),
                m_path.wc_str());
        return false;
    }
    // One byte more than the entry, for the closing zero; an empty entry still gets that byte.
    if (!memory.Allocate(choice.length + 1)) {
        if (GetLogLevel() >= 0)
            Log(0, L"Memory for memory file %s with length %d could not be reserved", name.wc_str(),
                static_cast<int>(choice.length));
        return false;
    }
    uint8_t* image = memory.GetBuffer();
    int64_t got = 0;
    // Read may deliver less than asked, so it is repeated until the entry is complete or nothing
    // more comes. A failed seek leaves got at 0 and counts as a short read.
    if (file.Seek(choice.offset, 0)) {
        while (got < choice.length) {
            const int64_t n = file.Read(image + got, choice.length - got);
            if (n <= 0) break;
            got += n;
        }
    }
    file.Close();
    if (got < choice.length) {
        memory.Free();
        return true;
    }
    // Text loaders read the image as a zero-terminated string.
    image[choice.length] = 0;
    // The size leaves out the closing zero.
    memory.SetSize(choice.length);
    return true;
}

bool TComposedFile::ExtractEntry(int64_t number, wxString& outPath, const wxString& name,
                                 const wxString& extension) {
    EnsureInit();
    // Looks only at the container's own list, so a container served from the main index refuses
    // every number here.
    if (number < 0 || number >= GetEntryCount()) return false;
    const TComposedEntry& entry = m_entries[static_cast<size_t>(number)];
    TFile file;
    if (!file.OpenRange(m_path, m_password, entry.offset, entry.length)) return false;
    file.SetEntryFlags(static_cast<uint64_t>(entry.flags));
    // The extension is passed without its dot: "txt" becomes ".txt". outPath stays set even if the
    // copy then fails.
    outPath = MakeTempFilePath(name, L"." + extension);
    if (outPath.IsEmpty()) return false;
    return file.CopyTo(outPath);
}

// The pointer goes into m_entries and holds only until that list changes. It is null for entries
// that exist only in the main index.
const TComposedEntry* TComposedFile::GetEntry(int64_t position) {
    EnsureInit();
    if (position < 0 || position >= GetEntryCount()) return nullptr;
    return &m_entries[static_cast<size_t>(position)];
}
