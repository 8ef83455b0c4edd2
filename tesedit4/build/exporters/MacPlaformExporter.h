#pragma once

// Platform 1: the macOS player bundle renamed after the game, the game's
// files in its resources, its Info.plist naming the game and its icon set
// made from the game's icon, written as "<game>_macos.zip".

#include "build/PlatformExporter.h"

#include <string>
#include <vector>

class MacPlaformExporter : public PlatformExporter {
public:
    static constexpr const char* kPackageFile = "tesplayer_macos.zip";

    bool CheckSettings(const BuildSettingsList& settings, std::string& message) override;
    PackageState GetPackageState() override;
    void UpdatePackage(std::function<void(bool)> done) override;
    bool Export(BuildContext& context) override;
    const BuildSettingDef* GetSettingsTable() override;
};

// The bundle's property list with the game's identifier, name and copyright
// notice; a list that does not parse, or lacks its dictionary, comes back
// unchanged.
std::string RewriteMacInfoPlist(const std::string& bytes, const BuildSettingsList& settings);
// An icns file of the seven PNG pictures, ic10 (1024 pixels) down to icp4 (16).
std::string BuildIcnsFile(const std::vector<std::string>& pngs);
// The bundle folder's name: the game's name, a '/' in it made a '_', so that
// the bundle stays one folder.
std::string BundleFolderName(const std::string& gameName);
