#pragma once

// Platform 5: the iOS player package with the game's files in the player
// project's source folder and listed in its project file, and the built
// bundle moved to "Payload/<game>.app/", written as "<game>_iOS.zip".

#include "build/PlatformExporter.h"

#include <string>
#include <vector>

class IOSPlaformExporter : public PlatformExporter {
public:
    static constexpr const char* kPackageFile = "tesplayer_ios.zip";

    bool CheckSettings(const BuildSettingsList&, std::string&) override { return true; }
    PackageState GetPackageState() override;
    void UpdatePackage(std::function<void(bool)> done) override;
    bool Export(BuildContext& context) override;
    const BuildSettingDef* GetSettingsTable() override { return EmptyBuildSettings(); }
};

// The Xcode project of the player inside the package.
constexpr const char* PlayerProjectName = "TessarlinePlayer";

// A new object id of 24 hexadecimal digits, like Xcode's own; a counter of
// the whole process makes each one new.
std::string MakeXcodeObjectId();
// The project file with a file reference and a build file for each game
// file (config.ini left out) beside the package's marker lines.
std::string RewriteXcodeProjectFiles(const std::string& bytes, const std::vector<wxString>& files);
// The transform: the files of the running build.
std::string RewriteXcodeProject(const std::string& bytes, const BuildSettingsList& settings);
// A name as the project file's syntax wants it: quoted (with '"' and '\'
// escaped) unless it is made only of the characters that need no quotes.
std::string XcodeQuoted(const std::string& name);
