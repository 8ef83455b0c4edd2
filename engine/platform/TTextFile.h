#pragma once

// A file read whole into lines (LF or CRLF line ends) or written line by line
// with CRLF. Reading goes through TFileStream, so network files apply.

#include "platform/TFileStream.h"

class TTextFile : public TFileStream {
public:
    TTextFile() = default;
    explicit TTextFile(const wxString& path) : m_path(path) {}

    // Replaces the lines with the file's; an empty file leaves them alone.
    // False when the file cannot be opened (a folder is logged as one) or
    // read to its end (the lines then hold what was read).
    bool Load(const wxString& path);
    // Load for a file that must be UTF-8: one that is not is refused whole
    // ("Invalid UTF-8 in line %d." logged, InvalidUtf8Line set, no lines).
    bool LoadUtf8(const wxString& path);
    // The line LoadUtf8 refused the file for; 0 when it did not.
    int32_t InvalidUtf8Line() const { return m_invalidUtf8Line; }
    bool Reload() { return Load(m_path); }
    bool Exists() const;

    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    wxString GetFirstLine();
    // Empty past the last line.
    wxString GetNextLine();
    bool Eof() const;
    void AddLine(const wxString& line) { m_lines.PushBack(line); }

    // Open the stored (or given, then stored) path for writing: a new version
    // that Close puts in place whole (FileReplacement.h).
    bool Create();
    bool CreateAt(const wxString& path);
    // Every line as UTF-8 with "\r\n"; false when a line could not be written.
    bool WriteAllLines();

    const wxString& GetPath() const { return m_path; }
    void SetPath(const wxString& path) { m_path = path; }

private:
    bool ReadLines(const wxString& path, bool utf8Only);

    int32_t m_lineIndex = 0;
    int32_t m_invalidUtf8Line = 0;
    wxArrayString m_lines;
    wxString m_path;
};
