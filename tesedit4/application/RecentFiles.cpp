/*
 * Stores the recent projects as numbered settings keys and reads them back in order, stopping at
 * the first gap. Adding a path reloads the settings from disk, shifts the rows and saves within
 * one update.
 */
#include "application/RecentFiles.h"

#include "platform/Log.h"
#include "platform/TConfigFile.h"

namespace {

wxString LastOpenedKey(int index) {
    return wxString::Format(L"LastOpened/File%d", index);
}

bool HoldsLineBreak(const wxString& path) {
    return path.Contains(wxString(L"\r")) || path.Contains(wxString(L"\n"));
}

// Writes the path to row 0 and pushes the older rows down one by one. With A, B, C kept, adding C
// gives C, A, B and stops at C's old row; adding D gives D, A, B, C. In a full list the last row
// drops out.
bool MoveToTop(TConfigFile& settings, const wxString& path) {
    int found = -1;
    for (int i = 0; i < kLastOpenedCount; ++i) {
        wxString value;
        if (!settings.GetString(LastOpenedKey(i), value)) break;
        if (value != path) continue;
        if (i == 0) return false;
        found = i;
        break;
    }
    wxString carried = path;
    for (int i = 0; i < kLastOpenedCount; ++i) {
        wxString old;
        const bool had = settings.GetString(LastOpenedKey(i), old);
        settings.SetString(LastOpenedKey(i), carried);
        if (!had || i == found) break;
        carried = old;
    }
    return settings.Save();
}

} // namespace

bool AddToLastOpened(TConfigFile& settings, const wxString& path) {
    if (HoldsLineBreak(path)) {
        if (GetLogLevel() >= 1) Log(1, L"a project path holding a line break is not kept in the recent files");
        return false;
    }
    // From the list on disk: another editor's run may have opened projects
    // since this one read it, and their rows stay.
    bool saved = false;
    // The result stays false when the path was first already.
    settings.UpdateFromDisk([&] { saved = MoveToTop(settings, path); });
    return saved;
}

std::vector<wxString> LastOpenedFiles(const TConfigFile& settings) {
    std::vector<wxString> files;
    for (int i = 0; i < kLastOpenedCount; ++i) {
        wxString value;
        if (!settings.GetString(LastOpenedKey(i), value)) break;
        files.push_back(value);
    }
    return files;
}
