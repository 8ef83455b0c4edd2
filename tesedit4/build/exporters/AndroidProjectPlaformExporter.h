#pragma once

// Platform 4: the Android player's application project with the game's
// files stored in its asset folder, written as "<game>_androidp.zip".

#include "build/PlatformExporter.h"

#include <string>

class AndroidProjectPlaformExporter : public PlatformExporter {
public:
    static constexpr const char* kPackageFile = "tesplayer_android_project.zip";

    bool CheckSettings(const BuildSettingsList&, std::string&) override { return true; }
    PackageState GetPackageState() override;
    void UpdatePackage(std::function<void(bool)> done) override;
    bool Export(BuildContext& context) override;
    const BuildSettingDef* GetSettingsTable() override { return EmptyBuildSettings(); }
};
