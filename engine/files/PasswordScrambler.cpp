/*
 * Scrambles bytes by XOR with a repeating key, so running the same call again restores them. The
 * password functions share ScrambleBytes and differ in where the key starts; the seeded one builds
 * its own table and uses no password.
 */
#include "files/PasswordScrambler.h"

#include "files/Digests.h"
#include "platform/TFileStream.h"
#include "platform/wxString.h"

#include <string>

namespace {

constexpr int kScrambleKeyLength = 16;

std::string MakeScrambleKey(const wxString& password) {
    const std::string utf8 = password.ToUtf8();
    return Md5HexString(utf8.data(), static_cast<uint32_t>(utf8.size())).substr(0, kScrambleKeyLength);
}

// Full-period 32-bit linear congruential generator; the binary project
// writer and reader must agree on these two numbers.
constexpr uint32_t kSeedMultiplier = 1664525u;
constexpr uint32_t kSeedIncrement = 1013904223u;
constexpr int kSeedTableBytes = 4096;

} // namespace

bool ScrambleBytes(uint8_t* data, uint64_t length, const wxString& password, int* keyPosition) {
    if (password.IsEmpty()) return true;
    const std::string key = MakeScrambleKey(password);
    int k = keyPosition != nullptr ? *keyPosition : 0;
    // A position outside 0 to 16 restarts the key. The wrap comes before each use, so 16 bytes
    // from position 0 leave 16, not 0.
    if (k < 0 || k > kScrambleKeyLength) k = 0;
    for (uint64_t i = 0; i < length; ++i) {
        if (k == kScrambleKeyLength) k = 0;
        data[i] ^= static_cast<uint8_t>(key[k++]);
    }
    if (keyPosition != nullptr && length > 0) *keyPosition = k;
    return true;
}

void ScrambleHeadBytes(uint8_t* data, uint64_t length, int64_t fileOffset, const wxString& password) {
    if (fileOffset < 0 || fileOffset >= kScrambledHeadSize || password.IsEmpty()) return;
    const uint64_t inHead = static_cast<uint64_t>(kScrambledHeadSize - fileOffset);
    // The key phase follows the file offset, so pieces can be read in any order: 50 bytes read at
    // 290 get 10 changed, starting at key character 2.
    int position = static_cast<int>(fileOffset % kScrambleKeyLength);
    ScrambleBytes(data, length < inHead ? length : inHead, password, &position);
}

bool ScrambleFileHead(const wxString& path, const wxString& password) {
    TFileStream stream;
    if (!stream.Open(path, L"r+b")) return false;
    uint8_t head[kScrambledHeadSize];
    const size_t count = stream.Read(head, sizeof head);
    if (count == 0) {
        stream.Close();
        return false;
    }
    ScrambleBytes(head, count, password);
    // The read moved the position, so the write must first go back to 0. Shorter files are handled
    // by their actual count.
    const bool written = stream.Seek(0, 0) && stream.Write(head, count) == count;
    const bool flushed = stream.Flush();
    return stream.Close() && written && flushed;
}

void ScrambleBytesWithSeed(uint8_t* data, uint64_t length, uint32_t seed) {
    uint8_t table[kSeedTableBytes];
    uint32_t state = seed;
    for (int entry = 0; entry < kSeedTableBytes / 2; ++entry) {
        state = state * kSeedMultiplier + kSeedIncrement;
        // Keeps bits 10 to 25 of the state. Seed 0 gives state 0x3C6EF35F, value 0x1BBC and table
        // bytes BC, 1B.
        const auto value = static_cast<uint16_t>(static_cast<int32_t>(state) >> 10);
        table[2 * entry] = static_cast<uint8_t>(value);
        table[2 * entry + 1] = static_cast<uint8_t>(value >> 8);
    }
    // Each call starts at table byte 0, so data split across calls must be cut at multiples of
    // 4096.
    for (uint64_t i = 0; i < length; ++i)
        data[i] ^= table[i % kSeedTableBytes];
}
