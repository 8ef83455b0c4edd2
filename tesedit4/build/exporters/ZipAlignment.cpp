/*
 * Rewrites an archive in one pass. FindEnd locates the directory from the tail of the file,
 * ReadDirectory parses it, and AlignedWriter copies the entries in directory order while patching
 * their new offsets into the directory held in memory. The directory and the end record follow
 * last, since their contents depend on where the entries landed. Failing steps return false with a
 * reason in why.
 */
#include "build/exporters/ZipAlignment.h"

#include "build/exporters/ByteFields.h"
#include "platform/TFileStream.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kDescriptorSignature = 0x08074b50;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kEndSize = 22;
constexpr size_t kLongestComment = 0xFFFF;
constexpr uint16_t kAlignmentRecord = 0xD935;
// Id, size and the alignment itself: the smallest record that pads.
constexpr uint32_t kAlignmentRecordHead = 6;
constexpr uint16_t kDataDescriptorFlag = 0x0008;
constexpr uint32_t kZip64Marker = 0xFFFFFFFF;
constexpr size_t kCopyChunk = 1 << 16;

// A short read counts as failure. The buffer is sized before reading, so callers should bound
// count first; FindEnd does so for the directory by checking it against the file.
bool ReadAt(TFileStream& in, int64_t offset, size_t count, std::string& bytes) {
    bytes.resize(count);
    return in.Seek(offset, 0) && in.Read(bytes.data(), count) == count;
}

struct EndRecord {
    uint64_t position = 0;
    uint16_t entries = 0;
    uint32_t directorySize = 0;
    uint32_t directoryOffset = 0;
    std::string bytes; // the record and the comment
};

// The last end record whose comment reaches exactly to the end of the file.
bool FindEnd(TFileStream& in, int64_t length, EndRecord& end, std::string& why) {
    // A comment's length is a 16-bit field, so the record starts within the last 22 + 65535 =
    // 65557 bytes.
    const size_t tailSize = size_t(std::min<int64_t>(length, int64_t(kEndSize + kLongestComment)));
    std::string tail;
    if (tailSize < kEndSize || !ReadAt(in, length - int64_t(tailSize), tailSize, tail)) {
        why = "not a zip archive";
        return false;
    }
    // Searches backwards from the last place a record fits. With 100 bytes and no comment the
    // first position tried is 78, and 78 + 22 + 0 reaches the end.
    for (size_t at = tailSize - kEndSize + 1; at-- > 0;) {
        // The length test passes over signature bytes that merely occur inside a comment.
        if (ReadU32(tail, at) != kEndSignature || at + kEndSize + ReadU16(tail, at + 20) != tailSize)
            continue;
        if (ReadU16(tail, at + 4) != 0 || ReadU16(tail, at + 6) != 0 ||
            ReadU16(tail, at + 8) != ReadU16(tail, at + 10)) {
            why = "an archive on several disks";
            return false;
        }
        end.position = uint64_t(length) - tailSize + at;
        end.entries = ReadU16(tail, at + 10);
        end.directorySize = ReadU32(tail, at + 12);
        end.directoryOffset = ReadU32(tail, at + 16);
        end.bytes = tail.substr(at);
        // These maximum values mean that the real numbers stand in a zip64 record, so an archive
        // with exactly 65535 entries is refused too.
        if (end.entries == 0xFFFF || end.directorySize == kZip64Marker ||
            end.directoryOffset == kZip64Marker) {
            why = "a zip64 archive";
            return false;
        }
        // Added in 64 bits, since the sum of two 32-bit fields could wrap and pass the test.
        if (uint64_t(end.directoryOffset) + end.directorySize > end.position) {
            why = "the central directory lies outside the archive";
            return false;
        }
        return true;
    }
    why = "not a zip archive";
    return false;
}

struct CentralEntry {
    size_t record = 0; // where its record starts in the directory
    uint16_t flags = 0;
    uint16_t method = 0;
    uint32_t compressedSize = 0;
    uint32_t localOffset = 0;
};

bool ReadDirectory(const std::string& directory, uint16_t count, std::vector<CentralEntry>& entries,
                   std::string& why) {
    size_t at = 0;
    for (uint16_t i = 0; i < count; ++i) {
        if (!FitsIn(directory.size(), at, kCentralHeaderSize) ||
            ReadU32(directory, at) != kCentralSignature) {
            why = "a broken central directory";
            return false;
        }
        CentralEntry entry;
        entry.record = at;
        entry.flags = ReadU16(directory, at + 8);
        entry.method = ReadU16(directory, at + 10);
        // The size is taken from the directory because a local header may hold 0 when a data
        // descriptor follows the data.
        entry.compressedSize = ReadU32(directory, at + 20);
        entry.localOffset = ReadU32(directory, at + 42);
        if (entry.compressedSize == kZip64Marker || ReadU32(directory, at + 24) == kZip64Marker ||
            entry.localOffset == kZip64Marker) {
            why = "a zip64 archive";
            return false;
        }
        // Name, extra field and comment follow the fixed 46 bytes; with an 8-byte name alone the
        // next record starts 54 bytes on.
        const size_t variable =
            size_t(ReadU16(directory, at + 28)) + ReadU16(directory, at + 30) + ReadU16(directory, at + 32);
        if (!FitsIn(directory.size(), at + kCentralHeaderSize, variable)) {
            why = "a broken central directory";
            return false;
        }
        at += kCentralHeaderSize + variable;
        entries.push_back(entry);
    }
    return true;
}

// The extra field without alignment records, and without a last fragment
// too short to be a record: only padding ends a field that way.
std::string WithoutPadding(const std::string& extra) {
    std::string kept;
    for (size_t at = 0; FitsIn(extra.size(), at, 4);) {
        // The 4 bytes of id and size are counted in, so even an empty record moves the scan
        // forward.
        const size_t size = 4 + size_t(ReadU16(extra, at + 2));
        if (!FitsIn(extra.size(), at, size)) break;
        if (ReadU16(extra, at) != kAlignmentRecord) kept += extra.substr(at, size);
        at += size;
    }
    return kept;
}

// Adds nothing when the data is already aligned. The alignment must not be 0, which
// AlignZipEntries checks.
void AppendAlignmentRecord(std::string& extra, uint64_t dataOffset, uint32_t alignment) {
    uint32_t pad = uint32_t((alignment - dataOffset % alignment) % alignment);
    if (pad == 0) return;
    // A gap too small for the record's head grows by whole alignments. For data at 41 and an
    // alignment of 4 the gap is 3, which becomes 7: a 6-byte head and one zero, with 3 in the size
    // field, and the data moves to 48.
    while (pad < kAlignmentRecordHead)
        pad += alignment;
    AppendU16(extra, kAlignmentRecord);
    AppendU16(extra, uint16_t(pad - 4));
    AppendU16(extra, uint16_t(alignment));
    extra.append(pad - kAlignmentRecordHead, '\0');
}

// Copies entries to the output and counts the bytes written. That count serves as the current
// output offset, so every write must go through Put or CopyRange. Both streams are held by
// reference and must outlive the writer.
class AlignedWriter {
public:
    AlignedWriter(TFileStream& in, TFileStream& out, uint32_t alignment, uint64_t directoryOffset)
        : in(in), out(out), alignment(alignment), directoryOffset(directoryOffset) {}

    // Copies the entry's local header, data and descriptor; its record in
    // the directory gets the new offset.
    bool CopyEntry(const CentralEntry& entry, std::string& directory, std::string& why) {
        std::string header, tail;
        if (!ReadAt(in, entry.localOffset, kLocalHeaderSize, header) || ReadU32(header, 0) != kLocalSignature)
            return Fail("an entry without its local header", why);
        // Name and extra lengths come from the local header, whose extra field may differ from the
        // one in the directory.
        const size_t nameSize = ReadU16(header, 26);
        if (!ReadAt(in, int64_t(entry.localOffset) + int64_t(kLocalHeaderSize),
                    nameSize + ReadU16(header, 28), tail))
            return Fail("an entry lies outside the archive", why);
        const uint64_t dataStart = uint64_t(entry.localOffset) + kLocalHeaderSize + tail.size();
        // The data must end before the directory begins, or directory bytes would be copied as
        // entry data.
        if (dataStart + entry.compressedSize > directoryOffset)
            return Fail("an entry lies outside the archive", why);
        std::string extra = tail.substr(nameSize);
        if (entry.method == 0) {
            // Old padding was measured for the old offset; dropping it first also keeps the field
            // from growing with each rewrite.
            extra = WithoutPadding(extra);
            // The offset passed is where the data would start if no record were added.
            AppendAlignmentRecord(extra, written + kLocalHeaderSize + nameSize + extra.size(), alignment);
        }
        // The length field has 16 bits. This also catches the largest padding: a gap of 5 with an
        // alignment of 65535 grows to 65540.
        if (extra.size() > 0xFFFF) return Fail("an extra field too long to pad", why);
        if (written > kZip64Marker - 1) return Fail("an archive too large without zip64", why);
        // Overwrites four bytes in place, so the positions of the other records in the directory
        // stay valid.
        PutU32(directory, entry.record + 42, uint32_t(written));
        PutU16(header, 28, uint16_t(extra.size()));
        if (!Put(header) || !Put(tail.substr(0, nameSize)) || !Put(extra) ||
            !CopyRange(dataStart, entry.compressedSize))
            return Fail("the aligned archive could not be written", why);
        if ((entry.flags & kDataDescriptorFlag) != 0)
            return CopyDescriptor(dataStart + entry.compressedSize, why);
        return true;
    }

    bool Put(const std::string& bytes) {
        if (out.Write(bytes.data(), bytes.size()) != bytes.size()) return false;
        written += bytes.size();
        return true;
    }

    uint64_t Written() const { return written; }

private:
    TFileStream& in;
    TFileStream& out;
    uint32_t alignment;
    uint64_t directoryOffset;
    uint64_t written = 0;

    static bool Fail(const char* reason, std::string& why) {
        why = reason;
        return false;
    }

    bool CopyRange(uint64_t from, uint64_t count) {
        // The seek is needed because reading headers moves the same input stream.
        if (!in.Seek(int64_t(from), 0)) return false;
        std::vector<char> buffer(kCopyChunk);
        while (count > 0) {
            const size_t step = size_t(std::min<uint64_t>(count, buffer.size()));
            if (in.Read(buffer.data(), step) != step || out.Write(buffer.data(), step) != step) return false;
            written += step;
            count -= step;
        }
        return true;
    }

    // The descriptor has an optional signature: 12 bytes without, 16 with.
    bool CopyDescriptor(uint64_t at, std::string& why) {
        std::string first;
        if (!ReadAt(in, int64_t(at), 4, first)) return Fail("an entry lies outside the archive", why);
        const uint64_t size = ReadU32(first, 0) == kDescriptorSignature ? 16 : 12;
        // The descriptor, like the data, must end before the directory.
        if (at + size > directoryOffset) return Fail("an entry lies outside the archive", why);
        if (!CopyRange(at, size)) return Fail("the aligned archive could not be written", why);
        return true;
    }
};

} // namespace

bool AlignZipEntries(const wxString& inputPath, const wxString& outputPath, uint32_t alignment,
                     std::string& why) {
    // Zero would be a division by zero, and the alignment record stores the value in 16 bits.
    if (alignment == 0 || alignment > 0xFFFF) {
        why = "an alignment of 1 to 65535 bytes";
        return false;
    }
    TFileStream in;
    if (!in.Open(inputPath, wxString(L"rb"))) {
        why = "the archive could not be opened";
        return false;
    }
    EndRecord end;
    if (!FindEnd(in, in.Length(), end, why)) return false;
    std::string directory;
    std::vector<CentralEntry> entries;
    if (!ReadAt(in, end.directoryOffset, end.directorySize, directory)) {
        why = "a broken central directory";
        return false;
    }
    // The end record and directory are checked before the output is opened, so an archive refused
    // for them does not touch outputPath.
    if (!ReadDirectory(directory, end.entries, entries, why)) return false;
    TFileStream out;
    if (!out.OpenReplacing(outputPath, kNoBackup)) {
        why = "the aligned archive could not be created";
        return false;
    }
    AlignedWriter writer(in, out, alignment, end.directoryOffset);
    for (const CentralEntry& entry : entries)
        if (!writer.CopyEntry(entry, directory, why)) return false;
    if (writer.Written() > kZip64Marker - 1) {
        why = "an archive too large without zip64";
        return false;
    }
    // Must run before the directory is written, while the count still equals the directory's
    // start. The directory keeps its size, so the offset is the only field to change.
    PutU32(end.bytes, 16, uint32_t(writer.Written()));
    // The output is closed only after every byte went in, and a failed close counts as a failed
    // write.
    if (!writer.Put(directory) || !writer.Put(end.bytes) || !out.Close()) {
        why = "the aligned archive could not be written";
        return false;
    }
    return true;
}
