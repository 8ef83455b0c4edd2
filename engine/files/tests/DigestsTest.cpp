/*
 * Checks the digests, the Base64 functions and the small text parsers against published vectors
 * and values worked out by hand. Most tests walk a table of inputs and print the failing input
 * with the result. The digest tests also feed data in pieces, because the streaming classes must
 * agree with the one-call functions wherever the input is cut. No state is shared between tests.
 */
#include "files/Digests.h"
#include "files/Base64.h"
#include "files/ValueText.h"

#include "platform/TColor.h"
#include "platform/wxString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sha1 takes its length as int32_t, so inputs have to stay below 2 GiB. The 20 digest bytes become
// 40 hex digits, and the last place in the array is for the closing zero.
std::string Sha1Hex(const std::string& input) {
    uint8_t digest[20];
    Sha1(input.data(), static_cast<int32_t>(input.size()), digest);
    char text[41];
    DigestToHex(digest, text);
    return text;
}

TEST(DigestsTest, Md5MatchesTheStandardVectors) {
    struct Case {
        std::string input, hex;
    };
    // The 80-digit input is longer than one 64-byte block, so it also covers carrying the state
    // from one block to the next.
    const std::vector<Case> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Md5HexString(c.input.data(), c.input.size()), c.hex) << c.input;
}

TEST(DigestsTest, Sha1MatchesTheStandardVectors) {
    struct Case {
        std::string input, hex;
    };
    // The 56-letter message leaves no room in its block for the end mark and the 8-byte length, so
    // the padding runs into a second block. A million letters fill exactly 15625 blocks, which
    // leaves the padding a block of its own.
    const std::vector<Case> cases = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sha1Hex(c.input), c.hex) << c.input.substr(0, 20);
}

// RFC 2202's cases: short and long keys (a key over a block is digested first).
TEST(DigestsTest, HmacSha1MatchesTheStandardVectors) {
    struct Case {
        std::string key, message, hex;
    };
    // HMAC fills the 20-byte and 4-byte keys up to the 64-byte block with zeros; the 80-byte key
    // is over a block and takes the other path.
    const std::vector<Case> cases = {
        {std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
    };
    for (const Case& c : cases) {
        uint8_t digest[20];
        HmacSha1(c.key, c.message, digest);
        char text[41];
        DigestToHex(digest, text);
        EXPECT_EQ(std::string(text), c.hex) << c.message;
    }
}

TEST(DigestsTest, StreamedDigestsEqualOneCall) {
    const std::string input =
        "The quick brown fox jumps over the lazy dog, then some more text past one block.";
    // The input has 80 bytes. The cuts give an empty first piece, a single byte, one byte short of
    // a block, exactly a block, and a block with 6 bytes left over.
    for (size_t cut : {size_t{0}, size_t{1}, size_t{63}, size_t{64}, size_t{70}}) {
        TSha1 sha1;
        sha1.Update(input.data(), cut);
        sha1.Update(input.data() + cut, input.size() - cut);
        uint8_t digest[20];
        sha1.Final(digest);
        char text[41];
        DigestToHex(digest, text);
        EXPECT_EQ(text, Sha1Hex(input)) << cut;
    }
}

// The message length is counted in 64 bits: past 512 MiB its bit count no
// longer fits in 32 bits. References from the system's md5sum and sha1sum.
TEST(DigestsTest, InputsOver512MiBGiveTheStandardDigests) {
    // One mebibyte of zeros is fed 513 times, so the test needs little memory. 512 MiB is exactly
    // 2^32 bits; 513 MiB is 4303355904 bits, which a 32-bit counter would cut to 8388608.
    const std::vector<uint8_t> zeros(1 << 20);
    TMd5 md5;
    TSha1 sha1;
    for (int mib = 0; mib < 513; ++mib) {
        md5.Update(zeros.data(), zeros.size());
        sha1.Update(zeros.data(), zeros.size());
    }
    uint8_t md5Digest[16], sha1Digest[20];
    md5.Final(md5Digest);
    sha1.Final(sha1Digest);
    char text[41];
    DigestToHex(sha1Digest, text);
    EXPECT_EQ(std::string(text), "56b0894b2b968f40e7a5e9240d242c19f7c56b70");
    std::string md5Hex;
    // DigestToHex takes no length and serves the 20-byte digests, so the 16 bytes of the MD5 are
    // formatted here, two digits and a closing zero at a time.
    for (uint8_t byte : md5Digest) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        md5Hex += pair;
    }
    EXPECT_EQ(md5Hex, "f3a8799d64129a6fd8a5aa56f199ac54");
}

TEST(Base64Test, EncodeFollowsTheStandardPadding) {
    struct Case {
        std::string input, encoded;
    };
    // Three bytes make four characters. One byte left over gives two characters and "==", as in
    // "f", and two left over give three characters and "=", as in "fo".
    const std::vector<Case> cases = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64Encode(c.input.data(), c.input.size()), c.encoded) << c.input;
        EXPECT_EQ(Base64Decode(c.encoded), c.input) << c.encoded;
    }
}

TEST(Base64Test, RoundTripsEveryByteValue) {
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    // 254, 255 and 256 leave 2, 0 and 1 bytes after division by three, so each kind of padding is
    // met.
    for (size_t n : {size_t{254}, size_t{255}, size_t{256}})
        EXPECT_EQ(Base64Decode(Base64Encode(all.data(), n)), all.substr(0, n)) << n;
}

TEST(Base64Test, DecodeStopsAtTheFirstForeignCharacter) {
    struct Case {
        const char* what;
        std::string text, decoded;
    };
    // What was decoded before the stop is kept. Two characters left over hold 12 bits, enough for
    // one byte, so "Yg" gives "b"; a single one holds 6 bits and gives nothing.
    const std::vector<Case> cases = {
        {"line break ends the input", "Zm9vYmFy\nZm9v", "foobar"},
        {"two final characters give one byte", "Zm9vYg\nxx", "foob"},
        {"leading equals sign", "=Zm9v", ""},
        {"single final character gives nothing", "Zm9vY", "foo"},
        {"space ends the input", "Zm9v Ym", "foo"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Base64Decode(c.text), c.decoded) << c.what;
}

TEST(ValueTextTest, ReadBigEndian32IsSigned) {
    const uint8_t low[] = {0x00, 0x00, 0x01, 0x00};
    // The top bit of the first byte is the sign, so 0x80000000 reads as the lowest 32-bit number,
    // not as 2147483648.
    const uint8_t high[] = {0x80, 0x00, 0x00, 0x00};
    EXPECT_EQ(ReadBigEndian32(low), 256);
    EXPECT_EQ(ReadBigEndian32(high), -2147483648LL);
}

TEST(ValueTextTest, ParseWidthHeightAcceptsOnlyDigitsXDigits) {
    int32_t w = -1, h = -1;
    EXPECT_TRUE(ParseWidthHeight(L"1280x720", w, h));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    EXPECT_TRUE(ParseWidthHeight(L"0x0", w, h));
    EXPECT_EQ(w, 0);
    for (const wchar_t* bad :
         {L"1280X720", L"x720", L"1280x", L" 1280x720", L"1280x720 ", L"-1x5", L"+1x5", L""}) {
        // Reset before each bad text, to show that a failed parse leaves the width as it was.
        w = h = 7;
        EXPECT_FALSE(ParseWidthHeight(bad, w, h)) << wxString(bad).ToUtf8();
        EXPECT_EQ(w, 7);
    }
}

TEST(ValueTextTest, ParseHexColorReadsSixDigits) {
    for (const wchar_t* good : {L"FF8000", L"ff8000"}) {
        // Starts with every channel at 1, so the zeros expected for blue and alpha must have been
        // written by the parser. 0x80 gives the 128 for green.
        TColor color(1, 1, 1, 1);
        ASSERT_TRUE(ParseHexColor(good, color));
        EXPECT_EQ(color.red, 255);
        EXPECT_EQ(color.green, 128);
        EXPECT_EQ(color.blue, 0);
        EXPECT_EQ(color.alpha, 0);
    }
    TColor color;
    // A leading '#', too few digits, a letter that is no hex digit, and a seventh digit.
    for (const wchar_t* bad : {L"#FF8000", L"FF80", L"FG8000", L"FF80000"})
        EXPECT_FALSE(ParseHexColor(bad, color)) << wxString(bad).ToUtf8();
}

// Leading blanks are skipped and reading stops at the first character that does not fit; a text
// with no number gives 0. 4294967297 is 2^32 + 1, so its low 32 bits are 1.
TEST(ValueTextTest, NumberTextsFollowTheCLibrary) {
    EXPECT_EQ(ToLongValue(L"42abc"), 42);
    EXPECT_EQ(ToLongValue(L"abc"), 0);
    EXPECT_EQ(ToLongValue(L"  -17"), -17);
    EXPECT_EQ(ToIntValue(L"4294967297"), 1) << "low 32 bits";
    EXPECT_FLOAT_EQ(ToFloatValue(L"2.5x"), 2.5f);
}

} // namespace
