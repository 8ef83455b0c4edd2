/*
 * Checks a growing byte buffer and an in-memory file image through their sizes, capacities,
 * storage addresses and contents. The tests share no state; each builds its own objects. The
 * buffer tests start with appends and growth and go on to zlib, where Compress replaces the
 * contents in place and Decompress has to be told the plain size by its caller. Calls that must
 * fail run under a LogCapture, and most of these tests then check that the buffer still holds its
 * earlier bytes. The last tests cover allocating a file image, asking for a missing one and
 * handing its ownership over.
 */
#include "files/TMemoryBuffer.h"
#include "files/TMemoryFile.h"

#include "FilesTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The spare room an append adds when it has to grow the storage. It has to equal the buffer's own
// margin, since the capacity tests compare exact numbers.
constexpr uint64_t kMargin = 4 * 1024 * 1024;

std::vector<uint8_t> Bytes(const TMemoryBuffer& buffer) {
    return {buffer.GetData(), buffer.GetData() + buffer.GetSize()};
}

TEST(TMemoryBufferTest, BigEndianAppendsPutTheHighByteFirst) {
    TMemoryBuffer buffer;
    buffer.AppendU32BE(0xFFEEFFEE).AppendU16BE(0x1234);
    EXPECT_EQ(Bytes(buffer), (std::vector<uint8_t>{0xFF, 0xEE, 0xFF, 0xEE, 0x12, 0x34}));
}

TEST(TMemoryBufferTest, U16StringPrefixesTheUtf8ByteCount) {
    TMemoryBuffer buffer;
    buffer.AppendU16String(wxString());
    // One character, but two bytes in UTF-8, so the count in front is 2 and not 1.
    buffer.AppendU16String(wxString(L"\u00e9"));
    EXPECT_EQ(Bytes(buffer), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x02, 0xC3, 0xA9}));
}

TEST(TMemoryBufferTest, U16StringTooLongForItsCountIsRefusedNotCut) {
    TMemoryBuffer buffer;
    // 65535 letters of one byte each give the largest count 16 bits can hold; with the two count
    // bytes the buffer holds 65537 bytes. One more letter must be refused before the count is
    // written, or the size below would change.
    EXPECT_TRUE(buffer.AppendU16String(wxString(std::wstring(0xFFFF, L'a').c_str())));
    EXPECT_EQ(buffer.GetSize(), 2u + 0xFFFF);
    LogCapture log;
    EXPECT_FALSE(buffer.AppendU16String(wxString(std::wstring(0x10000, L'a').c_str())));
    EXPECT_EQ(buffer.GetSize(), 2u + 0xFFFF) << "nothing appended";
    EXPECT_TRUE(log.Contains("does not fit a 16-bit length")) << log.Text();
}

TEST(TMemoryBufferTest, AppendsGrowByTheMargin) {
    struct Case {
        const char* what;
        uint64_t appended;
        uint64_t capacity;
    };
    // A single byte gets the bare margin as capacity, 4194304, while a block append adds the
    // margin to its own length: 10 + 4194304 = 4194314.
    for (const Case c : {Case{"one byte", 1, kMargin}, Case{"ten bytes", 10, 10 + kMargin}}) {
        TMemoryBuffer buffer;
        if (c.appended == 1)
            buffer.AppendByte(7);
        else
            buffer.Append("0123456789", 10);
        EXPECT_EQ(buffer.GetSize(), c.appended) << c.what;
        EXPECT_EQ(buffer.GetCapacity(), c.capacity) << c.what;
    }
}

// Appends larger than the margin (the chunks of a project text) double the
// storage: the text is copied a few times in all, not once per append.
TEST(TMemoryBufferTest, LargeAppendsGrowGeometrically) {
    const std::string block(1 << 20, 'x');
    TMemoryBuffer buffer;
    int moves = 0;
    for (int i = 0; i < 64; ++i) {
        // Growth is seen from outside as a changed address. Adding just the 4 MiB margin would
        // give 5, 10, 15 MiB and so on, about 13 growths for 64 MiB, so the bound of 6 needs
        // storage that grows in proportion to its size.
        const uint8_t* before = buffer.GetData();
        buffer.Append(block.data(), block.size());
        if (buffer.GetData() != before) ++moves;
    }
    EXPECT_EQ(buffer.GetSize(), 64u << 20);
    EXPECT_LE(moves, 6);
}

TEST(TMemoryBufferTest, SmallAppendsKeepEarlierBytesAcrossGrowth) {
    TMemoryBuffer buffer;
    // Room for exactly three bytes: "ab" takes two, and the two bytes of the next append need a
    // fourth. The number 0x4344 is "CD" with the high byte first.
    buffer.Allocate(3);
    buffer.Append("ab", 2);
    buffer.AppendU16BE(0x4344); // would fill past the end: grows
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.GetData()), 4), "abCD");
}

TEST(TMemoryBufferTest, PrepareEmptiesButAllocateKeepsTheLength) {
    TMemoryBuffer buffer;
    buffer.Allocate(100);
    buffer.Append("xyz", 3);
    uint8_t* storage = buffer.GetData();
    // Asking for less than the 100 bytes present neither shrinks the storage nor touches the
    // length. Prepare(8) then sets the length to 0 but reuses the same block, so a buffer can be
    // refilled without a new allocation.
    buffer.Allocate(8);
    EXPECT_EQ(buffer.GetSize(), 3u);
    buffer.Prepare(8);
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_EQ(buffer.GetData(), storage);
    EXPECT_EQ(buffer.GetCapacity(), 100u);
}

TEST(TMemoryBufferTest, ReserveKeepsContents) {
    TMemoryBuffer buffer;
    buffer.Append("hello", 5);
    // Reserve takes the size as an exact capacity and adds no margin, unlike an append.
    buffer.Reserve(kMargin * 2);
    EXPECT_EQ(buffer.GetCapacity(), kMargin * 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.GetData()), 5), "hello");
}

// Past 32 MiB the storage is a mapped block of its own: growing into it,
// out of it again, moving it and working in place keep every byte.
TEST(TMemoryBufferTest, StorageAcrossTheMappedSizeKeepsItsBytes) {
    // 40 MiB, so that growth in steps of 1 MiB starts below the mapped size and ends above it.
    constexpr uint64_t kLarge = uint64_t{40} << 20;
    std::string pattern(1 << 20, '\0');
    // A period of 23 does not divide any power of two, so bytes displaced by a page within a block
    // would not compare equal.
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<char>('a' + i % 23);
    TMemoryBuffer grown;
    while (grown.GetSize() < kLarge)
        grown.Append(pattern.data(), pattern.size());
    ASSERT_GE(grown.GetCapacity(), kLarge);
    grown.AppendByte('!');
    // The extra '!' makes the size 40 MiB + 1. That is why the strict comparison still lets in the
    // last block, which starts at 39 MiB.
    for (uint64_t at = 0; at + pattern.size() < grown.GetSize(); at += pattern.size())
        ASSERT_EQ(std::memcmp(grown.GetData() + at, pattern.data(), pattern.size()), 0) << at;
    EXPECT_EQ(grown.GetData()[kLarge], '!');

    TMemoryBuffer moved(std::move(grown));
    ASSERT_TRUE(moved.Compress());
    // The plain size includes the '!' behind the forty blocks.
    ASSERT_TRUE(moved.Decompress(kLarge + 1));
    ASSERT_EQ(moved.GetSize(), kLarge + 1);
    EXPECT_EQ(std::memcmp(moved.GetData() + kLarge - pattern.size(), pattern.data(), pattern.size()), 0);
    EXPECT_EQ(moved.GetData()[kLarge], '!');

    TMemoryBuffer reserved;
    reserved.Append("kept", 4);
    reserved.Reserve(kLarge);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(reserved.GetData()), 4), "kept");
    // The target already owns a large block with "kept" in it, so the assignment has to replace
    // existing storage and not just fill an empty buffer.
    reserved = std::move(moved);
    EXPECT_EQ(reserved.GetData()[kLarge], '!');
    reserved.Clear();
    ASSERT_TRUE(reserved.TryPrepare(kLarge));
    // Writing the last byte shows that the storage really reaches as far as its capacity says; the
    // same is done after the size is doubled.
    reserved.GetData()[kLarge - 1] = 1;
    reserved.Prepare(kLarge * 2);
    EXPECT_EQ(reserved.GetCapacity(), kLarge * 2);
    reserved.GetData()[kLarge * 2 - 1] = 2;
}

TEST(TMemoryBufferTest, CompressThenDecompressGivesTheBytesBack) {
    const std::string text(5000, 'q');
    // The empty text is a case of its own: it compresses to a stream with some bytes in it, and
    // that stream must inflate to 0 bytes without counting as a failure.
    for (const std::string& original :
         {std::string(), text, std::string("not very compressible \x01\x02\xff")}) {
        TMemoryBuffer buffer;
        buffer.Append(original.data(), original.size());
        ASSERT_TRUE(buffer.Compress());
        EXPECT_GT(buffer.GetSize(), 0u) << "a zlib stream is never empty";
        ASSERT_TRUE(buffer.Decompress(original.size()));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.GetData()), buffer.GetSize()), original);
    }
}

TEST(TMemoryBufferTest, DecompressIntoTooSmallTargetFailsAndKeepsTheBytes) {
    TMemoryBuffer buffer;
    const std::string original(1000, 'z');
    buffer.Append(original.data(), original.size());
    ASSERT_TRUE(buffer.Compress());
    const std::vector<uint8_t> compressed = Bytes(buffer);
    LogCapture log;
    // One byte less than the 1000 needed. The compressed bytes must survive, so the caller could
    // try again with the right size.
    EXPECT_FALSE(buffer.Decompress(999));
    EXPECT_EQ(Bytes(buffer), compressed);
    EXPECT_TRUE(log.Contains("TMemoryBuffer::Deompress failed"));
}

TEST(TMemoryBufferTest, DecompressRefusesAnImpossibleSizeWithoutAllocating) {
    // A damaged size field claims far more than deflate can produce from 11 bytes.
    TMemoryBuffer buffer;
    buffer.Append("\x78\x9c\x03\x00\x00\x00\x00\x01garbage", 11);
    LogCapture log;
    // 3 TiB from 11 bytes. Deflate reaches roughly 1000 to 1, so the size can be refused by
    // arithmetic, before storage is requested; the target's capacity of 0 below shows that none
    // was.
    EXPECT_FALSE(buffer.Decompress(uint64_t{3} << 40));
    EXPECT_EQ(buffer.GetSize(), 11u);
    TMemoryBuffer target;
    EXPECT_FALSE(buffer.DecompressTo(target, uint64_t{3} << 40));
    EXPECT_EQ(target.GetCapacity(), 0u);
}

TEST(TMemoryBufferTest, DecompressToFillsTheTarget) {
    TMemoryBuffer source;
    source.Append("abcabcabc", 9);
    ASSERT_TRUE(source.Compress());
    TMemoryBuffer target;
    ASSERT_TRUE(source.DecompressTo(target, 9));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(target.GetData()), target.GetSize()), "abcabcabc");
}

// The chunks of a project text are inflated behind what the text holds; a
// chunk that does not inflate leaves the text as it was.
TEST(TMemoryBufferTest, AppendDecompressedKeepsWhatWasThere) {
    TMemoryBuffer source;
    source.Append("abcabcabc", 9);
    ASSERT_TRUE(source.Compress());
    TMemoryBuffer text;
    text.Append("<x>", 3);
    ASSERT_TRUE(text.AppendDecompressed(source, 9));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text.GetData()), text.GetSize()), "<x>abcabcabc");
    TMemoryBuffer garbage;
    garbage.Append("definitely not zlib", 19);
    LogCapture log;
    EXPECT_FALSE(text.AppendDecompressed(garbage, 100));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text.GetData()), text.GetSize()), "<x>abcabcabc");
}

TEST(TMemoryBufferTest, DecompressOfGarbageFails) {
    TMemoryBuffer buffer;
    buffer.Append("definitely not zlib", 19);
    LogCapture log;
    EXPECT_FALSE(buffer.Decompress(100));
    EXPECT_EQ(buffer.GetSize(), 19u);
}

TEST(TMemoryFileTest, AllocateKeepsALargerImage) {
    TMemoryFile file;
    ASSERT_TRUE(file.Allocate(20));
    // A smaller request succeeds and leaves the 20 bytes in place, so GetSize may be more than was
    // last asked for.
    EXPECT_TRUE(file.Allocate(10));
    EXPECT_EQ(file.GetSize(), 20);
    TMemoryFile small;
    ASSERT_TRUE(small.Allocate(5));
    EXPECT_TRUE(small.Allocate(10));
    EXPECT_EQ(small.GetSize(), 10);
}

TEST(TMemoryFileTest, GetBufferOfAnEmptyFileLogsEachCall) {
    TMemoryFile file;
    LogCapture log;
    EXPECT_EQ(file.GetBuffer(), nullptr);
    EXPECT_EQ(file.GetBuffer(), nullptr);
    EXPECT_EQ(log.Count("Accessing buffer of memory file but buffer does not exist"), 2);
}

TEST(TMemoryFileTest, ResetForgetsWithoutReleasing) {
    TMemoryFile file;
    ASSERT_TRUE(file.Allocate(4));
    // Fetched before Reset, since an empty file hands out a null pointer. The image has to come
    // from new[], because the test releases it with delete[].
    uint8_t* image = file.GetBuffer();
    file.Reset();
    EXPECT_EQ(file.GetSize(), 0);
    delete[] image; // ownership passed to the test
}

} // namespace
