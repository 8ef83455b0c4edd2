#pragma once

// Platform 2: the Linux player package with the game's files at its top
// level, its start script naming the game's company and title, written as
// "<game>_linux.zip" beside the game file.

#include "build/PlatformExporter.h"

#include <string>

class LinuxPlaformExporter : public PlatformExporter {
public:
    static constexpr const char* kPackageFile = "tesplayer_linux.zip";

    bool CheckSettings(const BuildSettingsList&, std::string&) override { return true; }
    PackageState GetPackageState() override;
    void UpdatePackage(std::function<void(bool)> done) override;
    bool Export(BuildContext& context) override;
    const BuildSettingDef* GetSettingsTable() override;
};

// The lines holding "COMPANY_NAME=" or "GAME_NAME=" become assignments of the
// settings "company" and "gamename", quoted so that a shell reads them
// literally; every line ends in one line feed. Bytes that are not text
// (holding a NUL) come back unchanged.
std::string RewriteStartScript(const std::string& bytes, const BuildSettingsList& settings);
// The archive's path: the game file's folder, its name without extension
// and "_linux.zip".
wxString LinuxArchivePath(const wxString& outputFile);
