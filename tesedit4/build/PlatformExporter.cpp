/*
 * Names the folders that hold player packages and chooses between a user's own copy of a package
 * and the bundled one.
 */
#include "build/PlatformExporter.h"

#include "platform/TFileStream.h"
#include "platform/TStandardPaths.h"
#include "platform/wxFileName.h"

const BuildSettingDef* TesPlatformExporter::GetSettingsTable() {
    return EmptyBuildSettings();
}

wxString PlayerPackageFolder() {
    wxString folder = TStandardPaths().GetUserDataDir() + L"/platform/";
    NormalizePath(folder);
    if (!DirExists(folder)) MakeDirectories(folder);
    return folder;
}

wxString BundledPackageFolder() {
    wxString folder = TStandardPaths().GetExecutableDir();
    if (!folder.EndsWith(L"/")) folder += L"/";
    folder += L"platform/";
    NormalizePath(folder);
    return folder;
}

// When neither file exists the per-user path is returned, so callers must still check that it is
// there. An empty bundledFolder switches the fallback off.
wxString PlayerPackageFile(const wxString& userFolder, const wxString& bundledFolder, const wxString& file) {
    const wxString own = userFolder + file;
    if (FileExists(own) || bundledFolder.IsEmpty()) return own;
    const wxString bundled = bundledFolder + file;
    return FileExists(bundled) ? bundled : own;
}
