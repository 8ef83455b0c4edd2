#pragma once

// Platform 3: the Android player package with the game's icons, package
// name, version and name, the game's files as assets (or in an expansion
// file beside it), aligned and signed, written as "<game>_android.apk". A
// package that cannot be signed fails the export and stays as
// "<game>_android_unsigned.apk".

#include "build/PlatformExporter.h"

#include <string>
#include <utility>
#include <vector>

class AndroidPlaformExporter : public PlatformExporter {
public:
    static constexpr const char* kPackageFile = "tesplayer_android.zip";

    bool CheckSettings(const BuildSettingsList& settings, std::string& message) override;
    PackageState GetPackageState() override;
    void UpdatePackage(std::function<void(bool)> done) override;
    bool Export(BuildContext& context) override;
    const BuildSettingDef* GetSettingsTable() override;
};

// The package's icon entries and the rendered icon each one takes.
std::vector<std::pair<std::string, std::string>> AndroidIconList(const wxString& tempFolder);
// The expansion file's name: package, version and ".obb".
wxString ExpansionFilePath(const wxString& outputFile, const BuildSettingsList& settings);
