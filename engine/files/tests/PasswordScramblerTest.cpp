#include "files/PasswordScrambler.h"
#include "files/ContainerPasswords.h"
#include "files/Digests.h"
#include "files/TMemoryBuffer.h"

#include "FilesTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    return bytes;
}

TEST(PasswordScramblerTest, ZeroBytesBecomeTheKeyText) {
    std::vector<uint8_t> bytes(16, 0);
    ASSERT_TRUE(ScrambleBytes(bytes.data(), bytes.size(), L"abc"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("900150983cd24fb0"));
}

TEST(PasswordScramblerTest, KeyRepeatsEvery16Bytes) {
    std::vector<uint8_t> bytes(40, 0);
    int position = 0;
    ScrambleBytes(bytes.data(), bytes.size(), L"abc", &position);
    EXPECT_EQ(bytes[0], bytes[16]);
    EXPECT_EQ(bytes[0], bytes[32]);
    EXPECT_EQ(position, 8);
}

TEST(PasswordScramblerTest, CarriedPositionEqualsOneCall) {
    std::vector<uint8_t> whole = Pattern(40);
    std::vector<uint8_t> split = whole;
    ScrambleBytes(whole.data(), whole.size(), L"secret");
    int position = 0;
    ScrambleBytes(split.data(), 10, L"secret", &position);
    EXPECT_EQ(position, 10);
    ScrambleBytes(split.data() + 10, 30, L"secret", &position);
    EXPECT_EQ(split, whole);
}

TEST(PasswordScramblerTest, EmptyPasswordChangesNothing) {
    std::vector<uint8_t> bytes = Pattern(20);
    const std::vector<uint8_t> original = bytes;
    int position = 5;
    EXPECT_TRUE(ScrambleBytes(bytes.data(), bytes.size(), wxString(), &position));
    EXPECT_EQ(bytes, original);
    EXPECT_EQ(position, 5);
}

TEST(PasswordScramblerTest, TwiceWithOnePasswordRestoresAndTwoPasswordsDoNot) {
    TMemoryBuffer buffer;
    const std::vector<uint8_t> original = Pattern(100);
    buffer.Append(original.data(), original.size());
    buffer.Scramble(L"one");
    buffer.Scramble(L"one");
    EXPECT_EQ(std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + 100), original);
    buffer.Scramble(L"one");
    buffer.Scramble(L"two");
    EXPECT_NE(std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + 100), original);
}

TEST(PasswordScramblerTest, SeededScramblerIsItsOwnInverseWithA4096BytePeriod) {
    TMemoryBuffer buffer;
    const std::vector<uint8_t> zeros(5000, 0);
    buffer.Append(zeros.data(), zeros.size());
    buffer.ScrambleWithSeed(0x12345678);
    EXPECT_EQ(buffer.GetData()[0], buffer.GetData()[4096]);
    EXPECT_NE(std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + 5000), zeros);
    buffer.ScrambleWithSeed(0x12345678);
    EXPECT_EQ(std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + 5000), zeros);
}

TEST(PasswordScramblerTest, HeadBytesUnscrambleAsTheyAreRead) {
    // The head of a file scrambled as a whole, read back in arbitrary pieces.
    std::vector<uint8_t> stored = Pattern(1000);
    const std::vector<uint8_t> plain = stored;
    ScrambleBytes(stored.data(), 300, L"video");
    for (size_t piece : {size_t{7}, size_t{16}, size_t{299}, size_t{1000}}) {
        std::vector<uint8_t> read = stored;
        for (size_t at = 0; at < read.size(); at += piece) {
            const size_t n = std::min(piece, read.size() - at);
            ScrambleHeadBytes(read.data() + at, n, static_cast<int64_t>(at), L"video");
        }
        EXPECT_EQ(read, plain) << piece;
    }
}

TEST(PasswordScramblerTest, FileHeadCoversAtMost300BytesAndKeepsTheLength) {
    TempFolder folder;
    for (size_t size : {size_t{120}, size_t{1000}}) {
        const std::vector<uint8_t> original = Pattern(size);
        const std::string path = folder.Path("video.bin");
        WriteBytes(path, std::string(original.begin(), original.end()));
        ASSERT_TRUE(ScrambleFileHead(folder.WxPath("video.bin"), L"pw"));
        const std::string after = ReadBytes(path);
        ASSERT_EQ(after.size(), size);
        std::vector<uint8_t> expected = original;
        ScrambleBytes(expected.data(), std::min<size_t>(size, 300), L"pw");
        EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.end()), expected) << size;
    }
}

TEST(PasswordScramblerTest, FileHeadFailsOnMissingOrEmptyFiles) {
    TempFolder folder;
    WriteBytes(folder.Path("empty"), "");
    EXPECT_FALSE(ScrambleFileHead(folder.WxPath("empty"), L"pw"));
    EXPECT_FALSE(ScrambleFileHead(folder.WxPath("missing"), L"pw"));
}

TEST(ContainerPasswordsTest, DefaultsAreTheValuesStoredFilesUseAndCanBeReplaced) {
    EXPECT_EQ(GetGameDataPassword(), wxString(L"TORNU8BEXWY2"));
    EXPECT_EQ(GetSavegamePassword(), wxString(L"LYNXTOBRICK62"));
    SetSavegamePassword(L"other");
    EXPECT_EQ(GetSavegamePassword(), wxString(L"other"));
    SetSavegamePassword(L"LYNXTOBRICK62");
}

} // namespace
