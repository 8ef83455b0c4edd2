#pragma once

// The growable byte buffer of the file layer: files are read into it, container
// entries and project files are assembled in it, and it is compressed,
// decompressed and scrambled in place before it is written.

#include <cstddef>
#include <cstdint>

class wxString;

class TMemoryBuffer {
public:
    TMemoryBuffer() = default;
    ~TMemoryBuffer();
    TMemoryBuffer(const TMemoryBuffer&) = delete;
    TMemoryBuffer& operator=(const TMemoryBuffer&) = delete;
    TMemoryBuffer(TMemoryBuffer&& other) noexcept;
    TMemoryBuffer& operator=(TMemoryBuffer&& other) noexcept;

    // Storage. Allocate keeps contents and length when the room suffices;
    // Prepare gives an empty buffer with room for n bytes in every case.
    void Clear();
    void ResetLength() { m_length = 0; }
    void Allocate(uint64_t n);
    void Prepare(uint64_t n);
    // As Prepare, but false (the buffer as it was) when the room cannot be had:
    // for sizes that come from a file.
    bool TryPrepare(uint64_t n);
    void Reserve(uint64_t n);
    uint8_t* GetData() const { return m_data; }
    uint64_t GetSize() const { return m_length; }
    uint64_t GetCapacity() const { return m_capacity; }
    // For callers that filled the storage directly; false (nothing changes)
    // beyond the capacity.
    bool SetSize(uint64_t n);

    // Appends; multi-byte numbers go high byte first.
    void Append(const void* source, uint64_t n);
    void AppendByte(uint32_t value);
    TMemoryBuffer& AppendByteChained(uint32_t value);
    // The offset at which the byte was written.
    uint64_t AppendByteAt(uint32_t value);
    void AppendCString(const char* text);
    void AppendUtf8(const wxString& text);
    TMemoryBuffer& AppendU16BE(uint32_t value);
    TMemoryBuffer& AppendU32BE(uint32_t value);
    // A big-endian 16-bit byte count, then the UTF-8 bytes. A text of 64 KiB
    // or more does not fit the count: it is refused (logged, nothing
    // appended, false) rather than stored cut, which no reader could detect.
    bool AppendU16String(const wxString& text);

    // In-place transforms. On failure the message is logged and the contents
    // stay as they were.
    bool Compress();
    // n is the inflated size the caller knows from its format; a stream that
    // inflates to more than n bytes fails.
    bool Decompress(uint64_t n);
    bool DecompressTo(TMemoryBuffer& target, uint64_t n) const;
    // Inflates source (n bytes at most, as Decompress) behind this buffer's
    // contents, with no copy of the inflated bytes in between.
    bool AppendDecompressed(const TMemoryBuffer& source, uint64_t n);
    // The password scrambler over the whole buffer (see PasswordScrambler.h).
    bool Scramble(const wxString& password, int* keyPosition = nullptr);
    void ScrambleWithSeed(uint32_t seed);

private:
    // Room for k more bytes; extraIfFull is the growth rule of the small appends.
    void GrowFor(uint64_t k, bool smallAppend);
    void ReplaceStorage(uint8_t* data, uint64_t length, uint64_t capacity);

    uint8_t* m_data = nullptr;
    uint64_t m_length = 0;
    uint64_t m_capacity = 0;
};
