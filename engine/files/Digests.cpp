/*
 * Computes MD5 and SHA-1 digests, their hex text and HMAC-SHA1. Update feeds bytes in pieces of
 * any size through a shared 64-byte framing, which hands each full block to the class's own block
 * function; Final pads the rest, runs the last block and writes out the state. The two digests
 * differ in byte order as well as in their rounds. The free functions at the end wrap this
 * sequence for data that is already in memory.
 */
#include "files/Digests.h"

#include <cstring>

namespace {

// n must be 1 to 31: with 0 the right shift would be by 32, which is undefined for a 32-bit value.
uint32_t DigestRotl(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

// Built from single bytes, so the input needs no alignment and the host's byte order does not
// matter. The bytes 01 02 00 00 give 0x0201.
uint32_t DigestLoadLE32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint32_t DigestLoadBE32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// Both digests share the 64-byte block framing: fill the pending block, run
// whole blocks straight from the input.
template <typename BlockFn>
void DigestFeedBlocks(uint8_t* pending, uint64_t& total, const void* data, size_t length, BlockFn block) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The fill level follows from the total, so it is taken before the total grows. With 70 bytes
    // fed so far, 6 are pending; 100 more complete that block with 58 and leave 42 pending.
    size_t used = static_cast<size_t>(total % 64);
    total += length;
    if (used > 0) {
        const size_t take = length < 64 - used ? length : 64 - used;
        std::memcpy(pending + used, bytes, take);
        bytes += take;
        length -= take;
        used += take;
        if (used < 64) return;
        block(pending);
    }
    for (; length >= 64; bytes += 64, length -= 64)
        block(bytes);
    // Also skips the copy for empty input, where the data pointer may be null.
    if (length > 0) std::memcpy(pending, bytes, length);
}

// Appends 0x80, zeros and the bit length (8 bytes in the given order).
template <typename BlockFn>
void DigestPad(uint8_t* pending, uint64_t total, bool bigEndianLength, BlockFn block) {
    // At most 63 bytes are pending, so the 0x80 always fits.
    size_t used = static_cast<size_t>(total % 64);
    pending[used++] = 0x80;
    // The length needs the last 8 bytes of a block. A total of 55 bytes still fits in one block;
    // with 60 there is no room, so this block is run and another one carries the length.
    if (used > 56) {
        std::memset(pending + used, 0, 64 - used);
        block(pending);
        used = 0;
    }
    std::memset(pending + used, 0, 56 - used);
    const uint64_t bits = total * 8;
    for (int i = 0; i < 8; ++i) {
        // A 3-byte message has 24 bits, so 0x18 lands in byte 56 for MD5 and in byte 63 for SHA-1.
        const int shift = bigEndianLength ? 56 - 8 * i : 8 * i;
        pending[56 + i] = static_cast<uint8_t>(bits >> shift);
    }
    block(pending);
}

constexpr int kMd5Shifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// Entry i is the integer part of 2^32 times the absolute sine of i + 1 in radians.
constexpr uint32_t kMd5Sines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

} // namespace

TMd5::TMd5() : m_state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}, m_pending{} {}

void TMd5::Block(const uint8_t* block) {
    uint32_t m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = DigestLoadLE32(block + 4 * i);
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    // One step of a round: the four words rotate by one place each time.
    auto step = [&](uint32_t f, int i, int g) {
        // The caller has computed f from the words as they were before this step, and next must be
        // formed before b moves on to c.
        const uint32_t next = b + DigestRotl(a + f + kMd5Sines[i] + m[g], kMd5Shifts[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    };
    for (int i = 0; i < 16; ++i)
        step((b & c) | (~b & d), i, i);
    // Each round reads the 16 words in its own order: here steps 16, 17 and 18 take words 1, 6 and
    // 11.
    for (int i = 16; i < 32; ++i)
        step((d & b) | (~d & c), i, (5 * i + 1) & 15);
    for (int i = 32; i < 48; ++i)
        step(b ^ c ^ d, i, (3 * i + 5) & 15);
    for (int i = 48; i < 64; ++i)
        step(c ^ (b | ~d), i, (7 * i) & 15);
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void TMd5::Update(const void* data, size_t length) {
    DigestFeedBlocks(m_pending, m_length, data, length, [this](const uint8_t* b) { Block(b); });
}

// Padding runs through the same state, so an object gives one digest and cannot be fed or finished
// again. MD5 writes each state word low byte first.
void TMd5::Final(uint8_t digest[16]) {
    DigestPad(m_pending, m_length, false, [this](const uint8_t* b) { Block(b); });
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            digest[4 * i + j] = static_cast<uint8_t>(m_state[i] >> (8 * j));
}

TSha1::TSha1() : m_state{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0}, m_pending{} {}

void TSha1::LoadBlock(const uint8_t* block) {
    uint32_t w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = DigestLoadBE32(block + 4 * i);
    // Stretches the 16 message words to 80, one for each step, so these must be filled in
    // ascending order.
    for (int i = 16; i < 80; ++i)
        w[i] = DigestRotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3], e = m_state[4];
    auto step = [&](uint32_t f, uint32_t k, uint32_t word) {
        const uint32_t next = DigestRotl(a, 5) + f + e + k + word;
        e = d;
        d = c;
        c = DigestRotl(b, 30);
        b = a;
        a = next;
    };
    for (int i = 0; i < 20; ++i)
        step((b & c) | (~b & d), 0x5A827999, w[i]);
    for (int i = 20; i < 40; ++i)
        step(b ^ c ^ d, 0x6ED9EBA1, w[i]);
    for (int i = 40; i < 60; ++i)
        step((b & c) | (b & d) | (c & d), 0x8F1BBCDC, w[i]);
    for (int i = 60; i < 80; ++i)
        step(b ^ c ^ d, 0xCA62C1D6, w[i]);
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
    m_state[4] += e;
}

void TSha1::Update(const void* data, size_t length) {
    DigestFeedBlocks(m_pending, m_length, data, length, [this](const uint8_t* b) { LoadBlock(b); });
}

// As with MD5, the object is used up afterwards; here each state word is written high byte first.
void TSha1::Final(uint8_t digest[20]) {
    DigestPad(m_pending, m_length, true, [this](const uint8_t* b) { LoadBlock(b); });
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            digest[4 * i + j] = static_cast<uint8_t>(m_state[i] >> (24 - 8 * j));
}

namespace {

constexpr char kDigestHexDigits[] = "0123456789abcdef";

// The text needs room for two digits per byte and the closing zero: 33 characters for MD5, 41 for
// SHA-1.
void DigestWriteHex(const uint8_t* bytes, size_t count, char* text) {
    for (size_t i = 0; i < count; ++i) {
        text[2 * i] = kDigestHexDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigestHexDigits[bytes[i] & 15];
    }
    text[2 * count] = '\0';
}

} // namespace

std::string Md5HexString(const void* bytes, uint32_t length) {
    TMd5 md5;
    md5.Update(bytes, length);
    uint8_t digest[16];
    md5.Final(digest);
    char text[33];
    DigestWriteHex(digest, 16, text);
    return text;
}

void Sha1(const void* bytes, int32_t length, uint8_t digest[20]) {
    TSha1 sha1;
    // A zero or negative length gives the digest of empty input; converted to size_t, a negative
    // one would become a huge count.
    if (length > 0) sha1.Update(bytes, static_cast<size_t>(length));
    sha1.Final(digest);
}

void DigestToHex(const uint8_t digest[20], char text[41]) {
    DigestWriteHex(digest, 20, text);
}

// Hashes the message behind the key mixed with one pad byte, then that digest behind the key mixed
// with another. A key over 64 bytes is replaced by its 20-byte digest; one of exactly 64 is used
// as it is.
void HmacSha1(const std::string& key, const std::string& message, uint8_t digest[20]) {
    constexpr size_t kBlock = 64;
    // The zeros matter: they fill the block behind a shorter key, or the 44 bytes behind a
    // shortened one.
    uint8_t block[kBlock] = {};
    if (key.size() > kBlock) {
        TSha1 shortened;
        shortened.Update(key.data(), key.size());
        shortened.Final(block);
    } else {
        std::memcpy(block, key.data(), key.size());
    }
    uint8_t inner[kBlock], outer[kBlock];
    for (size_t i = 0; i < kBlock; ++i) {
        inner[i] = static_cast<uint8_t>(block[i] ^ 0x36);
        outer[i] = static_cast<uint8_t>(block[i] ^ 0x5c);
    }
    uint8_t innerDigest[20];
    TSha1 first;
    first.Update(inner, kBlock);
    first.Update(message.data(), message.size());
    first.Final(innerDigest);
    TSha1 second;
    second.Update(outer, kBlock);
    second.Update(innerDigest, sizeof innerDigest);
    second.Final(digest);
}
