/*
 * Collects entries and writes them as one container. Adding an entry only records its path or
 * buffer and hands out its name; the bytes are stored in Write. Write puts out the optional
 * prefix, the header with zeroed room for the index and then the entries, correcting each entry's
 * offset, length and flags as it is stored. Only then is the index filled in, over the reserved
 * room. A failed step makes Write abandon the output, except that picture sizes which cannot be
 * scrambled only cost the entry its flag.
 */
#include "files/ComposedFileWriter.h"

#include "data/store/LoadSaveProgress.h"
#include "files/ComposedFileFormat.h"
#include "files/FormatLog.h"
#include "files/PasswordScrambler.h"
#include "files/TComposedFile.h"
#include "files/TFile.h"
#include "files/TMemoryBuffer.h"
#include "platform/FileOperations.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// One line of the index while it is being built; the vector of these is sorted by hash and holds
// no hash twice. The entry pointer leads into a container's entry vector, so no container may gain
// or lose entries until Write is done.
struct TIndexRecord {
    uint32_t hash;
    uint32_t part;
    int64_t offset;
    int64_t length;
    uint64_t flags;
    const TComposedEntry* entry; // for messages and own-entry updates
};

wxString Slashes(const wxString& text) {
    wxString out = text;
    wchar_t* c = out.WritableChars();
    for (size_t i = 0; i < out.Len(); ++i)
        if (c[i] == L'\\') c[i] = L'/';
    return out;
}

wxString Narrow(const char* text) {
    return wxString::FromCStr(text);
}

void ListLine(wxString* listing, const wxString& line) {
    if (listing) *listing += line + L"\n";
}

void PutU32(TMemoryBuffer& b, uint32_t v) {
    b.AppendU32BE(v);
}

// Sorted insert: before the first hash that is equal or greater. Two equal
// hashes would let a reader serve one entry for the other.
bool InsertRecord(std::vector<TIndexRecord>& index, const TIndexRecord& record) {
    // With the hashes 10 and 30 in the index, 20 is placed before the 30, while a second 30 lands
    // on the first one and is refused.
    auto at = std::lower_bound(index.begin(), index.end(), record.hash,
                               [](const TIndexRecord& r, uint32_t h) { return r.hash < h; });
    if (at != index.end() && at->hash == record.hash) {
        if (FormatLogEnabled(0))
            FormatLogError(
                L"Cannot build the container: the entries '%ls' and '%ls' have the same name hash %08x.",
                at->entry->name.wc_str(), record.entry->name.wc_str(), record.hash);
        return false;
    }
    index.insert(at, record);
    return true;
}

bool IndexEntries(std::vector<TIndexRecord>& index, TComposedFile& container) {
    uint32_t part = static_cast<uint32_t>(container.GetPart());
    for (const TComposedEntry& e : container.GetEntries()) {
        TIndexRecord r{ComposedNameHash(e.name), part, e.offset, e.length, uint64_t(e.flags), &e};
        if (!InsertRecord(index, r)) return false;
    }
    return true;
}

// Entries of the other part files start where their files' data start.
void PlaceOtherEntries(TComposedFile& other) {
    // Entries lie back to back: after a header, lengths of 100 and 50 give the offsets header size
    // and header size plus 100. These must be the stored lengths, which StoreEntry sets, so a part
    // whose entries change size on storing has to be written before the container that carries the
    // index.
    int64_t at = other.GetWriteHeader() ? kComposedHeaderSize : 0;
    for (TComposedEntry& e : other.GetEntries()) {
        e.offset = at;
        at += e.length;
    }
}

bool BuildIndex(TComposedFile& container, const std::vector<TComposedFile*>* parts,
                std::vector<TIndexRecord>& index) {
    if (!parts) return IndexEntries(index, container);
    for (TComposedFile* c : *parts) {
        if (c != &container && !c->GetEntries().empty()) PlaceOtherEntries(*c);
        if (!IndexEntries(index, *c)) return false;
    }
    return true;
}

// The width and height a picture entry keeps scrambled: source bytes 16 to 23,
// of the buffer or of the file on disk.
bool ReadPictureSizes(const TComposedEntry& e, uint8_t sizes[8]) {
    // In a PNG file the signature takes 8 bytes and the first chunk's length and type 8 more, so
    // the two 4-byte sizes start at byte 16 and a buffer needs at least 24 bytes.
    if (e.data) {
        if (e.data->GetSize() < 24) return false;
        std::memcpy(sizes, e.data->GetData() + 16, 8);
        return true;
    }
    TFileStream source;
    return source.Open(e.name, wxString(L"rb")) && source.Seek(16, 0) && source.Read(sizes, 8) == 8;
}

// Stores the two picture sizes scrambled with the picture's base name.
bool ScramblePictureSize(TFile& out, const TComposedEntry& e, int64_t start) {
    uint8_t sizes[8];
    if (!ReadPictureSizes(e, sizes)) {
        if (FormatLogEnabled(0))
            FormatLogError(
                L"Failed to read png file '%ls'. Cannot scramble the picture sizes of png file in container.",
                e.name.wc_str());
        return false;
    }
    TMemoryBuffer b;
    b.Reserve(8);
    b.Append(sizes, 8);
    b.Scramble(wxFileName::GetNameOnly(e.name));
    // The entry is already written; only its bytes 16 to 23 are replaced. The position must return
    // to the end, because StoreEntry takes the entry's length from it and the next entry is
    // appended there.
    int64_t end = out.Tell();
    bool ok = out.Seek(start + 16, 0) && out.WriteBuffer(b, true) == 8;
    return out.Seek(end, 0) && ok;
}

// Appends one entry at the current position and updates its record, from which Write fills the
// index. A file that is missing by now fails the whole write.
bool StoreEntry(TFile& out, TComposedEntry& e, const wxString& password, const wxString& containerPath) {
    // Lengths are measured as the bytes go out, so a file that changed since
    // it was added (or was added before it existed) is stored as it is now.
    e.flags &= ~int64_t(kEntryMeasuredAtWriting);
    // Offsets count from the start of the output file, prefix included: an entry that begins at
    // byte 1008 and stores 50 bytes gets offset 1008 and length 50.
    int64_t start = out.Tell();
    int64_t stored = 0;
    bool ok;
    if (e.data) {
        ok = out.AppendBufferEntry(*e.data, password, uint64_t(e.flags), stored);
        if (!ok && FormatLogEnabled(0))
            FormatLogError(L"Failed to paste data for '%ls' into composed file '%ls'.", e.name.wc_str(),
                           containerPath.wc_str());
    } else {
        ok = FileExists(e.name) && out.AppendFileEntry(e.name, password, uint64_t(e.flags), stored);
        if (!ok && FormatLogEnabled(0))
            FormatLogError(L"Failed to paste file '%ls' into composed file '%ls'.", e.name.wc_str(),
                           containerPath.wc_str());
    }
    // A failure here does not fail the entry. Clearing the flag keeps the index from announcing
    // scrambled sizes for a picture whose sizes could not be read.
    if (ok && (e.flags & kEntryPictureSizeScrambled) && !ScramblePictureSize(out, e, start))
        e.flags &= ~int64_t(kEntryPictureSizeScrambled);
    e.offset = start;
    e.length = out.Tell() - start;
    e.extra = 0;
    return ok;
}

// The block is HDR, the hashes in ascending order, then part, offset, length and flags of each
// record in the same order, then END. A record takes 4 + 16 = 20 bytes, so three records make 66.
// A block longer than the room Write reserved would run into the first entry.
bool WriteIndex(TFile& out, int64_t at, std::vector<TIndexRecord>& index, const wxString& password,
                const wxString& path) {
    // Sized exactly: the appends would otherwise leave megabytes of room.
    TMemoryBuffer block;
    block.Reserve(3 + 20 * uint64_t(index.size()) + 3);
    block.Append("HDR", 3);
    for (const TIndexRecord& r : index)
        PutU32(block, r.hash);
    for (const TIndexRecord& r : index) {
        PutU32(block, r.part);
        PutU32(block, uint32_t(r.offset));
        PutU32(block, uint32_t(r.length));
        // StoreEntry has cleared the measuring flag in this container's entries, but entries of
        // other parts may still carry it. It only concerns writing and stays out of the index.
        PutU32(block, uint32_t(r.flags & 0x7F & ~uint64_t(kEntryMeasuredAtWriting)));
    }
    block.Append("END", 3);
    if (!block.Scramble(password)) {
        if (FormatLogEnabled(0))
            FormatLogError(L"Failed to scramble the index of composed file '%ls'.", path.wc_str());
        return false;
    }
    int64_t end = out.Tell();
    bool ok = out.Seek(at, 0) && out.WriteBuffer(block, true) == int64_t(block.GetSize());
    return out.Seek(end, 0) && ok;
}

// A missing prefix counts as success with length 0. One that can be read only in part is a
// failure, since the length places the header and later goes into the trailer.
bool CopyPrefix(TFile& out, const wxString& prefixPath, int64_t& length) {
    length = 0;
    if (prefixPath.IsEmpty() || !FileExists(prefixPath)) return true;
    TFile prefix;
    TMemoryBuffer bytes;
    if (!prefix.OpenPath(prefixPath)) return false;
    length = prefix.ReadAll(bytes, 0);
    return length == prefix.GetSize() && out.WriteBuffer(bytes) == length;
}

// The container at the path keeps what it held before (a savegame its last
// complete save).
bool Abandon(TFile& out) {
    out.Abandon();
    return false;
}

} // namespace

// Entry numbers start at 0 again after this. A path map used with AddFile must be emptied too, or
// AddFile would return names of entries that are gone.
void TComposedFile::ResetIndex(int64_t part, uint32_t kind, bool writeHeader) {
    ClearEntries();
    SetPart(part);
    SetKind(kind);
    SetWriteHeader(writeHeader);
}

void TComposedFile::ResetIndexForPath(int64_t part, const wxString& path, bool writeHeader, bool numbered) {
    ClearEntries();
    SetPart(part);
    SetPath(path);
    SetWriteHeader(writeHeader);
    SetKind(numbered ? kComposedWholePart : kComposedNumberedPart);
}

wxString TComposedFile::MakeEntryName(const wxString& name, int64_t number) const {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "#%c#%03lld#%05lld#", char(ComposedKindLetter(GetKind())),
                  (long long)GetPart(), (long long)number);
    return name + Narrow(suffix);
}

// The table is indexed by the kind's number, so its order has to follow the kinds. Part 2 of a
// kind listed as ks gives ks002. An empty result makes Write keep the path's own extension.
wxString TComposedFile::GetPartExtension() const {
    static const wchar_t* const names[] = {L"tes", L"ks", L"kc", L"kv", L"", L"ki", L"ko"};
    uint32_t kind = GetKind();
    if (kind > kComposedOther || kind == kComposedSavegame) return wxString();
    wxString ext(names[kind]);
    bool numbered = kind != kComposedMain && kind != kComposedOther && GetPart() >= 0;
    if (numbered) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%03lld", (long long)GetPart());
        ext += Narrow(digits);
    }
    return ext;
}

// With the extension tes, a.b.tmp becomes a.b.tes and game becomes game.tes.
wxString ReplaceExtension(const wxString& text, const wxString& extension) {
    const wchar_t* c = text.wc_str();
    int dot = -1;
    for (int i = 0; c[i]; ++i)
        if (c[i] == L'.') dot = i;
    return dot < 0 ? text + L"." + extension : text.Left(dot + 1) + extension;
}

namespace {

// Flags that would store an entry no reader can restore. The picture sizes
// overwrite stored bytes 16 to 23, which only a plain entry keeps as the
// source's own; a buffer has no file beside it to append as a companion.
const wchar_t* RefusedFlags(uint64_t flags, bool buffer) {
    constexpr uint64_t kReshaped = kEntryCompressed | kEntryScrambled | kEntryHeadScrambled | kEntryChunked;
    if ((flags & kEntryPictureSizeScrambled) && (flags & kReshaped))
        return L"the picture sizes (0x08) can only be kept in an entry stored plain";
    if (buffer && (flags & kEntryWithCompanion)) return L"a byte buffer has no companion file (0x40)";
    return nullptr;
}

bool AcceptsFlags(const wxString& name, uint64_t flags, bool buffer) {
    const wchar_t* refused = RefusedFlags(flags, buffer);
    if (!refused) return true;
    if (FormatLogEnabled(0))
        FormatLogError(L"Cannot add '%ls' to the container with the flags 0x%02x: %ls.", name.wc_str(),
                       unsigned(flags & 0x7F), refused);
    return false;
}

wxString HandOutName(const TComposedFile& container, const wxString& key, int64_t number) {
    uint32_t kind = container.GetKind();
    if (kind == kComposedNumberedPart || kind == kComposedWholePart) return key;
    // A path without a '.' takes the suffix as it is: the '.' that replacing
    // its extension would add stays in the path readers strip the suffix
    // from, and the hash of that path differs from the indexed one.
    if (key.Find(wxString(L".")) < 0) return key + container.MakeEntryName(wxString(), number);
    // For img/door.png as number 17 in part 2 with kind letter s, png becomes png#s#002#00017#,
    // and putting that back gives img/door.png#s#002#00017#.
    wxString suffixed = container.MakeEntryName(wxFileName::GetExt(key), number);
    return ReplaceExtension(key, suffixed);
}

} // namespace

// The entry keeps the pointer, not a copy, so the buffer has to stay alive until Write has stored
// it. A name added twice becomes two entries, whose equal hashes make a write with an index fail.
bool TComposedFile::AddBuffer(TMemoryBuffer* buffer, const wxString& name, wxString& entryName,
                              uint64_t flags) {
    wxString key = Slashes(name);
    if (!AcceptsFlags(key, flags, true)) return false;
    int64_t number = int64_t(GetEntries().size());
    TComposedEntry e;
    e.name = key;
    e.data = buffer;
    e.length = int64_t(buffer->GetSize());
    e.flags = int64_t(flags);
    GetEntries().push_back(e);
    entryName = HandOutName(*this, key, number);
    return true;
}

// A path already in the map returns the name handed out the first time, and the flags of the later
// call are ignored. Slashes are unified first, so both spellings of a path share one map key.
bool TComposedFile::AddFile(const wxString& path, wxString& entryName, FileEntryMap& paths, uint64_t flags) {
    wxString key = Slashes(path);
    std::wstring mapKey(key.wc_str(), key.Len());
    auto known = paths.find(mapKey);
    if (known != paths.end()) {
        entryName = known->second;
        return true;
    }
    if (!AcceptsFlags(key, flags, false)) return false;
    // A file to be measured at writing may not exist yet, so it is not looked for here and has
    // length 0 until StoreEntry runs.
    bool later = (flags & kEntryMeasuredAtWriting) != 0;
    if (!later && (key.IsEmpty() || wxFileName::GetFullName(key).IsEmpty() || !FileExists(key))) {
        if (key.IsEmpty()) return false;
        if (FormatLogEnabled(1))
            FormatLog(1, L"Failed to load file '%ls'. File was not added.", path.wc_str());
        return false;
    }
    TFileInfo info;
    int64_t length = 0;
    if (!later) {
        StatFile(key, info);
        length = int64_t(info.size);
        if (flags & kEntryWithCompanion) {
            TFileInfo companion;
            StatFile(key + L".tsv", companion);
            // The companion counts with one extra byte: a 1000-byte file with a 200-byte companion
            // gives 1201.
            length += int64_t(companion.size) + 1;
        }
    }
    int64_t number = int64_t(GetEntries().size());
    TComposedEntry e;
    e.name = key;
    e.length = length;
    e.flags = int64_t(flags);
    GetEntries().push_back(e);
    entryName = HandOutName(*this, key, number);
    paths[mapKey] = entryName;
    return true;
}

bool TComposedFile::Write(bool withIndex, const wxString& path, const wxString& password, wxString* listing,
                          TProgressReceiver* progress, const std::vector<TComposedFile*>* parts) {
    wxString target = Slashes(path);
    MakePathDirectories(target);
    wxString ext = GetPartExtension();
    if (ext.HasText()) target = ReplaceExtension(target, ext);
    ListLine(listing, wxString(L"Container '") + target + L"'");
    ListLine(listing, wxString(std::wstring(79, L'-').c_str()));
    TFile out;
    if (!out.OpenForWriting(target)) {
        if (FormatLogEnabled(0))
            FormatLogError(L"Failed to open composed file '%ls' for writing.", target.wc_str());
        return false;
    }
    int64_t prefixLength = 0;
    if (!CopyPrefix(out, GetPrefixPath(), prefixLength)) return Abandon(out);
    // The container starts after the prefix, so the header never covers it.
    int64_t headerAt = prefixLength;
    std::vector<TIndexRecord> index;
    bool indexed = GetWriteHeader() && withIndex;
    // Built before any entry is stored, because the record count fixes how much room the header
    // reserves and two equal hashes should stop the write early.
    if (indexed && !BuildIndex(*this, parts, index)) return Abandon(out);
    if (GetWriteHeader()) {
        TMemoryBuffer header;
        // One byte spare: a 4-byte append grows a buffer it would fill exactly.
        header.Reserve(9 + (indexed ? 6 + 20 * uint64_t(index.size()) : 0));
        header.Append("TES5", 4);
        PutU32(header, indexed ? uint32_t(index.size()) : kComposedNoIndex);
        // Zeros hold the place of the index until the offsets are known. This size and the one in
        // WriteIndex must change together.
        if (indexed)
            header.Append(std::vector<uint8_t>(6 + 20 * index.size(), 0).data(), 6 + 20 * index.size());
        if (out.WriteBuffer(header) != int64_t(header.GetSize())) return Abandon(out);
    }
    std::vector<TComposedEntry>& entries = GetEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        ListLine(listing, entries[i].name);
        if (!StoreEntry(out, entries[i], password, target)) return Abandon(out);
        if (progress) {
            BuildProgressEvent event;
            event.step = 3;
            event.position = int32_t(i);
            progress->PostBuildProgress(event);
        }
    }
    if (indexed) {
        const TComposedEntry* own = entries.data();
        // Records of other parts keep the values from BuildIndex. This container's own are
        // recognised by a pointer inside its entry vector and take over what StoreEntry measured.
        for (TIndexRecord& r : index) {
            if (r.entry < own || r.entry >= own + entries.size()) continue;
            r.offset = r.entry->offset;
            r.length = r.entry->length;
            r.flags = uint64_t(r.entry->flags);
        }
        if (!WriteIndex(out, headerAt + kComposedHeaderSize, index, password, target)) return Abandon(out);
    }
    if (prefixLength > 0) {
        // The last seven bytes of the file give the prefix length and a mark: 1000 bytes of prefix
        // end in 00 00 03 E8 and COM.
        TMemoryBuffer trailer;
        trailer.Reserve(8);
        PutU32(trailer, uint32_t(prefixLength));
        trailer.Append("COM", 3);
        if (out.WriteBuffer(trailer) != 7) return Abandon(out);
    }
    // Until this call the file at the path still holds its old contents, so it has to stay the
    // last step that can fail.
    if (!out.Commit()) return false;
    ListLine(listing, wxString(std::wstring(80, L'-').c_str()));
    return true;
}

bool TComposedFile::Save(bool withIndex, const wxString& password, wxString* listing,
                         TProgressReceiver* progress, const std::vector<TComposedFile*>* parts) {
    return Write(withIndex, GetPath(), password, listing, progress, parts);
}
