/*
 * Walks one directory stream at a time and hands out the entries that pass a type filter and a
 * name pattern. Open must succeed first; GetFirst then stores the pattern and filter that it and
 * each later GetNext apply. The two list functions at the end run this loop, and the file list
 * calls itself for sub-directories.
 */
#include "platform/TDir.h"

#include "platform/TFileStream.h"
#include "platform/wxFileName.h"

#include <cwchar>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// The entry's type as the directory states it. Some file systems leave it
// open; then lstat answers, so links still count as neither file nor directory.
unsigned char DirEntryType(const wxString& directory, const dirent* entry) {
    if (entry->d_type != DT_UNKNOWN) return entry->d_type;
    std::string full = directory.ToUtf8() + "/" + entry->d_name;
    struct stat info;
    // An entry that lstat cannot examine stays DT_UNKNOWN, so just an unfiltered listing keeps it.
    if (lstat(full.c_str(), &info) != 0) return DT_UNKNOWN;
    if (S_ISREG(info.st_mode)) return DT_REG;
    if (S_ISDIR(info.st_mode)) return DT_DIR;
    return DT_UNKNOWN;
}

bool DirPassesFilter(unsigned char type, int filter) {
    // Filters are whole values, not bits: kFiles | kDirectories is 3, which keeps everything,
    // links included.
    if (filter == TDir::kFiles) return type == DT_REG;
    if (filter == TDir::kDirectories) return type == DT_DIR;
    return true;
}

bool DirIsDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

bool WildcardMatches(const wxString& pattern, const wxString& name) {
    const wchar_t* p = pattern.wc_str();
    const wchar_t* n = name.wc_str();
    if (*p == 0) return true;
    for (;;) {
        if (*n == 0) return *p == 0 || *p == L'*';
        if (*p == 0) return false;
        if (*p != L'*') {
            if (*p++ != *n++) return false;
            continue;
        }
        // For "*.png" and "a.png", stop is '.', the scan skips "a", both sides step past the '.',
        // and "png" is then compared literally.
        wchar_t stop = p[1];
        if (stop == 0) return true;
        while (*n != 0 && *n != stop)
            ++n;
        // The name ran out before the character after the '*': "*.png" is
        // no match for "README".
        if (*n == 0) return false;
        ++n;
        p += 2;
    }
}

TDir::~TDir() {
    Close();
}

void TDir::Close() {
    if (m_handle) closedir(static_cast<DIR*>(m_handle));
    m_handle = nullptr;
}

bool TDir::Open(const wxString& path) {
    Close();
    m_handle = opendir(path.ToUtf8().c_str());
    m_path = path;
    return m_handle != nullptr;
}

bool TDir::GetFirst(wxString& name, const wxString& pattern, int filter) {
    // Nothing rewinds the stream, so a listing from the top needs a new Open.
    if (!m_handle) return false;
    m_pattern = pattern;
    m_filter = filter;
    return GetNext(name);
}

bool TDir::GetNext(wxString& name) {
    if (!m_handle) return false;
    while (const dirent* entry = readdir(static_cast<DIR*>(m_handle))) {
        // The name is overwritten before the tests, so after a false return it may hold a rejected
        // entry.
        name = wxString::FromCStr(entry->d_name);
        if (DirIsDotEntry(entry->d_name)) continue;
        if (!DirPassesFilter(DirEntryType(m_path, entry), m_filter)) continue;
        if (WildcardMatches(m_pattern, name)) return true;
    }
    return false;
}

bool TDir::DirExists(const wxString& path) {
    // Without the "::" this would call itself.
    return ::DirExists(path);
}

bool TDir::Exists(const wxString& path) {
    return FileExists(path);
}

void GetDirectoriesInDirectory(const wxString& directory, wxArrayString& out) {
    TDir dir;
    if (!dir.Open(directory)) return;
    wxString name;
    for (bool more = dir.GetFirst(name, wxString(L"*"), TDir::kDirectories); more; more = dir.GetNext(name))
        out.PushBack(name);
}

void GetFilesInDirectory(const wxString& directory, wxArrayString& out, const wxString& root) {
    // Every path comes out relative to the top directory, at every depth.
    wxString base = root.HasText() ? root : NormalizePathCopy(directory + L"/");
    wxArrayString subdirectories;
    // The names are collected first, so this directory's stream is closed before the recursion,
    // and depth does not add open streams. Links are not listed as directories, so they cannot
    // cause a loop.
    GetDirectoriesInDirectory(directory, subdirectories);
    for (const wxString& sub : subdirectories)
        GetFilesInDirectory(NormalizePathCopy(directory + L"/" + sub), out, base);

    TDir dir;
    if (!dir.Open(directory)) return;
    wxString name;
    for (bool more = dir.GetFirst(name, wxString(L"*"), TDir::kFiles); more; more = dir.GetNext(name)) {
        wxString path = NormalizePathCopy(directory + L"/" + name);
        // With base "data/", "data/a/b.txt" becomes "a/b.txt"; a path without that prefix is
        // appended whole.
        if (path.StartsWith(base)) path = path.Mid(static_cast<int>(base.Len()));
        out.PushBack(path);
    }
}
