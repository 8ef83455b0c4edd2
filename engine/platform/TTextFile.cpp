#include "platform/TTextFile.h"

#include "platform/Log.h"
#include "platform/Utf8.h"

#include <cerrno>
#include <vector>

bool TTextFile::Load(const wxString& path) {
    return ReadLines(path, false);
}

bool TTextFile::LoadUtf8(const wxString& path) {
    return ReadLines(path, true);
}

bool TTextFile::ReadLines(const wxString& path, bool utf8Only) {
    m_invalidUtf8Line = 0;
    errno = 0;
    if (!OpenMode(path, 1)) {
        if (errno == EISDIR && GetLogLevel() >= 0)
            Log(0, L"Cannot read %s as a text file: it is a folder", path.wc_str());
        return false;
    }
    int64_t length = Length();
    if (length <= 0) return true;
    std::vector<char> bytes(static_cast<size_t>(length) + 1, '\0');
    size_t got = Read(bytes.data(), static_cast<size_t>(length));
    // What was read is kept, but a caller that writes the file back must know
    // that it holds only a part of it.
    bool whole = got == static_cast<size_t>(length);
    bytes[got] = '\0';
    // Decoding drops what is not UTF-8 without a trace: a file whose text
    // must arrive whole is refused instead of read with holes.
    if (utf8Only) m_invalidUtf8Line = FirstInvalidUtf8Line(bytes.data(), got);
    if (m_invalidUtf8Line > 0) {
        if (GetLogLevel() >= 0) Log(0, L"Invalid UTF-8 in line %d.", m_invalidUtf8Line);
        m_lines.Clear();
        return false;
    }
    SplitUtf8String(m_lines, bytes.data(), '\n');
    for (wxString& line : m_lines) {
        size_t n = line.Len();
        if (n > 0 && line.GetChar(static_cast<int>(n - 1)) == L'\r') line.Resize(n - 1);
    }
    return whole;
}

bool TTextFile::Exists() const {
    return FileExists(m_path);
}

wxString TTextFile::GetFirstLine() {
    if (m_lines.IsEmpty()) return wxString();
    m_lineIndex = 0;
    return m_lines[0];
}

wxString TTextFile::GetNextLine() {
    ++m_lineIndex;
    if (m_lineIndex < 0 || static_cast<size_t>(m_lineIndex) >= m_lines.size()) return wxString();
    return m_lines[static_cast<size_t>(m_lineIndex)];
}

bool TTextFile::Eof() const {
    return static_cast<uint32_t>(m_lineIndex) >= m_lines.size();
}

bool TTextFile::Create() {
    // Written like every save: Close puts the whole file in place.
    return OpenReplacing(m_path, kNoBackup);
}

bool TTextFile::CreateAt(const wxString& path) {
    m_path = path;
    return Create();
}

bool TTextFile::WriteAllLines() {
    bool written = true;
    for (const wxString& line : m_lines) {
        size_t expected = line.ToUtf8().size() + 2;
        written = WriteLine(line) == expected && written;
    }
    return written;
}
