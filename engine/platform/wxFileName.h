#pragma once

// Paths are plain wide texts with '/' separators. This header takes them apart,
// puts them together, normalises them and asks the system about directories.
// Every system call gets the UTF-8 form of the path.
//
// Separator rule of the name operations (GetFullName, GetNameOnly, SetName,
// InsertDir): a backslash anywhere in the path makes the last backslash the
// separator, otherwise the last '/'. GetPathDirectory and what is built on it
// look for '/' only.

#include "platform/wxString.h"

class wxFileName {
public:
    wxFileName() = default;
    explicit wxFileName(const wxString& path) : m_path(path) {}
    const wxString& GetPath() const { return m_path; }

    // Taking a path apart; the argument is not changed.
    static wxString GetFullName(const wxString& path);
    static wxString GetNameOnly(const wxString& path);
    static wxString GetExt(const wxString& path);
    // Format 1 turns every backslash into '/'; any other format returns the path.
    static wxString GetFullPath(const wxString& path, int format);

    // Changing a path in place.
    static void SetExt(wxString& path, const wxString& ext);
    static void SetName(wxString& path, const wxString& name);
    static void SetFullName(wxString& path, const wxString& fullName);
    static void ReplacePathOnly(wxString& path, const wxString& directory);
    static void InsertDir(wxString& path, const wxString& directory);
    // Removes the base's directory from the front of the path. A path outside
    // that directory is left as it is.
    static void MakeRelativeToBase(wxString& path, const wxString& base);
    // Against the working directory; an absolute path stays.
    static void MakeAbsolute(wxString& path);
    static void MakeRelativeToCwd(wxString& path);

    // The engine's network-aware existence test (see TFileStream.h).
    static bool FileExists(const wxString& path);

private:
    wxString m_path;
};

// The path itself when it names an existing directory; otherwise the text up
// to and including the last '/'; empty without a '/'.
wxString GetPathDirectory(const wxString& path);
// Normalises the path in place, splits it at '/' and drops the file name.
wxArrayString SplitPathDirectories(wxString& path);
int PathDepth(wxString& path);
bool PathIsAbsolute(const wxString& path);

// Backslashes become '/', then each "//" becomes "/" in one left-to-right pass
// (a run of n slashes keeps ceil(n/2) of them).
void NormalizePath(wxString& path);
wxString NormalizePathCopy(const wxString& path);
void NormalizePathCopy(wxString& target, const wxString& path);

// NormalizePath's clean-up plus removal of "name/.." pairs. A ".." only counts
// as a whole path component and never removes the first component of the path.
wxString PathCollapseDots(const wxString& path);

bool DirExists(const wxString& path);
wxString ExistingDirOrEmpty(const wxString& path);
bool PathDirectoryExists(const wxString& path);
// Empty when the working directory cannot be read.
wxString GetCwd();
void ChangeToPathDirectory(const wxString& path);
void SetWorkingDirectory(const wxString& path);
// Creates the directory and every missing one above it (mode 0775); false at
// the first directory that cannot be created (logged), true for an empty path.
bool MakeDirectories(const wxString& path);
void MakePathDirectories(const wxString& path);
