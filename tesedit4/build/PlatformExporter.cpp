#include "build/PlatformExporter.h"

#include "platform/TFileStream.h"
#include "platform/TStandardPaths.h"
#include "platform/wxFileName.h"

namespace {

const PlatformListEntry kPlatforms[] = {
    {"Windows", "windows.png"}, {"Mac", "mac.png"},      {"Linux", "linux.png"},
    {"Android", "android.png"}, {"Android Project", "android.png"}, {"iOS", "ios.png"},
    {"HTML5", "html5.png"},     {"TesFiles", "tes.png"}, {nullptr, nullptr},
};

} // namespace

const BuildSettingDef* TesPlatformExporter::GetSettingsTable() {
    return EmptyBuildSettings();
}

const PlatformListEntry* GetPlatformList() {
    return kPlatforms;
}

wxString PlayerPackageFolder() {
    wxString folder = TStandardPaths().GetUserDataDir() + L"/platform/";
    NormalizePath(folder);
    if (!DirExists(folder)) MakeDirectories(folder);
    return folder;
}

PackageState CheckPlatformPackage(const wxString& packageFile) {
    return FileExists(PlayerPackageFolder() + packageFile) ? PackageAvailable : PackageNotAvailable;
}
