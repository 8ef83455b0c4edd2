#pragma once

// Every platform number the factory does not know: the Windows player
// package with the player executable named after the game (its resources
// rewritten when the build asks) and the game's files at the top, written
// as "<game>_win32.zip" beside the game file.

#include "build/PlatformExporter.h"

#include <string>

class WindowsPlaformExporter : public PlatformExporter {
public:
    static constexpr const char* kPackageFile = "tesplayer_windows.zip";

    bool CheckSettings(const BuildSettingsList&, std::string&) override { return true; }
    PackageState GetPackageState() override;
    void UpdatePackage(std::function<void(bool)> done) override;
    bool Export(BuildContext& context) override;
    const BuildSettingDef* GetSettingsTable() override { return EmptyBuildSettings(); }
};

std::string PatchExecutableEntry(const std::string& bytes, const BuildSettingsList& settings);
// Whether the export rewrites the executable's resources.
bool WantsResourceRewrite(const BuildSettingsList& settings, const wxString& iconFile);
