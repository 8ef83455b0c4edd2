// Path operations on wide texts, and the directory queries that go to the system.

#include "platform/wxFileName.h"

#include "platform/Log.h"
#include "platform/TFileStream.h"

#include <climits>
#include <cwchar>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

int PathLastIndexOf(const wxString& text, wchar_t ch) {
    const wchar_t* found = std::wcsrchr(text.wc_str(), ch);
    return found ? static_cast<int>(found - text.wc_str()) : -1;
}

// The name operations' separator: the last backslash when there is one anywhere.
int PathLastSeparator(const wxString& path) {
    int backslash = PathLastIndexOf(path, L'\\');
    return backslash >= 0 ? backslash : PathLastIndexOf(path, L'/');
}

int PathLength(const wxString& text) {
    return static_cast<int>(text.Len());
}

// "a//b" -> "a/b", resuming behind each inserted '/', so "a///b" -> "a//b".
void PathHalveSlashRuns(wxString& path) {
    const wchar_t* chars = path.wc_str();
    const size_t length = path.Len();
    // Most paths have no run at all: they stay as they are, uncopied.
    bool run = false;
    for (size_t i = 0; i + 1 < length && !run; ++i) run = chars[i] == L'/' && chars[i + 1] == L'/';
    if (!run) return;
    wxString out;
    for (size_t i = 0; i < length; ++i) {
        out += chars[i];
        if (chars[i] == L'/' && i + 1 < length && chars[i + 1] == L'/') ++i;
    }
    path = out;
}

void PathBackslashesToSlashes(wxString& path) {
    if (PathLastIndexOf(path, L'\\') < 0) return;
    wchar_t* chars = path.WritableChars();
    for (size_t i = 0; i < path.Len(); ++i) {
        if (chars[i] == L'\\') chars[i] = L'/';
    }
}

bool PathIsDotDot(const wxString& part) {
    return part == wxString(L"..");
}

} // namespace

wxString wxFileName::GetFullName(const wxString& path) {
    int separator = PathLastSeparator(path);
    return separator < 0 ? path : path.Mid(separator + 1);
}

wxString wxFileName::GetNameOnly(const wxString& path) {
    wxString name = GetFullName(path);
    int dot = PathLastIndexOf(name, L'.');
    return dot < 0 ? name : name.Left(dot);
}

wxString wxFileName::GetExt(const wxString& path) {
    int dot = PathLastIndexOf(path, L'.');
    return dot < 0 ? wxString() : path.Mid(dot + 1);
}

wxString wxFileName::GetFullPath(const wxString& path, int format) {
    if (format != 1) return path;
    wxString copy = path;
    PathBackslashesToSlashes(copy);
    return copy;
}

void wxFileName::SetExt(wxString& path, const wxString& ext) {
    int dot = PathLastIndexOf(path, L'.');
    if (dot < 0) {
        path += L'.';
        path += ext;
        return;
    }
    path = path.Left(dot + 1) + ext;
}

void wxFileName::SetName(wxString& path, const wxString& name) {
    int nameStart = PathLastSeparator(path) + 1;
    int dot = PathLastIndexOf(path, L'.');
    if (dot < nameStart) {
        path = path.Left(nameStart) + name;
        return;
    }
    path = path.Left(nameStart) + name + path.Mid(dot);
}

void wxFileName::SetFullName(wxString& path, const wxString& fullName) {
    wxString directory = GetPathDirectory(path);
    // A directory given without its final '/' (an existing directory) still
    // gets one, so the name lands inside it instead of being glued to it.
    if (directory.HasText() && !directory.EndsWith(wxString(L"/"))) directory += L'/';
    path = directory + fullName;
    NormalizePath(path);
}

void wxFileName::ReplacePathOnly(wxString& path, const wxString& directory) {
    path = directory + L"/" + GetFullName(path);
    NormalizePath(path);
}

void wxFileName::InsertDir(wxString& path, const wxString& directory) {
    int at = PathLastSeparator(path) + 1;
    path = path.Left(at) + directory + L"/" + path.Mid(at);
}

void wxFileName::MakeRelativeToBase(wxString& path, const wxString& base) {
    wxString directory = GetPathDirectory(base);
    if (directory.IsEmpty() || path.IsEmpty() || !path.StartsWith(directory)) return;
    // The match must end at a component boundary: "/p/game" is not a prefix
    // directory of "/p/gamedata/x".
    int end = PathLength(directory);
    bool atBoundary =
        directory.EndsWith(wxString(L"/")) || end == PathLength(path) || path.GetChar(end) == L'/';
    if (!atBoundary) return;
    path = path.Mid(end);
    if (path.GetChar(0) == L'/') path = path.Mid(1);
}

void wxFileName::MakeAbsolute(wxString& path) {
    if (!PathIsAbsolute(path)) path = GetCwd() + L"/" + path;
}

void wxFileName::MakeRelativeToCwd(wxString& path) {
    MakeRelativeToBase(path, NormalizePathCopy(GetCwd()));
}

bool wxFileName::FileExists(const wxString& path) {
    return ::FileExists(path);
}

wxString GetPathDirectory(const wxString& path) {
    if (DirExists(path)) return path;
    int slash = PathLastIndexOf(path, L'/');
    return slash < 0 ? wxString() : path.Left(slash + 1);
}

wxArrayString SplitPathDirectories(wxString& path) {
    NormalizePath(path);
    wxArrayString parts = SplitString(path, L'/');
    wxArrayString directories;
    for (size_t i = 0; i + 1 < parts.size(); ++i)
        directories.PushBack(parts[i]);
    return directories;
}

int PathDepth(wxString& path) {
    return static_cast<int>(SplitPathDirectories(path).size());
}

bool PathIsAbsolute(const wxString& path) {
    return path.GetChar(0) == L'/';
}

void NormalizePath(wxString& path) {
    PathBackslashesToSlashes(path);
    PathHalveSlashRuns(path);
}

wxString NormalizePathCopy(const wxString& path) {
    wxString copy = path;
    NormalizePath(copy);
    return copy;
}

void NormalizePathCopy(wxString& target, const wxString& path) {
    target = path;
    NormalizePath(target);
}

wxString PathCollapseDots(const wxString& path) {
    wxString clean = NormalizePathCopy(path);
    wxArrayString parts = SplitString(clean, L'/');
    // SplitString drops the empty piece after a final '/'; put it back on join.
    bool trailingSlash = clean.Len() > 1 && clean.EndsWith(wxString(L"/"));
    std::vector<wxString> kept;
    for (const wxString& part : parts) {
        // Only a name before which a '/' stands can be removed; "." and ".."
        // are left for the system to resolve.
        bool canCancel = kept.size() >= 2 && !PathIsDotDot(kept.back()) && kept.back() != wxString(L".");
        if (PathIsDotDot(part) && canCancel) {
            kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    if (kept.size() == 1 && kept[0].IsEmpty()) return wxString(L"/");
    wxString out;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) out += L'/';
        out += kept[i];
    }
    if (trailingSlash && !out.EndsWith(wxString(L"/"))) out += L'/';
    return out;
}

bool DirExists(const wxString& path) {
    struct stat info;
    if (stat(path.ToUtf8().c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode);
}

wxString ExistingDirOrEmpty(const wxString& path) {
    return DirExists(path) ? path : wxString();
}

bool PathDirectoryExists(const wxString& path) {
    return DirExists(GetPathDirectory(path));
}

wxString GetCwd() {
    long size = pathconf(".", _PC_PATH_MAX);
    if (size <= 0) size = PATH_MAX;
    std::vector<char> buffer(static_cast<size_t>(size) + 1);
    if (!getcwd(buffer.data(), buffer.size())) return wxString();
    return wxString::FromCStr(buffer.data());
}

void ChangeToPathDirectory(const wxString& path) {
    // Like the shell's cd in a script: a failure leaves the directory as it is.
    [[maybe_unused]] int result = chdir(GetPathDirectory(path).ToUtf8().c_str());
}

void SetWorkingDirectory(const wxString& path) {
    ChangeToPathDirectory(NormalizePathCopy(path));
}

namespace {

// Resolves ".." against the parts before it: "x/y/../z" -> x, z. A ".." at the
// start of a relative path stays; one right after the root is dropped ("/.." is "/").
std::vector<std::string> PathCleanDirectoryParts(const std::vector<std::string>& parts) {
    std::vector<std::string> kept;
    for (const std::string& part : parts) {
        bool atRoot = kept.size() == 1 && kept[0].empty();
        if (part.empty()) {
            if (kept.empty()) kept.push_back(part);
            continue;
        }
        if (part == "..") {
            if (atRoot) continue;
            if (!kept.empty() && kept.back() != "..") {
                kept.pop_back();
                continue;
            }
        }
        kept.push_back(part);
    }
    return kept;
}

} // namespace

bool MakeDirectories(const wxString& path) {
    std::vector<std::string> parts;
    SplitNarrowString(parts, PathCollapseDots(path).ToUtf8().c_str(), '/');
    std::string soFar;
    bool first = true;
    for (const std::string& part : PathCleanDirectoryParts(parts)) {
        if (first) {
            soFar = part.empty() ? "/" : part;
        } else {
            if (soFar.back() != '/') soFar += '/';
            soFar += part;
        }
        first = false;
        struct stat info;
        if (stat(soFar.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
        // Another process may create it between the test and the mkdir.
        if (mkdir(soFar.c_str(), 0775) != 0 && !(stat(soFar.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
            if (GetLogLevel() >= 0)
                Log(0, L"Error creating directory %s", wxString::FromStdString(soFar).wc_str());
            return false;
        }
    }
    return true;
}

void MakePathDirectories(const wxString& path) {
    MakeDirectories(GetPathDirectory(path));
}
