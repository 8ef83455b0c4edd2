#pragma once

// MD5 (RFC 1321) and SHA-1 (FIPS 180-1) digests. Both count the message length
// in 64 bits, so inputs of any size give the standard digest.

#include <cstddef>
#include <cstdint>
#include <string>

class TMd5 {
public:
    TMd5();
    void Update(const void* data, size_t length);
    void Final(uint8_t digest[16]);

private:
    void Block(const uint8_t* block);

    uint32_t m_state[4];
    uint64_t m_length = 0;
    uint8_t m_pending[64];
};

class TSha1 {
public:
    TSha1();
    void Update(const void* data, size_t length);
    void Final(uint8_t digest[20]);

private:
    void LoadBlock(const uint8_t* block);

    uint32_t m_state[5];
    uint64_t m_length = 0;
    uint8_t m_pending[64];
};

// 32 lower-case hexadecimal characters.
std::string Md5HexString(const void* bytes, uint32_t length);
// A negative length digests nothing.
void Sha1(const void* bytes, int32_t length, uint8_t digest[20]);
// 40 lower-case hexadecimal characters and a terminating zero.
void DigestToHex(const uint8_t digest[20], char text[41]);
// HMAC-SHA1 (RFC 2104) of the message under the key.
void HmacSha1(const std::string& key, const std::string& message, uint8_t digest[20]);
