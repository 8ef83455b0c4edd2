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
