#include "files/TFile.h"

#include "files/PasswordScrambler.h"
#include "files/TMemoryBuffer.h"
#include "files/XmlProjectLoader.h"
#include "platform/wxFileName.h"

#include <algorithm>
#include <memory>

namespace {

// Bulk transfers move at most this much per request.
constexpr int64_t kFileTransferBlock = 8 * 1024 * 1024;
constexpr uint32_t kChunkListEndMarker = 0xFFEEFFEE;

// Writes one piece as chunks. Data that does not compress comes out a little
// longer than it went in, past what the project loaders take per chunk: such
// a piece is halved until every chunk fits.
bool WriteChunkPieces(TFile& out, const uint8_t* data, uint64_t size, const wxString& password,
                      bool scrambled, int64_t& storedLength) {
    TMemoryBuffer piece;
    piece.Append(data, size);
    if (!piece.Compress()) return false;
    if (piece.GetSize() > kXmlChunkMaxCompressed && size > 1)
        return WriteChunkPieces(out, data, size / 2, password, scrambled, storedLength) &&
               WriteChunkPieces(out, data + size / 2, size - size / 2, password, scrambled, storedLength);
    if (scrambled && !piece.Scramble(password)) return false;
    TMemoryBuffer header;
    header.AppendU32BE(static_cast<uint32_t>(size)).AppendU32BE(static_cast<uint32_t>(piece.GetSize()));
    const bool ok = out.WriteBuffer(header) == 8 && out.WriteBuffer(piece) == int64_t(piece.GetSize());
    storedLength += static_cast<int64_t>(piece.GetSize()) + 8;
    return ok;
}

// Ends a chunk list; written even after a failure, so what was stored stays
// parseable.
bool WriteChunkListEnd(TFile& out, int64_t& storedLength) {
    TMemoryBuffer end;
    end.AppendU32BE(kChunkListEndMarker).AppendU32BE(0);
    storedLength += 8;
    return out.WriteBuffer(end) == 8;
}

} // namespace

TFile::~TFile() = default;

void TFile::CloseStream() {
    if (m_stream.IsOpened()) {
        if (m_openState != 0) m_stream.Flush();
        m_stream.Close();
    }
    m_openState = 0;
}

bool TFile::OpenStream(const wxString& path) {
    CloseStream();
    m_path = path;
    m_start = 0;
    m_position = 0;
    m_length = -1;
    if (!m_stream.Open(path, L"rb")) return false;
    m_openState = 1;
    return true;
}

bool TFile::OpenPath(const wxString& path) {
    if (!OpenStream(path)) return false;
    m_length = m_stream.Length();
    return true;
}

bool TFile::OpenRange(const wxString& path, const wxString& password, int64_t start, int64_t length,
                      int64_t fileLength) {
    if (!OpenStream(path)) return false;
    if (fileLength < 0) fileLength = m_stream.Length();
    m_password = password;
    // The range comes from a container's index: it must lie inside the file,
    // or reads would reach bytes that belong to no entry.
    if (start < 0 || length < 0 || fileLength < 0 || start > fileLength || length > fileLength - start) {
        CloseStream();
        return false;
    }
    m_start = start;
    m_length = length;
    m_position = 0;
    return m_stream.Seek(m_start, 0);
}

bool TFile::OpenForWriting(const wxString& path, TReplaceBackup backup) {
    CloseStream();
    m_path = path;
    m_start = 0;
    m_position = 0;
    m_length = -1;
    if (!m_stream.OpenReplacing(path, backup)) return false;
    m_openState = 2;
    return true;
}

void TFile::Close() {
    CloseStream();
}

bool TFile::Commit() {
    if (m_openState != 2) return false;
    m_openState = 0;
    return m_stream.Close();
}

void TFile::Abandon() {
    m_stream.Abandon();
    m_openState = 0;
}

bool TFile::Seek(int64_t offset, int whence) {
    if (m_openState == 0) return false;
    if (whence == 0)
        m_position = offset;
    else if (whence == 1)
        m_position += offset;
    else if (whence == 2)
        m_position = m_length + offset;
    // A position before the range is kept (reads then fail) but never sought to.
    if (m_position < 0) return false;
    return m_stream.Seek(m_start + m_position, 0);
}

bool TFile::Eof() {
    if (m_length >= 0 && m_position >= m_length) return true;
    if (!m_stream.IsOpened()) return true;
    return m_stream.Eof();
}

int64_t TFile::ReadChecked(void* destination, int64_t n) {
    if (m_length >= 0 && (m_position >= m_length || m_position < 0)) return -1;
    if (!m_stream.IsOpened() || m_stream.Eof()) return -1;
    if (n <= 0) return 0;
    if (m_length >= 0 && n > m_length - m_position) n = m_length - m_position;
    // The stream moves with the bytes it delivers, so the position needs no
    // seek: one would cost a system call per read and empty stdio's buffer.
    const int64_t got = static_cast<int64_t>(m_stream.Read(destination, static_cast<size_t>(n)));
    if (m_openState != 0) m_position += got;
    return got;
}

bool TFile::ReadExact(uint8_t* destination, int64_t n) {
    return ReadChecked(destination, n) == n;
}

int64_t TFile::Read(void* destination, int64_t n) {
    const int64_t got = ReadChecked(destination, n);
    return got < 0 ? 0 : got;
}

bool TFile::ReadByte(uint8_t& value) {
    return ReadExact(&value, 1);
}

bool TFile::ReadBE16(uint16_t& value) {
    uint8_t bytes[2];
    if (!ReadExact(bytes, 2)) return false;
    value = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
    return true;
}

bool TFile::ReadBE16(int16_t& value) {
    uint16_t raw;
    if (!ReadBE16(raw)) return false;
    value = static_cast<int16_t>(raw);
    return true;
}

bool TFile::ReadBE32(int64_t& value) {
    uint8_t bytes[4];
    if (!ReadExact(bytes, 4)) return false;
    const uint32_t raw =
        uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | uint32_t{bytes[3]};
    value = static_cast<int32_t>(raw);
    return true;
}

bool TFile::ReadBE32(int32_t& value) {
    int64_t wide;
    if (!ReadBE32(wide)) return false;
    value = static_cast<int32_t>(wide);
    return true;
}

int64_t TFile::ReadAll(TMemoryBuffer& buffer, uint64_t size) {
    // An unknown length never limits a given size; with neither known there
    // is nothing sensible to allocate.
    const bool useSize = size != 0 && size <= static_cast<uint64_t>(m_length);
    if ((!useSize && m_length < 0) || m_position < 0) {
        buffer.ResetLength();
        return 0;
    }
    const int64_t target = useSize ? static_cast<int64_t>(size) : m_length;
    buffer.Prepare(static_cast<uint64_t>(target));
    int64_t total = 0;
    bool lastWasFull = true;
    // Sequential: the bytes go straight into the buffer's storage and the
    // stream is not moved between requests.
    while ((m_length < 0 || m_position < m_length) && m_stream.IsOpened() && lastWasFull && !m_stream.Eof()) {
        int64_t request = std::min(kFileTransferBlock, target - total);
        if (m_length >= 0) request = std::min(request, m_length - m_position);
        if (request <= 0) break;
        lastWasFull = request == kFileTransferBlock;
        const auto got =
            static_cast<int64_t>(m_stream.Read(buffer.GetData() + total, static_cast<size_t>(request)));
        m_position += got;
        total += got;
        if (got == 0) break;
    }
    buffer.SetSize(static_cast<uint64_t>(total));
    return total;
}

bool TFile::CopyTo(const wxString& destinationPath) {
    if (m_openState != 0) {
        m_position = 0;
        m_stream.Seek(m_start, 0);
    }
    TFileStream destination;
    if (!destination.OpenReplacing(destinationPath, kNoBackup)) return false;
    auto block = std::make_unique<uint8_t[]>(kFileTransferBlock);
    for (;;) {
        const int64_t got = ReadChecked(block.get(), kFileTransferBlock);
        if (got <= 0) break;
        if (destination.Write(block.get(), static_cast<size_t>(got)) != static_cast<size_t>(got)) {
            destination.Abandon();
            return false;
        }
    }
    return destination.Close();
}

int64_t TFile::WriteBytes(const void* data, uint64_t n) {
    if (n == 0) return 0;
    return static_cast<int64_t>(m_stream.Write(data, static_cast<size_t>(n)));
}

int64_t TFile::WriteBuffer(const TMemoryBuffer& buffer, bool uncounted) {
    const int64_t written = WriteBytes(buffer.GetData(), buffer.GetSize());
    if (!uncounted) m_position += written;
    return written;
}

bool TFile::WriteChunked(const wxString& sourcePath, const wxString& password, uint64_t flags,
                         int64_t& storedLength) {
    storedLength = 0;
    TFile source;
    if (!source.OpenPath(sourcePath)) return false;
    bool ok = true;
    TMemoryBuffer piece;
    while (ok && !source.Eof()) {
        const int64_t size = source.ReadAll(piece, kFileTransferBlock);
        if (size <= 0) break;
        ok = WriteChunkPieces(*this, piece.GetData(), piece.GetSize(), password,
                              (flags & kEntryScrambled) != 0, storedLength);
    }
    return WriteChunkListEnd(*this, storedLength) && ok;
}

bool TFile::WriteCompressedWhole(const wxString& sourcePath, const wxString& password, uint64_t flags,
                                 int64_t& storedLength) {
    TFile source;
    if (!source.OpenPath(sourcePath)) return false;
    TMemoryBuffer whole;
    source.ReadAll(whole, 0);
    source.Close();
    if (!whole.Compress()) return false;
    storedLength = static_cast<int64_t>(whole.GetSize());
    if ((flags & kEntryScrambled) != 0) whole.Scramble(password);
    WriteBuffer(whole);
    return true;
}

namespace {

// The stored bytes of a plain entry, written piece by piece. The scrambling
// of 0x02 (one stream from key position 0) or 0x04 (the first 300 stored
// bytes) runs over everything stored, the zero byte and the companion of 0x40
// included, so a reader undoes it over the entry as stored.
class TPlainEntryWriter {
public:
    TPlainEntryWriter(TFile& out, const wxString& password, uint64_t flags)
        : m_out(out), m_password(password), m_flags(flags) {}

    bool Put(TMemoryBuffer& piece) {
        bool scrambled = true;
        if ((m_flags & kEntryScrambled) != 0)
            scrambled = piece.Scramble(m_password, &m_keyPosition);
        else if ((m_flags & kEntryHeadScrambled) != 0)
            ScrambleHeadBytes(piece.GetData(), piece.GetSize(), m_stored, m_password);
        m_stored += static_cast<int64_t>(piece.GetSize());
        m_out.WriteBuffer(piece);
        return scrambled;
    }

    // Copies a whole file; false when it does not open.
    bool PutFile(const wxString& path, bool& scrambled) {
        TFile source;
        if (!source.OpenPath(path)) return false;
        TMemoryBuffer piece;
        while (!source.Eof() && source.ReadAll(piece, kFileTransferBlock) > 0)
            scrambled = Put(piece) && scrambled;
        return true;
    }

private:
    TFile& m_out;
    const wxString& m_password;
    uint64_t m_flags;
    int m_keyPosition = 0;
    int64_t m_stored = 0;
};

} // namespace

bool TFile::WritePlainCopy(const wxString& sourcePath, const wxString& password, uint64_t flags) {
    TPlainEntryWriter writer(*this, password, flags);
    bool scrambled = true;
    const bool opened = writer.PutFile(sourcePath, scrambled);
    if ((flags & kEntryWithCompanion) == 0) return opened && scrambled;
    TMemoryBuffer zero;
    zero.AppendByte(0);
    writer.Put(zero);
    writer.PutFile(NormalizePathCopy(sourcePath + L".tsv"), scrambled);
    return true;
}

bool TFile::AppendFileEntry(const wxString& sourcePath, const wxString& password, uint64_t flags,
                            int64_t& storedLength) {
    if ((flags & kEntryChunked) != 0) return WriteChunked(sourcePath, password, flags, storedLength);
    if ((flags & kEntryCompressed) != 0)
        return WriteCompressedWhole(sourcePath, password, flags, storedLength);
    // The container writer measures plain entries itself.
    return WritePlainCopy(sourcePath, password, flags);
}

// A buffer is stored by the same flags as a file: chunked, else compressed
// as a whole, scrambled as a whole or in its head only. The caller's buffer
// stays compressed and scrambled as it was stored (a chunked one unchanged).
bool TFile::AppendBufferEntry(TMemoryBuffer& buffer, const wxString& password, uint64_t flags,
                              int64_t& storedLength) {
    if ((flags & kEntryChunked) != 0) {
        storedLength = 0;
        bool ok = true;
        for (uint64_t at = 0; ok && at < buffer.GetSize(); at += kFileTransferBlock) {
            const uint64_t size = std::min<uint64_t>(kFileTransferBlock, buffer.GetSize() - at);
            ok = WriteChunkPieces(*this, buffer.GetData() + at, size, password,
                                  (flags & kEntryScrambled) != 0, storedLength);
        }
        return WriteChunkListEnd(*this, storedLength) && ok;
    }
    if ((flags & kEntryCompressed) != 0) {
        const bool compressed = buffer.Compress();
        storedLength = static_cast<int64_t>(buffer.GetSize());
        if (!compressed) return false;
    }
    storedLength = static_cast<int64_t>(buffer.GetSize());
    if ((flags & kEntryScrambled) != 0)
        buffer.Scramble(password);
    else if ((flags & (kEntryHeadScrambled | kEntryCompressed)) == kEntryHeadScrambled)
        ScrambleHeadBytes(buffer.GetData(), buffer.GetSize(), 0, password);
    WriteBuffer(buffer);
    return true;
}

void TFile::SetName(const wxString& name) {
    m_name = NormalizePathCopy(name);
}
