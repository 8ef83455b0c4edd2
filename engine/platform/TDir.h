#pragma once

// Directory listings with a simple wildcard pattern, and the recursive file
// and sub-directory lists built on them.

#include "platform/wxString.h"

class TDir {
public:
    // Filters of GetFirst: regular files only, directories only; any other
    // value keeps every entry.
    static constexpr int kFiles = 1;
    static constexpr int kDirectories = 2;

    TDir() = default;
    ~TDir();
    TDir(const TDir&) = delete;
    TDir& operator=(const TDir&) = delete;

    bool Open(const wxString& path);
    // False when no directory is open; otherwise the first matching entry.
    bool GetFirst(wxString& name, const wxString& pattern, int filter);
    // Entries come in the system's order; "." and ".." are never listed.
    bool GetNext(wxString& name);

    static bool DirExists(const wxString& path);
    static bool Exists(const wxString& path);

private:
    void Close();

    void* m_handle = nullptr; // the system's DIR stream
    wxString m_pattern;
    wxString m_path;
    int m_filter = 0;
};

// Case-sensitive pattern match without backtracking: "*c" skips the name up to
// its first c; "?" is an ordinary character; an empty pattern accepts all.
bool WildcardMatches(const wxString& pattern, const wxString& name);

// Appends the names of the directory's sub-directories (nothing when it cannot
// be opened); the array is not cleared.
void GetDirectoriesInDirectory(const wxString& directory, wxArrayString& out);
// Appends every file below the directory as a path relative to it, files of
// sub-directories first (depth first, listing order). Callers pass an empty root.
void GetFilesInDirectory(const wxString& directory, wxArrayString& out, const wxString& root);
