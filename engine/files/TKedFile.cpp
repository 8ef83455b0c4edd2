/*
 * Recognises a binary project by its first bytes and picks the data version that fits the current
 * direction, reading or writing.
 */
#include "files/TKedFile.h"

#include <cstring>

TKedFile::~TKedFile() = default;

void TKedFile::DetectFormat() {
    if (m_binary == 1) return;
    uint8_t magic[4] = {0, 0, 0, 0};
    // A byte that cannot be read counts as zero; both signatures end in a nonzero byte, so a
    // shorter file matches neither.
    for (uint8_t& byte : magic)
        if (!ReadByte(byte)) byte = 0;
    static const uint8_t kMasked[4] = {0x03, 0x00, 0x02, 0x05};
    if (std::memcmp(magic, "KBIN", 4) == 0) {
        m_binary = 1;
    } else if (std::memcmp(magic, kMasked, 4) == 0) {
        m_binary = 1;
        SetEntryFlags(GetEntryFlags() | kEntryScrambled);
    }
    if (m_openState != 0) Seek(0, 0);
}

void TKedFile::SetVersion(int32_t readVersion, int32_t writeVersion) {
    m_readVersion = readVersion;
    m_writeVersion = writeVersion;
}

bool TKedFile::IsVersionInRange(int32_t from, int32_t to) const {
    const int32_t version = m_openState == 2 ? m_writeVersion : m_readVersion;
    return version >= from && (to == -1 || version < to);
}
