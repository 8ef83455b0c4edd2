/*
 * Reads and writes files through TFile and checks the exact bytes. A TFile can be opened on a
 * range inside a larger file, and positions, sizes and ends then count from the range, not the
 * file. TKedFile adds format detection and version checks on top. The entry writer tests store a
 * source with given flags, close the output and take the raw bytes apart again, undoing the
 * scrambling first and the compression second, the reverse of the order in which they were
 * applied.
 */
#include "files/TFile.h"
#include "files/PasswordScrambler.h"
#include "files/TKedFile.h"
#include "files/TMemoryBuffer.h"
#include "files/XmlProjectLoader.h"

#include "FilesTestSupport.h"
#include "SystemCallCount.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TFileTest : public ::testing::Test {
protected:
    // A range of 9 bytes inside guard bytes that no read may reach.
    void SetUp() override {
        // The literal is split after \xFE because a, b and c are hex digits and would be taken
        // into the escape. The file has 17 bytes: four X, the nine of the range, four Y.
        WriteBytes(folder.Path("data.bin"), "XXXX\x12\x34\xFF\xFF\xFF\xFE"
                                            "abcYYYY");
    }

    // Position 0 of the opened file is byte 4 on disk, and position 9 is its end.
    bool OpenInner(TFile& file) { return file.OpenRange(folder.WxPath("data.bin"), L"pw", 4, 9); }

    std::string Str(const TMemoryBuffer& buffer) {
        // The length is passed on its own, so zero bytes in the buffer do not end the string.
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
    }

    TempFolder folder;
};

TEST_F(TFileTest, RangeReadsUseTheBigEndianReaders) {
    TFile file;
    ASSERT_TRUE(OpenInner(file));
    EXPECT_EQ(file.GetSize(), 9);
    EXPECT_EQ(file.GetPassword(), wxString(L"pw"));
    uint16_t be16 = 0;
    ASSERT_TRUE(file.ReadBE16(be16));
    EXPECT_EQ(be16, 0x1234);
    int64_t be32 = 0;
    ASSERT_TRUE(file.ReadBE32(be32));
    // FF FF FF FE is read as a signed 32-bit number and widened with its sign, hence -2 and not
    // 4294967294.
    EXPECT_EQ(be32, -2);
    EXPECT_EQ(file.Tell(), 6);
}

TEST_F(TFileTest, ReadPastTheRangeEndDeliversOnlyWhatIsLeft) {
    TFile file;
    ASSERT_TRUE(OpenInner(file));
    ASSERT_TRUE(file.Seek(6, 0));
    char bytes[8] = {};
    // Three bytes are left at position 6, so a request for four gets three; the fourth on disk
    // would be a guard Y.
    EXPECT_EQ(file.Read(bytes, 4), 3);
    EXPECT_EQ(std::string(bytes, 3), "abc");
    EXPECT_EQ(file.Tell(), 9);
    // The end is known from the position alone, without a further read that comes back empty.
    EXPECT_TRUE(file.Eof());
    EXPECT_EQ(file.Read(bytes, 4), 0);
    uint8_t byte;
    EXPECT_FALSE(file.ReadByte(byte));
}

TEST_F(TFileTest, ShortBigEndianReadFailsAndMovesToTheEnd) {
    TFile file;
    ASSERT_TRUE(OpenInner(file));
    ASSERT_TRUE(file.Seek(-3, 2));
    int64_t value = 0;
    EXPECT_FALSE(file.ReadBE32(value));
    // The failed read still uses up the three bytes that were left, so it cannot be repeated as a
    // smaller one without seeking back.
    EXPECT_EQ(file.Tell(), 9);
}

TEST_F(TFileTest, SeekFollowsTheRange) {
    // Position is what Tell must report after the seek, and readable says whether a byte can be
    // read there. Seeking to 19 is kept as 19, not cut back to the end at 9.
    struct Case {
        const char* what;
        int64_t offset;
        int whence;
        int64_t position;
        bool readable;
    };
    const std::vector<Case> cases = {
        {"from the end", -3, 2, 6, true},
        {"at the end", 0, 2, 9, false},
        {"past the end", 19, 0, 19, false},
        {"relative", 2, 1, 2, true},
    };
    for (const Case& c : cases) {
        TFile file;
        ASSERT_TRUE(OpenInner(file));
        file.Seek(c.offset, c.whence);
        EXPECT_EQ(file.Tell(), c.position) << c.what;
        uint8_t byte;
        EXPECT_EQ(file.ReadByte(byte), c.readable) << c.what;
    }
}

TEST_F(TFileTest, NegativePositionNeverReadsBeforeTheRange) {
    TFile file;
    ASSERT_TRUE(OpenInner(file));
    ASSERT_TRUE(file.Seek(5, 0));
    // 5 - 7 is -2, which would be byte 2 on disk, a guard X. The file is not left at 5 either,
    // where a byte could still be read, so a caller has to seek again after such a failure.
    EXPECT_FALSE(file.Seek(-7, 1));
    uint8_t byte = 0;
    EXPECT_FALSE(file.ReadByte(byte));
    EXPECT_NE(byte, 'X');
    TMemoryBuffer buffer;
    EXPECT_EQ(file.ReadAll(buffer, 0), 0) << "nothing past the range's end either";
}

TEST_F(TFileTest, FailedOpenLeavesNoSize) {
    TFile file;
    ASSERT_TRUE(OpenInner(file));
    // The same object held an open range before, and its size of 9 must not outlive the failed
    // open.
    EXPECT_FALSE(file.OpenPath(folder.WxPath("missing")));
    EXPECT_FALSE(file.IsOpened());
    EXPECT_EQ(file.GetSize(), -1);
}

TEST_F(TFileTest, RangeOutsideTheFileIsRefused) {
    struct Case {
        int64_t start, length;
    };
    // The file has 17 bytes. 4 + 100 runs past the end, 30 starts past it even with nothing to
    // read, and negative starts or lengths are refused outright.
    for (const Case c : {Case{4, 100}, Case{-1, 2}, Case{30, 0}, Case{4, -1}}) {
        TFile file;
        EXPECT_FALSE(file.OpenRange(folder.WxPath("data.bin"), L"", c.start, c.length))
            << c.start << "+" << c.length;
        EXPECT_FALSE(file.IsOpened());
    }
}

TEST_F(TFileTest, EmptyRangeIsAtItsEnd) {
    TFile file;
    ASSERT_TRUE(file.OpenRange(folder.WxPath("data.bin"), L"", 4, 0));
    EXPECT_TRUE(file.Eof());
    char byte;
    EXPECT_EQ(file.Read(&byte, 1), 0);
    TMemoryBuffer buffer;
    EXPECT_EQ(file.ReadAll(buffer, 0), 0);
    EXPECT_EQ(buffer.GetSize(), 0u);
}

TEST_F(TFileTest, ReadAllTakesTheRestOrAPiece) {
    TFile file;
    ASSERT_TRUE(OpenInner(file));
    TMemoryBuffer buffer;
    // A count of 0 means everything from the position to the end. Each call replaces what the
    // buffer held: the second leaves 7 bytes, not 9.
    EXPECT_EQ(file.ReadAll(buffer, 2), 2);
    EXPECT_EQ(Str(buffer), "\x12\x34");
    EXPECT_EQ(file.ReadAll(buffer, 0), 7);
    EXPECT_EQ(Str(buffer), "\xFF\xFF\xFF\xFE"
                           "abc");
    EXPECT_TRUE(file.Eof());
}

// Readers that take a byte at a time (the GIF and PCX decoders, the header
// readers) rely on the stream's buffer: a read costs no system call of its own.
TEST_F(TFileTest, ByteReadsOfARangeMakeNoSystemCallPerByte) {
    constexpr int32_t kBytes = 64 * 1024;
    std::string bytes(kBytes + 8, '\0');
    // Steps of 7 make any 256 neighbouring bytes differ, so a read that slips by one position is
    // noticed.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    WriteBytes(folder.Path("big.bin"), bytes);
    // The outcome leaves the counted code only as its return value: false, for a wrong byte or a
    // failed open, shows up as a negative count.
    const int64_t calls = CountSystemCalls([&] {
        TFile file;
        if (!file.OpenRange(folder.WxPath("big.bin"), L"", 8, kBytes)) return false;
        uint8_t byte = 0;
        for (int32_t i = 0; i < kBytes; ++i)
            if (!file.ReadByte(byte) || byte != uint8_t(bytes[size_t(i) + 8])) return false;
        return !file.ReadByte(byte) && file.Tell() == kBytes;
    });
    ASSERT_GE(calls, 0) << "the bytes read back wrong, or the child could not be traced";
    // One call per byte would make more than 65536, so the limit leaves room for opening the file
    // and refilling a buffer.
    EXPECT_LT(calls, 200);
}

TEST_F(TFileTest, ClosedAndWritingFilesReportNoPositionOrSize) {
    TFile closed;
    EXPECT_EQ(closed.Tell(), 0);
    EXPECT_FALSE(closed.Seek(0, 0));
    TFile writing;
    ASSERT_TRUE(writing.OpenForWriting(folder.WxPath("out.bin")));
    // A file open for writing has no fixed size to report, so it gives the same -1 as a failed
    // open.
    EXPECT_EQ(writing.GetSize(), -1);
}

TEST_F(TFileTest, CopyToCopiesTheWholeRangeWhereverThePositionStood) {
    TFile file;
    ASSERT_TRUE(OpenInner(file));
    // A copy that began at the current position would lose the first five bytes.
    file.Seek(5, 0);
    ASSERT_TRUE(file.CopyTo(folder.WxPath("copy.bin")));
    EXPECT_EQ(ReadBytes(folder.Path("copy.bin")), "\x12\x34\xFF\xFF\xFF\xFE"
                                                  "abc");
}

TEST_F(TFileTest, SetNameNormalisesSeparators) {
    TFile file;
    // Backslashes become slashes and a doubled slash becomes one.
    file.SetName(L"a\\b//c.png");
    EXPECT_EQ(file.GetNameRef(), wxString(L"a/b/c.png"));
}

TEST_F(TFileTest, EntryFlagsAreTested) {
    TFile file;
    file.SetEntryFlags(kEntryCompressed | kEntryChunked);
    EXPECT_TRUE(file.IsCompressed());
    EXPECT_TRUE(file.IsChunked());
    EXPECT_FALSE(file.IsScrambled());
    EXPECT_FALSE(file.HasScrambledPictureSize());
}

TEST(TKedFileTest, DetectFormatTellsTheKindsApartAndRewinds) {
    struct Case {
        const char* what;
        std::string bytes;
        bool binary;
        bool scrambled;
    };
    // The masked sample is built with an explicit length because its second byte is zero and would
    // end a C string. The last case is shorter than a four-letter mark.
    const std::vector<Case> cases = {
        {"binary project", "KBIN\x01\x02", true, false},
        {"masked binary project", std::string("\x03\x00\x02\x05\x09", 5), true, true},
        {"XML project", "<?xml version", false, false},
        {"composed file TES5", "TES5\x00\x00", false, false},
        {"composed file TES3", "TES3\x00\x00", false, false},
        {"two bytes", "KB", false, false},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        // Three bytes stand before the range, so going back to the start must lead to byte 3 on
        // disk and not to byte 0.
        WriteBytes(folder.Path("project"), "pad" + c.bytes);
        TKedFile file;
        ASSERT_TRUE(file.OpenRange(folder.WxPath("project"), L"", 3, static_cast<int64_t>(c.bytes.size())));
        file.DetectFormat();
        EXPECT_EQ(file.IsBinary(), c.binary) << c.what;
        EXPECT_EQ(file.IsScrambled(), c.scrambled) << c.what;
        EXPECT_EQ(file.Tell(), 0) << c.what;
        uint8_t first = 0;
        ASSERT_TRUE(file.ReadByte(first)) << c.what;
        EXPECT_EQ(first, static_cast<uint8_t>(c.bytes[0])) << c.what;
    }
}

TEST(TKedFileTest, VersionRangeUsesTheVersionOfTheDirection) {
    TKedFile file;
    // The first number is used until the file is opened for writing, the second from then on. A
    // range includes its lower bound but not its upper one, so 7 is outside 5 to 7, and -1 stands
    // for no upper bound.
    file.SetVersion(7, 3);
    EXPECT_TRUE(file.IsVersionInRange(5, -1));
    EXPECT_FALSE(file.IsVersionInRange(5, 7));
    EXPECT_FALSE(file.IsVersionInRange(8, -1));
    TempFolder folder;
    ASSERT_TRUE(file.OpenForWriting(folder.WxPath("out.ked")));
    EXPECT_TRUE(file.IsVersionInRange(3, 4)) << "writing consults the write version";
    EXPECT_FALSE(file.IsVersionInRange(5, -1));
}

// Store may be called several times in one test, as each call rewrites the source and the output.
// Scrambled both makes expected bytes and undoes stored ones, since scrambling twice with the same
// password restores the data.
class EntryWriterTest : public ::testing::Test {
protected:
    // Writes one entry from a source file with the given flags; the stored bytes.
    std::string Store(const std::string& source, uint64_t flags, int64_t& stored, bool& result,
                      const std::string& companion = "", bool withCompanion = false) {
        WriteBytes(folder.Path("src.png"), source);
        // A companion left by an earlier call in the same test would otherwise be picked up again.
        std::filesystem::remove(folder.Path("src.png.tsv"));
        if (withCompanion) WriteBytes(folder.Path("src.png.tsv"), companion);
        TFile out;
        EXPECT_TRUE(out.OpenForWriting(folder.WxPath("out.bin")));
        // A value no entry can have, so a test can tell whether the writer set the size at all.
        stored = -7;
        result = out.AppendFileEntry(folder.WxPath("src.png"), L"pw", flags, stored);
        // Closing first gets buffered output to disk before the file is read back.
        out.Close();
        return ReadBytes(folder.Path("out.bin"));
    }

    static std::string Scrambled(std::string bytes, size_t count) {
        ScrambleBytes(reinterpret_cast<uint8_t*>(bytes.data()), std::min(count, bytes.size()), L"pw");
        return bytes;
    }

    // The size before compression has to be supplied by the caller, as the chunk headers do for
    // chunked entries.
    static std::string Inflate(const std::string& stored, uint64_t size) {
        TMemoryBuffer buffer;
        buffer.Append(stored.data(), stored.size());
        EXPECT_TRUE(buffer.Decompress(size));
        return std::string(reinterpret_cast<char*>(buffer.GetData()), buffer.GetSize());
    }

    TempFolder folder;
};

TEST_F(EntryWriterTest, ChunkedEmptySourceStoresOnlyTheEndMarker) {
    int64_t stored;
    bool ok;
    // The end marker is FF EE FF EE where a chunk's plain size would stand, followed by four zero
    // bytes.
    EXPECT_EQ(Store("", kEntryChunked, stored, ok), std::string("\xFF\xEE\xFF\xEE\0\0\0\0", 8));
    EXPECT_TRUE(ok);
    EXPECT_EQ(stored, 8);
}

TEST_F(EntryWriterTest, ChunkedSourceStoresSizesAndScrambledCompressedBytes) {
    const std::string source(3000, 'k');
    int64_t stored;
    bool ok;
    const std::string bytes = Store(source, kEntryChunked | kEntryScrambled, stored, ok);
    ASSERT_TRUE(ok);
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(stored, static_cast<int64_t>(bytes.size()));
    // 0x0BB8 is 3000. The sizes are readable as they stand: only the compressed bytes after them
    // are scrambled.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\0\0\x0b\xb8", 4)) << "size before compression";
    // Reads just the low two bytes of the stored size, which is enough for 3000 equal letters. A
    // larger size would fail the length check that follows.
    const uint32_t storedSize = static_cast<uint8_t>(bytes[6]) << 8 | static_cast<uint8_t>(bytes[7]);
    ASSERT_EQ(bytes.size(), 8 + storedSize + 8u);
    EXPECT_EQ(Inflate(Scrambled(bytes.substr(8, storedSize), storedSize), 3000), source);
}

TEST_F(EntryWriterTest, IncompressibleSourceIsCutIntoChunksAReaderTakes) {
    // 8 MiB pieces of random bytes grow when compressed: the writer must cut
    // them until every stored chunk fits the project loaders' limit.
    std::string source(9u << 20, '\0');
    uint32_t state = 12345;
    for (char& c : source) {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after few steps and would compress, so the top
        // byte is taken.
        c = static_cast<char>(state >> 24);
    }
    int64_t stored;
    bool ok;
    const std::string bytes = Store(source, kEntryChunked, stored, ok);
    ASSERT_TRUE(ok);
    // Each char goes through uint8_t first; a negative one would otherwise spread its sign over
    // the higher bytes.
    auto word = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
    };
    std::string back;
    int chunks = 0;
    size_t at = 0;
    // Walks the chunks as a reader would: plain size, stored size, data. It stops at the marker or
    // when fewer than eight bytes are left.
    while (at + 8 <= bytes.size() && word(at) != 0xFFEEFFEE) {
        const uint32_t plain = word(at), size = word(at + 4);
        ASSERT_LE(size, kXmlChunkMaxCompressed) << "chunk " << chunks;
        ASSERT_LE(at + 8 + size, bytes.size());
        back += Inflate(bytes.substr(at + 8, size), plain);
        at += 8 + size;
        ++chunks;
    }
    // 9 MiB in pieces of 8 MiB would be two chunks, so more than four proves that pieces were cut
    // further.
    EXPECT_GT(chunks, 4);
    EXPECT_EQ(at + 8, bytes.size()) << "end marker closes the entry";
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of random bytes.
    EXPECT_TRUE(back == source);
}

TEST_F(EntryWriterTest, WholeCompressionGivesTheCompressedSize) {
    const std::string source(5000, 'w');
    for (const uint64_t flags : {uint64_t{kEntryCompressed}, uint64_t{kEntryCompressed | kEntryScrambled}}) {
        int64_t stored;
        bool ok;
        std::string bytes = Store(source, flags, stored, ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(stored, static_cast<int64_t>(bytes.size()));
        if ((flags & kEntryScrambled) != 0) bytes = Scrambled(bytes, bytes.size());
        EXPECT_EQ(Inflate(bytes, source.size()), source) << flags;
    }
}

TEST_F(EntryWriterTest, HeadScramblingCoversAtMost300Bytes) {
    // At 200 bytes the whole source is scrambled; at 1000 the first 300 are, and the other 700 are
    // stored as they were.
    for (const size_t size : {size_t{200}, size_t{1000}}) {
        std::string source(size, '\0');
        for (size_t i = 0; i < size; ++i)
            source[i] = static_cast<char>(i * 7);
        int64_t stored = -7;
        bool ok;
        EXPECT_EQ(Store(source, kEntryHeadScrambled, stored, ok), Scrambled(source, 300)) << size;
        EXPECT_TRUE(ok);
        EXPECT_EQ(stored, -7) << "plain entries are measured by the container writer";
    }
}

TEST_F(EntryWriterTest, CompanionFollowsAZeroByte) {
    int64_t stored;
    bool ok;
    // The zero byte is written even without a companion file, and the missing file is no error.
    EXPECT_EQ(Store("pic", kEntryWithCompanion, stored, ok), std::string("pic\0", 4)) << "missing companion";
    EXPECT_TRUE(ok);
    EXPECT_EQ(Store("pic", kEntryWithCompanion, stored, ok, "t1\tt2", true), std::string("pic\0t1\tt2", 9));
}

TEST_F(EntryWriterTest, MissingSourceFails) {
    TFile out;
    ASSERT_TRUE(out.OpenForWriting(folder.WxPath("out.bin")));
    int64_t stored = 0;
    // The flags pick the plain, the whole-compressed and the chunked way of writing, and each must
    // report the missing source.
    for (const uint64_t flags : {uint64_t{0}, uint64_t{kEntryCompressed}, uint64_t{kEntryChunked}})
        EXPECT_FALSE(out.AppendFileEntry(folder.WxPath("nothing"), L"pw", flags, stored)) << flags;
}

TEST_F(EntryWriterTest, BufferEntryIsCompressedThenScrambledAndCounted) {
    TFile out;
    ASSERT_TRUE(out.OpenForWriting(folder.WxPath("out.bin")));
    TMemoryBuffer buffer;
    const std::string text(400, 'b');
    buffer.Append(text.data(), text.size());
    int64_t stored = 0;
    ASSERT_TRUE(out.AppendBufferEntry(buffer, L"pw", kEntryCompressed | kEntryScrambled, stored));
    // The entry is the first thing in the file, so the position after it equals its stored size.
    EXPECT_EQ(out.Tell(), stored);
    out.Close();
    const std::string bytes = ReadBytes(folder.Path("out.bin"));
    EXPECT_EQ(static_cast<int64_t>(bytes.size()), stored);
    EXPECT_EQ(Inflate(Scrambled(bytes, bytes.size()), text.size()), text);
}

} // namespace
