#include "files/TMemoryBuffer.h"

#include "files/PasswordScrambler.h"
#include "platform/LargeBlock.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <utility>

namespace {

// Appends grow by this margin so a loop of small appends reallocates rarely.
constexpr uint64_t kBufferGrowthMargin = 4 * 1024 * 1024;

// From this size on the storage is a block of its own (LargeBlock.h): the C
// library maps such a size afresh anyway whenever its heap has no room for
// it, with a fault per 4 KiB page: a 77 MB project text read on the editor's
// loading worker took 19,000 of them, a quarter of the whole open.
constexpr uint64_t kMappedStorageFrom = uint64_t{32} << 20;

// Decided by the size alone, so the storage is freed the way it was made.
bool IsMappedStorage(uint64_t capacity) {
    return capacity >= kMappedStorageFrom && LargeBlocksHugePaged();
}

uint8_t* TryNewStorage(uint64_t n) {
    return IsMappedStorage(n) ? AllocateLargeBlock(n) : new (std::nothrow) uint8_t[n];
}

uint8_t* NewStorage(uint64_t n) {
    if (!IsMappedStorage(n)) return new uint8_t[n];
    uint8_t* block = AllocateLargeBlock(n);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void FreeStorage(uint8_t* data, uint64_t capacity) {
    if (IsMappedStorage(capacity))
        FreeLargeBlock(data, capacity);
    else
        delete[] data;
}

} // namespace

TMemoryBuffer::~TMemoryBuffer() {
    FreeStorage(m_data, m_capacity);
}

TMemoryBuffer::TMemoryBuffer(TMemoryBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_length(std::exchange(other.m_length, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)) {}

TMemoryBuffer& TMemoryBuffer::operator=(TMemoryBuffer&& other) noexcept {
    if (this != &other) {
        FreeStorage(m_data, m_capacity);
        m_data = std::exchange(other.m_data, nullptr);
        m_length = std::exchange(other.m_length, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

void TMemoryBuffer::ReplaceStorage(uint8_t* data, uint64_t length, uint64_t capacity) {
    FreeStorage(m_data, m_capacity);
    m_data = data;
    m_length = length;
    m_capacity = capacity;
}

void TMemoryBuffer::Clear() {
    ReplaceStorage(nullptr, 0, 0);
}

void TMemoryBuffer::Allocate(uint64_t n) {
    if (m_capacity < n || m_data == nullptr) ReplaceStorage(NewStorage(n), 0, n);
}

void TMemoryBuffer::Prepare(uint64_t n) {
    Allocate(n);
    m_length = 0;
}

bool TMemoryBuffer::TryPrepare(uint64_t n) {
    if (m_capacity < n || m_data == nullptr) {
        const uint64_t room = n > 0 ? n : 1;
        auto* data = TryNewStorage(room);
        if (data == nullptr) return false;
        ReplaceStorage(data, 0, room);
    }
    m_length = 0;
    return true;
}

bool TMemoryBuffer::SetSize(uint64_t n) {
    if (n > m_capacity) return false;
    m_length = n;
    return true;
}

void TMemoryBuffer::Reserve(uint64_t n) {
    if (m_capacity < n) {
        auto* data = NewStorage(n);
        if (m_length > 0) std::memcpy(data, m_data, m_length);
        ReplaceStorage(data, m_length, n);
    } else if (m_data == nullptr) {
        ReplaceStorage(NewStorage(n), m_length, n);
    }
}

void TMemoryBuffer::GrowFor(uint64_t k, bool smallAppend) {
    // Text, block and single-byte appends grow only when they do not fit; the
    // 2- and 4-byte appends already when they would fill the storage exactly.
    const bool full = smallAppend && k > 1 ? m_length + k >= m_capacity : m_capacity < m_length + k;
    if (m_data != nullptr && !full) return;
    // At least doubled: a loop of large appends (chunks of a project text)
    // copies what it holds a few times, not once per append.
    const uint64_t size = std::max(m_length + (smallAppend ? 0 : k) + kBufferGrowthMargin, m_capacity * 2);
    auto* data = NewStorage(size);
    if (m_length > 0) std::memcpy(data, m_data, m_length);
    ReplaceStorage(data, m_length, size);
}

void TMemoryBuffer::Append(const void* source, uint64_t n) {
    GrowFor(n, false);
    if (n > 0) std::memcpy(m_data + m_length, source, n);
    m_length += n;
}

uint64_t TMemoryBuffer::AppendByteAt(uint32_t value) {
    GrowFor(1, true);
    const uint64_t at = m_length;
    m_data[m_length++] = static_cast<uint8_t>(value);
    return at;
}

void TMemoryBuffer::AppendByte(uint32_t value) {
    AppendByteAt(value);
}

TMemoryBuffer& TMemoryBuffer::AppendByteChained(uint32_t value) {
    AppendByteAt(value);
    return *this;
}

void TMemoryBuffer::AppendCString(const char* text) {
    Append(text, std::strlen(text));
}

void TMemoryBuffer::AppendUtf8(const wxString& text) {
    const std::string utf8 = text.ToUtf8();
    Append(utf8.data(), utf8.size());
}

TMemoryBuffer& TMemoryBuffer::AppendU16BE(uint32_t value) {
    GrowFor(2, true);
    m_data[m_length++] = static_cast<uint8_t>(value >> 8);
    m_data[m_length++] = static_cast<uint8_t>(value);
    return *this;
}

TMemoryBuffer& TMemoryBuffer::AppendU32BE(uint32_t value) {
    GrowFor(4, true);
    for (int shift = 24; shift >= 0; shift -= 8)
        m_data[m_length++] = static_cast<uint8_t>(value >> shift);
    return *this;
}

bool TMemoryBuffer::AppendU16String(const wxString& text) {
    const std::string utf8 = text.ToUtf8();
    if (utf8.size() > 0xFFFF) {
        if (GetLogLevel() >= 0)
            Log(0, L"TMemoryBuffer::AppendU16String: a text of %d bytes does not fit a 16-bit length",
                static_cast<int>(utf8.size()));
        return false;
    }
    AppendU16BE(static_cast<uint32_t>(utf8.size()));
    Append(utf8.data(), utf8.size());
    return true;
}

bool TMemoryBuffer::Compress() {
    // zlib's one-call interface counts in 32 bits.
    if (m_length >= (uint64_t{1} << 31)) {
        if (GetLogLevel() >= 0)
            Log(0, L"TMemoryBuffer::Compress failed (srclen: %d, destlen: %d)", static_cast<int>(m_length),
                0);
        return false;
    }
    const uint64_t capacity = static_cast<uint32_t>(static_cast<double>(m_length) * 1.001) + uint64_t{12};
    auto* dest = NewStorage(capacity);
    uLongf destLen = static_cast<uLongf>(capacity);
    const Bytef* source = m_data != nullptr ? m_data : reinterpret_cast<const Bytef*>("");
    if (compress(dest, &destLen, source, static_cast<uLong>(m_length)) != Z_OK) {
        if (GetLogLevel() >= 0)
            Log(0, L"TMemoryBuffer::Compress failed (srclen: %d, destlen: %d)", static_cast<int>(m_length),
                static_cast<int>(destLen));
        FreeStorage(dest, capacity);
        return false;
    }
    ReplaceStorage(dest, destLen, capacity);
    return true;
}

namespace {

// Deflate never expands data by more than about 1032 to 1, so a larger target
// size can only come from a damaged size field: refuse it before allocating.
bool PlausibleInflatedSize(uint64_t sourceLen, uint64_t n) {
    return sourceLen < (uint64_t{1} << 31) && n < (uint64_t{1} << 32) && n <= sourceLen * 1032 + 1024;
}

// Inflates source into dest (room n); the inflated size, or -1 on any error,
// a stream that needs more room than n included.
int64_t InflateBufferInto(const uint8_t* source, uint64_t sourceLen, uint8_t* dest, uint64_t n) {
    uLongf destLen = static_cast<uLongf>(n);
    const Bytef* src = source != nullptr ? source : reinterpret_cast<const Bytef*>("");
    if (uncompress(dest, &destLen, src, static_cast<uLong>(sourceLen)) != Z_OK) return -1;
    return static_cast<int64_t>(destLen);
}

} // namespace

bool TMemoryBuffer::Decompress(uint64_t n) {
    const uint64_t room = n > 0 ? n : 1;
    auto* dest = PlausibleInflatedSize(m_length, n) ? TryNewStorage(room) : nullptr;
    const int64_t inflated = dest != nullptr ? InflateBufferInto(m_data, m_length, dest, n) : -1;
    if (inflated < 0) {
        // The message is spelled so in every log the system has written.
        if (GetLogLevel() >= 0)
            Log(0, L"TMemoryBuffer::Deompress failed (srclen: %d, destlen: %d)", static_cast<int>(m_length),
                static_cast<int>(n));
        FreeStorage(dest, room);
        return false;
    }
    ReplaceStorage(dest, static_cast<uint64_t>(inflated), room);
    return true;
}

bool TMemoryBuffer::DecompressTo(TMemoryBuffer& target, uint64_t n) const {
    target.ResetLength();
    return target.AppendDecompressed(*this, n);
}

bool TMemoryBuffer::AppendDecompressed(const TMemoryBuffer& source, uint64_t n) {
    int64_t inflated = -1;
    if (PlausibleInflatedSize(source.m_length, n)) {
        GrowFor(n > 0 ? n : 1, false);
        inflated = InflateBufferInto(source.m_data, source.m_length, m_data + m_length, n);
    }
    if (inflated < 0) {
        if (GetLogLevel() >= 0)
            Log(0, L"TMemoryBuffer::Decompress failed (srclen: %d, destlen: %d)",
                static_cast<int>(source.m_length), static_cast<int>(n));
        return false;
    }
    m_length += static_cast<uint64_t>(inflated);
    return true;
}

bool TMemoryBuffer::Scramble(const wxString& password, int* keyPosition) {
    return ScrambleBytes(m_data, m_length, password, keyPosition);
}

void TMemoryBuffer::ScrambleWithSeed(uint32_t seed) {
    ScrambleBytesWithSeed(m_data, m_length, seed);
}
